/*
 * Answers preference reads from two maps, the values set or loaded and the defaults filled in by
 * the constructor, with the first taking precedence. A save therefore writes only what was set or
 * loaded, never a default, and a load replaces that first map as a whole. One mutex guards the
 * current values, while stream work and calls through the shell root run without it.
 */
#include "shell/editoriprefsquery.h"

#include "host/hostinterfaces.h"
#include "shell/shellroot.h"
#include "shell/statevariant.h"
#include "utilities/iclientservices.h"

#include <QDataStream>

namespace {

struct PrefDefault {
    int32_t key;
    int32_t value;
};

// Ended by the first negative key; NoDefault gives no default.
constexpr int32_t NoDefault = static_cast<int32_t>(0xDEADBEEFu);
constexpr PrefDefault PrefDefaults[] = {
    {PrefConsoleId, 0}, {PrefFlag1, 1}, {PrefFlag2, 1}, {PrefFlag3, 1}, {PrefFlag4, 1}, {PrefFlag10, 1}, {-1, 0},
};

// More entries than there are preference ids, by far; a longer map is not ours.
constexpr quint32 MaxPreferenceEntries = 4096;

bool readPreferenceMap(QDataStream& stream, QMap<int, QVariant>& map)
{
    // QMap's stream operator in PQ_save writes a 32-bit count and then key and value pairs.
    // Reading them by hand lets the count be bounded and each value be checked before it is kept.
    quint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || count > MaxPreferenceEntries)
        return false;
    for (quint32 i = 0; i < count; ++i) {
        qint32 key = 0;
        QVariant value;
        stream >> key;
        if (stream.status() != QDataStream::Ok || !readStateVariant(stream, value))
            return false;
        map.insert(key, value);
    }
    return true;
}

} // namespace

EditorIPrefsQuery::EditorIPrefsQuery(IShellRoot* root) : m_root(root)
{
    for (const PrefDefault& entry : PrefDefaults) {
        if (entry.key < 0)
            break;
        if (entry.value != NoDefault)
            m_defaults.insert(entry.key, QVariant(int(entry.value)));
    }
    // Stored as text, since PQ_portGuid parses whatever PQ_get returns.
    const QVariant nullGuidText(QUuid().toString());
    m_defaults.insert(PrefMidiInGuid, nullGuidText);
    m_defaults.insert(PrefMidiOutGuid, nullGuidText);
}

EditorIPrefsQuery::~EditorIPrefsQuery() = default;

QVariant EditorIPrefsQuery::PQ_get(int key)
{
    QMutexLocker locker(&m_lock);
    const auto current = m_current.constFind(key);
    if (current != m_current.constEnd())
        return current.value();
    // A key in neither map gives an invalid QVariant.
    return m_defaults.value(key);
}

QUuid EditorIPrefsQuery::PQ_portGuid(bool output)
{
    return QUuid::fromString(PQ_get(output ? PrefMidiOutGuid : PrefMidiInGuid).toString());
}

HRESULT EditorIPrefsQuery::PQ_set(int key, const QVariant& value)
{
    QMutexLocker locker(&m_lock);
    m_current.insert(key, value);
    return S_OK;
}

HRESULT EditorIPrefsQuery::PQ_queryHost(void** out)
{
    if (!out || !m_root)
        return E_FAIL;
    IUnknown* host = m_root->hostObject();
    if (!host)
        return E_FAIL;
    return host->QueryInterface(IID_IHXPropertySet, out);
}

HRESULT EditorIPrefsQuery::PQ_save(QDataStream& stream)
{
    QMap<int, QVariant> current;
    {
        QMutexLocker locker(&m_lock);
        // The copy shares its data with the member, so the lock is brief; a value set during the
        // write is not in this save.
        current = m_current;
    }
    stream << current;
    return S_OK;
}

HRESULT EditorIPrefsQuery::PQ_load(QDataStream& stream)
{
    QMap<int, QVariant> loaded;
    if (!readPreferenceMap(stream, loaded)) {
        // An oversized count or a refused value can leave the stream's status Ok, so it is marked
        // here for the caller to see.
        if (stream.status() == QDataStream::Ok)
            stream.setStatus(QDataStream::ReadCorruptData);
        return E_FAIL;
    }
    QMutexLocker locker(&m_lock);
    // The old values move into loaded, which is declared before the locker and so is freed after
    // the unlock.
    m_current.swap(loaded);
    return S_OK;
}

HRESULT EditorIPrefsQuery::PQ_saveLayout(QDataStream& stream)
{
    IClientServices* services = m_root ? m_root->clientServices() : nullptr;
    return services ? services->UI_saveLayout(stream) : E_FAIL;
}

HRESULT EditorIPrefsQuery::PQ_loadLayout(QDataStream& stream)
{
    IClientServices* services = m_root ? m_root->clientServices() : nullptr;
    return services ? services->UI_loadLayout(stream) : E_FAIL;
}
