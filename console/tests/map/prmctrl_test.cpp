// The parameter map on the shipped definition files: the load chain, reads and writes,
// the pseudo parameters and the ports.
#include "console/definitions/libraryfolder.h"
#include "console/map/prmctrl.h"
#include "console/tests/fixtures/recordingport.h"
#include "console/tests/fixtures/shippedcopy.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>
#include <vector>

namespace {

using Address = std::tuple<int, int, int>;

// Empties the change queue: NextChange hands out one address per call until it returns false. The
// set drops order and duplicates, so a comparison tells which addresses were queued, not how
// often. Tests also call it just to discard what earlier steps left behind.
std::set<Address> Drain(CPrmCtrl& map)
{
    std::set<Address> drained;
    int h, m, l;
    while (map.NextChange(&h, &m, &l))
        drained.emplace(h, m, l);
    return drained;
}

// A parameter message of the shipped formats: F0 7D 10 5A, address, data, checksum, F7.
QByteArray ParamMessage(uint8_t h, uint8_t m, uint8_t l, std::vector<uint8_t> data)
{
    QByteArray bytes;
    bytes.append(char(0xF0)).append(char(0x7D)).append(char(0x10)).append(char(0x5A));
    bytes.append(char(h)).append(char(m)).append(char(l));
    // The checksum covers address and data, not the four leading bytes, so a changed header byte
    // leaves it valid.
    int sum = h + m + l;
    for (uint8_t d : data) {
        bytes.append(char(d));
        sum += d;
    }
    // Negating the sum and keeping seven bits makes address, data and checksum add up to 0 modulo
    // 128. For 37 03 0D with data 00 the sum is 71, and -71 & 7F gives 57, sent as 39.
    bytes.append(char(-sum & 0x7F)).append(char(0xF7));
    // Spaced upper-case hex is the form in which the recording port's messages are compared, and
    // it keeps failure output readable.
    return bytes.toHex(' ').toUpper();
}

// Each test gets a freshly loaded multi map with a recording port at index 0 and an empty change
// queue, so whatever Sent and Drain return later was caused by the test itself.
class ShippedMultiMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(multi.OpenDefinition(CPrmCtrl::kMultiMode)) << multi.DefinitionPath().toStdString();
        multi.SetMidiPort(&device, 0);
        Drain(multi);
    }

    // Gives the first stored byte at the address, or -1 where the map finds no parameter. A byte
    // can't be negative, so the two don't mix.
    int Byte(uint8_t h, uint8_t m, uint8_t l)
    {
        const uint8_t address[3] = {h, m, l};
        uint8_t* data = nullptr;
        int size = 0;
        return multi.GetParamData(0, address, &data, &size) ? data[0] : -1;
    }

    // Stores a byte as test preparation. With these flags the write neither sends nor queues: the
    // slot test below fills four bytes this way and then expects just the message and change of
    // its own call. A failed ASSERT leaves this helper, not the calling test.
    void SetByte(uint8_t h, uint8_t m, uint8_t l, uint8_t value)
    {
        const uint8_t address[3] = {h, m, l};
        ASSERT_TRUE(multi.WriteParam(0, address, &value, nullptr, false, false, true));
    }

    // Taking the messages also empties the recorder, so each call covers what was sent since the
    // previous one. A bare call discards the messages of a preparation step.
    QByteArrayList Sent() { return device.TakeMessages(); }

    CPrmCtrl multi;
    RecordingPort device;
};

