/*
 * Checks how numbered copy rule sections are read from a definition file. Each test joins variants
 * of one complete section into a file, loads it, and judges the result by the rule count and the
 * memory offsets. Formats are loaded and handed to the rules first, in SetUp.
 */
#include "console/voices/copyblkinfo.h"
#include "console/messages/midiformat.h"
#include "console/tests/fixtures/definitionfixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

QByteArray Section(int n, const QByteArray& body)
{
    return "[PrmCopyInfo" + QByteArray::number(n) + "]\n" + body;
}

const char kComplete[] =
    "EmptyVoice=0,0,0\n"
    "trigger_size=2\n"
    "blk_size=2\n"
    "trigger0=1\n"
    "trigger1=2\n"
    "0=0,400000\n"
    "1=1,41\n"
    "MemoryMaxSize=16\n"
    "MemoryOffsetSize=7\n"
    "param_update=0\n";

class CopyBlkInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(formats.LoadMidiFormats(folder.Write("formats.tpm", kDeviceFormats)));
        rules.SetFormats(&formats);
    }
    int Load(const QByteArray& text)
    {
        // The format sections go in front of the rule text, so every file written here is a
        // complete definition.
        return rules.LoadBlockCopyRules(folder.Write("map.tpm", QByteArray(kDeviceFormats) + text));
    }

    DefinitionFolder folder;
    CMidiFormat formats;
    CCopyBlkInfo rules;
};

TEST_F(CopyBlkInfoTest, SeriesEndsAtTheFirstMissingSection)
{
    QByteArray second(kComplete);
    second.replace("MemoryOffsetSize=7", "MemoryOffsetSize=3");
    // Section 2 is absent, so section 3 is not reached although it is complete. Index 3 therefore
    // reads as 0, like any index out of range.
    EXPECT_EQ(Load(Section(0, kComplete) + Section(1, second) + Section(3, kComplete)), 1);
    EXPECT_EQ(rules.Count(), 2);
    EXPECT_EQ(rules.MemoryOffset(0), 7);
    EXPECT_EQ(rules.MemoryOffset(1), 3);
    EXPECT_EQ(rules.MemoryOffset(3), 0);
    EXPECT_EQ(rules.MemoryOffset(-1), 0);
}

TEST_F(CopyBlkInfoTest, OffsetIsReadOnlyBehindAMaximumSize)
{
    QByteArray body(kComplete);
    // MemoryOffsetSize=7 is still in the text, yet the offset reads as 0; the section itself
    // remains valid and is counted.
    body.replace("MemoryMaxSize=16\n", "");
    EXPECT_EQ(Load(Section(0, body)), 1);
    EXPECT_EQ(rules.Count(), 1);
    EXPECT_EQ(rules.MemoryOffset(0), 0);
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

class BrokenSectionTest : public CopyBlkInfoTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSectionTest, EndsTheSeriesAndKeepsTheSectionsBefore)
{
    QByteArray broken(kComplete);
    broken.replace(GetParam().from, GetParam().to);
    // Section 2 is intact, so a count of 1 shows that the broken section ends the series instead
    // of being skipped.
    EXPECT_EQ(Load(Section(0, kComplete) + Section(1, broken) + Section(2, kComplete)), 1);
    EXPECT_EQ(rules.Count(), 1);
    EXPECT_EQ(rules.MemoryOffset(0), 7);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenSectionTest,
                         ::testing::Values(BrokenCase{"NoTriggerSize", "trigger_size=2\n", ""},
                                           BrokenCase{"NoBlockSize", "blk_size=2\n", ""},
                                           BrokenCase{"MissingTrigger", "trigger1=2\n", ""},
                                           BrokenCase{"MissingRow", "1=1,41\n", ""},
                                           BrokenCase{"RowAddressTooShort", "0=0,400000", "0=0,4000"},
                                           BrokenCase{"RowTypeUnknown", "1=1,41", "1=5,41"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CopyBlkInfoTest, MissingFileLoadsNothingAndSucceeds)
{
    // A missing file also returns 1, so only the count shows that nothing was loaded.
    EXPECT_EQ(rules.LoadBlockCopyRules(folder.FilePath("missing.tpm")), 1);
    EXPECT_EQ(rules.Count(), 0);
}

}  // namespace
