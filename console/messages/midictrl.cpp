/*
 * Builds messages from format templates and passes them to one port, or keeps one for the caller.
 * Send picks a builder by the format's kind: exclusive messages come from BuildSysEx, channel and
 * short ones from OutputShort, and what is sent ends in Output, where an armed capture diverts it.
 * MakeBulkDump returns its message without going there. The device, channel and part values are
 * copied from the owner at construction, so later changes do not reach an existing object.
 */
#include "console/messages/midictrl.h"

#include <cstring>

namespace {

constexpr uint8_t kEndOfExclusive = 0xF7;

}  // namespace

CMidiCtrl::CMidiCtrl(IMidiCtrlOwner& owner, int port)
    : m_owner(owner), m_formats(owner.MidiFormats()), m_values(owner.MessageValues()), m_port(port)
{
}

CMidiCtrl::~CMidiCtrl() = default;

void CMidiCtrl::Send(int type, const uint8_t* address, const uint8_t* data, int dataLength, int rule)
{
    if (type < 0 || type >= m_formats.MidiTypeCount())
        return;
    const MIDI_FRMT format = m_formats.GetMidiFormat(m_formats.GetMidiType(type).paramFormat);
    switch (format.midi_type) {
    case kMidiSysEx:
        SendSysEx(format, address, data, dataLength);
        break;
    case kMidiChannel:
    case kMidiChannel2:
        SendChannelMessage(format, address, data, dataLength);
        break;
    case kMidiShort:
        SendShortMessage(format, address, data, dataLength);
        break;
    case kMidiSysExWithRule:
        SendSysExWithRule(format, address, data, dataLength, rule);
        break;
    default:
        break;
    }
}

void CMidiCtrl::SendBulkRequest(int type, const uint8_t* address, const uint8_t* data, int dataLength)
{
    if (type < 0 || type >= m_formats.MidiTypeCount())
        return;
    // The format's midi_type is not consulted here: a request is built as an exclusive message
    // whatever it says.
    SendSysEx(m_formats.GetMidiFormat(m_formats.GetMidiType(type).requestFormat), address, data, dataLength);
}

QByteArray CMidiCtrl::MakeBulkDump(int type, const uint8_t* address, const uint8_t* data, int dataLength) const
{
    if (type < 0 || type >= m_formats.MidiTypeCount())
        return QByteArray();
    return BuildSysEx(m_formats.GetMidiFormat(m_formats.GetMidiType(type).dumpFormat), address, data, dataLength);
}

void CMidiCtrl::CaptureNext()
{
    m_captureArmed = true;
}

QByteArray CMidiCtrl::TakeCaptured()
{
    QByteArray message;
    // Taking the message leaves the arming flag alone, so a capture still waiting stays armed.
    message.swap(m_captured);
    return message;
}

void CMidiCtrl::Output(const uint8_t* bytes, int length)
{
    // A send that builds nothing never gets here and leaves the capture armed for a later message.
    // A new capture replaces one not yet taken.
    if (m_captureArmed) {
        m_captured = QByteArray(reinterpret_cast<const char*>(bytes), length);
        m_captureArmed = false;
        return;
    }
    m_owner.SendToPort(m_port, bytes, length);
}

uint8_t CMidiCtrl::PartValue(short which) const
{
    return which == 0 ? m_values.part1 : uint8_t(m_values.part3 & 0xFF);
}