TEST(ShippedMaps, BothLoadAndTheVoiceMapKeepsItsFullMapFlag)
{
    CPrmCtrl multi;
    ASSERT_TRUE(multi.OpenDefinition(CPrmCtrl::kMultiMode)) << multi.DefinitionPath().toStdString();
    EXPECT_TRUE(multi.IsMultiMap());
    EXPECT_TRUE(multi.DefinitionPath().endsWith("TERLA-RACK/LQTERLA-RACK.tpm"));
    CPrmCtrl voice;
    ASSERT_TRUE(voice.OpenDefinition(CPrmCtrl::kVoiceMode)) << voice.DefinitionPath().toStdString();
    EXPECT_FALSE(voice.IsMultiMap());
    // Here the voice map is loaded on its own. Once a CSynthMemory has created and linked both
    // maps, the same flag reads false.
    EXPECT_TRUE(voice.FullMap());
    EXPECT_TRUE(voice.DefinitionPath().endsWith("TERLA-RACK/TERLA-RACK(Voice)/TERLA-RACK.tpm"));
    // The voice map's first load reads display and assign styles, as the multi map's.
    EXPECT_EQ(voice.DispStyleCount(), multi.DispStyleCount());
    EXPECT_EQ(voice.AssignStyleCount(), multi.AssignStyleCount());
}

TEST(ShippedMaps, ReloadingBuildsTheComponentsAnewInsteadOfAddingToThem)
{
    CPrmCtrl multi;
    ASSERT_TRUE(multi.OpenDefinition(CPrmCtrl::kMultiMode));
    RecordingPort device;
    multi.SetMidiPort(&device, 0);
    // The counts are taken from the first load. A second load that appended to the components
    // would raise them, so equality below shows that they were rebuilt.
    const int blocks = multi.GetBlockCount();
    const int categories = multi.GetCategoryCount();
    const int styles = multi.DispStyleCount();
    const int templates = multi.Hdr().TemplateCount();
    ASSERT_TRUE(multi.OpenDefinition(CPrmCtrl::kMultiMode));
    EXPECT_EQ(multi.GetBlockCount(), blocks);
    EXPECT_EQ(multi.GetCategoryCount(), categories);
    EXPECT_EQ(multi.DispStyleCount(), styles);
    EXPECT_EQ(multi.Hdr().TemplateCount(), templates);
    EXPECT_EQ(multi.GetMidiPort(0), &device) << "ports stay";
}

// Each step of the chain needs its sections: without one, the load fails and the
// components of the later steps stay empty.
struct ChainCase {
    // Section to rename away in the multi file, which makes the step that reads it fail.
    const char* section;
    // Checks a component that a later step fills, not the one belonging to the missing section.
    // Two sections read before the same later step share one check, as block_list and common_info
    // do.
    std::function<bool(CPrmCtrl&)> laterStepEmpty;
};

TEST(LoadChain, AMissingSectionFailsItsStepAndStopsTheChain)
{
    const ChainCase cases[] = {
        {"LibHdrTplList", [](CPrmCtrl& m) { return m.MidiFormats().FormatCount() == 0; }},
        {"midi_format_list", [](CPrmCtrl& m) { return m.GetBlockCount() == 0; }},
        {"block_list", [](CPrmCtrl& m) { return m.BlkAdrs().ListCount() == 0; }},
        {"common_info", [](CPrmCtrl& m) { return m.BlkAdrs().ListCount() == 0; }},
        {"bank_block_adrs_list", [](CPrmCtrl& m) { return m.GetCategoryCount() == 0; }},
        {"voice_memory_category", [](CPrmCtrl& m) { return m.DispStyleCount() == 0; }},
        {"DispStyleList", [](CPrmCtrl& m) { return !m.CopyPrmInfo().HasRules(); }},
        {"AssignStyleList", [](CPrmCtrl& m) { return !m.CopyPrmInfo().HasRules(); }},
    };
    for (const ChainCase& c : cases) {
        // A new copy for each case keeps exactly one section missing per load. It comes before the
        // map because OpenDefinition has to find the altered file.
        ShippedCopy copy;
        ASSERT_TRUE(copy.RenameSection("TERLA-RACK/LQTERLA-RACK.tpm", c.section)) << c.section;
        CPrmCtrl multi;
        EXPECT_FALSE(multi.OpenDefinition(CPrmCtrl::kMultiMode)) << c.section;
        EXPECT_TRUE(c.laterStepEmpty(multi)) << c.section;
    }
}

