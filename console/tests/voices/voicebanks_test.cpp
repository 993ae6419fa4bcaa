/*
 * Checks the bank list read from parts.ini in the data folder: which rows are accepted, how a bank
 * is found by its MSB and LSB, and what text a voice gets. MapStub stands in for the voice map and
 * answers with strings that spell out the arguments, so the expected texts show which template,
 * category, item and voice were requested. The data folder is a global setting, so Load sets it
 * before reading and TearDown resets it after each test.
 */
#include "console/definitions/libraryfolder.h"
#include "console/tests/fixtures/definitionfixture.h"
#include "console/voices/voicebanks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Category c holds counts[c] voices with header template c + 10; header items and
// display-list texts name what was asked for.
class MapStub : public IVoiceBankMap {
public:
    bool GetCategoryInfo(int category, VCEMEM_CATEGORY* out) const override
    {
        // An unknown category returns before out is written.
        if (category < 0 || category >= int(counts.size()))
            return false;
        std::memset(out, 0, sizeof *out);
        out->voiceCount = uint8_t(counts[size_t(category)]);
        // The offset of 10 keeps template and category apart in the texts: category 1 reads t11c1.
        out->templateIndex = uint8_t(category + 10);
        return true;
    }
    QString GetHeaderItemText(int tmpl, int category, int item, int voice) const override
    {
        return QStringLiteral("t%1c%2i%3v%4").arg(tmpl).arg(category).arg(item).arg(voice);
    }
    QString GetDispListText(int, int) const override { return QString(); }

    std::vector<int> counts{128, 64, 32};
};

class VoiceBanksTest : public ::testing::Test {
protected:
    void TearDown() override { SetDataFolder(QString()); }
    bool Load(const QByteArray& text)
    {
        folder.Write("TERLA-RACK/parts.ini", text);
        SetDataFolder(folder.Path());
        return banks.LoadBankList(&map);
    }

    DefinitionFolder folder;
    MapStub map;
    CVoiceBanks banks;
};

// The fields are type, second name, name, category, MSB and LSB. Row 2 has four fields, row 3 has
// five once its empty one is dropped, and row 6 is absent, so rows 1, 4, 5 and 7 remain. Row 4's
// seventh field is ignored.
const char kBanks[] =
    "[VoiceSelectType0]\n"
    "CategoryNum=7\n"
    "1=1,GM,Preset 1,0,63,0\n"
    "2=0,Drum,Drums,5\n"
    "3=1,,Drums,5,63,1\n"
    "4=1,NORMAL USER1,USR1,1,63,8,extra\n"
    "5=1,Second,Shadowed,2,63,0\n"
    "7=0,Numbers,NUM,0,0,3\n";

TEST_F(VoiceBanksTest, RowsNeedSixFieldsAndEmptyFieldsAreDropped)
{
    ASSERT_TRUE(Load(kBanks));
    ASSERT_EQ(banks.Count(), 4);
    int type = 0, msb = 0, lsb = 0, category = 0;
    QString name, name2;
    ASSERT_TRUE(banks.GetBankAt(0, &type, &msb, &lsb, &name, &name2, &category));
    EXPECT_EQ(type, kCategoryBank);
    EXPECT_EQ(name, "Preset 1");
    EXPECT_EQ(name2, "GM");
    EXPECT_EQ(category, 0);
    EXPECT_EQ(msb, 63);
    EXPECT_EQ(lsb, 0);
    // Index 1 is row 4 of the file, as skipped rows take no index. The category may be null when
    // it is not wanted.
    ASSERT_TRUE(banks.GetBankAt(1, &type, &msb, &lsb, &name, &name2, nullptr));
    EXPECT_EQ(name, "USR1");
    EXPECT_EQ(name2, "NORMAL USER1");
    EXPECT_EQ(lsb, 8);
    EXPECT_FALSE(banks.GetBankAt(4, &type, &msb, &lsb, &name, &name2, nullptr));
    EXPECT_FALSE(banks.GetBankAt(-1, &type, &msb, &lsb, &name, &name2, nullptr));
}

