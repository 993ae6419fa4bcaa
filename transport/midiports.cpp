/*
 * Fills a caller's port list with the number, identity and name of the ports of one direction.
 * MIDIPorts() allocates one block for the accessor's count, has the ports joined into text entries
 * and sorted, then splits each entry again into a record. On an early exit the list's ports
 * pointer stays as it was; otherwise the block and the names pass to the caller.
 */
#include "transport/miditransport.h"

#include "transport/midiportaccessor.h"
#include "platform/portrecord.h"
#include "transport/portlabel.h"
#include "platform/uuidguid.h"

#include "platform/comalloc.h"
#include "utilities/olestring.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString LabelSeparator = QStringLiteral("<;>");

// label + "<;>" + identity, sorted as text: "10;" comes before "2;".
QStringList sortedEntries(const TSystemMIDIMap& ports)
{
    QStringList entries;
    for (auto it = ports.cbegin(); it != ports.cend(); ++it)
        entries.append(it.value() + LabelSeparator + it.key().toString());
    std::sort(entries.begin(), entries.end());
    return entries;
}

PortRecord recordFrom(const QString& entry)
{
    // Searched from the end: the identity holds no separator, so a label that contains one stays
    // whole.
    const int split = entry.lastIndexOf(LabelSeparator);
    const QString label = entry.left(split);
    PortRecord record;
    record.number = PortLabel::number(label);
    record.id = guidFromUuid(QUuid(entry.mid(split + LabelSeparator.size())));
    record.name = CreateOLEString(PortLabel::name(label));
    return record;
}

} // namespace

void TMIDITransport::MIDIPorts(IMIDIPortAccessor* accessor, bool output, void* list)
{
    auto* portList = static_cast<PortList*>(list);
    // The caller must pass ports as null; a list already filled is left alone, so its block is not
    // lost.
    if (!portList || portList->ports || !accessor)
        return;
    portList->count = 0;
    const int count = accessor->numberOfPlugs(output);
    if (count <= 0)
        return;
    auto* records = static_cast<PortRecord*>(CoTaskMemAlloc(sizeof(PortRecord) * static_cast<size_t>(count)));
    if (!records)
        return;
    // The accessor's count and its map may disagree: never more records than allocated.
    const QStringList entries = sortedEntries(accessor->plugs(output));
    uint32_t written = 0;
    for (const QString& entry : entries) {
        if (written == static_cast<uint32_t>(count))
            break;
        records[written++] = recordFrom(entry);
    }
    // The count promised ports but the map had none: the block is freed and the list stays empty.
    if (written == 0) {
        CoTaskMemFree(records);
        return;
    }
    portList->ports = records;
    portList->count = written;
}
