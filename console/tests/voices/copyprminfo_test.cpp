/*
 * Checks the rules that copy voice parameters into per-part addresses: reading them from a
 * definition, finding a part by its trigger address, finding a bank's copy section, and building
 * the source and destination lists for a part. Most tests load one small rule text, or a copy of
 * it with one piece replaced. A damaged text is expected to leave no rules at all, not a partial
 * set.
 */
#include "console/voices/copyprminfo.h"
#include "console/messages/midiformat.h"
#include "console/tests/fixtures/definitionfixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The tests replace exact pieces of this text, so a change here must be carried into their
// patterns. Rows 0 and 3 repeat the pair 3F,00 on purpose, with different categories and sections,
// to show which one wins.
const char kRules[] =
    "[PrmCopyInfo]\n"
    "repeat_cnt=16\n"
    "repeat_address=0,000100\n"
    "BankMSB=0,550000\n"
    "BankLSB=0,550001\n"
    "Trigger=0,550002\n"
    "bank_size=4\n"
    "0=3F,00,2,Pre1\n"
    "1=3F,01,3,Pre1\n"
    "2=7F,00,10,Drum\n"
    "3=3F,00,5,Drum\n"
    "[InfoPre1]\n"
    "repeat_address=000000,000100\n"
    "copy_param_size=2\n"
    "0=0,400000,0,550004\n"
    "1=0,400001,0,5500FF\n"
    "[InfoDrum]\n"
    "repeat_address=000080,000100\n"
    "copy_param_size=1\n"
    "0=0,460080,0,550009\n";

class CopyPrmInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(formats.LoadMidiFormats(folder.Write("formats.tpm", kDeviceFormats)));
        rules.SetFormats(&formats);
    }
    int Load(const QByteArray& text)
    {
        return rules.LoadPrmCopyRules(folder.Write("map.tpm", QByteArray(kDeviceFormats) + text));
    }
    // Copies exactly three bytes, the length of the addresses in these rules.
    static QByteArray Address(const uint8_t* bytes) { return QByteArray(reinterpret_cast<const char*>(bytes), 3); }

    DefinitionFolder folder;
    CMidiFormat formats;
    CCopyPrmInfo rules;
};

TEST_F(CopyPrmInfoTest, PartAddressesStepFromPartZero)
{
    ASSERT_EQ(Load(kRules), 1);
    ASSERT_TRUE(rules.HasRules());
    EXPECT_EQ(rules.PartCount(), 16);
    // Part n lies n steps of 00 01 00 above part 0, so the trigger 55 00 02 becomes 55 05 02 for
    // part 5.
    EXPECT_EQ(Address(rules.TriggerAddress(5)), Bytes({0x55, 0x05, 0x02}));
    EXPECT_EQ(Address(rules.BankMsbAddress(15)), Bytes({0x55, 0x0F, 0x00}));
    EXPECT_EQ(Address(rules.BankLsbAddress(0)), Bytes({0x55, 0x00, 0x01}));
    // With 16 parts, 0 to 15 are valid; an index outside them gives a null pointer, not an
    // address.
    EXPECT_EQ(rules.BankMsbAddress(16), nullptr);
    EXPECT_EQ(rules.BankLsbAddress(-1), nullptr);

    // The search inverts the step and returns the part number. The address type must match as
    // well: the triggers are of type 0, so the same bytes under type 1 find nothing.
    EXPECT_EQ(rules.FindTrigger(0, Raw(Bytes({0x55, 0x05, 0x02})), 3), 5);
    EXPECT_EQ(rules.FindTrigger(1, Raw(Bytes({0x55, 0x05, 0x02})), 3), -1);
    EXPECT_EQ(rules.FindTrigger(0, Raw(Bytes({0x55, 0x05, 0x03})), 3), -1);
    // A longer compare than the rules' addresses hold never matches.
    EXPECT_EQ(rules.FindTrigger(0, Raw(Bytes({0x55, 0x05, 0x02, 0x00})), 4), -1);
}

TEST_F(CopyPrmInfoTest, BanksShareTheirNamedSection)
{
    ASSERT_EQ(Load(kRules), 1);
    // Four bank rows name only two sections, and each section is stored once, in the order of
    // first mention.
    ASSERT_EQ(rules.CopyData().size(), 2u);
    EXPECT_EQ(rules.CopyData()[0].name, "Pre1");
    EXPECT_EQ(rules.CopyData()[1].name, "Drum");
    EXPECT_EQ(rules.FindBankCategory(0x3F, 0x01), 3);
    EXPECT_EQ(rules.FindBankCategory(0x3F, 0x00), 2);  // the first row of a pair counts
    EXPECT_EQ(rules.FindBankCategory(0x3F, 0x02), -1);
    // The result is an index into CopyData, not the category: bank 3F,01 has category 3 but uses
    // entry 0, Pre1.
    EXPECT_EQ(rules.FindCopyData(0x3F, 0x01), 0);
    EXPECT_EQ(rules.FindCopyData(0x7F, 0x00), 1);
    EXPECT_EQ(rules.FindCopyData(0x00, 0x00), -1);
}