TEST_F(VoiceBanksTest, LookupsFindTheFirstRowOfAPair)
{
    ASSERT_TRUE(Load(kBanks));
    QString name;
    int row = -1;
    EXPECT_TRUE(banks.GetBankName(63, 0, &name, &row));
    EXPECT_EQ(name, "Preset 1");
    EXPECT_EQ(row, 0);
    int category = -1;
    EXPECT_TRUE(banks.GetBankCategory(63, 0, &category));
    EXPECT_EQ(category, 0);
    // Row 5 has the same pair with category 2, which would give 32 voices; 128 shows that row 1
    // wins.
    EXPECT_EQ(banks.GetVoiceCount(63, 0), 128);
    EXPECT_EQ(banks.GetVoiceCount(63, 8), 64);

    EXPECT_FALSE(banks.GetBankName(1, 2, &name, &row));
    EXPECT_TRUE(name.isEmpty());
    // A failed lookup clears the name and sets the row to the number of banks.
    EXPECT_EQ(row, 4);
    EXPECT_FALSE(banks.GetBankCategory(1, 2, &category));
    EXPECT_EQ(banks.GetVoiceCount(1, 2), 0);
}

TEST_F(VoiceBanksTest, VoiceTextsComeFromHeaderItemsOrTheDisplayList)
{
    ASSERT_TRUE(Load(kBanks));
    // A category bank joins header items 1, 2 and 0, each followed by a space. The type 0 bank at
    // 0/3 shows the voice number plus one, right-aligned to three places, and the stub's display
    // list adds nothing to it.
    struct Case {
        int msb, lsb, n;
        bool ok;
        const char* text;
    } cases[] = {
        {63, 0, 5, true, "t10c0i1v5 t10c0i2v5 t10c0i0v5 "},
        {63, 0, 127, true, "t10c0i1v127 t10c0i2v127 t10c0i0v127 "},
        {63, 0, 128, false, ""},
        {63, 0, -1, false, ""},
        {0, 3, 0, true, "  1 "},
        {0, 3, 99, true, "100 "},
        {9, 9, 0, false, ""},
    };
    for (const Case& c : cases) {
        // The old content must vanish when the lookup fails.
        QString text = "stale";
        EXPECT_EQ(banks.VoiceListText(c.msb, c.lsb, c.n, &text), c.ok) << c.msb << "/" << c.lsb << " " << c.n;
        EXPECT_EQ(text, c.text) << c.msb << "/" << c.lsb << " " << c.n;
    }
    QString voice;
    EXPECT_TRUE(banks.GetVoiceName(63, 8, 63, &voice));
    EXPECT_EQ(voice, "t11c1i0v63");
    EXPECT_FALSE(banks.GetVoiceName(63, 8, 64, &voice));
    EXPECT_TRUE(voice.isEmpty());
}

TEST_F(VoiceBanksTest, MissingFileSectionOrCountLeavesNoBanks)
{
    // Banks are loaded first, so a count of 0 afterwards proves that a failed load empties the
    // list.
    ASSERT_TRUE(Load(kBanks));
    for (const char* text : {"[Other]\nCategoryNum=1\n1=1,A,B,0,1,2\n", "[VoiceSelectType0]\n1=1,A,B,0,1,2\n"}) {
        DefinitionFolder other;
        other.Write("TERLA-RACK/parts.ini", text);
        SetDataFolder(other.Path());
        EXPECT_FALSE(banks.LoadBankList(&map)) << text;
        EXPECT_EQ(banks.Count(), 0);
    }
    DefinitionFolder empty;
    SetDataFolder(empty.Path());
    EXPECT_FALSE(banks.LoadBankList(&map));
    QString name;
    int row = -1;
    EXPECT_FALSE(banks.GetBankName(63, 0, &name, &row));
    EXPECT_EQ(row, 0);
}

TEST_F(VoiceBanksTest, FileNameIsFoundWithoutRegardToCase)
{
    // Written directly because Load would create the usual spelling; here both the folder and the
    // file name differ in case.
    folder.Write("terla-rack/PARTS.INI", kBanks);
    SetDataFolder(folder.Path());
    EXPECT_TRUE(banks.LoadBankList(&map));
    EXPECT_EQ(banks.Count(), 4);
}

}  // namespace