// A header item whose address is shorter than its message type's is no parameter: it is
// never looked up past its own bytes.
TEST(HeaderItems, AnAddressShorterThanItsTypesGivesNoText)
{
    const QString file = "TERLA-RACK/TERLA-RACK(Voice)/TERLA-RACK.tpm";
    // The second field is the address length in bytes and the two long fields are addresses in
    // hex: 3 goes with 410000. The shortened variants below lower both together, 2 with 4100 and 1
    // with 41, so each item is consistent in itself and merely too short for its type.
    const QByteArray name = "0=1,3,0,410000,410000,10,-1,Name";
    {
        // The intact file has to give a name first. Otherwise the empty texts below could have
        // another cause than the shortened address.
        CPrmCtrl voice;
        ASSERT_TRUE(voice.OpenDefinition(CPrmCtrl::kVoiceMode));
        EXPECT_FALSE(voice.GetHeaderItemText(0, 0, 0, 0).isEmpty()) << "the intact item names voice 0";
    }
    for (const QByteArray& shortened : {QByteArray("0=1,1,0,41,41,10,-1,Name"), QByteArray("0=1,2,0,4100,4100,10,-1,Name")}) {
        ShippedCopy copy;
        ASSERT_TRUE(copy.Replace(file, name, shortened));
        CPrmCtrl voice;
        // The load still succeeds: a short header item costs its own text, not the whole
        // definition.
        ASSERT_TRUE(voice.OpenDefinition(CPrmCtrl::kVoiceMode));
        EXPECT_EQ(voice.GetHeaderItemText(0, 0, 0, 0), QString()) << shortened.constData();
    }
}

TEST_F(ShippedMultiMap, SoloingAPartMutesEveryOtherPartAndUnsoloingRestoresOwnMutes)
{
    // Part 4 gets a volume that differs from the 100 of the other parts, so the messages show that
    // a stored value is sent and not a fixed one.
    SetByte(0x37, 4, 0x0D, 90);
    multi.SetPartMute(2, true, false);
    Sent();
    multi.SetPartSolo(4, true, true);
    QByteArrayList expected;
    // Messages are expected in part order, 0 to 15. The soloed part sends its stored 90 and the
    // other fifteen send 0.
    for (uint8_t p = 0; p < 16; ++p)
        expected << (p == 4 ? ParamMessage(0x37, 4, 0x0D, {90}) : ParamMessage(0x37, p, 0x0D, {0}));
    EXPECT_EQ(Sent(), expected);
    // Pseudo addresses are 1, part, then 0 for mute or 1 for solo. The mute of part 2 is in the
    // queue as well, because nothing has drained it since SetUp.
    EXPECT_EQ(Drain(multi), (std::set<Address>{{1, 2, 0}, {1, 4, 1}}));

    // A second solo only unmutes itself; a mute while others are soloed sends nothing.
    multi.SetPartSolo(7, true, true);
    EXPECT_EQ(Sent(), QByteArrayList{ParamMessage(0x37, 7, 0x0D, {100})});
    multi.SetPartMute(9, true, true);
    EXPECT_TRUE(Sent().isEmpty());
    // Part 4 is still soloed, so part 7 falls silent again instead of getting its volume back.
    multi.SetPartSolo(7, false, true);
    EXPECT_EQ(Sent(), QByteArrayList{ParamMessage(0x37, 7, 0x0D, {0})});

    // The last solo ends, so all sixteen volumes go out again. Part 9 was muted without a message
    // during the solo, and that mute takes effect here with a 0, like the one on part 2.
    multi.SetPartSolo(4, false, true);
    expected.clear();
    for (uint8_t p = 0; p < 16; ++p) {
        const bool muted = p == 2 || p == 9;
        expected << ParamMessage(0x37, p, 0x0D, {muted ? uint8_t(0) : uint8_t(p == 4 ? 90 : 100)});
    }
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(Byte(0x37, 2, 0x0D), 100) << "a mute leaves the stored value";
}

