// The voice data interface's names of categories, banks and voice headers, on the shipped
// voice map (categories 0-1 normal user, 2 drum user, 3-9 normal presets and GM, 10 drum
// preset, 11 plug-in user).
#include "console/tests/api/apifixture.h"
#include "utilities/iterlavoicedata.h"

#include <string>

namespace {

class VoiceNames : public ApiFixture {};

// `tmpl` is the template number: 0 for the normal categories, 1 for drum and 2 for plug-in, or -1
// where there is none.
struct CategoryCase {
    const char* name;
    int category;
    const char* categoryName; // null: a null text
    int tmpl;
    bool editable;
};

class CategoryNames : public VoiceNames, public ::testing::WithParamInterface<CategoryCase> {};

// The editable variants must answer like the plain ones for an editable category. For any other
// they give a null name and template -1, even where the plain calls know the category, as with
// category 3.
TEST_P(CategoryNames, FollowTheVoiceMapAndItsEditableFlag)
{
    const CategoryCase& c = GetParam();
    const QString name = voices().categoryName(c.category);
    if (c.categoryName)
        EXPECT_EQ(name, c.categoryName);
    else
        EXPECT_TRUE(name.isNull());
    EXPECT_EQ(voices().categoryTemplate(c.category), c.tmpl);
    EXPECT_EQ(voices().isCategoryEditable(c.category), c.editable);
    EXPECT_EQ(voices().editableCategoryName(c.category).isNull(), !c.editable);
    if (c.editable)
        EXPECT_EQ(voices().editableCategoryName(c.category), c.categoryName);
    EXPECT_EQ(voices().editableCategoryTemplate(c.category), c.editable ? c.tmpl : -1);
}

// The two last cases lie outside the map, one below zero and one with bit 0x8000 set. Both must
// give a null name and -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CategoryNames,
    ::testing::Values(CategoryCase{"NormalUser2", 1, "Normal User 2", 0, true},
                      CategoryCase{"DrumUser", 2, "Drum User", 1, true},
                      CategoryCase{"NormalPreset1IsNotEditable", 3, "Normal Preset 1", 0, false},
                      CategoryCase{"DrumPresetIsNotEditable", 10, "Drum Preset", 1, false},
                      CategoryCase{"PluginUser", 11, "Plug-in User", 2, true},
                      CategoryCase{"NegativeCategory", -1, nullptr, -1, false},
                      CategoryCase{"Bit8000NamesNoTemplate", 0x8000, nullptr, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Asks for more rows than the list has and skips the null answers, so the 11 rows are found
// without relying on where they stand.
TEST_F(VoiceNames, BankRowsOfOneCategoryAreNamedByIt)
{
    int rows = 0;
    bool user1 = false;
    for (short row = 0; row < 64; ++row) {
        // Set anew for each row, so that no value is carried over from the row before.
        short category = -1, msb = -1, lsb = -1;
        const QString name = voices().bankAt(row, &category, &msb, &lsb);
        if (name.isNull())
            continue;
        ++rows;
        EXPECT_EQ(name, voices().categoryName(category)) << "row " << row;
        // Remembers whether some row joins MSB 63 and LSB 8 to category 0 under its full name.
        user1 |= msb == 63 && lsb == 8 && category == 0 && name == "Normal User 1";
    }
    EXPECT_EQ(rows, 11);
    EXPECT_TRUE(user1);
    EXPECT_TRUE(voices().bankAt(-1, nullptr, nullptr, nullptr).isNull());
}

// These are short labels, not category names: the bank 63/8 is "USR1" here, but its row in bankAt
// is named "Normal User 1".
TEST_F(VoiceNames, BankNamesAreThePartBankLabels)
{
    EXPECT_EQ(voices().bankName(63, 8), "USR1");
    EXPECT_EQ(voices().bankName(127, 0), "PDR");
    EXPECT_TRUE(voices().bankName(1, 1).isNull());
}

// Tests the borders of the categories: drum voice 31 is the last with a header and 32 has none; a
// normal category ends before 128, and -1 is refused as well.
TEST_F(VoiceNames, VoiceHeadersExistOnlyForVoicesOfTheCategory)
{
    QString second = "unchanged";
    EXPECT_FALSE(voices().voiceHeaderItems(2, 31, &second).isNull());
    EXPECT_FALSE(voices().voiceHeaderText(2, 31).isNull());
    // Reset so that the null found below must come from the failing call.
    second = "unchanged";
    EXPECT_TRUE(voices().voiceHeaderItems(2, 32, &second).isNull()) << "the drum user bank holds 32 voices";
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(voices().voiceHeaderText(0, 128).isNull());
    EXPECT_TRUE(voices().voiceHeaderText(0, -1).isNull());
}

}  // namespace
