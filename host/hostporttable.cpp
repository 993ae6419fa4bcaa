/*
 * Turns lists of port names into numbered ports with repeatable GUIDs and answers lookups on them.
 * An update builds both lists before it takes the lock, then compares and replaces them under it,
 * so no lookup meets a half-replaced pair. Lookups hand out copies, which stay valid after a later
 * update.
 */
#include "host/hostporttable.h"

#include "platform/uuidguid.h"

#include <QUuid>

namespace {

// Namespace of the host's name-based port GUIDs.
const QUuid PortNamespace(0x19C4883F, 0x3C31, 0x4979, 0xAA, 0x41, 0xC7, 0xF2, 0xC0, 0x0B, 0xA3, 0x00);

// Compares ids by position. The id follows from direction, name and occurrence, so a renamed,
// added, removed or moved port normally shows up as a difference.
bool sameGuids(const QList<HostPort>& a, const QList<HostPort>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id)
            return false;
    }
    return true;
}

} // namespace

GUID HostPortTable::portGuid(bool output, const QString& name, int occurrence)
{
    const QString key = QStringLiteral("%1:%2#%3").arg(output ? "out" : "in", name).arg(occurrence);
    return guidFromUuid(QUuid::createUuidV5(PortNamespace, key));
}

QList<HostPort> HostPortTable::build(bool output, const QStringList& names)
{
    QList<HostPort> ports;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Counts the equal names before this one: for "A", "B", "A" the occurrences are 0, 0 and
        // 1, which gives the two "A" ports different GUIDs.
        const int occurrence = static_cast<int>(names.mid(0, i).count(names[i]));
        ports.append(HostPort{output, static_cast<int32_t>(i + 1), portGuid(output, names[i], occurrence), names[i]});
    }
    return ports;
}

bool HostPortTable::update(const QStringList& inputNames, const QStringList& outputNames)
{
    QList<HostPort> inputs = build(false, inputNames);
    QList<HostPort> outputs = build(true, outputNames);
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool changed = !sameGuids(inputs, m_ports[0]) || !sameGuids(outputs, m_ports[1]);
    m_ports[0] = std::move(inputs);
    m_ports[1] = std::move(outputs);
    return changed;
}

QList<HostPort> HostPortTable::ports(bool output) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ports[output ? 1 : 0];
}

std::optional<HostPort> HostPortTable::portById(const GUID& id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const QList<HostPort>& direction : m_ports) {
        for (const HostPort& port : direction) {
            if (port.id == id)
                return port;
        }
    }
    return std::nullopt;
}

std::optional<HostPort> HostPortTable::portByNumber(bool output, int32_t number) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const QList<HostPort>& direction = m_ports[output ? 1 : 0];
    // Rejects 0 and negative numbers as well, since number - 1 is used as the index.
    if (number < 1 || number > direction.size())
        return std::nullopt;
    return direction[number - 1];
}
