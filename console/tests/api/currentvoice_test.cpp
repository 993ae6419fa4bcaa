// The voice data interface's current voice, as loading a stored voice records it.
#include "console/tests/api/apifixture.h"
#include "utilities/iterlavoicedata.h"

namespace {

// Reads the current voice through the interface before and after the facade loads one, checking
// the return value and the three outputs together.
class CurrentVoice : public ApiFixture {};

TEST_F(CurrentVoice, NoneBeforeAVoiceIsLoaded)
{
    // The non-zero start values prove that the call writes its outputs even when it returns false.
    short category = 7, voice = 7;
    bool found = true;
    EXPECT_FALSE(voices().currentVoice(&category, &voice, &found));
    EXPECT_EQ(category, 0);
    EXPECT_EQ(voice, 0);
    EXPECT_FALSE(found);
}

TEST_F(CurrentVoice, ALoadedVoiceIsFoundWithItsCategoryAndNumber)
{
    ASSERT_TRUE(facade().LoadVoice(1, 42));
    short category = -1, voice = -1;
    bool found = false;
    EXPECT_TRUE(voices().currentVoice(&category, &voice, &found));
    EXPECT_EQ(category, 1);
    EXPECT_EQ(voice, 42);
    EXPECT_TRUE(found);
}

} // namespace
