// The mix name registry: lookups by block and parameter name, and its reference count.
#include "console/map/mixnameregistry.h"
#include "console/map/mixnametables.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>

namespace {

// The reference count is shared by the whole process. SetUp expects to be the first holder, and
// TearDown releases down to 0 however many references a test left, so no test depends on the one
// before it.
class MixNameRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(acquireNameRegistry(), 1); }
    void TearDown() override
    {
        while (releaseNameRegistry() > 0) {
        }
    }
};

struct LookupCase {
    const char* label;
    const char* block;
    const char* parameter;
    uint16_t code;
    uint8_t byte;
};

TEST_F(MixNameRegistryTest, NamesGiveTheirCodeAndParameterByte)
{
    const LookupCase cases[] = {
        {"part row", "kMixPart", "kPartPrgNo", 0x0037, 0x02},
        {"block alone takes its first row", "kCommonReverb", nullptr, 0x3601, 0x00},
        {"switch bit", "kEditorSwitches", "kPartSustnSw", 0x0002, 0x0B},
        {"pseudo element", "kEditorSwitches", "kPartInsert", 0x0001, 0x02},
        {"master volume is element 0", "kCommon", "kCommMasterVol", 0x0000, 0x00},
        {"common row", "kCommon", "kCommInsertPartSw", 0x3600, 0x4D},
        {"last chorus row", "kCommonChorus", "kChoChoToRev", 0x3602, 0x24},
        {"master EQ", "kCommonEQ", "kEQShape5", 0x3610, 0x13},
        {"rows out of order", "kEditorSwitches", "kPartFootCtrl1Sw", 0x0002, 0x12},
        {"last part row", "kMixPart", "kPartEQHiGain", 0x0037, 0x38},
    };
    for (const LookupCase& c : cases) {
        // The row is an output: a lookup that succeeds fills in code, parameter byte and size. A
        // null parameter name asks for the block alone and gives its first row, as with
        // kCommonReverb.
        NamedAddressRow row;
        ASSERT_TRUE(lookupNamedAddress(&row, c.block, c.parameter)) << c.label;
        EXPECT_EQ(row.code, c.code) << c.label;
        EXPECT_EQ(row.parameter, c.byte) << c.label;
        EXPECT_EQ(row.size, 1) << c.label;
    }
}

TEST_F(MixNameRegistryTest, UnknownNamesAreNotFoundAndLeaveTheRowAlone)
{
    const LookupCase cases[] = {
        {"master effect block", "kCommonMasterEF", "kMasterEFType", 0, 0},
        {"voice block", "kNormalElement", "kNrmElmWaveNumber", 0, 0},
        {"voice block alone", "kDrumKey", nullptr, 0, 0},
        {"unknown parameter", "kMixPart", "kPartNothing", 0, 0},
        {"name of another block", "kCommon", "kRevType", 0, 0},
        {"prefix of a block name", "kCommonE", nullptr, 0, 0},
        {"case matters", "kmixpart", "kPartPrgNo", 0, 0},
    };
    for (const LookupCase& c : cases) {
        NamedAddressRow row;
        // The row is filled with values that no case expects, so a lookup that wrote to it before
        // failing would be seen. The code and byte of the cases are not used here and stay 0.
        row.code = 0x1234;
        row.parameter = 0x56;
        EXPECT_FALSE(lookupNamedAddress(&row, c.block, c.parameter)) << c.label;
        EXPECT_EQ(row.code, 0x1234) << c.label;
        EXPECT_EQ(row.parameter, 0x56) << c.label;
    }
}

