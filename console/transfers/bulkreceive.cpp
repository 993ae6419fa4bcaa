// The bulk engine's requests and receiving: requests sent one at a time, each answer
// checked against the dump format, stored, and progress and errors reported.
#include "console/transfers/bulk.h"

#include "console/map/prmctrl.h"
#include "console/messages/midictrl.h"
#include "console/transfers/addresssweep.h"

#include <algorithm>

namespace {

constexpr int kDevicePort = 0;
constexpr uint8_t kEndOfExclusive = 0xF7;
constexpr uint8_t kAnyDevice = 0x7F;
constexpr int kOutsideVoice = 0;
constexpr int kHeaderReceived = 1;
constexpr int kFooterReceived = 2;
constexpr int kPlainReceived = 3;
// Categories above this one are edit buffers: a received voice is loaded at once.
constexpr int kLastStoredCategory = 10;
constexpr int kRequestType = 0;
// Addresses of the current-voice requests and headers, by current-voice type.
const uint8_t kCurrentVoiceAddresses[3][3] = {{0x0E, 0x0F, 0x00}, {0x0E, 0x2F, 0x00}, {0x0E, 0x1F, 0x00}};
// By address this asks in rising order: 0E 0F 00, 0E 1F 00, 0E 2F 00.
const int kCurrentVoiceRequestOrder[3] = {0, 2, 1};

const uint8_t* Bytes(const QByteArray& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

QByteArray Address(const uint8_t (&address)[3])
{
    return QByteArray(reinterpret_cast<const char*>(address), 3);
}

}  // namespace

// Puts the receive state back to the start of a request. m_ready is set so that the first
// AdvanceRequest sends without waiting for an answer, and clearing m_errorLatched lets input
// through again after an error.
void CBulk::ResetReceive(int state)
{
    m_checksumError = m_byteCountError = m_numberError = false;
    m_errorLatched = false;
    m_headerState = kOutsideVoice;
    m_busy = true;
    m_items.clear();
    m_item = 0;
    m_position = 0;
    m_value = -1;
    m_requestsSent = 0;
    m_state = state;
    m_ready = true;
    m_mode = 0;
    m_dataCount = 0;
    m_staged.clear();
    // Every request starts without a remembered voice, so that asking again for the
    // voice of the last request is not taken for a repeat.
    m_category = m_voice = m_lastCategory = m_lastVoice = -1;
    m_lastReport = m_clock();
}

bool CBulk::StartRequest(const BULKREQ& request, int state)
{
    if (!m_map)
        return false;
    ResetReceive(state);
    // Filled after ResetReceive, which empties the list. AdvanceRequest then sends the first
    // request; a list without items finishes at once.
    m_items = request.items;
    m_expected = 0;
    for (const BULKREQITEM& item : m_items)
        m_expected += ExpectedMessageCount(item.adrs);
    AdvanceRequest();
    return true;
}

bool CBulk::RequestUserBank(int i)
{
    return i >= 0 && i < BulkRequestCount() && StartRequest(m_defs.requests[size_t(i)], kUserBankRequest);
}

bool CBulk::RequestMulti()
{
    return BulkRequestCount() > 0 && StartRequest(m_defs.requests[0], kMultiRequest);
}

bool CBulk::RequestPreset(int i)
{
    return i >= 0 && i < int(m_defs.presetRequests.size()) &&
           StartRequest(m_defs.presetRequests[size_t(i)], kPresetRequest);
}

// Asks for all three current-voice types at once and lets the header that comes back tell which
// one answers. m_items stays empty, so AdvanceRequest has nothing more to send, and the nonzero
// mode makes it wait for a footer.
bool CBulk::RequestCurrentVoice()
{
    if (!m_map)
        return false;
    ResetReceive(kCurrentVoiceRequest);
    m_currentType = -1;
    m_item = 1;
    m_expected = 1;
    m_ready = false;
    m_mode = 1;
    for (int type : kCurrentVoiceRequestOrder)
        SendRequest(kRequestType, Address(kCurrentVoiceAddresses[type]));
    // SendRequest has counted three, but one voice is expected, so the count is set to match
    // m_expected.
    m_requestsSent = 1;
    return true;
}

// Type and address are remembered before the message goes out, because the answer's format is
// looked up by the type and its header is compared with the address.
void CBulk::SendRequest(int type, const QByteArray& address)
{
    ++m_requestsSent;
    m_lastType = type;
    m_lastAddress = address;
    CMidiCtrl midi(*m_map, kDevicePort);
    midi.CaptureNext();
    midi.SendBulkRequest(type, Bytes(address), nullptr, 0);
    OutputToDevice(midi.TakeCaptured());
}

// One step of the current item; false when nothing was sent, so the caller goes on. The
// state moves on before the request goes out: the answer may come in before it returns.
bool CBulk::SendNextRequest()
{
    const BULK_ADRS adrs = m_items[size_t(m_item)].adrs;
    m_mode = m_items[size_t(m_item)].mode;
    const int length = int(adrs.address.size());
    // A single address: the bits of from are merged into it, so address 0E 00 with from and to 00
    // 03 asks for 0E 03.
    if (adrs.from == adrs.to) {
        QByteArray address = adrs.address;
        for (int k = 0; k < length && k < adrs.from.size(); ++k)
            address[k] = char(address.at(k) | adrs.from.at(k));
        NextItem();
        SendRequest(adrs.type, address);
        return true;
    }
    // Positions count from the last byte: with three bytes, position 0 is byte 2.
    const int k = length - 1 - m_position;
    const int from = uint8_t(adrs.from.at(k));
    const int to = uint8_t(adrs.to.at(k));
    // A position whose from lies beyond its to is done at once.
    if (from >= to) {
        NextPosition(length);
        return false;
    }
    // -1 marks a position not yet begun. With from 0 and to 2, three calls send 0, 1 and 2, and
    // the third moves on to the next position.
    if (m_value == -1)
        m_value = from;
    // Taken from the item each time, so the bytes of positions already done are back at their own
    // values, unlike in SweepAddresses.
    QByteArray address = adrs.address;
    address[k] = char(m_value);
    if (++m_value > to)
        NextPosition(length);
    SendRequest(adrs.type, address);
    return true;
}

void CBulk::NextItem()
{
    ++m_item;
    m_position = 0;
    m_value = -1;
}

// The position is done; the next answer moves on at once.
void CBulk::NextPosition(int length)
{
    ++m_position;
    m_value = -1;
    m_ready = true;
    if (m_position >= length)
        NextItem();
}

// Runs at the start of a request and after each message received: it reports a pending error, or
// sends the next request when ready, or finishes the transfer.
void CBulk::AdvanceRequest()
{
    if (m_state < kUserBankRequest || m_state > kCurrentVoiceRequest)
        return;
    for (auto [flag, code] : {std::pair{&m_checksumError, kChecksumError}, std::pair{&m_byteCountError, kByteCountError},
                              std::pair{&m_numberError, kNumberError}}) {
        // Clearing the flag reports the error once, but m_errorLatched stays set, so OnSysExIn
        // drops input until ResetReceive.
        if (*flag) {
            *flag = false;
            emit bulkRcvErrorOccurred(code);
            return;
        }
    }
    while (m_item < int(m_items.size())) {
        const qint64 now = m_clock();
        // With 5 of 20 requests sent the report is 25. It stops at 99 because FinishRequest
        // reports 100.
        if (now - m_lastReport > kProgressReportInterval) {
            m_lastReport = now;
            emit bulkRcvProgressChanged(std::min(99, m_expected > 0 ? int(qint64(m_requestsSent) * 100 / m_expected) : 99));
        }
        if (!m_ready)
            return;
        // Cleared before the call, since NextPosition sets it again when a position is used up;
        // after a step that sent nothing the loop can then go on.
        m_ready = false;
        if (SendNextRequest())
            return;
    }
    // All requests are out. In mode 0 the last answer ends the transfer; otherwise a footer must
    // have been accepted.
    if (m_mode != 0 && m_headerState != kFooterReceived)
        return;
    FinishRequest();
}

void CBulk::FinishRequest()
{
    const int state = m_state;
    if (state == kMultiRequest) {
        m_map->LoadVoice(0, 0);
        m_map->ApplyAllPrmCopies();
        m_map->ApplyAllInitLinks();
        if (IPrmSurface* surface = m_map->Surface())
            surface->RefreshSurface(kSurfaceRefreshAll);
        m_map->ClearMuteSolo();
    } else if (state == kPresetRequest) {
        m_map->SavePresets();
    }
    // The engine is idle before the signal goes out, so a directly connected receiver can start
    // another request from it.
    m_item = 0;
    m_state = kIdle;
    m_busy = false;
    emit bulkRcvProgressChanged(100);
}

void CBulk::OnSysExIn(const uint8_t* bytes, int length)
{
    // MatchHeader also refuses input while no map is set, which is why the later checks use m_map
    // without a test.
    if (m_errorLatched || !bytes || length <= 0 || !MatchHeader(bytes, length))
        return;
    if (m_state < kUserBankRequest || m_state > kCurrentVoiceRequest)
        return;
    ReceiveMessage(bytes, length);
    AdvanceRequest();
}

int CBulk::DumpFormatIndex() const
{
    const CMidiFormat& formats = m_map->MidiFormats();
    // The format follows the type last requested; -1 makes MatchHeader refuse the message.
    if (m_lastType < 0 || m_lastType >= formats.MidiTypeCount())
        return -1;
    return formats.GetMidiType(m_lastType).dumpFormat;
}

bool CBulk::MatchHeader(const uint8_t* bytes, int length) const
{
    if (!m_map || DumpFormatIndex() < 0)
        return false;
    const MIDI_FRMT f = m_map->MidiFormats().GetMidiFormat(DumpFormatIndex());
    if (f.len <= 0 || length < f.len || f.tmpl.size() < f.len)
        return false;
    // The device byte needs our number in its low half and the template's high half: with device 2
    // and template 10 hex, 12 passes and 22 fails. 7F passes for every device.
    const uint8_t device = m_map->DeviceNumber() & 0x0F;
    for (int i = 0; i < f.len; ++i) {
        const uint8_t expected = uint8_t(f.tmpl.at(i));
        if (i != f.device_num_pos) {
            if (bytes[i] != expected)
                return false;
            continue;
        }
        if (bytes[i] == kAnyDevice)
            continue;
        if ((bytes[i] & 0x0F) != device || (bytes[i] & 0xF0) != (expected & 0xF0))
            return false;
    }
    return true;
}

bool CBulk::CheckChecksum(const uint8_t* bytes, int length) const
{
    const MIDI_FRMT f = m_map->MidiFormats().GetMidiFormat(DumpFormatIndex());
    // The checksum is the byte before the first F7. With checksum_start 6 and F7 at 11, it covers
    // bytes 6 to 9 and is compared with byte 10.
    const uint8_t* end = std::find(bytes, bytes + length, kEndOfExclusive);
    const int e = int(end - bytes);
    if (f.checksum_start < 0)
        return e < length;
    if (e >= length || e - 1 < f.checksum_start)
        return false;
    return bytes[e - 1] == SysExChecksum(bytes + f.checksum_start, e - 1 - f.checksum_start);
}

bool CBulk::CheckByteCount(const uint8_t* bytes, int length) const
{
    const MIDI_FRMT f = m_map->MidiFormats().GetMidiFormat(DumpFormatIndex());
    const int e = int(std::find(bytes, bytes + length, kEndOfExclusive) - bytes);
    const int first = f.adrs_pos + f.adrsLen;
    if (e >= length || first > e)
        return false;
    if (f.byte_count_pos < 0)
        return true;
    if (f.byte_count_pos + 1 >= e)
        return false;
    // Two bytes, high first, count the data without the checksum: data from byte 9 and F7 at 20
    // require 00 0A, which is 10.
    const int count = bytes[f.byte_count_pos] * 256 + bytes[f.byte_count_pos + 1];
    return count == e - first - 1;
}

bool CBulk::DumpParts(const uint8_t* bytes, int length, QByteArray* address, const uint8_t** data,
                      int* dataLength) const
{
    const MIDI_FRMT f = m_map->MidiFormats().GetMidiFormat(DumpFormatIndex());
    const int e = int(std::find(bytes, bytes + length, kEndOfExclusive) - bytes);
    const int first = f.adrs_pos + f.adrsLen;
    // The checksum byte, where the format has one, is left out of the data. The data pointer
    // handed back lies inside the caller's message.
    const int last = f.checksum_start < 0 ? e : e - 1;
    if (f.adrs_pos < 0 || f.adrsLen <= 0 || first > last || last - first > kMaxDumpData)
        return false;
    *address = QByteArray(reinterpret_cast<const char*>(bytes + f.adrs_pos), f.adrsLen);
    *data = bytes + first;
    *dataLength = last - first;
    return true;
}

// Sets the flag for AdvanceRequest to report and closes OnSysExIn to further input; the staged
// dumps are dropped unstored.
void CBulk::Latch(bool* flag)
{
    *flag = true;
    m_errorLatched = true;
    m_staged.clear();
}

void CBulk::ReceiveMessage(const uint8_t* bytes, int length)
{
    if (!CheckChecksum(bytes, length)) {
        Latch(&m_checksumError);
        return;
    }
    QByteArray address;
    const uint8_t* data = nullptr;
    int dataLength = 0;
    if (!CheckByteCount(bytes, length) || !DumpParts(bytes, length, &address, &data, &dataLength)) {
        Latch(&m_byteCountError);
        return;
    }
    // Mode 0 looks for no headers or footers: a dump is stored as it comes and readies the next
    // request.
    if (m_mode == 0) {
        const int type = m_lastType;
        // ResetReceive leaves the voice at -1, so dumps go to the map until a header has named a
        // voice; category 1 goes there in any case.
        if (m_category == 1 || m_voice == -1)
            m_map->StoreBulkData(type, Bytes(address), data, dataLength);
        else
            m_map->VceMem().ReceiveVoiceParam(m_category, m_voice, Bytes(address), data, dataLength, nullptr);
        m_headerState = kPlainReceived;
        m_ready = true;
        return;
    }
    int category = 0;
    int voice = 0;
    // The address alone tells the three kinds apart; what neither table knows is taken as voice
    // data.
    if (MatchTable(m_defs.headers, address, &category, &voice))
        ReceiveHeader(address, category, voice);
    else if (MatchTable(m_defs.footers, address, &category, &voice))
        ReceiveFooter(category, voice);
    else
        ReceiveData(address, data, dataLength);
}

bool CBulk::MatchTable(const std::vector<HEADERCTR>& table, const QByteArray& address, int* category,
                       int* voice) const
{
    // The first entry that fits wins, and the voice is the offset from the start of its range:
    // byte 13 hex with from 10 hex gives 3.
    for (const HEADERCTR& entry : table) {
        const BULK_ADRS& a = entry.adrs;
        // Equal sizes also keep numberPosition inside the address, as LoadRecognition checked it
        // against this entry's own address.
        if (a.address.size() != address.size() || a.from.size() != address.size() || a.to.size() != address.size())
            continue;
        bool match = true;
        for (int k = 0; match && k < address.size(); ++k) {
            const uint8_t b = uint8_t(address.at(k));
            const uint8_t from = uint8_t(a.from.at(k));
            const uint8_t to = uint8_t(a.to.at(k));
            match = from == to ? b == uint8_t(a.address.at(k)) : b >= from && b <= to;
        }
        if (!match)
            continue;
        *category = entry.category;
        *voice = uint8_t(address.at(entry.numberPosition)) - uint8_t(a.from.at(entry.numberPosition));
        return true;
    }
    return false;
}

void CBulk::ReceiveHeader(const QByteArray& address, int category, int voice)
{
    m_repeat = category == m_lastCategory && voice == m_lastVoice;
    // The voice just completed, sent again: ignored up to its footer, while the voice
    // asked for next is still awaited.
    if (m_repeat)
        return;
    m_dataCount = 0;
    m_staged.clear();
    bool accepted = false;
    // Three requests are out and m_lastAddress holds just the last of them, so any of the three
    // addresses is accepted and its index kept for the footer.
    if (m_state == kCurrentVoiceRequest) {
        for (int type = 0; type < 3 && !accepted; ++type) {
            if (address == Address(kCurrentVoiceAddresses[type])) {
                m_currentType = type;
                accepted = true;
            }
        }
    } else {
        accepted = address == m_lastAddress;
    }
    if (!accepted) {
        m_headerState = kOutsideVoice;
        if (m_state != kCurrentVoiceRequest)
            m_ready = false;
        return;
    }
    m_category = category;
    m_voice = voice;
    m_headerState = kHeaderReceived;
    m_ready = false;
}

int CBulk::ExpectedDumps(int category) const
{
    if (m_state == kMultiRequest)
        return kMultiDumpCount;
    // An unknown category gives -1, which no dump count equals, so its voice ends as a number
    // error.
    const VCEMEM_INFO* info = m_map->GetCategoryRecord(category);
    return info ? m_map->BlkAdrs().GetAdrsCount(info->templateIndex) : -1;
}

void CBulk::ReceiveFooter(int category, int voice)
{
    // The footer of a repeated voice changes nothing, since its dumps were neither staged nor
    // counted.
    if (m_repeat && category == m_lastCategory && voice == m_lastVoice)
        return;
    if (m_dataCount != ExpectedDumps(category)) {
        Latch(&m_numberError);
        return;
    }
    if (m_headerState != kHeaderReceived || category != m_category || voice != m_voice) {
        m_ready = false;
        return;
    }
    for (const auto& [address, data] : m_staged) {
        // A dump the voice memory does not take goes to the map's own store instead.
        if (!m_map->VceMem().ReceiveVoiceParam(category, voice, Bytes(address), Bytes(data), int(data.size()),
                                               nullptr))
            m_map->StoreBulkData(m_lastType, Bytes(address), Bytes(data), int(data.size()));
    }
    m_staged.clear();
    m_headerState = kFooterReceived;
    m_lastCategory = category;
    m_lastVoice = voice;
    m_ready = true;
    if (category > kLastStoredCategory)
        m_map->LoadVoice(category, voice);
    if (m_state == kCurrentVoiceRequest && m_currentType >= 0)
        m_current = CURRENT_VOICE{m_currentType, -1};
}

void CBulk::ReceiveData(const QByteArray& address, const uint8_t* data, int length)
{
    // A repeated voice is dropped here too: its header left the state at the previous footer.
    if (m_headerState != kHeaderReceived)
        return;
    // Its footer could only fail the count: the staging stops at the voice's own size.
    if (m_dataCount >= ExpectedDumps(m_category)) {
        Latch(&m_numberError);
        return;
    }
    // Copied, because data points into the message of the caller, while the staged dumps wait for
    // the footer.
    m_staged.emplace_back(address, QByteArray(reinterpret_cast<const char*>(data), length));
    ++m_dataCount;
}
