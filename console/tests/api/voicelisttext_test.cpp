// The voice data interface's voice list line for a voice of a bank chosen by MSB and LSB,
// on the shipped bank list (parts.ini: every row a voice category).
#include "console/tests/api/apifixture.h"
#include "console/tests/fixtures/shippedcopy.h"
#include "utilities/iterlavoicedata.h"

#include <string>

namespace {

class VoiceListText : public ApiFixture {};

// `category` lets the test ask for the same voice by category and compare the two answers.
struct BankVoiceCase {
    const char* label;
    int msb;
    int lsb;
    int voice;
    int category; // the row's voice category; -1: no row
    bool exists; // the voice lies inside the category
};

void PrintTo(const BankVoiceCase& c, std::ostream* os)
{
    *os << c.label;
}

class BankVoices : public VoiceListText, public ::testing::WithParamInterface<BankVoiceCase> { };

// The list line is not compared with fixed texts but with voiceHeaderItems for the row's category,
// so both ways of naming a voice have to agree.
TEST_P(BankVoices, AreTheHeaderItemsOfTheRowsCategory)
{
    const BankVoiceCase& c = GetParam();
    // This text tells an item left alone from one that was cleared: an unknown bank does not touch
    // it, while a voice past the end of a known bank sets it to null.
    QString second = "unchanged";
    const QString text = voices().voiceListText(short(c.msb), short(c.lsb), short(c.voice), &second);
    if (c.category < 0) {
        EXPECT_TRUE(text.isNull());
        EXPECT_EQ(second, "unchanged");
        return;
    }
    QString expectedSecond;
    const QString expected = voices().voiceHeaderItems(short(c.category), short(c.voice), &expectedSecond);
    EXPECT_EQ(text.isNull(), !c.exists);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(second, expectedSecond);
    EXPECT_EQ(second.isNull(), !c.exists);
}

// MSB 63 with LSB 8 leads to category 0, with LSB 0 to category 3. Voice 128 is the first past a
// normal bank and 32 the first past the drum bank. LSB 7 has no row although its MSB is known, so
// both numbers must match.
INSTANTIATE_TEST_SUITE_P(
    Cases, BankVoices,
    ::testing::Values(BankVoiceCase {"UserBank1", 63, 8, 5, 0, true}, BankVoiceCase {"UserBank2", 63, 9, 127, 1, true},
                      BankVoiceCase {"PresetBank1", 63, 0, 0, 3, true},
                      BankVoiceCase {"PresetBank6", 63, 5, 64, 8, true},
                      BankVoiceCase {"GM", 0, 0, 127, 9, true},
                      BankVoiceCase {"PresetBankPastItsEnd", 63, 0, 128, 3, false},
                      BankVoiceCase {"DrumUserLastVoice", 127, 8, 31, 2, true},
                      BankVoiceCase {"DrumUserPastItsEnd", 127, 8, 32, 2, false},
                      BankVoiceCase {"UnknownBank", 1, 1, 0, -1, false},
                      BankVoiceCase {"UnknownLsb", 63, 7, 0, -1, false}),
    [](const auto& info) { return std::string(info.param.label); });

// Voice 5 is named differently in both banks, so the LSB alone decides between "Strings" and
// "Brass". The last call shows that the second item may be left out.
TEST_F(VoiceListText, AUserBanksLineIsTheStoredVoicesName)
{
    ASSERT_TRUE(facade().SetVoiceName(0, 5, "Strings"));
    ASSERT_TRUE(facade().SetVoiceName(1, 5, "Brass"));
    QString second;
    EXPECT_EQ(voices().voiceListText(63, 8, 5, &second), "Strings");
    EXPECT_FALSE(second.isNull());
    EXPECT_EQ(voices().voiceListText(63, 9, 5, nullptr), "Brass");
}

// The GM row turned into a bank whose voice texts come from display-style list 16
// ("Off", "On", "SyncOff").
class DisplayListBank : public VoiceListText {
protected:
    // The row must be changed before the base set-up, so that the interface starts with the edited
    // bank list.
    void SetUp() override
    {
        // The first value goes from 1 to 0, which makes the row a list bank, and the fourth from
        // category 9 to list 16.
        ASSERT_TRUE(data.Replace("TERLA-RACK/parts.ini", "9=1,GM,GM,9,0,0", "9=0,GM,GM,16,0,0"));
        VoiceListText::SetUp();
    }
    ShippedCopy data;
};

// The voice number is the index into the list: 0 gives "Off", 2 gives "SyncOff". A list has no
// second item, so the caller's text is set to null and not left as it was.
TEST_F(DisplayListBank, GivesTheListsTextOfTheVoiceNumberAndClearsTheSecondItem)
{
    const char* expected[] = {"Off", "On", "SyncOff"};
    for (int voice = 0; voice < 3; ++voice) {
        QString second = "unchanged";
        EXPECT_EQ(voices().voiceListText(0, 0, short(voice), &second), expected[voice]) << voice;
        EXPECT_TRUE(second.isNull()) << voice;
    }
    EXPECT_FALSE(voices().voiceListText(63, 8, 0, nullptr).isNull()) << "the other rows keep their categories";
}

} // namespace
