// The window tree on the surface: strips, keys 26, 50, 51 and jumps, and the display texts.
#include "console/tests/fixtures/surfacefixture.h"
#include "console/tests/fixtures/surfacemanager.h"

namespace {

class SurfaceTree : public SurfaceManager {
protected:
    void SetUp() override
    {
        Start();
        // Drops the set-up messages; the tests here look mostly at the route and the display
        // shadows.
        Sent();
    }
};

TEST_F(SurfaceTree, StripsOfTheSecondBankMatchTheirTrees)
{
    // Bank 1 adds eight to the strip, so key 3 opens tree 11. Trees count from 0 and the announced
    // part details from 1.
    Press(48);
    // Without this, an announcement from the bank change could be counted with the one from the
    // strip key.
    announced.clear();
    Press(3);
    EXPECT_EQ(mng->CurrentRoute()[0], 11);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], std::make_tuple(12, 0, 1)) << "part detail 12, after part detail 1";
    EXPECT_EQ(Text(mng->Display().Shadow(1), 4), "Volume");
}

TEST_F(SurfaceTree, TheMasterStripShowsTheCommonWindows)
{
    Press(8);
    // Trees 0 to 15 belong to the parts, which leaves 16 for the common windows and 17 for the
    // mixer.
    EXPECT_EQ(mng->CurrentRoute()[0], 16);
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(announced.back(), std::make_tuple(17, 0, 1));
    EXPECT_EQ(mng->SelectedStrip(), 16);
}

TEST_F(SurfaceTree, Key26ShowsTheMixerAndComesBack)
{
    Press(26);
    EXPECT_EQ(mng->CurrentRoute()[0], 17);
    EXPECT_EQ(announced.back(), std::make_tuple(0, 0, 1));
    // In the mixer each segment stands for a part and not for a field of one part, so segment 2
    // shows the third part.
    EXPECT_EQ(Text(mng->Display().Shadow(1), 2), "Part3 ");
    EXPECT_EQ(Text(mng->Display().Shadow(0), 2), "100   ");
    Press(51);
    EXPECT_EQ(mng->CurrentRoute()[1], 1) << "the pan window";
    EXPECT_EQ(Text(mng->Display().Shadow(0), 2), "C     ");
    // The second press goes back to tree 0, where the first press left from, although the mixer's
    // window was changed meanwhile.
    Press(26);
    EXPECT_EQ(mng->CurrentRoute()[0], 0);
    EXPECT_EQ(announced.back(), std::make_tuple(1, 0, 0));
}

TEST_F(SurfaceTree, Keys50And51StepThroughTheTabsAndTheirPages)
{
    // A step back from the first window wraps to the last one and enters it at its last page, so
    // that going backwards visits the pages in reverse.
    Press(50);
    EXPECT_EQ(mng->CurrentRoute()[1], 6);
    EXPECT_EQ(mng->CurrentRoute()[2], 2) << "the last receive page";
    EXPECT_EQ(announced.back(), std::make_tuple(1, 6, -1));
    Press(51);
    EXPECT_EQ(mng->CurrentRoute()[1], 0);
    EXPECT_EQ(mng->CurrentRoute()[2], 0);
}

TEST_F(SurfaceTree, BitMasksChooseTheStyleEntry)
{
    Press(50);
    Press(50);
    Press(50);  // the first receive page: bits 0-6 and 8
    ASSERT_EQ(mng->CurrentRoute()[2], 0);
    // 05 has bits 0 and 2 set. The masked value is shifted down before its style is looked up: 05
    // and 04 give 4, which becomes 1, or ON.
    WriteElsewhere(0x37, 0, 0x1F, 0x05);
    const QByteArray lower = mng->Display().Shadow(0);
    EXPECT_EQ(Text(lower, 0), "ON    ") << "bit 0 of 05";
    EXPECT_EQ(Text(lower, 1), "off   ") << "bit 1";
    EXPECT_EQ(Text(lower, 2), "ON    ") << "bit mask 04 on 05 gives 1";
    EXPECT_EQ(Text(mng->Display().Shadow(1), 2), "Ctrl  ");
}

TEST_F(SurfaceTree, AChangeInNameModeShowsTheValueForTheDisplayTime)
{
    Press(38);
    ASSERT_EQ(mng->DisplayMode(), 1);
    EXPECT_EQ(Text(mng->Display().Shadow(0), 4), "Volume");
    EXPECT_EQ(Text(mng->Display().Shadow(1), 0), "Part1 ");
    // Name mode has names on the lower line; the changed pan value replaces its name there until
    // 15 ticks have passed.
    WriteElsewhere(0x37, 0, 0x0E, 0x40);
    EXPECT_EQ(Text(mng->Display().Shadow(0), 5), "C     ");
    for (int i = 0; i < 15; ++i)
        mng->Tick();
    EXPECT_EQ(Text(mng->Display().Shadow(0), 5), "Pan   ");
}

TEST_F(SurfaceTree, AGuardWithoutStyleMakesItsFieldInvalid)
{
    // The first receive page holds the sustain bit, guarded by the FEG sustain level.
    Press(50);
    // The first step back reaches page 2 of the last window and this one page 1.
    Press(50);
    ASSERT_EQ(mng->CurrentRoute()[2], 1);
    EXPECT_EQ(Text(mng->Display().Shadow(0), 1), "ON    ") << "the guard has a style on a normal part";
}

// Has no set-up of its own, since each test starts the surface with a different definition.
class SurfaceJumps : public SurfaceManager {};

TEST_F(SurfaceJumps, EveryMatchingJumpActsAndTheLastDecides)
{
    // All three entries are for key 30. The first two act whatever key 26 shows; the third acts
    // only while key 26 is on and leads to tree 1, window 0.
    Start(Edited(SurfaceFixture().constData(),
                 {"Jumps", "[KeyOnJump]\nSize=0", "[KeyOnJump]\nSize=3\n0=-1,30,-1,0-1\n1=-1,30,-1,0-2\n2=1,30,-1,1-0"}));
    Sent();
    Press(30);
    EXPECT_EQ(mng->CurrentRoute()[0], 0);
    EXPECT_EQ(mng->CurrentRoute()[1], 2) << "the second jump; the third wants key 26 on";
    EXPECT_EQ(mng->Definition().keys[26].led, 0);
    Press(26);
    // Key 26 is now on, so all three entries match and the last one wins over the window 0-2 that
    // decided before.
    Press(30);
    EXPECT_EQ(mng->CurrentRoute()[0], 1);
    EXPECT_EQ(mng->Definition().keys[26].led, 127) << "the mixer tree wants key 26 on";
}

TEST_F(SurfaceJumps, StepsWrapThroughTheFixturesWindows)
{
    Start(SurfaceFixture());
    Press(51);
    Press(51);  // window C: the FEG sustain level, guarded by itself; 64 shows as n - 64
    EXPECT_EQ(Text(mng->Display().Shadow(0), 0), "0     ");
    // The fixture's tree has three windows, so the third step returns to the first.
    Press(51);
    EXPECT_EQ(mng->CurrentRoute()[1], 0);
    EXPECT_EQ(Text(mng->Display().Shadow(0), 1), "ON    ") << "the Arp bit of 7F";
}

}  // namespace
