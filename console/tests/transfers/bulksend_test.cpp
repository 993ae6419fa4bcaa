// The bulk engine's definitions and sending, on the shipped maps, through the device port.
#include "console/map/prmctrl.h"
#include "console/memory/synthmemory.h"
#include "console/tests/fixtures/recordingport.h"
#include "console/tests/fixtures/shippedcopy.h"
#include "console/transfers/addresssweep.h"
#include "console/transfers/bulk.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

// Checks the sending half of the bulk engine, from the address sweeps and message counts to the
// messages that leave through the port. In the BulkSend tests a send call prepares a transfer, and
// Run ticks SendNextBulkMessage until it reports the end. RecordingPort keeps each message as
// spaced hex text, so three characters stand for one byte and the tests pick out fields by
// position. Progress is collected per engine. The closing tests edit a copy of the shipped voice
// map and load that.
const char kVoiceMapFile[] = "TERLA-RACK/TERLA-RACK(Voice)/TERLA-RACK.tpm";

QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// One sweep: from and to are both included, and expected lists the addresses in the order they
// must come.
struct SweepCase {
    const char* name;
    const char* address;
    const char* from;
    const char* to;
    std::vector<const char*> expected;
};

class Sweeps : public ::testing::TestWithParam<SweepCase> {};

TEST_P(Sweeps, GiveTheAddressesOfTheirVaryingBytes)
{
    const SweepCase& c = GetParam();
    BULK_ADRS item{Hex(c.address), Hex(c.from), Hex(c.to), 0};
    QByteArrayList got;
    for (const QByteArray& a : SweepAddresses(item))
        got << a.toHex().toUpper();
    QByteArrayList expected;
    for (const char* e : c.expected)
        expected << e;
    EXPECT_EQ(got, expected);
}

// The last byte runs first, then the one before it with the last byte held at its end. For 400000
// to 400101 this gives 400000 and 400001, then 400001 again and 400101. The repeated address is
// expected, and the total of four equals 2 * 2 from ExpectedMessageCount. An end of FF needs care
// because a byte counter goes from FF back to 00 and so never passes its end.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sweeps,
    ::testing::Values(SweepCase{"EqualEndsOnce", "0E7F00", "0E7F00", "0E7F00", {"0E7F00"}},
                      SweepCase{"OneVaryingByte", "440000", "440000", "440300", {"440000", "440100", "440200", "440300"}},
                      SweepCase{"LastByteFirstThenTheOtherAtItsEnd",
                                "400000",
                                "400000",
                                "400101",
                                {"400000", "400001", "400001", "400101"}},
                      SweepCase{"AnEndOfFFTerminates", "0000FE", "0000FE", "0000FF", {"0000FE", "0000FF"}},
                      SweepCase{"AStartBeyondItsEndGivesNothing", "000005", "000005", "000002", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both ends count, so 00 to 7F gives 128. The inverted span 05 to 01 must give 0 and not a
// negative number.
TEST(ExpectedMessages, AreTheProductOfTheSpansAndZeroForAnInvertedSpan)
{
    EXPECT_EQ(ExpectedMessageCount({Hex("0E0000"), Hex("0E0000"), Hex("0E007F"), 0}), 128);
    EXPECT_EQ(ExpectedMessageCount({Hex("0E0000"), Hex("0E0000"), Hex("0E0101"), 0}), 4);
    EXPECT_EQ(ExpectedMessageCount({Hex("0E0000"), Hex("0E0005"), Hex("0E0001"), 0}), 0);
}

class BulkSend : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(memory.VoiceMap(), nullptr);
        memory.MultiMap()->SetMidiPort(&port, 0);
        multi = static_cast<CBulk*>(memory.MultiMap()->BulkEngine());
        voice = static_cast<CBulk*>(memory.VoiceMap()->BulkEngine());
        ASSERT_NE(multi, nullptr);
        ASSERT_NE(voice, nullptr);
        for (CBulk* engine : {multi, voice})
            QObject::connect(engine, &CBulk::bulkSendProgressChanged,
                             [this, engine](int p, int block) { reports[engine].emplace_back(p, block); });
        // Drops whatever was sent during the setup, so that index 0 is the first message of the
        // test.
        port.messages.clear();
    }

    // Ticks until the transfer ends; the number of ticks.
    int Run()
    {
        // The call that returns false is not counted.
        int ticks = 0;
        while (memory.SendNextBulkMessage())
            ++ticks;
        return ticks;
    }

    CSynthMemory memory{nullptr, InstallBulkEngine};
    RecordingPort port;
    CBulk* multi = nullptr;
    CBulk* voice = nullptr;
    // Per engine: the idle one reports (0, 0) on every tick.
    std::map<CBulk*, std::vector<std::pair<int, int>>> reports;
};