QByteArray CMidiCtrl::BuildSysEx(const MIDI_FRMT& f, const uint8_t* address, const uint8_t* data,
                                 int dataLength) const
{
    // With adrs_pos 5, adrsLen 3, two data bytes and a checksum, the address fills 5-7, the data
    // 8-9, the checksum 10 and the end byte 11, so length is 12.
    const int length = CMidiFormat::MessageLength(f, dataLength);
    if (length <= 0 || (f.adrsLen > 0 && !address) || (dataLength > 0 && !data))
        return QByteArray();
    // The loader checked every position of the format against its shortest message.
    QByteArray message(length, '\0');
    auto* m = reinterpret_cast<uint8_t*>(message.data());
    std::memcpy(m, f.tmpl.constData(), size_t(f.len));
    // Device numbers are 0-15; anything above would change the template's other bits.
    m[f.device_num_pos] |= m_values.deviceNumber & 0x0F;
    // -1 marks a format without a byte count. The count covers the data alone, not the address.
    if (f.byte_count_pos != -1) {
        m[f.byte_count_pos] = uint8_t(dataLength >> 8);
        m[f.byte_count_pos + 1] = uint8_t(dataLength & 0xFF);
    }
    if (f.adrsLen > 0)
        std::memcpy(m + f.adrs_pos, address, size_t(f.adrsLen));
    if (dataLength > 0)
        std::memcpy(m + f.adrs_pos + f.adrsLen, data, size_t(dataLength));
    // Position 0 means no part byte. The status picks the whole byte, its high half or its low
    // half: a value of 3 over 15 hex gives 03, 35 or 13.
    if (f.data_pos != 0) {
        const uint8_t v = uint8_t(PartValue(f.data_status) + f.data_offset);
        uint8_t& part = m[f.data_pos];
        if (f.data_len_status == 0)
            part = v;
        else if (f.data_len_status == 1)
            part = uint8_t(v << 4 | (part & 0x0F));
        else if (f.data_len_status == 2)
            part = uint8_t((part & 0xF0) | (v & 0x0F));
    }
    // The checksum runs from checksum_start up to the last data byte, so it must follow the writes
    // above, whose bytes may lie in that range.
    const int end = f.adrs_pos + f.adrsLen + dataLength;
    if (f.checksum_start != -1)
        m[end] = SysExChecksum(m + f.checksum_start, end - f.checksum_start);
    m[length - 1] = kEndOfExclusive;
    return message;
}

void CMidiCtrl::SendSysEx(const MIDI_FRMT& format, const uint8_t* address, const uint8_t* data, int dataLength)
{
    const QByteArray message = BuildSysEx(format, address, data, dataLength);
    if (!message.isEmpty())
        Output(reinterpret_cast<const uint8_t*>(message.constData()), int(message.size()));
}

void CMidiCtrl::SendSysExWithRule(const MIDI_FRMT& format, const uint8_t* address, const uint8_t* data,
                                  int dataLength, int rule)
{
    QByteArray message = BuildSysEx(format, address, data, dataLength);
    if (message.isEmpty())
        return;
    if (rule >= 0)
        ApplyRuleBytes(message, format, rule);
    Output(reinterpret_cast<const uint8_t*>(message.constData()), int(message.size()));
}

void CMidiCtrl::ApplyRuleBytes(QByteArray& message, const MIDI_FRMT& format, int rule) const
{
    const ASSIGN_RULE_DATA* assign = m_owner.AssignRule(rule);
    if (!assign)
        return;
    for (const ASSIGN_RULE_INFO& item : assign->items) {
        // With a template of 12 bytes, offset -2 patches byte 10. Positions outside the message
        // are skipped, because offsets are not checked against the format before this.
        const int position = format.len + item.offset;
        if (position < 0 || position >= message.size())
            continue;
        char& byte = message[position];
        switch (item.kind) {
        case 0:
            byte = char(m_values.part3 & 0xFF);
            break;
        case 1:
            byte = char(m_values.part1);
            break;
        case 2:
            byte = char(m_values.part2);
            break;
        case 3:
            byte = char(m_values.channel);
            break;
        default:
            break;
        }
    }
}

void CMidiCtrl::SendChannelMessage(const MIDI_FRMT& format, const uint8_t* address, const uint8_t* data,
                                   int dataLength)
{
    if (!address || !data)
        return;
    // The status byte comes from the address or, for a one-byte address with one data byte, from
    // the template. Address B0 07 with data 40 goes out on channel value 2 as B2 07 40. Other
    // length combinations send nothing.
    if (dataLength == 2)
        OutputShort(address[0], data[0], data[1]);
    else if (dataLength == 1 && format.adrsLen == 1)
        OutputShort(uint8_t(format.tmpl.at(0)), address[0], data[0]);
    else if (dataLength == 1 && format.adrsLen == 2)
        OutputShort(address[0], address[1], data[0]);
}

void CMidiCtrl::SendShortMessage(const MIDI_FRMT& format, const uint8_t* address, const uint8_t* data,
                                 int dataLength)
{
    if (dataLength < 1 || !data || (format.adrsLen != 0 && !address))
        return;
    // MIDI data bytes end at 7F, so for a larger value the first address byte is sent instead, if
    // the format has an address.
    const uint8_t value = format.adrsLen != 0 && data[0] > 0x7F ? address[0] : data[0];
    OutputShort(uint8_t(format.tmpl.at(0)), value, 0);
}

void CMidiCtrl::OutputShort(uint8_t status, uint8_t data1, uint8_t data2)
{
    // The channel is ORed in, so it comes out right only if the status has a zero low half: C0
    // with channel 3 gives C3.
    const uint8_t message[3] = {uint8_t(status | (m_values.channel & 0x0F)), data1, data2};
    Output(message, 3);
}