TEST_F(ShippedMultiMap, ClearingMuteAndSoloSendsOnlyWhenSomethingWasSet)
{
    multi.ClearMuteSolo();
    EXPECT_TRUE(Sent().isEmpty());
    multi.SetPartMute(3, true, true);
    EXPECT_EQ(Sent(), QByteArrayList{ParamMessage(0x37, 3, 0x0D, {0})});
    // Removes the change queued by the mute, so that the empty queue at the end speaks for
    // ClearMuteSolo alone.
    Drain(multi);
    multi.ClearMuteSolo();
    EXPECT_EQ(Sent().size(), 16);
    EXPECT_FALSE(multi.IsPartMuted(3));
    EXPECT_TRUE(Drain(multi).empty()) << "clearing queues nothing";
}

TEST_F(ShippedMultiMap, SwitchBitsLiveInTheReceiveSwitchBytes)
{
    // Bit 12 of part 3 is bit 4 of 37 03 20 (shipped 2B).
    EXPECT_FALSE(multi.GetSwitchBit(3, 12));
    EXPECT_TRUE(multi.GetSwitchBit(3, 8)) << "bit 0 of 2B";
    EXPECT_TRUE(multi.SetSwitchBit(3, 12, true));
    // Shipped 2B is 0010 1011 in binary. Setting bit 4 adds 10 hex and gives 3B, with the
    // neighbouring switches untouched.
    EXPECT_EQ(Byte(0x37, 3, 0x20), 0x3B);
    EXPECT_TRUE(multi.GetSwitchBit(3, 12));
    EXPECT_EQ(Sent(), QByteArrayList{ParamMessage(0x37, 3, 0x20, {0x3B})});
    EXPECT_EQ(Drain(multi), (std::set<Address>{{2, 3, 12}}));
    // Bits 0 to 7 live one byte earlier, at 1F. The expected 7D is 0111 1101, where bit 1 is the
    // cleared one.
    EXPECT_TRUE(multi.SetSwitchBit(3, 1, false));
    EXPECT_EQ(Byte(0x37, 3, 0x1F), 0x7D);
    EXPECT_FALSE(multi.SetSwitchBit(40, 1, true)) << "no such part";
    // Bit 24 would fall into byte 1F + 24 / 8 = 22, which holds an ordinary parameter. Its value
    // is kept to show that the refused write left it alone.
    const int decay = Byte(0x37, 3, 0x22);
    EXPECT_FALSE(multi.SetSwitchBit(3, 24, true)) << "37 03 22 is no switch byte";
    EXPECT_FALSE(multi.GetSwitchBit(3, 24));
    EXPECT_EQ(Byte(0x37, 3, 0x22), decay);
    EXPECT_FALSE(multi.SetSwitchBit(3, -1, true));
}

TEST_F(ShippedMultiMap, AssigningUsesTheFirstFreeSlotOnce)
{
    // The four slots 4D to 50 each hold a part number, and 127 marks a free one. Here 4E and 50
    // are free.
    const uint8_t held[4] = {2, 127, 5, 127};
    for (uint8_t i = 0; i < 4; ++i)
        SetByte(0x36, 0, uint8_t(0x4D + i), held[i]);
    EXPECT_TRUE(multi.IsPartAssigned(5));
    EXPECT_FALSE(multi.IsPartAssigned(7));
    EXPECT_FALSE(multi.IsPartAssigned(127)) << "the free mark is no part";

    EXPECT_TRUE(multi.SetPartAssign(7, true));
    EXPECT_EQ(Byte(0x36, 0, 0x4E), 7);
    EXPECT_EQ(Sent(), QByteArrayList{ParamMessage(0x36, 0, 0x4E, {7})});
    EXPECT_EQ(Drain(multi), (std::set<Address>{{1, 7, 2}}));

    EXPECT_FALSE(multi.SetPartAssign(7, true)) << "already assigned";
    EXPECT_TRUE(Sent().isEmpty());
    // Removing part 2 frees slot 4D, which is now the first free one, so 96 lands there and 97
    // takes the last slot, 50. After that the slots hold 96, 7, 5 and 97.
    EXPECT_TRUE(multi.SetPartAssign(2, false));
    EXPECT_EQ(Byte(0x36, 0, 0x4D), 127);
    EXPECT_TRUE(multi.SetPartAssign(96, true));
    EXPECT_EQ(Byte(0x36, 0, 0x4D), 96);
    EXPECT_TRUE(multi.SetPartAssign(97, true));
    EXPECT_EQ(Byte(0x36, 0, 0x50), 97);
    EXPECT_FALSE(multi.SetPartAssign(3, true)) << "no free slot";
    EXPECT_FALSE(multi.SetPartAssign(20, true)) << "not a part";
}

