/*
 * Checks the MIDI messages CMidiCtrl builds from the formats that CMidiFormat loads, byte for byte
 * against values worked out by hand. The fixture loads a definition text with one format per kind
 * of message; a recording owner supplies formats, message values and assign rules to the builder
 * and keeps what is sent to a port. Parameter changes and requests arrive through that owner,
 * while a bulk dump is returned to the caller. Further tests cover the dump's count bytes, the
 * capture of a single message, the choice of port and definitions that must fail to load.
 */
#include "console/messages/midictrl.h"
#include "console/messages/midiformat.h"
#include "console/tests/fixtures/definitionfile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A [midi_format] row gives the formats of one type as indexes into [midi_format_list]: row 0 uses
// format 1 for requests and 2 for dumps, while row k from 1 on names format k+2 throughout. In a
// format section, midi_format holds the template's length and bytes, and the positions count from
// the start of the message. A position of -1 means the message has no such field. FmtDump puts its
// count at 4 and its address at 6, with the checksum starting at the count.
const char kFormats[] =
    "[midi_format]\n"
    "size=8\n"
    "0=0,0,1,2\n"
    "1=3,3,3,3\n"
    "2=4,4,4,4\n"
    "3=5,5,5,5\n"
    "4=6,6,6,6\n"
    "5=7,7,7,7\n"
    "6=8,8,8,8\n"
    "7=9,9,9,9\n"
    "[midi_format_list]\n"
    "size=10\n"
    "0=FmtParam\n1=FmtRequest\n2=FmtDump\n3=FmtPlain\n4=FmtControl\n5=FmtProgram\n"
    "6=FmtRule\n7=FmtPartHigh\n8=FmtPartLow\n9=FmtControl2\n"
    "[FmtParam]\n"
    "midi_type=0\nmidi_format=4,F07D105A\ndevice_num_pos=2\nbyte_count_pos=-1\nadrs_pos=4\n"
    "checksum=4,1\nheader=0\nadrsLen=3\nmodify_flag=0\n"
    "[FmtRequest]\n"
    "midi_type=0\nmidi_format=4,F07D205A\ndevice_num_pos=2\nbyte_count_pos=-1\nadrs_pos=4\n"
    "checksum=4,1\nheader=0\nadrsLen=3\nmodify_flag=0\n"
    "[FmtDump]\n"
    "midi_type=0\nmidi_format=4,F07D005A\ndevice_num_pos=2\nbyte_count_pos=4\nadrs_pos=6\n"
    "checksum=4,1\nheader=0\nadrsLen=3\nmodify_flag=0\n"
    "[FmtPlain]\n"
    "midi_type=0\nmidi_format=4,F07D305A\ndevice_num_pos=2\nbyte_count_pos=-1\nadrs_pos=4\n"
    "checksum=-1,0\nheader=0\nadrsLen=3\nmodify_flag=0\n"
    "[FmtControl]\n"
    "midi_type=1\nmidi_format=1,B0\ndevice_num_pos=0\nbyte_count_pos=-1\nadrs_pos=0\n"
    "checksum=-1,0\nheader=0\nadrsLen=1\nmodify_flag=0\n"
    "[FmtProgram]\n"
    "midi_type=3\nmidi_format=1,C0\ndevice_num_pos=0\nbyte_count_pos=-1\nadrs_pos=0\n"
    "checksum=-1,0\nheader=0\nadrsLen=1\nmodify_flag=0\n"
    "[FmtRule]\n"
    "midi_type=4\nmidi_format=4,F07D105A\ndevice_num_pos=2\nbyte_count_pos=-1\nadrs_pos=4\n"
    "checksum=4,1\nheader=0\nadrsLen=3\nmodify_flag=0\n"
    "[FmtPartHigh]\n"
    "midi_type=0\nmidi_format=5,F07D105A05\ndevice_num_pos=2\nbyte_count_pos=-1\nadrs_pos=5\n"
    "checksum=-1,0\nheader=0\nadrsLen=3\nmodify_flag=0\n"
    "data_pos=4\ndata_len_status=1\ndata_status=0\ndata_offset=1\n"
    "[FmtPartLow]\n"
    "midi_type=0\nmidi_format=5,F07D105A50\ndevice_num_pos=2\nbyte_count_pos=-1\nadrs_pos=5\n"
    "checksum=-1,0\nheader=0\nadrsLen=3\nmodify_flag=0\n"
    "data_pos=4\ndata_len_status=2\ndata_status=1\ndata_offset=0\n"
    "[FmtControl2]\n"
    "midi_type=2\nmidi_format=1,B0\ndevice_num_pos=0\nbyte_count_pos=-1\nadrs_pos=0\n"
    "checksum=-1,0\nheader=0\nadrsLen=2\nmodify_flag=0\n";

