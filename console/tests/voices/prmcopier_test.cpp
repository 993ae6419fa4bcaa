// Copy rules and switch groups applied to a real block image, with a voice memory as source.
#include "console/messages/midictrl.h"
#include "console/voices/prmcopier.h"
#include "console/blocks/specialprminfo.h"
#include "console/tests/fixtures/definitionfixture.h"
#include "console/tests/fixtures/voicememfixture.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// Part p at 37 p ll: 00 bank MSB, 01 LSB, 02 program, 03 receive channel, 04 copy of the
// voice's 40 00 00, 05 arpeggio switch (copied from 40 00 03), 06 and 07 copies of 40 00 01-02.
QByteArray PartMap()
{
    // In [InfoNormal] the source step is 00 00 00 and the destination step 00 01 00, so the part
    // number moves only the target: for part 3, row 1 copies the voice's 40 00 03 to 37 03 05.
    // Both bank rows use the rule set Normal but take their voice from category 0 or 3.
    return "[common_info]\nedit_mode=1\n[block_list]\nsize=1\n0=BlkPart\n"
        + VoiceBlock("BlkPart", "Part", 0x37, 16, 8)
        + "[InitLinkList]\nsize=0\n[Init adrs]\nsize=0\n[Init data]\nsize=0\n[InitDataMapList]\nsize=0\n"
          "[PrmCopyInfo]\nrepeat_cnt=16\nrepeat_address=0,000100\n"
          "BankMSB=0,370000\nBankLSB=0,370001\nTrigger=0,370002\n"
          "bank_size=2\n0=3F,00,0,Normal\n1=3F,01,3,Normal\n"
          "[InfoNormal]\nrepeat_address=000000,000100\ncopy_param_size=4\n"
          "0=0,400000,0,370004\n1=0,400003,0,370005\n2=0,400001,0,370006\n3=0,400002,0,370007\n"
          "[param_special_func]\nsize=1\n0=SpfArp\n"
          "[SpfArp]\nfunc_type=100\nrepeat_cnt=16\nrepeat_address=000100,000100\nparam_size=1\n0=0,370005,0,370003\n";
}

// The parameter map's side of applying rules, over the block set of the part map.
class BlockMap : public IPrmCopyMap {
public:
    bool GetParamData(int type, const uint8_t* address, uint8_t** data, int* size) override
    {
        return blocks.GetParamData(type, address, data, size);
    }
    void QueueChange(uint8_t high, uint8_t middle, uint8_t low) override { queued.emplace_back(high, middle, low); }
    bool HasVoiceMap() const override { return voices != nullptr; }
    bool FindVoiceParam(int category, int voice, int type, const uint8_t* address, int length, const uint8_t** data,
                        int* size) override
    {
        (void)type;
        uint8_t* bytes = nullptr;
        int record = 0;
        // voices is dereferenced unchecked, so HasVoiceMap has to be asked before this lookup.
        const int found = voices->FindVoiceParam(category, voice, address, &bytes, size, &record, true, length);
        *data = bytes;
        return found == 1;
    }
    bool WriteParamQuiet(int type, const uint8_t* address, const uint8_t* value) override
    {
        int linked = 0;
        // The write comes first because RunSpecialFunctions is given only an address: the switch
        // group has to find the new value in the block already.
        const bool written = blocks.WriteParam(type, address, value, &linked, false, false, true);
        special.RunSpecialFunctions(type, address, 3);
        return written;
    }
    void SendParam(int type, const uint8_t* address, const uint8_t* data, int size) override
    {
        CMidiCtrl(owner, 0).Send(type, address, data, size);
    }
    bool TransmitFlag() const override { return transmit; }
    void ClearTransmitFlag() override { transmit = false; }

    // The owner stands before the blocks and special functions that are attached to its formats,
    // so it is destroyed after them.
    RecordingOwner owner;
    CEditorBlk blocks;
    CSpecialPrmInfo special;
    CVceMem* voices = nullptr;
    bool transmit = false;
    std::vector<std::tuple<int, int, int>> queued;
};

// Two block sets are in play: voiceMap has its own for the voice images, while map.blocks holds
// just the part block that the rules write to.
class PrmCopierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(voiceMap.Load());
        const QString path = folder.Write("multi.tpm", QByteArray(kOneTypeFormats) + PartMap());
        ASSERT_TRUE(map.owner.formats.LoadMidiFormats(path));
        map.blocks.Attach(&map.owner, &map.owner.formats);
        ASSERT_TRUE(map.blocks.LoadEditorBlock(path));
        map.special.SetContext(&map.owner.formats, &map);
        ASSERT_EQ(map.special.LoadSpecialParams(path), 1);
        rules.SetFormats(&map.owner.formats);
        ASSERT_EQ(rules.LoadPrmCopyRules(path), 1);
        ASSERT_TRUE(rules.HasRules());
        map.voices = &voiceMap.memory;
        // Voice 5 of User: 40 00 00 .. 03 hold 11 22 33 02.
        uint8_t* voice = voiceMap.memory.GetVoiceImage(0, 5, nullptr);
        voice[0] = 0x11;
        voice[1] = 0x22;
        voice[2] = 0x33;
        voice[3] = 0x02;
    }
    // A copy of the part's 8 bytes, so a snapshot taken before a step keeps its old values.
    QByteArray Part(int p) { return map.blocks.Block(0)->current.mid(p * 8, 8); }
    // Pokes the image directly, past WriteParam, so setting up a part neither queues a change nor
    // runs the switch group.
    void SetPart(int p, int offset, int value) { map.blocks.Block(0)->current[p * 8 + offset] = char(value); }
    // Puts bank and program into the part before applying the rules, because ApplyPrmCopy receives
    // only the program's address and value and has to read the bank from the block. Returns 1 when
    // a copy took place and 0 when nothing matched.
    int Select(int p, int msb, int lsb, int voice)
    {
        SetPart(p, 0, msb);
        SetPart(p, 1, lsb);
        SetPart(p, 2, voice);
        const QByteArray trigger = Bytes({0x37, p, 0x02});
        const QByteArray value = Bytes({voice});
        return CPrmCopier(rules, map).ApplyPrmCopy(0, Raw(trigger), 3, 1, Raw(value));
    }

    DefinitionFolder folder;
    VoiceMemFixture voiceMap;
    BlockMap map;
    CCopyPrmInfo rules;
};

