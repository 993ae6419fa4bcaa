/*
 * Loads special parameter groups from definition text and then reports parameter writes to them,
 * checking which group members are switched off. Load puts the device formats and a group text
 * into one temporary file and hands it to CSpecialPrmInfo, which looks up member values in
 * ImageStub. RunSpecialFunctions alters bytes in that image directly and announces them through
 * QueueChange, so the tests compare both the bytes and the queue. A context must be set and a load
 * done before a write can find its group.
 */
#include "console/messages/midiformat.h"
#include "console/blocks/specialprminfo.h"
#include "console/tests/fixtures/definitionfixture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <map>
#include <tuple>
#include <vector>

namespace {

// A parameter image of one-byte parameters keyed by address, recording queued changes.
class ImageStub : public IParamImage {
public:
    // The pointer handed out leads into the map's own value, so a caller that writes through it
    // changes the image that the test reads back. An address that was never set fails the lookup,
    // which is how a test leaves a parameter unfound.
    bool GetParamData(int type, const uint8_t* address, uint8_t** data, int* size) override
    {
        if (type != 0)
            return false;
        // Three bytes are read whatever the caller passes, so an address must have at least that
        // many.
        auto it = bytes.find(QByteArray(reinterpret_cast<const char*>(address), 3));
        if (it == bytes.end())
            return false;
        *data = reinterpret_cast<uint8_t*>(it->second.data());
        *size = int(it->second.size());
        return true;
    }
    // Only records the address. The byte itself must already have been changed through the pointer
    // from GetParamData.
    void QueueChange(uint8_t high, uint8_t middle, uint8_t low) override { queued.emplace_back(high, middle, low); }

    std::map<QByteArray, QByteArray> bytes;
    std::vector<std::tuple<int, int, int>> queued;
};

// The one row lists switch 37 00 2B and partner 37 00 2C. The step 00 01 00 with a count of 4
// turns them into four members whose middle byte runs from 00 to 03.
const char kArpGroup[] =
    "[param_special_func]\n"
    "size=1\n"
    "0=SpfArp\n"
    "[SpfArp]\n"
    "func_type=100\n"
    "repeat_cnt=4\n"
    "repeat_address=000100,000100\n"
    "param_size=1\n"
    "0=0,37002B,0,37002C\n";

class SpecialPrmTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(formats.LoadMidiFormats(folder.Write("formats.tpm", kDeviceFormats))); }

    // Gives the loader's own result, 1 or 0. The context is set first because the address lengths
    // that rows are checked against come from the formats. A second call overwrites map.tpm and
    // loads into the same info.
    int Load(const QByteArray& text)
    {
        info.SetContext(&formats, &image);
        return info.LoadSpecialParams(folder.Write("map.tpm", QByteArray(kDeviceFormats) + text));
    }
    // Member k of the group of kArpGroup: switch 37 k 2B, partner 37 k 2C.
    void SetMember(int k, int switchByte, int partner)
    {
        image.bytes[Bytes({0x37, k, 0x2B})] = Bytes({switchByte});
        image.bytes[Bytes({0x37, k, 0x2C})] = Bytes({partner});
    }
    // The cast keeps a byte such as 0xC2 positive for comparison. The member must have been set
    // before, since at(0) needs a byte to read.
    int SwitchOf(int k) { return uint8_t(image.bytes[Bytes({0x37, k, 0x2B})].at(0)); }
    // Reports the write of one parameter of member k. The temporary byte array lives until the
    // call returns, so the raw pointer is good for just that long.
    int Write(int k, int low) { return info.RunSpecialFunctions(0, Raw(Bytes({0x37, k, low})), 3); }

    DefinitionFolder folder;
    CMidiFormat formats;
    ImageStub image;
    // Declared last and so destroyed first, while the formats and the image it was pointed at
    // still exist.
    CSpecialPrmInfo info;
};

TEST_F(SpecialPrmTest, RepeatedMembersStepFromTheListedOne)
{
    ASSERT_EQ(Load(kArpGroup), 1);
    ASSERT_EQ(info.GroupCount(), 1);
    const SPECIAL_PRM_DATA* group = info.Group(0);
    EXPECT_EQ(group->funcType, kExclusiveGroup);
    ASSERT_EQ(group->switches.size(), 4u);
    ASSERT_EQ(group->partners.size(), 4u);
    // Index 2 is two steps from the listed address: the middle byte goes from 00 to 02 and the low
    // byte stays.
    EXPECT_EQ(group->switches[2].address, Bytes({0x37, 0x02, 0x2B}));
    EXPECT_EQ(group->partners[2].address, Bytes({0x37, 0x02, 0x2C}));
    // An index one past the end and a negative one both give null instead of reading outside the
    // list.
    EXPECT_EQ(info.Group(1), nullptr);
    EXPECT_EQ(info.Group(-1), nullptr);
}