TEST_F(MixNameRegistryTest, VoiceBlockNamesResolveThroughTheVoiceRegistryOnly)
{
    const LookupCase cases[] = {
        {"element wave", "kNormalElement", "kNrmElmWaveNumber", 0x0044, 0x01},
        {"drum key wave", "kDrumKey", "kDrmKeyWaveNumber", 0x004A, 0x01},
        {"tenth name character", "kPluginCommonExtra", "kPlgComVoiceName10", 0x4D00, 0x09},
        {"phrase", "kDrumAudition", "kDrmAudPhraseNumber", 0x4B00, 0x00},
    };
    for (const LookupCase& c : cases) {
        NamedAddressRow row;
        ASSERT_TRUE(lookupVoiceNamedAddress(&row, c.block, c.parameter)) << c.label;
        EXPECT_EQ(row.code, c.code) << c.label;
        EXPECT_EQ(row.parameter, c.byte) << c.label;
        // The same names must fail in the mix lookup, and a mix name must fail in the voice lookup
        // below, so neither may fall back on the other.
        EXPECT_FALSE(lookupNamedAddress(&row, c.block, c.parameter)) << c.label;
    }
    NamedAddressRow row;
    EXPECT_FALSE(lookupVoiceNamedAddress(&row, "kMixPart", "kPartPrgNo"));
    // Both lookups hang on the same reference count: once it is 0 the voice names are gone too.
    while (releaseNameRegistry() > 0) {
    }
    EXPECT_FALSE(lookupVoiceNamedAddress(&row, "kDrumKey", nullptr)) << "no reference held";
}

TEST_F(MixNameRegistryTest, LookupWorksWhileAReferenceIsHeld)
{
    NamedAddressRow row;
    // SetUp holds the first reference, so the count goes 2, 1, 0. Lookups work at 1 and fail at 0.
    // A further release stays at 0 instead of going negative, so the next acquire returns 1 and
    // the names are back.
    EXPECT_EQ(acquireNameRegistry(), 2);
    EXPECT_EQ(releaseNameRegistry(), 1);
    EXPECT_TRUE(lookupNamedAddress(&row, "kMixPart", "kPartVolume"));
    EXPECT_EQ(releaseNameRegistry(), 0);
    EXPECT_FALSE(lookupNamedAddress(&row, "kMixPart", "kPartVolume"));
    EXPECT_EQ(releaseNameRegistry(), 0) << "an unmatched release leaves no debt";
    EXPECT_EQ(acquireNameRegistry(), 1);
    EXPECT_TRUE(lookupNamedAddress(&row, "kMixPart", "kPartVolume"));
}

TEST(MixNameTables, HoldTheSixBlocksWithTheirRowCountsAndUniqueNames)
{
    // Builds a registry of its own, so this test needs no reference and does not change the shared
    // count.
    const MixNameRegistry registry = BuildMixNameRegistry();
    const std::pair<const char*, int> blocks[] = {
        {"kCommon", 42}, {"kCommonChorus", 20}, {"kCommonEQ", 17},
        {"kCommonReverb", 19}, {"kEditorSwitches", 19}, {"kMixPart", 46},
    };
    ASSERT_EQ(registry.size(), std::size(blocks));
    for (const auto& [name, rows] : blocks) {
        const NameRegistryRow* row = findRegistryBlock(registry, name);
        ASSERT_NE(row, nullptr) << name;
        std::set<std::string> names;
        int count = 0;
        // A block is a run of rows that ends at one with a null name. The loop stops on that end
        // row, which is why its code can be checked for 0xFFFF afterwards.
        for (; row->name; ++row, ++count) {
            // The set stores the text and not the pointer, so two rows with equal names are caught
            // even when they are separate literals.
            EXPECT_TRUE(names.insert(row->name).second) << name << " repeats " << row->name;
            EXPECT_EQ(row->reserved, 0);
            EXPECT_EQ(row->size, 1);
        }
        EXPECT_EQ(count, rows) << name;
        EXPECT_EQ(row->code, 0xFFFF) << name;
    }
}

// A release racing lookups must never hand a lookup a dangling registry: each lookup
// either finds the row or answers false.
TEST(MixNameRegistryRace, ReleaseDuringLookupsIsSafe)
{
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        while (!stop.load()) {
            NamedAddressRow row;
            // A lookup that finds nothing is a valid answer while no reference is held. Only a row
            // that was found with other contents counts as wrong.
            if (lookupNamedAddress(&row, "kCommonEQ", "kEQQ5") && (row.code != 0x3610 || row.parameter != 0x12))
                ++wrong;
        }
    });
    // The reader holds no reference of its own, so every round takes the count from 0 to 1 and
    // back to 0 under running lookups.
    for (int i = 0; i < 20000; ++i) {
        acquireNameRegistry();
        releaseNameRegistry();
    }
    // The flag must be set before the join, or the reader would never leave its loop.
    stop = true;
    reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