struct StepCase {
    const char* name;
    int index;
    int part;
    QByteArray source;
    QByteArray destination;
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

class CopyListTest : public CopyPrmInfoTest, public ::testing::WithParamInterface<StepCase> {};

// Only the last pair of each list is compared, which for Pre1 is its second row.
TEST_P(CopyListTest, AddsPartStepsWithCarry)
{
    const StepCase& c = GetParam();
    ASSERT_EQ(Load(kRules), 1);
    std::vector<PRM_ADDRESS> sources;
    std::vector<PRM_ADDRESS> destinations;
    ASSERT_EQ(rules.BuildCopyList(c.index, c.part, 3, &sources, &destinations), 1);
    // Must stop the test on an empty list, since back() on an empty vector is undefined.
    ASSERT_FALSE(sources.empty());
    EXPECT_EQ(sources.back().address, c.source);
    EXPECT_EQ(destinations.back().address, c.destination);
    EXPECT_EQ(sources.size(), destinations.size());
}

// The source and the destination each have their own step per part, multiplied by the part number.
// In CarryTwice the source 46 00 80 plus three times 80 gives 46 02 00, while the destination 55
// 00 09 plus three times 01 00 gives 55 03 09.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyListTest,
    ::testing::Values(StepCase{"PartZero", 0, 0, Bytes({0x40, 0x00, 0x01}), Bytes({0x55, 0x00, 0xFF})},
                      StepCase{"MiddleByteStep", 0, 3, Bytes({0x40, 0x00, 0x01}), Bytes({0x55, 0x03, 0xFF})},
                      StepCase{"LowByteCarries", 1, 1, Bytes({0x46, 0x01, 0x00}), Bytes({0x55, 0x01, 0x09})},
                      StepCase{"CarryTwice", 1, 3, Bytes({0x46, 0x02, 0x00}), Bytes({0x55, 0x03, 0x09})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddressArithmetic, CarryRunsTowardsTheFirstByteAndDropsOut)
{
    struct Case {
        QByteArray a, step, sum;
    } cases[] = {
        {Bytes({0x00, 0x00, 0x80}), Bytes({0x00, 0x00, 0x80}), Bytes({0x00, 0x01, 0x00})},
        {Bytes({0x00, 0xFF, 0xFF}), Bytes({0x00, 0x00, 0x01}), Bytes({0x01, 0x00, 0x00})},
        {Bytes({0xFF, 0xFF, 0xFF}), Bytes({0x00, 0x00, 0x01}), Bytes({0x00, 0x00, 0x00})},
        {Bytes({0x37, 0x0F, 0x02}), Bytes({0x00, 0x01, 0x00}), Bytes({0x37, 0x10, 0x02})},
    };
    for (const Case& c : cases) {
        // AddAddress changes its first argument in place, so a copy is used and the original stays
        // available for the failure message.
        QByteArray a = c.a;
        ASSERT_TRUE(AddAddress(&a, c.step));
        EXPECT_EQ(a, c.sum) << c.a.toHex().constData() << " + " << c.step.toHex().constData();
    }
    // Operands of different length are refused, and the target must be left as it was.
    QByteArray unequal = Bytes({0x01, 0x02});
    EXPECT_FALSE(AddAddress(&unequal, Bytes({0x00, 0x00, 0x01})));
    EXPECT_EQ(unequal, Bytes({0x01, 0x02}));
}

TEST_F(CopyPrmInfoTest, CopyListRefusesWhatItCannotBuild)
{
    ASSERT_EQ(Load(kRules), 1);
    std::vector<PRM_ADDRESS> sources;
    std::vector<PRM_ADDRESS> destinations;
    // Index 2 is the first one past the two stored sections.
    EXPECT_EQ(rules.BuildCopyList(2, 0, 3, &sources, &destinations), 0);
    EXPECT_EQ(rules.BuildCopyList(-1, 0, 3, &sources, &destinations), 0);
    EXPECT_EQ(rules.BuildCopyList(0, 0, 4, &sources, &destinations), 0);  // past the rule's length
    EXPECT_TRUE(sources.empty());
    EXPECT_TRUE(destinations.empty());
}

struct BrokenCase {
    const char* name;
    const char* from;
    const char* to;
};

void PrintTo(const BrokenCase& c, std::ostream* os)
{
    *os << c.name;
}

class BrokenRulesTest : public CopyPrmInfoTest, public ::testing::WithParamInterface<BrokenCase> {};

// One replacement is made per case. replace() does nothing when the pattern is absent, so a
// pattern that no longer fits kRules leaves the rules valid and the case fails at HasRules.
TEST_P(BrokenRulesTest, DiscardEveryRule)
{
    QByteArray text(kRules);
    text.replace(GetParam().from, GetParam().to);
    // The load still returns 1 for damaged rules, so callers have to ask HasRules to learn whether
    // any were kept.
    EXPECT_EQ(Load(text), 1);
    EXPECT_FALSE(rules.HasRules());
    EXPECT_EQ(rules.PartCount(), 0);
    EXPECT_TRUE(rules.Banks().empty());
    EXPECT_TRUE(rules.CopyData().empty());
    EXPECT_EQ(rules.FindTrigger(0, Raw(Bytes({0x55, 0x00, 0x02})), 3), -1);
}

// The last three cases concern addresses that collide with a trigger. In the final one the
// destination 55 0F 02 belongs to part 0, but it equals the trigger of part 15: 55 00 02 plus 15
// steps of 01 00. Checking a destination only against its own part's trigger would miss it.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenRulesTest,
                         ::testing::Values(BrokenCase{"NoSection", "[PrmCopyInfo]", "[Other]"},
                                           BrokenCase{"NoRepeatAddress", "repeat_address=0,", "repeat_adr=0,"},
                                           BrokenCase{"MissingInfoSection", "[InfoPre1]", "[InfoPre2]"},
                                           BrokenCase{"MissingTrigger", "Trigger=", "Trig="},
                                           BrokenCase{"MissingBankRow", "3=3F,00,5,Drum\n", ""},
                                           BrokenCase{"MissingCopyRow", "1=0,400001,0,5500FF\n", ""},
                                           BrokenCase{"MissingCopySize", "copy_param_size=1", "param_size=1"},
                                           BrokenCase{"ShortPartStep", "repeat_address=0,000100",
                                                      "repeat_address=0,0001"},
                                           BrokenCase{"ShortRowAddress", "0=0,460080,0,550009",
                                                      "0=0,4600,0,550009"},
                                           BrokenCase{"RowTypeUnknown", "0=0,400000,0,550004",
                                                      "0=0,400000,2,550004"},
                                           BrokenCase{"PartCountBeyondAShort", "repeat_cnt=16",
                                                      "repeat_cnt=2000000000"},
                                           BrokenCase{"BankAddressIsATrigger", "BankLSB=0,550001",
                                                      "BankLSB=0,550002"},
                                           BrokenCase{"DestinationIsItsPartsTrigger", "0=0,460080,0,550009",
                                                      "0=0,460080,0,550002"},
                                           BrokenCase{"DestinationIsAnotherPartsTrigger", "0=0,460080,0,550009",
                                                      "0=0,460080,0,550F02"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The limit applies to parts times rows. For the Drum section alone, 16 × 40 is 640 items and is
// kept, while 32767 × 40 is 1310680 and is refused, although 32767 itself still fits a signed
// 16-bit number. Both cases load into the same object, so the second also shows that the earlier
// rules do not survive a refused load.
TEST_F(CopyPrmInfoTest, TheCopyItemsOfAllPartsAreCapped)
{
    const struct {
        const char* name;
        int parts, rows;
        bool kept;
    } cases[] = {
        {"16 parts of 40 rows", 16, 40, true},
        {"32767 parts of 40 rows", 32767, 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text(kRules);
        text.replace("repeat_cnt=16", "repeat_cnt=" + QByteArray::number(c.parts));
        QByteArray rows = "copy_param_size=" + QByteArray::number(c.rows) + "\n";
        // The destinations end in 10 to 37 hex, clear of the bank and trigger addresses ending in
        // 00 to 02, so a refusal cannot come from a collision. The two-digit form holds for up to
        // 240 rows.
        for (int r = 0; r < c.rows; ++r)
            rows += QByteArray::number(r) + "=0,460080,0,5500" + QByteArray::number(0x10 + r, 16).toUpper() + "\n";
        text.replace("copy_param_size=1\n0=0,460080,0,550009\n", rows);
        const QString path = folder.Write(QString("map%1.tpm").arg(c.parts), QByteArray(kDeviceFormats) + text);
        ASSERT_EQ(rules.LoadPrmCopyRules(path), 1);
        EXPECT_EQ(rules.HasRules(), c.kept);
    }
}

TEST_F(CopyPrmInfoTest, OnlyAFileThatIsNotOpenFailsTheLoad)
{
    // A file that cannot be opened returns 0, unlike damaged rules, which return 1; in both cases
    // no rules are held.
    EXPECT_EQ(rules.LoadPrmCopyRules(folder.FilePath("missing.tpm")), 0);
    EXPECT_FALSE(rules.HasRules());
}

}  // namespace