TEST_F(SpecialPrmTest, StepsCarryIntoTheHigherByte)
{
    // Steps add with a carry at eight bits, not at the seven bits of MIDI data. One step of 80
    // from 37 00 80 gives 37 01 00. Two steps of C0 from 37 00 C0 make 0x240 in the low bytes,
    // hence 37 02 40.
    ASSERT_EQ(Load("[param_special_func]\nsize=1\n0=G\n[G]\nfunc_type=100\nrepeat_cnt=3\n"
                   "repeat_address=000080,0000C0\nparam_size=1\n0=0,370080,0,3700C0\n"),
              1);
    const SPECIAL_PRM_DATA* group = info.Group(0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->switches[1].address, Bytes({0x37, 0x01, 0x00}));
    EXPECT_EQ(group->partners[2].address, Bytes({0x37, 0x02, 0x40}));
}

// One write to a group of four: the switch and partner bytes before it, which parameter was
// written, and the result, switch bytes and queued addresses expected after it.
struct ExclusiveCase {
    const char* name;
    int switches[3];  // members 0-2 (member 3 off)
    int partners[3];
    int writtenLow;  // 0x2B: member 0's switch, 0x2C: its partner
    int result;
    int after[3];
    std::vector<std::tuple<int, int, int>> queued;
};

// GoogleTest finds this overload by argument type and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const ExclusiveCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExclusiveGroupTest : public SpecialPrmTest, public ::testing::WithParamInterface<ExclusiveCase> {};

TEST_P(ExclusiveGroupTest, OnlyMembersWithTheSamePartnerStayOn)
{
    const ExclusiveCase& c = GetParam();
    ASSERT_EQ(Load(kArpGroup), 1);
    for (int k = 0; k < 3; ++k)
        SetMember(k, c.switches[k], c.partners[k]);
    // Member 3 stays off but must be present, because a member missing from the image ends the
    // function before it changes anything.
    SetMember(3, 0x00, 0x05);
    EXPECT_EQ(Write(0, c.writtenLow), c.result);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(SwitchOf(k), c.after[k]) << "member " << k;
    EXPECT_EQ(image.queued, c.queued);
}

