// The bulk engine's sending: dumps built from the map's memory into a queue that the
// pacing timer sends one message per tick.
#include "console/transfers/bulk.h"

#include "console/map/prmctrl.h"
#include "console/memory/librarydocument.h"
#include "console/messages/midictrl.h"
#include "console/transfers/addresssweep.h"

#include <QMutexLocker>

#include <algorithm>

namespace {

constexpr int kDevicePort = 0;
constexpr int kNoValue = -1;

const uint8_t* Bytes(const QByteArray& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

bool HasAddress(const BULK_ADRS& adrs)
{
    return !adrs.address.isEmpty();
}

}  // namespace

// The counts are positions in the queue, so both are emptied under one lock.
void CBulk::ClearQueue()
{
    QMutexLocker lock(&m_sendLock);
    m_queue.clear();
    m_counts.clear();
}

// Takes the send lock for each message, so the builders call it with the lock released. An empty
// message is dropped.
void CBulk::QueueMessage(const QByteArray& message)
{
    if (message.isEmpty())
        return;
    QMutexLocker lock(&m_sendLock);
    m_queue.push_back(message);
}

void CBulk::QueueControlMessage(const BULK_ADRS& adrs)
{
    CMidiCtrl midi(*m_map, kDevicePort);
    QueueMessage(midi.MakeBulkDump(adrs.type, Bytes(adrs.address), nullptr, 0));
}

void CBulk::QueueEditBufferSelect(int entry, int value)
{
    if (entry < 0 || entry >= int(m_defs.editBuffSel.size()))
        return;
    const CMidiFormat& formats = m_map->MidiFormats();
    for (const EDITBUFFSEL_DATA& item : m_defs.editBuffSel[size_t(entry)].items) {
        // A copy, because its first byte may be overwritten below and the definitions must keep
        // theirs for later sends.
        QByteArray data = item.data;
        const MIDI_FRMT format = formats.GetMidiFormat(formats.GetMidiType(item.type).paramFormat);
        if (format.midi_type == kMidiShort && value != kNoValue && !data.isEmpty())
            data[0] = char(value);
        CMidiCtrl midi(*m_map, kDevicePort);
        // The capture is set before Send, so that the finished message comes back through
        // TakeCaptured and waits in the queue for its turn.
        midi.CaptureNext();
        midi.Send(item.type, Bytes(item.address), Bytes(data), int(data.size()));
        QueueMessage(midi.TakeCaptured());
    }
}

// False both for a length outside 1 to kMaxDumpData and for a message that could not be made; the
// builders then queue no further dumps.
bool CBulk::QueueDump(int type, const QByteArray& address, const uint8_t* data, int length)
{
    if (length <= 0 || length > kMaxDumpData)
        return false;
    CMidiCtrl midi(*m_map, kDevicePort);
    const QByteArray message = midi.MakeBulkDump(type, Bytes(address), data, length);
    QueueMessage(message);
    return !message.isEmpty();
}

// The bytes from the address to the end of its instance record in the edit blocks.
bool CBulk::EditBlockData(int type, const QByteArray& address, bool secondImage, const uint8_t** data, int* length)
{
    // The room runs from the parameter's offset to the block's end: a block of 64 bytes and an
    // offset of 16 give 48, and with ref.at 144 the image must hold at least 192 bytes. The result
    // points into the image without a copy, so it must be used before the image changes.
    const PARAM_REF ref = m_map->EditorBlk().Resolve(type, Bytes(address));
    if (!ref.IsValid())
        return false;
    const QByteArray& image = secondImage ? ref.blk->third : ref.blk->current;
    const int room = ref.blk->size - ref.prm->offset;
    if (room <= 0 || ref.at < 0 || ref.at + room > image.size())
        return false;
    *data = Bytes(image) + ref.at;
    *length = room;
    return true;
}

// A negative category reads the edit blocks, where secondImage picks the image; otherwise the
// bytes come from the voice memory and secondImage has no effect. Stops at the first address
// without data; dumps of earlier addresses stay queued.
bool CBulk::QueueItemDumps(const BULK_ADRS& item, int category, int voice, bool secondImage)
{
    for (const QByteArray& address : SweepAddresses(item)) {
        const uint8_t* data = nullptr;
        int length = 0;
        if (category < 0) {
            if (!EditBlockData(item.type, address, secondImage, &data, &length))
                return false;
        } else {
            VCEMEM_PARAM param;
            if (!m_map->EditorBlk().FindBlock(item.type, Bytes(address)) ||
                !m_map->VceMem().FindVoiceParam(category, voice, Bytes(address), &param))
                return false;
            data = param.bytes;
            length = param.room;
        }
        if (!QueueDump(item.type, address, data, length))
            return false;
    }
    return true;
}

// Unlike in QueueItemDumps, an address without a usable value is skipped and the sweep goes on.
void CBulk::QueueParamChanges(const BULK_ADRS& item)
{
    for (const QByteArray& address : SweepAddresses(item)) {
        uint8_t value[kMaxDumpData + 1];
        uint8_t* data = nullptr;
        int size = 0;
        if (!m_map->GetParamData(item.type, Bytes(address), &data, &size) || size <= 0 || size > kMaxDumpData)
            continue;
        std::copy(data, data + size, value);
        CMidiCtrl midi(*m_map, kDevicePort);
        midi.CaptureNext();
        midi.Send(item.type, Bytes(address), value, size);
        QueueMessage(midi.TakeCaptured());
    }
}

// Mode 0 numbers the edit-buffer entries by output template, other modes by category: template 2
// with category 5 gives entry 2 in mode 0 and entry 5 in mode 1.
int CBulk::SelectEntry(int sendIndex, int category) const
{
    return m_defs.editBuffSelMode == 0 ? sendIndex : category;
}

// Rewinds and sends the first message at once; each later SendNextMessage sends one more. The
// inner scope frees the lock, which SendNextMessage takes itself.
void CBulk::StartSending()
{
    {
        QMutexLocker lock(&m_sendLock);
        m_sent = 0;
        m_state = kSending;
    }
    SendNextMessage();
}

// False leaves the old queue untouched, as the checks come before ClearQueue. The order is
// edit-buffer selection, header, dumps, footer, parameter changes.
bool CBulk::BuildBlockDump(int category, int part)
{
    const VCEMEM_INFO* info = m_map ? m_map->GetCategoryRecord(category) : nullptr;
    if (!info || info->templateIndex >= m_defs.current.size())
        return false;
    const BULKOUTITEM& entry = m_defs.current[info->templateIndex];
    ClearQueue();
    QueueEditBufferSelect(SelectEntry(info->templateIndex, category), part);
    if (entry.controlSend)
        QueueControlMessage(entry.header);
    // An address without data ends the build; what was queued is still sent.
    bool complete = true;
    for (size_t i = 0; complete && i < entry.items.size(); ++i)
        complete = QueueItemDumps(entry.items[i], category, part, false);
    if (complete && entry.controlSend)
        QueueControlMessage(entry.footer);
    for (size_t i = 0; complete && i < entry.paramChanges.size(); ++i)
        QueueParamChanges(entry.paramChanges[i]);
    StartSending();
    return true;
}

bool CBulk::SendMulti()
{
    if (!BuildBlockDump(0, 0))
        return false;
    // BuildBlockDump has already sent the first message, so the state changes in mid-transfer;
    // EndOfTransfer reads it to ask for mute and solo again. Had the queue been empty, the
    // transfer would be over by now, and the test keeps the state idle.
    QMutexLocker lock(&m_sendLock);
    if (m_state == kSending)
        m_state = kSendingMulti;
    return true;
}

// The -1 given to QueueItemDumps makes it read the edit blocks; category serves only to choose the
// edit-buffer entry. The entry's parameter changes are not part of this dump.
bool CBulk::BuildCategoryDump(int index, int /*part*/, bool secondImage, int category)
{
    if (!m_map || index < 0 || index >= int(m_defs.current.size()))
        return false;
    const BULKOUTITEM& entry = m_defs.current[size_t(index)];
    m_currentTemplate = index;
    ClearQueue();
    QueueEditBufferSelect(SelectEntry(index, category), kNoValue);
    if (entry.controlSend)
        QueueControlMessage(entry.header);
    bool complete = true;
    for (size_t i = 0; complete && i < entry.items.size(); ++i)
        complete = QueueItemDumps(entry.items[i], -1, 0, secondImage);
    if (complete && entry.controlSend)
        QueueControlMessage(entry.footer);
    StartSending();
    return true;
}

bool CBulk::BuildLibraryVoiceDump(ILibraryDocument* library, int category, int voice)
{
    const VCEMEM_INFO* info = m_map ? m_map->GetCategoryRecord(category) : nullptr;
    int list = 0;
    int size = 0;
    const uint8_t* image = library ? library->VoiceImage(category, voice, &list, &size) : nullptr;
    if (!info || !image || info->templateIndex >= m_defs.current.size())
        return false;
    const BULKOUTITEM& entry = m_defs.current[info->templateIndex];
    ClearQueue();
    QueueEditBufferSelect(SelectEntry(info->templateIndex, category), kNoValue);
    if (entry.controlSend && m_map->MidiFormats().AddressLength(entry.header.type) > 0)
        QueueControlMessage(entry.header);
    // The image holds the blocks back to back in list order. Blocks of 32 and 64 bytes start at 0
    // and 32; with a size of 96 a third block would pass the end, which stops the loop.
    int offset = 0;
    for (int j = 0; j < m_map->BlkAdrs().GetAdrsCount(list); ++j) {
        const LIBVCEDATA_ADRS block = m_map->BlkAdrs().GetAdrs(list, j);
        BLK* blk = m_map->EditorBlk().FindBlock(block.type, Bytes(block.address));
        if (!blk || blk->size <= 0 || offset + blk->size > size)
            break;
        // FindBlock needs the address as listed; only this copy is mapped for the message.
        QByteArray address = block.address;
        m_map->VceMem().MapDuplicateAddress(block.type, reinterpret_cast<uint8_t*>(address.data()),
                                            int(address.size()), 0);
        if (!QueueDump(block.type, address, image + offset, blk->size))
            break;
        offset += blk->size;
    }
    if (entry.controlSend && m_map->MidiFormats().AddressLength(entry.footer.type) > 0)
        QueueControlMessage(entry.footer);
    StartSending();
    return true;
}

// Header, dumps and footer of one voice of a bank; the voice number picks the header's
// and the footer's varying byte when they sweep.
void CBulk::QueueVoiceOfBank(const BULKOUTITEM& item, int voice, const QByteArray* headerAddress)
{
    if (item.controlSend) {
        BULK_ADRS header = item.header;
        if (headerAddress)
            header.address = *headerAddress;
        QueueControlMessage(header);
    }
    bool complete = true;
    for (size_t i = 0; complete && i < item.items.size(); ++i)
        complete = QueueItemDumps(item.items[i], item.libCateNo, voice, false);
    if (!item.controlSend)
        return;
    const std::vector<QByteArray> footers = SweepAddresses(item.footer);
    BULK_ADRS footer = item.footer;
    // Voice 3 takes the fourth footer address. When the footer sweeps fewer addresses than the
    // header, the later voices use its plain address.
    if (headerAddress && voice < int(footers.size()))
        footer.address = footers[size_t(voice)];
    QueueControlMessage(footer);
}

// Outside a framed transfer this sends one bank completely. Between SendMultipleHeader and
// SendMultipleFooter it only appends the bank to the queue and notes where it ends.
bool CBulk::BuildUserBankDump(int bank)
{
    if (!m_map || bank < 0 || bank >= BulkOutCount())
        return false;
    {
        QMutexLocker lock(&m_sendLock);
        if (!m_framed) {
            m_queue.clear();
            m_counts.clear();
        }
    }
    const bool framed = m_framed;
    if (!framed && HasAddress(m_defs.framingHeaders[size_t(bank)].adrs))
        QueueControlMessage(m_defs.framingHeaders[size_t(bank)].adrs);
    for (uint8_t index : m_defs.outs[size_t(bank)].items) {
        const BULKOUTITEM& item = m_defs.outItems[index];
        // Equal bounds mean that the header does not sweep, so the item is a single voice, number
        // 0; otherwise each swept header address is one voice.
        if (item.header.from == item.header.to) {
            QueueVoiceOfBank(item, 0, nullptr);
            continue;
        }
        const std::vector<QByteArray> headers = SweepAddresses(item.header);
        for (size_t n = 0; n < headers.size(); ++n)
            QueueVoiceOfBank(item, int(n), &headers[n]);
    }
    if (framed) {
        QMutexLocker lock(&m_sendLock);
        // A running total, not the bank's own size: a framing header and 10 messages give 11, a
        // second bank of 9 then gives 20. ProgressAfterSend works with the differences.
        m_counts.push_back(int(m_queue.size()));
        return true;
    }
    if (HasAddress(m_defs.framingFooters[size_t(bank)].adrs))
        QueueControlMessage(m_defs.framingFooters[size_t(bank)].adrs);
    StartSending();
    return true;
}

// Opens a framed transfer: BuildUserBankDump follows for each bank, then SendMultipleFooter, which
// starts the sending.
bool CBulk::SendMultipleHeader()
{
    if (!m_map)
        return false;
    {
        QMutexLocker lock(&m_sendLock);
        m_queue.clear();
        m_counts.clear();
        m_framed = true;
    }
    if (!m_defs.framingHeaders.empty() && HasAddress(m_defs.framingHeaders[0].adrs))
        QueueControlMessage(m_defs.framingHeaders[0].adrs);
    return true;
}

bool CBulk::SendMultipleFooter()
{
    if (!m_map)
        return false;
    if (!m_defs.framingFooters.empty() && HasAddress(m_defs.framingFooters[0].adrs))
        QueueControlMessage(m_defs.framingFooters[0].adrs);
    {
        // While this flag is set, BuildUserBankDump appends its bank without starting to send.
        QMutexLocker lock(&m_sendLock);
        m_framed = false;
    }
    StartSending();
    return true;
}

void CBulk::OutputToDevice(const QByteArray& message)
{
    // The multi map owns the device's port; the voice map's messages go out through it.
    CPrmCtrl* owner = m_map->IsMultiMap() || !m_map->MultiMap() ? m_map : m_map->MultiMap();
    CMidiCtrl midi(*owner, kDevicePort);
    midi.Output(Bytes(message), int(message.size()));
}

// Sends at most one message and returns whether there was one. The call after the last message
// ends the transfer, so a queue of 8 takes 9 calls.
bool CBulk::SendNextMessage()
{
    QByteArray message;
    Report report;
    bool more = false;
    {
        QMutexLocker lock(&m_sendLock);
        const bool sending = m_state == kSendingMulti || m_state == kSending;
        if (sending && m_sent < int(m_queue.size())) {
            message = m_queue[size_t(m_sent++)];
            more = true;
            report = ProgressAfterSend();
        } else {
            report = EndOfTransfer();
        }
    }
    // Outside the send lock: a receiver may stop the transfer.
    if (!message.isEmpty())
        OutputToDevice(message);
    // The dumps carried every part's own volume: each part that the mute and solo flags
    // silence is silenced again, one message per part.
    if (report.resendMuteSolo) {
        // While some part is soloed only the solo flags count: a part that is both muted and
        // soloed is not silenced.
        const CEditorBlk& blk = m_map->EditorBlk();
        const bool anySolo = blk.AnySolo();
        for (int part = 0; part < blk.SoloMuteCount(); ++part)
            m_map->ApplyPartMute(part, anySolo ? !blk.IsSoloed(part) : blk.IsMuted(part));
    }
    if (report.due)
        emit bulkSendProgressChanged(report.progress, report.block);
    return more;
}

// Under the send lock.
CBulk::Report CBulk::ProgressAfterSend()
{
    Report report;
    const int n = m_sent;
    int progress = 0;
    int block = 0;
    // Without counts the whole queue is the scale: 3 of 8 messages give 37.
    if (m_counts.empty()) {
        progress = int(qint64(n) * 100 / qint64(m_queue.size()));
    } else {
        if (n >= int(m_queue.size()))
            return report;
        // Finds the bank in progress. With counts 11 and 20, n = 14 passes the first, so start is
        // 11, and 3 of 9 messages give 33 for block 1. Messages behind the last count, such as the
        // framing footer, report nothing.
        size_t e = 0;
        while (e < m_counts.size() && m_counts[e] <= n)
            ++e;
        if (e == m_counts.size())
            return report;
        const int start = e == 0 ? 0 : m_counts[e - 1];
        const int messages = m_counts[e] - start;
        progress = messages > 0 ? int(qint64(n - start) * 100 / messages) : 100;
        block = int(e);
    }
    // 100 is left to EndOfTransfer, which reports it on the call after the last message.
    if (progress >= 100)
        return report;
    m_progress = progress;
    report.due = true;
    report.progress = progress;
    report.block = block;
    return report;
}

// Under the send lock.
CBulk::Report CBulk::EndOfTransfer()
{
    Report report;
    report.due = true;
    m_queue.clear();
    if (m_state == kSendingMulti || m_state == kSending) {
        report.resendMuteSolo = m_state == kSendingMulti;
        m_state = kIdle;
        m_progress = 100;
        report.progress = 100;
        // The counts are still there although the queue is empty, so the last report carries the
        // number of banks as its block.
        report.block = int(m_counts.size());
        return report;
    }
    // No transfer was running: progress falls to 0, and that is reported too.
    m_progress = 0;
    return report;
}
