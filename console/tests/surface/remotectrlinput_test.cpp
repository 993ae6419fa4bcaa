// Surface input: keys, faders and encoders as the shipped surface file maps them.
#include "console/tests/fixtures/surfacemanager.h"

namespace {

class SurfaceInput : public SurfaceManager {
protected:
    void SetUp() override
    {
        Start();
        // Takes away the messages of the set-up, so that each test sees only what its own input
        // causes.
        Sent();
    }
};

TEST_F(SurfaceInput, AKeyAtHalfVelocityIsOnlyRemembered)
{
    // The key's velocity is stored, but it takes a full 127 to make the key act.
    EXPECT_FALSE(In(0x90, 0x00, 64));
    EXPECT_EQ(mng->Definition().keys[0].pressed, 64);
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_TRUE(announced.empty());
}

TEST_F(SurfaceInput, AStripKeyLightsItsLedAndAnnouncesItsPartWindow)
{
    In(0x90, 0x00, 127);
    const QByteArrayList sent = Sent();
    ASSERT_GE(sent.size(), 10);
    // The strip LEDs go dark first, from key 0 to key 8, and only then does the chosen one light;
    // in the other order the sweep would put it out again.
    EXPECT_EQ(sent.at(0), "90 00 00");
    EXPECT_EQ(sent.at(8), "90 08 00");
    EXPECT_EQ(sent.at(9), "90 00 7F");
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], std::make_tuple(1, 0, -1)) << "part detail 1, its first tab";
    EXPECT_EQ(mng->SelectedStrip(), 0);
}

TEST_F(SurfaceInput, AFullFaderIsPosition1023AndWritesTheTopVolume)
{
    // The data bytes come low seven bits first: 7F * 128 + 70 hex is 16368, and dropping the
    // lowest four bits leaves the ten-bit position 1023.
    EXPECT_TRUE(In(0xE2, 0x70, 0x7F));
    EXPECT_EQ(mng->Part(2)->position, 1023);
    // The flag is down again once the message has been handled, and the position stays.
    EXPECT_FALSE(mng->Part(2)->moved);
    EXPECT_EQ(Value(0x37, 2, 0x0D), 127);
    EXPECT_EQ(Reply(), "37020D");
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(announced.back(), std::make_tuple(-1, -1, -1));
}

TEST_F(SurfaceInput, FadersFollowTheBank)
{
    Press(48);
    EXPECT_EQ(mng->Bank(), 1);
    EXPECT_TRUE(In(0xE2, 0x00, 0x40));
    // Bank 1 makes fader 2 stand for part 8 + 2 = 10. The bytes 00 40 give 8192 / 16 = 512; adding
    // 511, half of 1023, rounds to the nearest volume, here 64 where plain division would give 63.
    EXPECT_EQ(Value(0x37, 10, 0x0D), (512 * 127 + 511) / 1023);
    EXPECT_EQ(Value(0x37, 2, 0x0D), 100) << "bank 0's part is left alone";
}

TEST_F(SurfaceInput, PitchBendOnAChannelWithoutAFaderIsIgnored)
{
    // The low nibble of the status byte is the fader, and only 0 to 8 exist: eight strips and the
    // master.
    EXPECT_FALSE(In(0xEA, 0x70, 0x7F));
    EXPECT_FALSE(In(0xE2, 0x80, 0x7F)) << "a data byte with its top bit set";
    EXPECT_EQ(Value(0x37, 2, 0x0D), 100);
    EXPECT_TRUE(Sent().isEmpty());
}

// One encoder message and the volume before and after it. Where the two volumes are equal, the
// message was either ignored or held at the maximum.
struct EncoderCase {
    const char* name;
    uint8_t controller;
    uint8_t value;
    int start;
    int expected;  // volume of part 1 afterwards
};

void PrintTo(const EncoderCase& c, std::ostream* os) { *os << c.name; }

class SurfaceEncoder : public SurfaceInput, public ::testing::WithParamInterface<EncoderCase> {};

TEST_P(SurfaceEncoder, StepsTheVolumeField)
{
    const EncoderCase& c = GetParam();
    WriteElsewhere(0x37, 0, 0x0D, uint8_t(c.start));
    // The write above sends messages of its own, which must be gone before the encoder's are
    // looked at.
    Sent();
    const bool written = In(0xB0, c.controller, c.value);
    EXPECT_EQ(Value(0x37, 0, 0x0D), c.expected);
    // A step at the maximum still counts as a write although 127 stays 127, while ignored messages
    // return false.
    EXPECT_EQ(written, c.expected != c.start || c.start == 127);
    if (!written)
        return;
    // The field shows at once, as a partial message on the lower line at segment 4.
    const QByteArrayList sent = Sent();
    ASSERT_FALSE(sent.isEmpty());
    // Segment 4 on the lower line is at 38 + 1C = 54 hex; the blank sent before the text makes the
    // start 53 and the length 15 bytes.
    EXPECT_TRUE(sent.last().startsWith("F0 7D 10 2C 0E 60 53 20")) << sent.last().constData();
    EXPECT_EQ(sent.last().split(' ').size(), 15);
}