// A switch counts as on at 0x42 and 0xC2, and as off at 0x40 and 0x00. Writing a switch makes its
// member win: with partners 5, 6 and 7, members 1 and 2 go to 0x40, and 0xC2 loses its top bit as
// well. Writing a partner makes its member yield: member 0 goes off and the others stay. The
// result is 1 when a switch was changed, and only changed switches are queued, in member order.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExclusiveGroupTest,
    ::testing::Values(
        ExclusiveCase{"SamePartners", {0x42, 0x42, 0x00}, {5, 5, 7}, 0x2B, 0, {0x42, 0x42, 0x00}, {}},
        ExclusiveCase{"SwitchWrittenTurnsOthersOff",
                      {0x42, 0x42, 0xC2},
                      {5, 6, 7},
                      0x2B,
                      1,
                      {0x42, 0x40, 0x40},
                      {{0x37, 1, 0x2B}, {0x37, 2, 0x2B}}},
        ExclusiveCase{"PartnerWrittenTurnsItselfOff",
                      {0x42, 0x42, 0x42},
                      {5, 6, 7},
                      0x2C,
                      1,
                      {0x40, 0x42, 0x42},
                      {{0x37, 0, 0x2B}}},
        ExclusiveCase{"WrittenMemberOff", {0x40, 0x42, 0x42}, {5, 6, 7}, 0x2B, 0, {0x40, 0x42, 0x42}, {}},
        ExclusiveCase{"NoOtherMemberOn", {0x42, 0x00, 0x00}, {5, 6, 7}, 0x2B, 0, {0x42, 0x00, 0x00}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpecialPrmTest, OtherFunctionTypesAreKeptAndDoNothing)
{
    QByteArray text(kArpGroup);
    // Only the function type differs from the group that acts, so the layout and the members stay
    // the same.
    text.replace("func_type=100", "func_type=3");
    ASSERT_EQ(Load(text), 1);
    ASSERT_EQ(info.GroupCount(), 1);
    EXPECT_EQ(info.Group(0)->funcType, 3);
    SetMember(0, 0x42, 5);
    SetMember(1, 0x42, 6);
    EXPECT_EQ(Write(0, 0x2B), 0);
    EXPECT_EQ(SwitchOf(1), 0x42);
}

TEST_F(SpecialPrmTest, OnlyTheFirstGroupOfASharedSwitchRuns)
{
    // The second group would switch member 1 off; the first (type 3) shadows it.
    ASSERT_EQ(Load("[param_special_func]\nsize=2\n0=First\n1=Second\n"
                   "[First]\nfunc_type=3\nrepeat_cnt=1\nrepeat_address=000100,000100\nparam_size=1\n"
                   "0=0,37002B,0,37002C\n"
                   "[Second]\nfunc_type=100\nrepeat_cnt=2\nrepeat_address=000100,000100\nparam_size=1\n"
                   "0=0,37002B,0,37002C\n"),
              1);
    // Partners 5 and 6 differ, so the second group acting alone would take member 1 from 0x42 to
    // 0x40. Its staying at 0x42 shows that the search ends at the first group holding the written
    // address, even when that group does nothing.
    SetMember(0, 0x42, 5);
    SetMember(1, 0x42, 6);
    EXPECT_EQ(Write(0, 0x2B), 0);
    EXPECT_EQ(SwitchOf(1), 0x42);
}

TEST_F(SpecialPrmTest, EveryRowAddsItsMembersToTheOneGroup)
{
    ASSERT_EQ(Load("[param_special_func]\nsize=1\n0=G\n[G]\nfunc_type=100\nrepeat_cnt=2\n"
                   "repeat_address=000100,000100\nparam_size=2\n0=0,37002B,0,37002C\n1=0,37052B,0,37052C\n"),
              1);
    ASSERT_EQ(info.GroupCount(), 1);
    const SPECIAL_PRM_DATA* group = info.Group(0);
    // Two rows of two repeats give four members, stored row by row. Indexes 0 and 1 come from 37
    // 00 2B, and indexes 2 and 3 from 37 05 2B, so index 3 is 37 06 2B.
    ASSERT_EQ(group->switches.size(), 4u);
    EXPECT_EQ(group->switches[1].address, Bytes({0x37, 0x01, 0x2B}));
    EXPECT_EQ(group->switches[3].address, Bytes({0x37, 0x06, 0x2B}));
}

TEST_F(SpecialPrmTest, UnfoundParameterEndsTheFunction)
{
    ASSERT_EQ(Load(kArpGroup), 1);
    SetMember(0, 0x42, 5);
    SetMember(1, 0x42, 6);  // members 2 and 3 are not in the image
    EXPECT_EQ(Write(0, 0x2B), 0);
    // Member 1 is on with another partner and would be turned off in a complete group. Neither its
    // byte nor the queue changes, so a group that is only partly in the image is left as it was.
    EXPECT_EQ(SwitchOf(1), 0x42);
    EXPECT_TRUE(image.queued.empty());
}

// A result of 1 with 0 groups is a load that succeeded without finding a usable group. A result of
// 0 is a refusal of the whole file.
struct LoadCase {
    const char* name;
    const char* text;  // after the formats
    int result;
    int groups;
};

void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.name;
}

class SpecialPrmLoadTest : public SpecialPrmTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SpecialPrmLoadTest, LoadsOrRefuses)
{
    EXPECT_EQ(Load(GetParam().text), GetParam().result);
    EXPECT_EQ(info.GroupCount(), GetParam().groups);
}