TEST_F(PrmCopierTest, SelectingAVoiceCopiesItsParametersIntoThePart)
{
    const QByteArray before = Part(2);
    ASSERT_EQ(Select(3, 0x3F, 0x00, 5), 1);
    // The voice's 02 from 40 00 03 lands second, in byte 05, which is why 11 22 33 02 arrives as
    // 11 02 22 33.
    EXPECT_EQ(Part(3).mid(4), Bytes({0x11, 0x02, 0x22, 0x33}));
    EXPECT_EQ(Part(2), before);
    using Q = std::tuple<int, int, int>;
    // Changes are queued in the order of the copy rows, and no other part appears, so the switch
    // copied to byte 05 altered no neighbour here.
    EXPECT_EQ(map.queued, (std::vector<Q>{Q{0x37, 3, 4}, Q{0x37, 3, 5}, Q{0x37, 3, 6}, Q{0x37, 3, 7}}));
    EXPECT_TRUE(map.owner.sent.empty());
}

TEST_F(PrmCopierTest, NothingHappensWithoutATriggerABankOrAVoiceMap)
{
    const QByteArray before = Part(3);
    EXPECT_EQ(Select(3, 0x11, 0x00, 5), 0);  // a bank of no rule
    SetPart(3, 0, 0x3F);
    SetPart(3, 1, 0x00);
    // The bank is valid again, so the address alone decides: byte 03 is not the trigger 02. The
    // next call has the right address but type 1.
    EXPECT_EQ(CPrmCopier(rules, map).ApplyPrmCopy(0, Raw(Bytes({0x37, 0x03, 0x03})), 3, 1, Raw(Bytes({5}))), 0);
    EXPECT_EQ(CPrmCopier(rules, map).ApplyPrmCopy(1, Raw(Bytes({0x37, 0x03, 0x02})), 3, 1, Raw(Bytes({5}))), 0);
    map.voices = nullptr;
    EXPECT_EQ(Select(3, 0x3F, 0x00, 5), 0);
    // Compared from byte 03 on, since Select itself has rewritten bytes 00 to 02.
    EXPECT_EQ(Part(3).mid(3), before.mid(3));
    EXPECT_TRUE(map.queued.empty());
}

TEST_F(PrmCopierTest, WithTheTransmitFlagTheDestinationsAreSentInstead)
{
    map.transmit = true;
    const QByteArray before = Part(1);
    ASSERT_EQ(Select(1, 0x3F, 0x00, 5), 1);
    // With the flag set the voice's values never reach the block: byte 04 keeps its own value
    // instead of taking 11. The flag serves one copy and is cleared by it.
    EXPECT_EQ(Part(1).mid(4), before.mid(4));
    EXPECT_FALSE(map.transmit);
    ASSERT_EQ(map.owner.Messages().size(), 4);
    // Part 1's own byte 04 (04) goes out as it stands.
    EXPECT_EQ(map.owner.Messages().first(), "F0 7D 10 5A 37 01 04 04 40 F7");
    EXPECT_EQ(map.queued.size(), 4u);
}

TEST_F(PrmCopierTest, CopiedSwitchRunsTheExclusiveGroupWithoutSending)
{
    // Part 0 has the arpeggio on at receive channel 0; part 3 listens on channel 1.
    SetPart(0, 5, 0x42);
    SetPart(0, 3, 0);
    SetPart(3, 3, 1);
    // The copied 02 reaches part 3 through WriteParamQuiet, which then runs the switch group; that
    // group turns off part 0 on its other channel.
    ASSERT_EQ(Select(3, 0x3F, 0x00, 5), 1);
    EXPECT_EQ(Part(3).at(5), 0x02);
    // 42 becomes 40: switching off clears the 02 and keeps the rest of the byte.
    EXPECT_EQ(Part(0).at(5), 0x40);
    EXPECT_NE(std::find(map.queued.begin(), map.queued.end(), std::make_tuple(0x37, 0, 5)), map.queued.end());
    EXPECT_TRUE(map.owner.sent.empty());
}

TEST_F(PrmCopierTest, SwitchGroupLeavesMembersOnTheSameChannel)
{
    for (int p : {0, 4, 9}) {
        SetPart(p, 5, 0x02);
        SetPart(p, 3, p == 9 ? 2 : 7);
    }
    uint8_t on = 0x02;
    int linked = 0;
    map.blocks.WriteParam(0, Raw(Bytes({0x37, 0x04, 0x05})), &on, &linked, false, false, true);
    EXPECT_EQ(map.special.RunSpecialFunctions(0, Raw(Bytes({0x37, 0x04, 0x05})), 3), 1);
    EXPECT_EQ(Part(0).at(5), 0x02);
    EXPECT_EQ(Part(9).at(5), 0x00);
    using Q = std::tuple<int, int, int>;
    // Part 9, on channel 2, is the sole entry: part 0 shares channel 7 with part 4 and stays on,
    // and part 4 as the one switched on is not reported by the group.
    EXPECT_EQ(map.queued, (std::vector<Q>{Q{0x37, 9, 5}}));
    EXPECT_TRUE(map.owner.sent.empty());
}

}  // namespace
