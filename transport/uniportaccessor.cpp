/*
 * Matches each device, by its label, with an identity stored in the settings, and makes a new one
 * where no stored entry serves. init() fills the input map and then the output map through the
 * back end's virtual functions, which cannot be reached from the base constructor. Lookups
 * afterwards read only these two maps. Release() reads the settings again, appends the identities
 * they lack and deletes the object, so a new identity lasts only if the accessor is ended that
 * way.
 */
#include "transport/uniportaccessor.h"

#include "transport/portlabel.h"
#include "platform/uuidguid.h"

#include "platform/clsid.h"
#include "utilities/settings.h"

#include <QSettings>

#include <memory>

namespace {

QString namesKey(bool output)
{
    return output ? QStringLiteral("/preferences/SystemPorts/Output/portNames")
                  : QStringLiteral("/preferences/SystemPorts/Input/portNames");
}

QString idsKey(bool output)
{
    return output ? QStringLiteral("/preferences/SystemPorts/Output/portIds")
                  : QStringLiteral("/preferences/SystemPorts/Input/portIds");
}

QUuid newIdentity()
{
    GUID guid;
    // If the system gives no GUID, Qt makes the identity, so the result is not null in either
    // case.
    if (CoCreateGuid(&guid) != S_OK)
        return QUuid::createUuid();
    return uuidFromGuid(guid);
}

// The two lists of one direction, entry k of one belonging to entry k of the other.
struct StoredPorts {
    QStringList names;
    QStringList ids;

    static StoredPorts read(const QSettings& settings, bool output)
    {
        return {settings.value(namesKey(output)).toStringList(), settings.value(idsKey(output)).toStringList()};
    }

    // Lists of different lengths are padded with empty entries, so what is appended
    // stays paired.
    void align()
    {
        // With 3 names and 2 ids, a new id would land at index 2 but its name at index 3. One
        // empty id added first puts both at 3.
        while (ids.size() < names.size())
            ids.append(QString());
        while (names.size() < ids.size())
            names.append(QString());
    }
};

} // namespace

UniIMIDIPortAccessor::UniIMIDIPortAccessor(const QString& domain, const QString& product)
    : m_domain(domain)
    , m_product(product)
{
}

UniIMIDIPortAccessor::~UniIMIDIPortAccessor() = default;

void UniIMIDIPortAccessor::init()
{
    identifyDevices(false);
    identifyDevices(true);
}

void UniIMIDIPortAccessor::identifyDevices(bool output)
{
    std::unique_ptr<QSettings> settings = NS_Utilities::openSettings();
    const StoredPorts stored = StoredPorts::read(*settings, output);
    TSystemMIDIMap& ports = map(output);
    const int count = deviceCount(output);
    for (int i = 0; i < count; ++i) {
        const QString label = PortLabel::make(i + 1, deviceName(i, output));
        // The first stored entry of this label whose identity is readable and not taken
        // yet; a missing or repeated identity would lose a port.
        QUuid id;
        // A rejected entry sends the search on from k + 1. If entries 2 and 5 carry the label and
        // the id of 2 is already taken, the device gets the id of 5.
        for (int k = stored.names.indexOf(label); k >= 0 && id.isNull(); k = stored.names.indexOf(label, k + 1)) {
            const QUuid candidate(k < stored.ids.size() ? stored.ids.at(k) : QString());
            // Both maps are checked because portName() looks in the inputs first: an output
            // sharing an input's identity would be given the input's label.
            if (!candidate.isNull() && !m_inputs.contains(candidate) && !m_outputs.contains(candidate))
                id = candidate;
        }
        if (id.isNull())
            id = newIdentity();
        ports.insert(id, label);
    }
}

void UniIMIDIPortAccessor::Release()
{
    storeNewIdentities(false);
    storeNewIdentities(true);
    delete this;
}

void UniIMIDIPortAccessor::storeNewIdentities(bool output) const
{
    std::unique_ptr<QSettings> settings = NS_Utilities::openSettings();
    StoredPorts stored = StoredPorts::read(*settings, output);
    const TSystemMIDIMap& ports = output ? m_outputs : m_inputs;
    QStringList newNames;
    QStringList newIds;
    for (auto it = ports.cbegin(); it != ports.cend(); ++it) {
        const QString id = it.key().toString();
        if (stored.ids.contains(id))
            continue;
        newNames.append(it.value());
        newIds.append(id);
    }
    // With nothing new the settings are not written, and lists of unequal length stay as they are.
    if (newIds.isEmpty())
        return;
    stored.align();
    settings->setValue(namesKey(output), stored.names + newNames);
    settings->setValue(idsKey(output), stored.ids + newIds);
}

QUuid UniIMIDIPortAccessor::portIdentity(const QString& name, bool)
{
    // Inputs are searched first, so a name present in both directions gives the input's identity.
    // Within one direction the map's order decides, not the port number.
    for (const TSystemMIDIMap* ports : {&m_inputs, &m_outputs}) {
        for (auto it = ports->cbegin(); it != ports->cend(); ++it) {
            if (PortLabel::name(it.value()) == name)
                return it.key();
        }
    }
    return QUuid();
}

QString UniIMIDIPortAccessor::portName(const QUuid& id)
{
    if (m_inputs.contains(id))
        return m_inputs.value(id);
    if (m_outputs.contains(id))
        return m_outputs.value(id);
    return QStringLiteral("<unknown port name>");
}

int UniIMIDIPortAccessor::numberOfPlugs(bool output)
{
    return map(output).size();
}

const TSystemMIDIMap& UniIMIDIPortAccessor::plugs(bool output)
{
    // The caller gets the live map, not a copy, so the reference must not be used after Release().
    return map(output);
}

TSystemMIDIMap& UniIMIDIPortAccessor::map(bool output)
{
    return output ? m_outputs : m_inputs;
}
