// The copy rules, switch groups and banks of the definition folder as it is shipped.
#include "console/voices/copyblkinfo.h"
#include "console/voices/copyprminfo.h"
#include "console/definitions/libraryfolder.h"
#include "console/messages/midiformat.h"
#include "console/blocks/specialprminfo.h"
#include "console/tests/fixtures/definitionfixture.h"
#include "console/voices/voicebanks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const char kMultiMap[] = "TERLA-RACK/LQTERLA-RACK.tpm";
const char kVoiceMap[] = "TERLA-RACK/TERLA-RACK(Voice)/TERLA-RACK.tpm";

// Stands in for an image without data: each lookup fails and leaves its outputs untouched, and
// queued changes are dropped.
class NoImage : public IParamImage {
public:
    bool GetParamData(int, const uint8_t*, uint8_t**, int*) override { return false; }
    void QueueChange(uint8_t, uint8_t, uint8_t) override {}
};

class ShippedRules : public ::testing::Test {
protected:
    // The message formats come first because the three rule loaders are handed them. A failed
    // ASSERT ends this method only, not the test that called it.
    void Load(const char* map)
    {
        path = ResolveDataPath(map);
        ASSERT_TRUE(formats.LoadMidiFormats(path)) << path.toStdString();
        copy.SetFormats(&formats);
        blocks.SetFormats(&formats);
        special.SetContext(&formats, &image);
        ASSERT_EQ(copy.LoadPrmCopyRules(path), 1);
        ASSERT_EQ(blocks.LoadBlockCopyRules(path), 1);
        ASSERT_EQ(special.LoadSpecialParams(path), 1);
    }

    QString path;
    CMidiFormat formats;
    CCopyPrmInfo copy;
    CCopyBlkInfo blocks;
    // Declared before special, which is given its address, so it is destroyed later. The formats
    // stand ahead of their users for the same reason.
    NoImage image;
    CSpecialPrmInfo special;
};

TEST_F(ShippedRules, MultiMapCopiesVoiceParametersIntoEachPart)
{
    Load(kMultiMap);
    ASSERT_TRUE(copy.HasRules());
    EXPECT_EQ(copy.PartCount(), 16);
    // The part is read from the second address byte: 0F gives 15.
    EXPECT_EQ(copy.FindTrigger(0, Raw(Bytes({0x37, 0x0F, 0x02})), 3), 15);
    EXPECT_EQ(copy.Banks().size(), 11u);
    EXPECT_EQ(copy.FindBankCategory(0x3F, 0x00), 3);  // the bank a part is repaired to
    EXPECT_EQ(copy.FindBankCategory(0x7F, 0x08), 2);
    // A negative result means that nothing was found. It is ruled out before the cast to size_t,
    // which would turn it into a huge index.
    const int drum = copy.FindCopyData(0x7F, 0x00);
    ASSERT_GE(drum, 0);
    EXPECT_EQ(copy.CopyData()[size_t(drum)].name, "Drum");
    std::vector<PRM_ADDRESS> sources;
    std::vector<PRM_ADDRESS> destinations;
    // The 4 passed here comes back as the middle byte of the destination 37 04 1C checked below.
    ASSERT_EQ(copy.BuildCopyList(copy.FindCopyData(0x3F, 0x08), 4, 3, &sources, &destinations), 1);
    ASSERT_EQ(sources.size(), 6u);
    EXPECT_EQ(sources[5].address, Bytes({0x40, 0x00, 0x05}));
    EXPECT_EQ(destinations[5].address, Bytes({0x37, 0x04, 0x1C}));
    EXPECT_EQ(blocks.Count(), 0);

    ASSERT_EQ(special.GroupCount(), 1);
    const SPECIAL_PRM_DATA* arpeggio = special.Group(0);
    EXPECT_EQ(arpeggio->funcType, kExclusiveGroup);
    // Switches and partners run in parallel: at index 15 both addresses have 0F as their second
    // byte.
    ASSERT_EQ(arpeggio->switches.size(), 16u);
    EXPECT_EQ(arpeggio->switches[15].address, Bytes({0x37, 0x0F, 0x1F}));
    EXPECT_EQ(arpeggio->partners[15].address, Bytes({0x37, 0x0F, 0x03}));
}

// Load still expects 1 from each loader, so a map without rules or groups counts as loaded and not
// as a failure.
TEST_F(ShippedRules, VoiceMapHasNoRulesOrGroups)
{
    Load(kVoiceMap);
    EXPECT_FALSE(copy.HasRules());
    EXPECT_EQ(blocks.Count(), 0);
    EXPECT_EQ(special.GroupCount(), 0);
}

// Supplies the bank list with voice counts by category and leaves the texts empty.
class CountsOnly : public IVoiceBankMap {
public:
    bool GetCategoryInfo(int category, VCEMEM_CATEGORY* out) const override
    {
        std::memset(out, 0, sizeof *out);
        // Category 2 alone gets 32. The last check of the test, 32 voices for bank 127/8,
        // therefore shows that the bank was taken to category 2 and its count read from this map.
        out->voiceCount = category == 2 ? 32 : 128;
        return category >= 0;
    }
    QString GetHeaderItemText(int, int, int, int) const override { return QString(); }
    QString GetDispListText(int, int) const override { return QString(); }
};

TEST(ShippedBanks, EveryBankOfThePartsFileLoads)
{
    CountsOnly map;
    CVoiceBanks banks;
    ASSERT_TRUE(banks.LoadBankList(&map));
    ASSERT_EQ(banks.Count(), 11);
    struct Case {
        int msb, lsb, category;
        const char* name;
    } cases[] = {{63, 0, 3, "PRE1"}, {63, 5, 8, "PRE6"}, {63, 8, 0, "USR1"},   {63, 9, 1, "USR2"},
                 {0, 0, 9, "GM"},    {127, 0, 10, "PDR"}, {127, 8, 2, "UDR"}};
    for (const Case& c : cases) {
        QString name;
        // No case expects -1, so a lookup that leaves the output alone cannot pass.
        int category = -1;
        EXPECT_TRUE(banks.GetBankName(c.msb, c.lsb, &name, nullptr)) << c.name;
        EXPECT_EQ(name, c.name);
        EXPECT_TRUE(banks.GetBankCategory(c.msb, c.lsb, &category));
        EXPECT_EQ(category, c.category) << c.name;
    }
    EXPECT_EQ(banks.GetVoiceCount(127, 8), 32);
}

}  // namespace