TEST_F(BulkSend, TheShippedDefinitionsLoadIntoBothEngines)
{
    const CBulkDefinitions& m = multi->Definitions();
    EXPECT_EQ(m.headers.size(), 4u);
    EXPECT_EQ(m.requests.size(), 1u);
    ASSERT_EQ(m.current.size(), 4u);
    EXPECT_EQ(m.current[3].items.size(), 6u);
    EXPECT_EQ(m.current[3].paramChanges.size(), 1u) << "master volume after the dumps";
    EXPECT_TRUE(m.presetRequests.empty()) << "the multi map has no preset mode";
    const CBulkDefinitions& v = voice->Definitions();
    EXPECT_EQ(v.headers.size(), 11u);
    EXPECT_EQ(v.requests.size(), 5u);
    EXPECT_EQ(v.outItems.size(), 3u);
    EXPECT_EQ(v.presetRequests.size(), 1u);
    EXPECT_EQ(v.presetFile, "TERLA-RACKPRESETS");
    EXPECT_EQ(voice->BulkOutCount(), 5);
    EXPECT_EQ(voice->BulkOutName(3), "Normal User 1 + 2 + Drum User");
    // The five names have indexes 0 to 4; the first index beyond them gives a null string.
    EXPECT_EQ(voice->BulkOutName(5), QString());
}

TEST_F(BulkSend, TheMultiGoesOutFramedWithMasterVolumeAndThenMuteAndSolo)
{
    ASSERT_TRUE(memory.SetValue(0x37, 2, 0x0D, 99));
    // Anything the edit itself sent is dropped here, so sent[0] is the header.
    port.messages.clear();
    ASSERT_TRUE(memory.SendMultiBulk(nullptr));
    EXPECT_EQ(multi->GetState(), CBulk::kSendingMulti);
    Run();
    const QByteArrayList sent = port.TakeMessages();
    ASSERT_GE(sent.size(), 25);
    // After four fixed bytes come two bytes of size, three of address, the data, a checksum and
    // F7. This header has size zero, and 0E + 7F + 73 is 100 in hex, so its low seven bits are
    // zero.
    EXPECT_EQ(sent[0], "F0 7D 00 5A 00 00 0E 7F 00 73 F7");
    EXPECT_TRUE(sent[1].startsWith("F0 7D 00 5A 00 51 36 00 00")) << "the common block, 81 bytes";
    EXPECT_TRUE(sent[7].startsWith("F0 7D 00 5A 00 40 37 02 00")) << sent[7].constData();
    // Data starts at byte 9 and the volume is at offset 0x0D, so the text position is 3 * 22 = 66.
    // The 99 set above reads "63" in hex.
    EXPECT_EQ(sent[7].mid(3 * (9 + 0x0D), 2), "63") << "part 3's volume as stored";
    EXPECT_EQ(sent[23], "F0 7D 00 5A 00 00 0F 7F 00 72 F7");
    EXPECT_EQ(sent[24], "F0 7D 10 5A 00 00 00 7F 01 F7") << "master volume as a parameter change";
    QByteArrayList parts;
    for (int i = 25; i < sent.size(); ++i) {
        EXPECT_TRUE(sent[i].startsWith("F0 7D 10 5A 37 ") && sent[i].mid(18, 2) == "0D") << sent[i].constData();
        // Only distinct part numbers are gathered. That there is just one message for each part is
        // checked in the next test.
        if (!parts.contains(sent[i].mid(15, 2)))
            parts << sent[i].mid(15, 2);
    }
    EXPECT_EQ(parts.size(), 16) << "mute and solo of every part are sent again";
    EXPECT_EQ(multi->GetState(), CBulk::kIdle);
}

// The part to mute and the part to solo before the multi is sent.
struct MuteSoloCase {
    const char* name;
    int muted;   // -1: none
    int soloed;  // -1: none
};

class MuteSoloAfterMulti : public BulkSend, public ::testing::WithParamInterface<MuteSoloCase> {};