TEST_F(ShippedMultiMap, ValuesConvertThroughTheParametersStyles)
{
    const uint8_t reverbType[3] = {0x36, 0x01, 0x00};
    const uint8_t hall2[2] = {0x00, 0x02};
    // This local array hides the fixture's port of the same name for the rest of the test.
    uint8_t device[2] = {0, 0};
    // The editor's value is the list position 2, while the device knows that entry as the byte
    // pair 01 01. Encoding and decoding translate between the two.
    ASSERT_TRUE(multi.EncodeParam(0, reverbType, hall2, device));
    EXPECT_EQ(device[0], 0x01);
    EXPECT_EQ(device[1], 0x01);
    // Filled with 9 so that a decode that wrote nothing could not pass for the expected 2.
    uint8_t value[2] = {9, 9};
    ASSERT_TRUE(multi.DecodeParam(0, reverbType, device, value));
    EXPECT_EQ(BytesToValue(2, value), 2);

    struct TextCase {
        uint8_t l;
        uint8_t value;
        const char* text;
    };
    // The same byte reads differently depending on the address: at 0E the middle value 40 shows as
    // C and one below it as L1.
    const TextCase texts[] = {{0x0E, 0x40, "C"}, {0x0E, 0x3F, "L1"}, {0x03, 0x10, "Off"}, {0x1E, 1, "Ind1&2"}};
    for (const TextCase& c : texts) {
        const uint8_t address[3] = {0x37, 0x05, c.l};
        QString text;
        EXPECT_TRUE(multi.GetValueText(0, address, &c.value, &text)) << c.text;
        EXPECT_EQ(text, QString(c.text));
    }
    EXPECT_EQ(multi.GetDispListText(7, 17), "B02") << "list entry 7 is style 107";
    EXPECT_EQ(multi.GetDispListText(10, 0x61), "EXB2");
    EXPECT_TRUE(multi.GetDispListText(99, 0).isEmpty());
    const uint8_t nothing[3] = {0x37, 0x05, 0x0F};  // reserved: no display style
    QString text;
    EXPECT_FALSE(multi.GetValueText(0, nothing, &value[0], &text)) << "a reserved byte has no text";
}

TEST_F(ShippedMultiMap, PortsAreHeldBackWhileOutputIsDisabled)
{
    RecordingPort surface;
    multi.SetMidiPort(&surface, 1);
    EXPECT_EQ(multi.GetMidiPort(1), &surface);
    // Both ports read as null while output is disabled, but the pointers are kept, so enabling
    // brings the surface port back without setting it again.
    multi.SetMidiOutDisabled(true);
    EXPECT_EQ(multi.GetMidiPort(1), nullptr);
    EXPECT_EQ(multi.GetMidiPort(0), nullptr);
    multi.SetPartMute(0, true, true);
    EXPECT_TRUE(Sent().isEmpty()) << "built and dropped";
    multi.SetMidiOutDisabled(false);
    EXPECT_EQ(multi.GetMidiPort(1), &surface);
    EXPECT_EQ(multi.GetMidiPort(2), nullptr);
    multi.SetMidiPort(&surface, 2);
    EXPECT_EQ(multi.GetMidiPort(0), &device) << "an index beyond the two changes nothing";
}

TEST_F(ShippedMultiMap, TheDeviceNumberGoesIntoEveryMessage)
{
    multi.SetDeviceNumber(5);
    multi.SetPartMute(1, true, true);
    // The device number fills the low half of the third byte, 10 becoming 15. The checksum stays
    // the same because it doesn't cover that byte.
    ASSERT_EQ(Sent(), QByteArrayList{ParamMessage(0x37, 1, 0x0D, {0}).replace("F0 7D 10", "F0 7D 15")});
}

}  // namespace