// The high nibble gives the direction, 0 for up and 4 for down, and the low nibble the number of
// steps: 4C is 12 down, 100 to 88. A sum past the range is cut, 120 + 15 to 127. Controller 14 hex
// is encoder 4; 18 would be a ninth one.
INSTANTIATE_TEST_SUITE_P(Cases, SurfaceEncoder,
                         ::testing::Values(EncoderCase{"CounterClockwiseOne", 0x14, 0x41, 100, 99},
                                           EncoderCase{"ClockwiseFifteen", 0x14, 0x0F, 100, 115},
                                           EncoderCase{"CounterClockwiseTwelve", 0x14, 0x4C, 100, 88},
                                           EncoderCase{"BeyondTheMaximumWritesIt", 0x14, 0x0F, 120, 127},
                                           EncoderCase{"AtTheMaximumStays", 0x14, 0x01, 127, 127},
                                           EncoderCase{"ControllerOutsideTheEncoders", 0x18, 0x41, 100, 100},
                                           EncoderCase{"ValueWithAnotherHighNibble", 0x14, 0x23, 100, 100},
                                           EncoderCase{"StepThatIsNotOneOfTheFive", 0x14, 0x42, 100, 100}));

TEST_F(SurfaceInput, TwoEncoderMessagesAreTwoWrites)
{
    EXPECT_TRUE(In(0xB0, 0x14, 0x01));
    EXPECT_TRUE(In(0xB0, 0x14, 0x01));
    EXPECT_EQ(Value(0x37, 0, 0x0D), 102);
}

TEST_F(SurfaceInput, HeldShiftStepsTenTimes)
{
    // Key 2C is shift. No release follows, so it is still held when the encoder turns and the
    // single step counts as ten.
    In(0x90, 0x2C, 127);
    EXPECT_TRUE(In(0xB0, 0x14, 0x41));
    EXPECT_EQ(Value(0x37, 0, 0x0D), 90);
}

TEST_F(SurfaceInput, HeldShiftMuteKeyFirstCopiesThenToggles)
{
    // Mute keys start at key 9, so key 14 belongs to index 5 and key 0C to index 3.
    Press(14);  // mute part 5 alone
    ASSERT_TRUE(map.IsPartMuted(5));
    In(0x90, 0x2C, 127);
    // Part 3 is not muted at this point. The first press only spreads that state, which also
    // clears the mute of part 5; part 3 itself does not toggle.
    In(0x90, 0x0C, 127);  // mute key of strip 3
    for (int p = 0; p < 16; ++p)
        EXPECT_FALSE(map.IsPartMuted(p)) << "every part like part 3 is: " << p;
    In(0x90, 0x0C, 0);
    // Now that all parts agree, the same key toggles part 3 first and then copies the result to
    // the other fifteen.
    In(0x90, 0x0C, 127);
    for (int p = 0; p < 16; ++p)
        EXPECT_TRUE(map.IsPartMuted(p)) << "part 3 toggled and copied: " << p;
    // Key 17 comes after the eight part keys 9 to 16, and its LED stays lit with every part muted.
    EXPECT_EQ(mng->Definition().keys[17].led, 127);
    In(0x90, 0x2C, 0);
    In(0x90, 0x0C, 127);
    EXPECT_FALSE(map.IsPartMuted(3));
    EXPECT_TRUE(map.IsPartMuted(4)) << "without shift a key acts on its part alone";
}

TEST_F(SurfaceInput, SoloViewKeysSolo)
{
    Press(45);
    EXPECT_TRUE(mng->SoloView());
    // Key 10, strip 1's mute key in the mute view, now solos. Its LED is lit for a soloed part,
    // whereas in the mute view a lit LED means not muted.
    Press(10);
    EXPECT_TRUE(map.IsPartSoloed(1));
    EXPECT_EQ(mng->Definition().keys[10].led, 127);
}

TEST_F(SurfaceInput, TheTwoMessagesAfterABankChangeSendTheFaders)
{
    const auto faderMessages = [this] {
        int n = 0;
        // The messages are hex text, so a leading E is the status nibble of a fader message.
        // Reading them also empties the list, which makes each call count only what came since the
        // last one.
        for (const QByteArray& m : Sent())
            n += m.startsWith('E');
        return n;
    };
    // Key 30 hex is the bank key 48. Its press and the next message each send all nine faders, and
    // the third message sends none.
    In(0x90, 0x30, 127);
    EXPECT_EQ(faderMessages(), 9);
    In(0x90, 0x30, 0);
    EXPECT_EQ(faderMessages(), 9);
    In(0x90, 0x30, 0);
    EXPECT_EQ(faderMessages(), 0);
}