// One volume message per part: its own volume when it sounds, 0 when it is silenced.
TEST_P(MuteSoloAfterMulti, IsPutBackWithOneMessagePerPart)
{
    const MuteSoloCase& c = GetParam();
    if (c.muted >= 0) {
        ASSERT_TRUE(memory.MultiMap()->SetPartMute(c.muted, true, false));
    }
    if (c.soloed >= 0) {
        ASSERT_TRUE(memory.MultiMap()->SetPartSolo(c.soloed, true, false));
    }
    port.messages.clear();
    ASSERT_TRUE(memory.SendMultiBulk(nullptr));
    Run();
    const QByteArrayList sent = port.TakeMessages();
    // The 25 messages of the multi are followed by one for each part. This is asserted because the
    // loop indexes by part.
    ASSERT_EQ(sent.size(), 25 + 16);
    for (int part = 0; part < 16; ++part) {
        const QByteArray& m = sent[25 + part];
        // Part 10 becomes "a", then "0a", then "0A", to match the upper-case text of the port.
        EXPECT_EQ(m.left(20), QByteArray("F0 7D 10 5A 37 ") + QByteArray::number(part, 16).rightJustified(2, '0').toUpper() + " 0D")
            << m.constData();
        // A solo overrides mutes: with part 5 soloed only that part sounds, whether or not another
        // is muted. With muted at -1 no part matches, so all of them sound.
        const bool sounds = c.soloed >= 0 ? part == c.soloed : part != c.muted;
        const int volume = sounds ? memory.GetValue(0x37, part, 0x0D) : 0;
        EXPECT_EQ(m.mid(21, 2).toInt(nullptr, 16), volume) << "part " << part;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MuteSoloAfterMulti,
                         ::testing::Values(MuteSoloCase{"NoneSet", -1, -1}, MuteSoloCase{"OneMuted", 3, -1},
                                           MuteSoloCase{"OneSoloedOneMuted", 3, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulkSend, TheLastMessageReportsNothingAndTheNextTickReportsTheEnd)
{
    ASSERT_TRUE(memory.SendMultiBulk(nullptr));
    Run();
    const auto& got = reports[multi];
    ASSERT_EQ(got.size(), 25u) << "24 of 25 messages report, then the end";
    for (size_t i = 0; i + 1 < got.size(); ++i) {
        // The division is whole-number and counts messages sent: the first of 25 reports 4 and the
        // 24th reports 96.
        EXPECT_EQ(got[i].first, int((i + 1) * 100 / 25));
        EXPECT_LT(got[i].first, 100);
    }
    // The 100 comes from the tick after the last message, so a caller that stops ticking at the
    // last message never sees it.
    EXPECT_EQ(got.back(), std::make_pair(100, 0));
    EXPECT_EQ(multi->GetSendProgress(), 100);
}

TEST_F(BulkSend, AUserBankIsEveryVoiceWithItsHeaderAndFooter)
{
    ASSERT_TRUE(memory.SendUserVoiceBulk(0, nullptr));
    Run();
    const QByteArrayList sent = port.TakeMessages();
    // Each voice takes 11 messages: a header, nine dumps and a footer. Voice 1 therefore starts at
    // 11 and its footer is at 21.
    ASSERT_EQ(sent.size(), 128 * 11);
    EXPECT_TRUE(sent[11].startsWith("F0 7D 00 5A 00 00 0E 00 01")) << "voice 1's header";
    EXPECT_TRUE(sent[12].startsWith("F0 7D 00 5A 00 40 40 00 00")) << "its common block, 64 bytes";
    EXPECT_TRUE(sent[17].startsWith("F0 7D 00 5A 00 60 44 01 00")) << "its second element";
    EXPECT_TRUE(sent[21].startsWith("F0 7D 00 5A 00 00 0F 00 01"));
    EXPECT_TRUE(sent.last().startsWith("F0 7D 00 5A 00 00 0F 00 7F"));
}

TEST_F(BulkSend, AFramedTransferOfThreeBanksReportsPerBank)
{
    // The header opens a frame in which the three banks are only gathered; the footer starts the
    // sending.
    ASSERT_TRUE(memory.SendMultipleHeader());
    for (int bank = 0; bank < 3; ++bank)
        ASSERT_TRUE(memory.SendUserVoiceBulk(bank, nullptr));
    EXPECT_TRUE(port.messages.isEmpty()) << "nothing goes out before the footer";
    ASSERT_TRUE(memory.SendMultipleFooter(nullptr));
    Run();
    // The first two banks have 128 voices of 11 messages and the third has 32 of 152, which is
    // 2816 + 4864 = 7680.
    EXPECT_EQ(port.messages.size(), 2 * 128 * 11 + 32 * 152);
    const auto& got = reports[voice];
    ASSERT_FALSE(got.empty());
    // The second number is the index of the bank, 0 to 2. The closing report carries 3, one past
    // the last bank.
    EXPECT_EQ(got.back(), std::make_pair(100, 3));
    int block = 0;
    std::vector<int> firsts;
    for (size_t i = 0; i + 1 < got.size(); ++i) {
        EXPECT_GE(got[i].second, block) << "banks in order";
        EXPECT_LT(got[i].first, 100);
        // Collects the first percentage of each bank, which shows that progress is counted per
        // bank and not over the whole frame.
        if (i == 0 || got[i].second != block)
            firsts.push_back(got[i].first);
        block = got[i].second;
    }
    EXPECT_EQ(block, 2);
    EXPECT_EQ(firsts.size(), 3u);
    EXPECT_EQ(firsts[1], 0) << "a bank's progress starts again";
}

TEST_F(BulkSend, AStopEndsTheTransferAndItsConnections)
{
    ASSERT_TRUE(memory.SendUserVoiceBulk(0, nullptr));
    memory.SendNextBulkMessage();
    memory.StopBulk();
    // Cleared after the stop, so only later reports would count. Even an idle engine reports on a
    // tick while it is connected, so an empty list shows that the listener is gone and has to
    // connect again for a further transfer.
    reports.clear();
    port.messages.clear();
    EXPECT_FALSE(memory.SendNextBulkMessage());
    EXPECT_TRUE(port.messages.isEmpty());
    EXPECT_TRUE(reports[voice].empty()) << "the stop removed the connection";
    EXPECT_EQ(voice->GetState(), CBulk::kIdle);
}

TEST_F(BulkSend, TheCurrentVoiceComesFromTheEditBlocks)
{
    ASSERT_TRUE(memory.SendCategoryBulk(nullptr, 0));
    Run();
    const QByteArrayList sent = port.TakeMessages();
    ASSERT_EQ(sent.size(), 11);
    // The checksum again: 0E + 0F + 63 is 80 in hex, whose low seven bits are zero. The footer has
    // 0F + 0F + 62 with the same result.
    EXPECT_EQ(sent[0], "F0 7D 00 5A 00 00 0E 0F 00 63 F7");
    EXPECT_EQ(sent[10], "F0 7D 00 5A 00 00 0F 0F 00 62 F7");
    EXPECT_EQ(voice->CurrentTemplate(), 0);
}

TEST(BulkDefinitions, AnItemWithoutControlSendHasNoHeaderOrFooter)
{
    ShippedCopy copy;
    // The passage spans two lines, with their line breaks, to tie the switch to the item with
    // LibCateNo=0. The copy has to be edited before CSynthMemory is constructed, or the change
    // would come too late for the map it loads.
    ASSERT_TRUE(copy.Replace(kVoiceMapFile, "LibCateNo=0\r\nBulkControlSend=1", "LibCateNo=0\r\nBulkControlSend=0"));
    CSynthMemory memory(nullptr, InstallBulkEngine);
    RecordingPort port;
    memory.MultiMap()->SetMidiPort(&port, 0);
    ASSERT_TRUE(memory.SendUserVoiceBulk(0, nullptr));
    while (memory.SendNextBulkMessage()) {
    }
    // Without header and footer, nine of the eleven messages remain for each voice.
    ASSERT_EQ(port.messages.size(), 128 * 9);
    // Position 18 is the seventh byte, the first of the address, where 0E marks a header and 0F a
    // footer.
    for (const QByteArray& m : port.messages)
        EXPECT_FALSE(m.mid(18, 2) == "0E" || m.mid(18, 2) == "0F") << m.constData();
}

// from must occur in the shipped map exactly as written, since the test asserts that the
// replacement took place. The surface tests have a type of the same name, and the unnamed
// namespaces keep the two apart.
struct BrokenCase {
    const char* name;
    QByteArray from;
    QByteArray to;
};

class BrokenBulkDefinition : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenBulkDefinition, FailsTheVoiceMap)
{
    ShippedCopy copy;
    ASSERT_TRUE(copy.Replace(kVoiceMapFile, GetParam().from, GetParam().to));
    CPrmCtrl map;
    // The engine goes in before OpenDefinition, so that faults in the bulk sections can decide the
    // result.
    map.SetBulkEngine(std::make_unique<CBulk>());
    EXPECT_FALSE(map.OpenDefinition(CPrmCtrl::kVoiceMode));
}

// Each case damages one passage, and that has to fail the whole map. An address has three bytes
// with positions 0 to 2, so a number position of 3 is out of range, and "0E00" is a byte short.
// The "\r" in ShortAddress pins the match to the end of the row.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenBulkDefinition,
    ::testing::Values(BrokenCase{"MissingOutList", "[bulk_out_list]", "[xbulk_out_list]"},
                      BrokenCase{"ItemIndexBeyondTheItems", "2=Drum User,1,2", "2=Drum User,1,7"},
                      BrokenCase{"NumberPositionBeyondTheAddress", "0=0,0E0000,0E0000,0E007F,2,0",
                                 "0=0,0E0000,0E0000,0E007F,3,0"},
                      BrokenCase{"ShortAddress", "0=0,0E0000,0E0000,0E007F,1\r", "0=0,0E00,0E0000,0E007F,1\r"},
                      BrokenCase{"MissingTimeOut", "time_out=8000", "timeout=8000"},
                      BrokenCase{"MissingRowOfAnItem", "5=0,450000,450000,450000", "x=0,450000,450000,450000"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