// The values are row numbers of [midi_format] above and must change together with them.
enum Type { kParam = 0, kPlain = 1, kControl = 2, kProgram = 3, kRule = 4, kPartHigh = 5, kPartLow = 6, kControl2 = 7 };

// Stands in for the editor around the builder. A test sets values and rules before it sends and
// reads the result from sent.
class RecordingOwner : public IMidiCtrlOwner {
public:
    explicit RecordingOwner(const CMidiFormat& formats) : m_formats(formats) {}

    const CMidiFormat& MidiFormats() const override { return m_formats; }
    MIDI_MSG_VALUES MessageValues() const override { return values; }
    const ASSIGN_RULE_DATA* AssignRule(int index) const override
    {
        // Both -1 and an index past the list give null, on which the builder leaves the message
        // unpatched. The pointer goes into the vector and is valid until rules changes.
        return index >= 0 && index < int(rules.size()) ? &rules[size_t(index)] : nullptr;
    }
    void SendToPort(int port, const uint8_t* bytes, int length) override
    {
        // The bytes are copied, because the caller's buffer need not outlive the call.
        sent.emplace_back(port, QByteArray(reinterpret_cast<const char*>(bytes), length));
    }

    MIDI_MSG_VALUES values;
    std::vector<ASSIGN_RULE_DATA> rules;
    std::vector<std::pair<int, QByteArray>> sent;

private:
    // Held by reference, so the formats must outlive the owner; the fixture's member does.
    const CMidiFormat& m_formats;
};

class MidiCtrlFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_formats.LoadMidiFormats(WriteDefinition(m_dir, "formats.tpm", kFormats))); }

    QTemporaryDir m_dir;
    CMidiFormat m_formats;
};