TEST_F(SurfaceInput, AKnobSwitchTogglesItsField)
{
    Press(51);  // the note window; knob 6 is the portamento switch
    ASSERT_EQ(mng->CurrentRoute()[1], 1);
    // The knob switches start at key 18, so knob 6 is key 24.
    Press(24);
    EXPECT_EQ(Value(0x37, 0, 0x1A), 1);
    Press(24);
    EXPECT_EQ(Value(0x37, 0, 0x1A), 0);
}

TEST_F(SurfaceInput, AKnobSwitchUnderShiftResetsItsField)
{
    WriteElsewhere(0x37, 0, 0x0D, 30);
    In(0x90, 0x2C, 127);
    Press(22);  // knob 4: volume
    // The volume goes to its default of 100, not to the 30 written before or to a toggled value.
    EXPECT_EQ(Value(0x37, 0, 0x0D), 100);
}

TEST_F(SurfaceInput, TheModeKeysEndTheRemoteOnlyInSurfaceMode)
{
    // Outside surface mode 1 this key leaves the remote running; the same press ends it once the
    // mode is set.
    In(0x90, 0x27, 127);
    EXPECT_TRUE(mng->RemoteActive());
    map.SetSurfaceMode(1);
    In(0x90, 0x27, 127);
    EXPECT_FALSE(mng->RemoteActive());
    // With the remote ended, encoder input is refused and the volume keeps its 100.
    EXPECT_FALSE(In(0xB0, 0x14, 0x01));
    EXPECT_EQ(Value(0x37, 0, 0x0D), 100);
    // Empties the list so that the count below holds only what the restart sends.
    Sent();
    In(0x90, 0x29, 127);
    EXPECT_TRUE(mng->RemoteActive());
    const QByteArrayList sent = Sent();
    EXPECT_TRUE(sent.contains("90 29 7F"));
    EXPECT_GT(sent.size(), 60) << "the LEDs, faders and display are sent again";
}

}  // namespace

namespace {

struct CategoryCase {
    const char* name;
    int start;
    uint8_t value;
    int expected;
};

void PrintTo(const CategoryCase& c, std::ostream* os) { *os << c.name; }

class SurfaceCategoryStep : public SurfaceInput, public ::testing::WithParamInterface<CategoryCase> {};

// The arpeggio type steps within the category rows of parts.ini (Up 0-15, Down 16-31 ..).
TEST_P(SurfaceCategoryStep, MovesAcrossRows)
{
    const CategoryCase& c = GetParam();
    Press(8);  // the common windows; the first is the arpeggio
    WriteElsewhere(0x36, 0, 0x14, uint8_t(c.start));
    // Controller 13 hex is encoder 3, which holds the arpeggio type in this window.
    In(0xB0, 0x13, c.value);
    EXPECT_EQ(Value(0x36, 0, 0x14), c.expected);
}

// A step that leaves its row lands on the nearest value of the neighbouring row, whatever its
// size: 20 + 15 would be 35, but the value stops at 32. At the two ends there is no neighbour, so
// 0 and 127 stay.
INSTANTIATE_TEST_SUITE_P(Cases, SurfaceCategoryStep,
                         ::testing::Values(CategoryCase{"WithinARow", 3, 0x01, 4},
                                           CategoryCase{"UpIntoTheNextRowsLowest", 15, 0x01, 16},
                                           CategoryCase{"FarUpStopsAtTheNextRowsLowest", 20, 0x0F, 32},
                                           CategoryCase{"DownIntoThePreviousRowsHighest", 16, 0x41, 15},
                                           CategoryCase{"BelowTheFirstRowStaysAtItsLowest", 0, 0x41, 0},
                                           CategoryCase{"AboveTheLastRowStaysAtItsHighest", 127, 0x01, 127}));

TEST_F(SurfaceInput, TheInsertionKnobsAssignParts)
{
    Press(8);
    for (int i = 0; i < 4; ++i)
        Press(51);
    ASSERT_EQ(mng->CurrentRoute()[1], 4) << "the insertion windows";
    EXPECT_EQ(Text(mng->Display().Shadow(1), 0), "Part1 ");
    // Key 18 is the switch of knob 0. The memory holds the part counted from 0, and the display
    // shows it counted from 1.
    Press(18);
    EXPECT_TRUE(map.IsPartAssigned(0));
    EXPECT_EQ(Value(0x36, 0, 0x4D), 0);
    EXPECT_EQ(Text(mng->Display().Shadow(0), 0), "1     ");
    // The switch works both ways: a second press takes the part out of the insertion again.
    Press(18);
    EXPECT_FALSE(map.IsPartAssigned(0));
}

}  // namespace