// Adjacent literals join, so each case only adds the lines that follow the repeat count of 2.
#define GROUP_HEAD "[param_special_func]\nsize=1\n0=G\n[G]\nfunc_type=100\nrepeat_cnt=2\n"
// Absent entries are tolerated: a list without size, a missing list row, a missing key or a
// missing parameter row costs at most the section concerned. Malformed ones refuse the load: the
// odd digit count in 00010, steps or row addresses whose lengths disagree, message type 7, or a
// count above 32767. An address may be longer than its type needs, as with type 1, which needs one
// byte and gets three.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpecialPrmLoadTest,
    ::testing::Values(
        LoadCase{"NoList", "[other]\nsize=1\n", 1, 0},
        LoadCase{"ListWithoutSize", "[param_special_func]\n0=G\n", 1, 0},
        LoadCase{"MissingListRowIsSkipped",
                 "[param_special_func]\nsize=2\n1=G\n[G]\nfunc_type=100\nrepeat_cnt=1\n"
                 "repeat_address=000100,000100\nparam_size=1\n0=0,37002B,0,37002C\n",
                 1, 1},
        LoadCase{"MissingKeyAddsNoGroup", GROUP_HEAD "param_size=1\n0=0,37002B,0,37002C\n", 1, 0},
        LoadCase{"MissingRowDropsTheSection",
                 GROUP_HEAD "repeat_address=000100,000100\nparam_size=2\n0=0,37002B,0,37002C\n", 1, 0},
        LoadCase{"NoRowsGiveAnEmptyGroup", GROUP_HEAD "repeat_address=000100,000100\nparam_size=0\n", 1, 1},
        LoadCase{"OddPartnerStep", GROUP_HEAD "repeat_address=000100,00010\nparam_size=1\n0=0,37002B,0,37002C\n",
                 0, 0},
        LoadCase{"PartnerStepShorterThanTheAddress",
                 GROUP_HEAD "repeat_address=0001,0001\nparam_size=1\n0=0,372B,0,372C\n", 0, 0},
        LoadCase{"SwitchStepOfAnotherLength",
                 GROUP_HEAD "repeat_address=0100,000100\nparam_size=1\n0=0,37002B,0,37002C\n", 0, 0},
        LoadCase{"RowAddressOfAnotherLength",
                 GROUP_HEAD "repeat_address=000100,000100\nparam_size=1\n0=0,37002B,0,3700\n", 0, 0},
        LoadCase{"UnknownMessageType",
                 GROUP_HEAD "repeat_address=000100,000100\nparam_size=1\n0=7,37002B,0,37002C\n", 0, 0},
        LoadCase{"RepeatCountBeyondAShort",
                 "[param_special_func]\nsize=1\n0=G\n[G]\nfunc_type=100\nrepeat_cnt=2000000000\n"
                 "repeat_address=000100,000100\nparam_size=1\n0=0,37002B,0,37002C\n",
                 0, 0},
        LoadCase{"LongerAddressThanTheTypeNeeds",
                 GROUP_HEAD "repeat_address=000100,000100\nparam_size=1\n0=1,37002B,1,37002C\n", 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });
#undef GROUP_HEAD

// Groups of rows that each repeat as often as a count may say.
QByteArray LongestRepeats(int groups, int rowsPerGroup)
{
    QByteArray text = "[param_special_func]\nsize=" + QByteArray::number(groups) + "\n";
    for (int g = 0; g < groups; ++g)
        text += QByteArray::number(g) + "=G" + QByteArray::number(g) + "\n";
    for (int g = 0; g < groups; ++g) {
        // The last of 32767 repeats lies 0x7FFE above the first, at 37 7F FE for a switch, so the
        // switches never run into the partners that start at 38 00 00.
        text += "[G" + QByteArray::number(g) + "]\nfunc_type=100\nrepeat_cnt=32767\nrepeat_address=000001,000001\n";
        text += "param_size=" + QByteArray::number(rowsPerGroup) + "\n";
        for (int r = 0; r < rowsPerGroup; ++r)
            text += QByteArray::number(r) + "=0,370000,0,380000\n";
    }
    return text;
}

TEST_F(SpecialPrmTest, TheMembersOfAllGroupsAreCapped)
{
    // One row makes 32767 switches, so two rows make 65534 and are accepted. Two groups of two
    // rows make 131068 and are refused, although either group alone would fit. The cap is
    // therefore on the sum over the file, not on one group.
    const struct {
        const char* name;
        int groups, rowsPerGroup, result, groupCount;
    } cases[] = {
        {"two rows of the longest repeat fit", 1, 2, 1, 1},
        {"fifty rows of the longest repeat", 1, 50, 0, 0},
        {"the cap counts every group", 2, 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same info is loaded each time. The first case leaves one group behind, so the count
        // of 0 after the next shows that a refused load also drops the groups of an earlier one.
        EXPECT_EQ(Load(LongestRepeats(c.groups, c.rowsPerGroup)), c.result);
        EXPECT_EQ(info.GroupCount(), c.groupCount);
    }
}

TEST_F(SpecialPrmTest, MissingFileOrContextFailsTheLoad)
{
    info.SetContext(&formats, &image);
    EXPECT_EQ(info.LoadSpecialParams(folder.FilePath("missing.tpm")), 0);
    // The file is good here and only the formats are null, which separates this failure from the
    // missing file above.
    CSpecialPrmInfo withoutFormats;
    withoutFormats.SetContext(nullptr, &image);
    EXPECT_EQ(withoutFormats.LoadSpecialParams(folder.Write("map.tpm", QByteArray(kDeviceFormats) + kArpGroup)), 0);
}

}  // namespace