// The pointer belongs to the array passed in, so use it only on arrays that are still alive, not
// on a temporary kept past its statement.
const uint8_t* Bytes(const QByteArray& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

enum class Op { Send, Request, Dump };

struct MessageCase {
    const char* name;
    MIDI_MSG_VALUES values;
    Op op;
    int type;
    // No length travels with the address pointer, so a row needs as many bytes here as the adrsLen
    // of its type: three for kParam, one for kControl, two for kControl2.
    const char* address;  // hex
    const char* data;     // hex
    // Index into the owner's rules, used by Op::Send alone; -1 for no rule.
    int rule;
    const char* expected;  // hex; empty: nothing
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class Messages : public MidiCtrlFixture, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(Messages, HaveExactlyTheHandComputedBytes)
{
    const MessageCase& c = GetParam();
    RecordingOwner owner(m_formats);
    owner.values = c.values;
    // Each pair is an offset from the template's length and a selector of the value to write. With
    // a template of 4 bytes, offsets 0 and 1 hit bytes 4 and 5. Offset -10 would fall at -6 and 50
    // at 54, both outside the ten-byte message, so these two entries must change nothing.
    owner.rules = {ASSIGN_RULE_DATA{"PartAndChannel", {{0, 1}, {1, 3}, {-10, 0}, {50, 2}}}};
    const QByteArray address = QByteArray::fromHex(c.address);
    const QByteArray data = QByteArray::fromHex(c.data);
    CMidiCtrl ctrl(owner, 0);
    QByteArray message;
    if (c.op == Op::Dump) {
        // A dump comes back as the return value and must not reach the port as well.
        message = ctrl.MakeBulkDump(c.type, Bytes(address), Bytes(data), int(data.size()));
        EXPECT_TRUE(owner.sent.empty());
    } else {
        if (c.op == Op::Send)
            ctrl.Send(c.type, Bytes(address), Bytes(data), int(data.size()), c.rule);
        else
            ctrl.SendBulkRequest(c.type, Bytes(address), Bytes(data), int(data.size()));
        // One call may send one message or none. When nothing was sent, message stays empty and
        // matches an empty expected string.
        ASSERT_LE(owner.sent.size(), 1u);
        if (!owner.sent.empty()) {
            EXPECT_EQ(owner.sent[0].first, 0);
            message = owner.sent[0].second;
        }
    }
    // Compared as spaced hex text so that a failure prints readable bytes.
    EXPECT_EQ(message.toHex(' ').toUpper().toStdString(), QByteArray::fromHex(c.expected).toHex(' ').toUpper().toStdString());
}

constexpr MIDI_MSG_VALUES kZero{};
// The first value is the device number, ORed into the byte at device_num_pos: 10 with 5 gives 15.
constexpr MIDI_MSG_VALUES kDevice5{5, 0, 0, 0, 0};
// The second value is the channel, which turns the status B0 into B2.
constexpr MIDI_MSG_VALUES kChannel2{0, 2, 0, 0, 0};
constexpr MIDI_MSG_VALUES kPart1Is0A{0, 2, 0x0A, 0, 0};
// The third value 2 feeds the high-nibble format, the last one the low-nibble format; of 0x0107
// just the nibble 7 shows in the result.
constexpr MIDI_MSG_VALUES kParts{0, 0, 2, 0, 0x0107};

// A control message with one data byte is status, address, value. With two data bytes the address
// itself becomes the status, as in E0 00 40, and three do not fit, so nothing is sent. A program
// change takes its number from the data, but from the address when the data is above 7F. In the
// part byte cases the other nibble of the template stays: 05 becomes 35, and 50 becomes 57. The
// patched rule message keeps the checksum of the bytes before patching.
INSTANTIATE_TEST_SUITE_P(
    Cases, Messages,
    ::testing::Values(
        // (-(37 + 01 + 0D + 64)) & 7F = 57
        MessageCase{"param_part2_volume", kZero, Op::Send, kParam, "37010D", "64", -1, "F07D105A37010D6457F7"},
        MessageCase{"param_device_number_ored", kDevice5, Op::Send, kParam, "37010D", "64", -1, "F07D155A37010D6457F7"},
        // a checksum start at the address: (-(36 + 00 + 13 + 40)) & 7F = 77
        MessageCase{"param_checksum_over_address", kZero, Op::Send, kParam, "360013", "40", -1, "F07D105A3600134077F7"},
        MessageCase{"param_two_bytes", kZero, Op::Send, kParam, "360100", "0100", -1, "F07D105A360100010048F7"},
        MessageCase{"request_multi", kZero, Op::Request, kParam, "0E7F00", "", -1, "F07D205A0E7F0073F7"},
        // the count bytes are inside the checksum: (-(00 + 04 + 45)) & 7F = 37
        MessageCase{"dump_four_bytes", kZero, Op::Dump, kParam, "450000", "00000000", -1,
                    "F07D005A00044500000000000037F7"},
        MessageCase{"dump_header_without_data", kZero, Op::Dump, kParam, "0E0005", "", -1, "F07D005A00000E00056DF7"},
        MessageCase{"plain_no_checksum_no_count", kZero, Op::Send, kPlain, "400102", "7F", -1, "F07D305A4001027FF7"},
        MessageCase{"control_address_and_value", kChannel2, Op::Send, kControl, "07", "64", -1, "B20764"},
        MessageCase{"control_two_data_bytes", kZero, Op::Send, kControl, "E0", "0040", -1, "E00040"},
        MessageCase{"control_three_data_bytes_sends_nothing", kZero, Op::Send, kControl, "07", "010203", -1, ""},
        MessageCase{"control_two_address_bytes", kZero, Op::Send, kControl2, "B10A", "40", -1, "B10A40"},
        MessageCase{"program_value_above_7F_takes_address", kZero, Op::Send, kProgram, "05", "90", -1, "C00500"},
        MessageCase{"program_value", kChannel2, Op::Send, kProgram, "05", "10", -1, "C21000"},
        // built as a parameter change (checksum 58), then bytes len+0 and len+1 patched
        MessageCase{"rule_patches_part_and_channel", kPart1Is0A, Op::Send, kRule, "37000D", "64", 0,
                    "F07D105A0A020D6458F7"},
        MessageCase{"rule_minus_one_is_plain", kPart1Is0A, Op::Send, kRule, "37000D", "64", -1, "F07D105A37000D6458F7"},
        MessageCase{"rule_beyond_list_patches_nothing", kPart1Is0A, Op::Send, kRule, "37000D", "64", 9,
                    "F07D105A37000D6458F7"},
        // part value 2 + offset 1 into the high nibble; third part value 07 into the low one
        MessageCase{"part_byte_high_nibble", kParts, Op::Send, kPartHigh, "370000", "01", -1, "F07D105A3537000001F7"},
        MessageCase{"part_byte_low_nibble", kParts, Op::Send, kPartLow, "370000", "01", -1, "F07D105A5737000001F7"},
        MessageCase{"type_equal_to_count_sends_nothing", kZero, Op::Send, 8, "37010D", "64", -1, ""},
        MessageCase{"request_type_out_of_range", kZero, Op::Request, 8, "0E7F00", "", -1, ""},
        MessageCase{"dump_type_out_of_range", kZero, Op::Dump, -1, "450000", "00", -1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MidiCtrlFixture, DumpCountIsAPlainEightBitSplit)
{
    RecordingOwner owner(m_formats);
    CMidiCtrl ctrl(owner, 0);
    // 200 is above 127, which tells an 8-bit split (00 C8) from a 7-bit one (01 48).
    const QByteArray data(200, '\x01');
    const uint8_t address[3] = {0x44, 0x00, 0x00};
    const QByteArray dump = ctrl.MakeBulkDump(kParam, address, Bytes(data), int(data.size()));
    // Template and count take 6 bytes, then come address, data, checksum and the closing F7.
    ASSERT_EQ(dump.size(), 6 + 3 + 200 + 1 + 1);
    EXPECT_EQ(uint8_t(dump[4]), 0x00);
    EXPECT_EQ(uint8_t(dump[5]), 0xC8);
    // The sum starts at the count bytes: 200 + 0x44 + 200 times 1 is 468, and its negative masked
    // with 7F is 2C.
    EXPECT_EQ(uint8_t(dump[dump.size() - 2]), SysExChecksum(Bytes(dump) + 4, 2 + 3 + 200));
    EXPECT_EQ(uint8_t(dump[dump.size() - 1]), 0xF7);
}

TEST_F(MidiCtrlFixture, CaptureKeepsExactlyOneMessageInsteadOfSendingIt)
{
    RecordingOwner owner(m_formats);
    CMidiCtrl ctrl(owner, 0);
    const uint8_t address[3] = {0x37, 0x01, 0x0D};
    const uint8_t value = 0x64;
    // Applies to the next message alone: the first Send is kept back, the second one reaches the
    // port again.
    ctrl.CaptureNext();
    ctrl.Send(kParam, address, &value, 1);
    EXPECT_TRUE(owner.sent.empty());
    EXPECT_EQ(ctrl.TakeCaptured(), QByteArray::fromHex("F07D105A37010D6457F7"));
    ctrl.Send(kParam, address, &value, 1);
    ASSERT_EQ(owner.sent.size(), 1u);
    // Taking the message also clears it, and the second Send was not captured, so nothing is left
    // to take.
    EXPECT_TRUE(ctrl.TakeCaptured().isEmpty());
}

TEST_F(MidiCtrlFixture, BuilderSendsThroughItsOwnPort)
{
    RecordingOwner owner(m_formats);
    // Port 1 differs from the 0 used elsewhere, so a builder that ignored its port would show
    // here.
    CMidiCtrl ctrl(owner, 1);
    const uint8_t bytes[3] = {0x90, 0x3C, 0x7F};
    ctrl.Output(bytes, 3);
    ASSERT_EQ(owner.sent.size(), 1u);
    EXPECT_EQ(owner.sent[0].first, 1);
}

TEST_F(MidiCtrlFixture, TypesAndTheirAddressLengths)
{
    EXPECT_EQ(m_formats.MidiTypeCount(), 8);
    EXPECT_EQ(m_formats.FormatCount(), 10);
    EXPECT_EQ(m_formats.GetMidiType(0).requestFormat, 1);
    EXPECT_EQ(m_formats.GetMidiType(0).dumpFormat, 2);
    EXPECT_EQ(m_formats.AddressLength(kParam), 3);
    EXPECT_EQ(m_formats.AddressLength(kControl2), 2);
    // Type 8 is one past the last row and gives length 0 instead of failing; format 10 below
    // likewise gives an empty format.
    EXPECT_EQ(m_formats.AddressLength(8), 0);
    EXPECT_EQ(m_formats.GetMidiFormat(2).tmpl, QByteArray::fromHex("F07D005A"));
    EXPECT_EQ(m_formats.GetMidiFormat(2).byte_count_pos, 4);
    EXPECT_EQ(m_formats.GetMidiFormat(7).data_offset, 1);
    EXPECT_EQ(m_formats.GetMidiFormat(10).len, 0);
}

class BrokenFormats : public ::testing::TestWithParam<DefinitionEdit> {};

TEST_P(BrokenFormats, FailTheLoad)
{
    QTemporaryDir dir;
    CMidiFormat formats;
    EXPECT_FALSE(formats.LoadMidiFormats(WriteDefinition(dir, "broken.tpm", Edited(kFormats, GetParam()))));
    // Types and formats must both be empty after a failure, even when the fault sits in the last
    // section and the earlier ones could be read.
    EXPECT_EQ(formats.MidiTypeCount(), 0);
    EXPECT_EQ(formats.FormatCount(), 0);
}

// The position cases are measured against FmtParam, whose address ends at byte 7 (position 4 plus
// 3 bytes), or FmtDump, where it ends at 9. A ten-byte template, a device number at 9, a checksum
// start at 8 or a count at 10 therefore lies outside. Type row 7 naming format 10 fails because
// the list ends at 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFormats,
    ::testing::Values(
        DefinitionEdit{"no_type_section", "[midi_format]", "[other]"},
        DefinitionEdit{"missing_type_row", "7=9,9,9,9\n", ""},
        DefinitionEdit{"type_names_missing_format", "7=9,9,9,9", "7=9,10,9,9"},
        DefinitionEdit{"missing_format_row", "9=FmtControl2\n", ""},
        DefinitionEdit{"missing_format_section", "[FmtControl2]", "[Other]"},
        DefinitionEdit{"format_name_too_long", "9=FmtControl2", "9=FmtControl2xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        DefinitionEdit{"missing_required_key", "checksum=4,1\nheader=0\nadrsLen=3\nmodify_flag=0\n[FmtRequest]",
                   "checksum=4,1\nheader=0\nmodify_flag=0\n[FmtRequest]"},
        DefinitionEdit{"template_shorter_than_length", "midi_format=4,F07D105A", "midi_format=4,F07D10"},
        DefinitionEdit{"template_past_the_address", "midi_format=4,F07D105A", "midi_format=10,F07D105A010203040506"},
        DefinitionEdit{"device_position_negative", "device_num_pos=2", "device_num_pos=-1"},
        DefinitionEdit{"device_position_past_message", "device_num_pos=2", "device_num_pos=9"},
        DefinitionEdit{"count_position_past_message", "byte_count_pos=4", "byte_count_pos=10"},
        DefinitionEdit{"checksum_start_past_address", "checksum=4,1", "checksum=8,1"},
        DefinitionEdit{"part_byte_past_message", "data_pos=4", "data_pos=40"},
        DefinitionEdit{"midi_type_not_a_byte", "midi_type=0", "midi_type=300"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MidiFormat, TwoTypesMayNameOneFormat)
{
    QTemporaryDir dir;
    QByteArray text(kFormats);
    // Row 1 now repeats row 0, which also leaves format 3 unused by the types; the load has to
    // accept both.
    text.replace("1=3,3,3,3", "1=0,0,1,2");
    CMidiFormat formats;
    ASSERT_TRUE(formats.LoadMidiFormats(WriteDefinition(dir, "shared.tpm", text)));
    EXPECT_EQ(formats.GetMidiType(1).paramFormat, formats.GetMidiType(0).paramFormat);
}

}  // namespace
