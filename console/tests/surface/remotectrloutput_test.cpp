// Surface output: what set-up and refreshes send, fader positions, LEDs and the countdown.
#include "console/blocks/editorblk.h"
#include "console/tests/fixtures/surfacefixture.h"
#include "console/tests/fixtures/surfacemanager.h"

namespace {

// Picks the messages by the start of their hex text, in the order sent: "E" finds all faders, "E0"
// only the first.
QByteArrayList Starting(const QByteArrayList& messages, const char* prefix)
{
    QByteArrayList found;
    for (const QByteArray& m : messages)
        if (m.startsWith(prefix))
            found << m;
    return found;
}

TEST_F(SurfaceManager, SetUpSendsTheInitialMessageFadersAndDisplay)
{
    Start();
    // Nothing was read after the start, so this list holds the whole set-up in its order: the
    // initial message, nine faders, then the two display lines.
    const QByteArrayList sent = Sent();
    ASSERT_GE(sent.size(), 12);
    EXPECT_EQ(sent.at(0), "F0 7D 10 2C 0E 00 F7");
    // Volume 100 is position 805; master volume 127 is 1023.
    EXPECT_EQ(sent.at(1), "E0 5C 64");
    EXPECT_EQ(sent.at(8), "E7 5C 64");
    EXPECT_EQ(sent.at(9), "E8 7F 7F");
    EXPECT_TRUE(sent.at(10).startsWith("F0 7D 10 2C 0E 60 00 "));
    EXPECT_TRUE(sent.at(11).startsWith("F0 7D 10 2C 0E 60 38 "));
    EXPECT_EQ(sent.at(10).split(' ').size(), 63);
    const QByteArray upper = mng->Display().Shadow(1);
    const QByteArray lower = mng->Display().Shadow(0);
    EXPECT_EQ(Text(upper, 0), "Bank  ");
    EXPECT_EQ(Text(upper, 4), "Volume");
    EXPECT_EQ(Text(lower, 4), "100   ");
    EXPECT_EQ(Text(lower, 3), "Poly  ");
    EXPECT_EQ(Text(lower, 0), "------") << "the bank MSB has no display style: the fill character";
}

TEST_F(SurfaceManager, FadersAtTheirStartPositions)
{
    // Fader addresses that the map does not hold leave the positions of the set-up.
    Start(Edited(SurfaceFixture("7F").constData(), {"Master", "0=000000", "0=7F0000"}));
    const QByteArrayList faders = Starting(Sent(), "E");
    ASSERT_EQ(faders.size(), 9);
    EXPECT_EQ(faders.at(0), "E0 06 32") << "position 400";
    EXPECT_EQ(faders.at(8), "E8 47 3F") << "position 508";
    // No memory value stands behind this fader, so only the remembered position can bring it back.
    // Going to bank 1 and returning to bank 0 makes the surface send it.
    In(0xE2, 0x70, 0x7F);
    Press(48);
    Press(47);
    EXPECT_TRUE(Starting(Sent(), "E2").contains("E2 7F 7F")) << "position 1023";
}

// Memory filled from a file or a dump may hold a byte above the parameter's range, and a
// hand-edited file a key identity above 7 bits.
TEST_F(SurfaceManager, AVolumeAboveItsRangeSendsTheFaderAtItsTopAndEveryDataByteIsSevenBit)
{
    // Gives key 9 the identity 89 hex, whose top bit would make it a status byte in the middle of
    // a message.
    Start(Edited(SurfaceFixture().constData(), {"KeyId", "\n9=09\n", "\n9=89\n"}));
    const uint8_t address[3] = {0x37, 0x00, 0x0D};
    const PARAM_REF volume = map.EditorBlk().Resolve(0, address);
    ASSERT_TRUE(volume.IsValid());
    // This is a copy of the block; the memory changes only when the edited copy is stored below.
    QByteArray block = volume.blk->current;
    block[volume.at] = char(200);
    const uint8_t start[3] = {0x37, 0x00, 0x00};
    // Storing the block as bulk data puts the 200 into the memory unchanged, as the next check
    // shows.
    ASSERT_TRUE(map.StoreBulkData(0, start, reinterpret_cast<const uint8_t*>(block.constData()), int(block.size())));
    ASSERT_EQ(Value(0x37, 0x00, 0x0D), 200);
    Sent();
    mng->RefreshSurface(kSurfaceRefreshAll);
    const QByteArrayList sent = Sent();
    ASSERT_FALSE(Starting(sent, "E0").isEmpty());
    // Scaled without a limit, 200 * 1023 / 127 would be 1611, more than ten bits can hold; the
    // position is held at 1023.
    EXPECT_EQ(Starting(sent, "E0").first(), "E0 7F 7F") << "position 1023";
    EXPECT_EQ(mng->Part(0)->position, 1023);
    for (const QByteArray& m : sent) {
        const QByteArrayList bytes = m.split(' ');
        // Starts after the status byte and passes over the closing F7, so that every byte left
        // must be a data byte.
        for (int i = 1; i < bytes.size(); ++i) {
            if (bytes[i] != "F7") {
                EXPECT_LT(bytes[i].toInt(nullptr, 16), 0x80) << m.constData();
            }
        }
    }
}

TEST_F(SurfaceManager, AChangeOfTheMasterAddressMovesTheMasterFaderAlone)
{
    Start();
    Sent();
    WriteElsewhere(0, 0, 0, 100);
    // Exactly one message: neither the display nor a part's fader takes part in this change.
    EXPECT_EQ(Sent(), QByteArrayList{"E8 5C 64"});
    EXPECT_EQ(mng->Master().position, 805);
}

TEST_F(SurfaceManager, AChangeOfAPartVolumeMovesItsFaderAndShowsTheFaders)
{
    Start();
    Sent();
    WriteElsewhere(0x37, 3, 0x0D, 127);
    const QByteArrayList sent = Sent();
    ASSERT_GE(sent.size(), 3);
    // The fader is sent before the display lines. The fader values then cover the window for the
    // display time of 15 ticks.
    EXPECT_EQ(sent.at(0), "E3 7F 7F");
    EXPECT_EQ(Text(mng->Display().Shadow(1), 0), "FADER ");
    EXPECT_EQ(Text(mng->Display().Shadow(0), 3), "127   ");
    EXPECT_EQ(mng->Countdown(), 15);
}

TEST_F(SurfaceManager, AMuteLedOfAnotherBankIsOnlyRemembered)
{
    Start();
    Sent();
    // Part 9 is on bank 1 while the surface shows bank 0. The value is kept, ready for that bank,
    // but sending it now would change the LED of part 1.
    mng->UpdateMuteLed(9, true);
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(mng->Part(9)->muteLed, 0);
    mng->UpdateMuteLed(1, true);
    // Part 1 has key 9 + 1 = 0A hex, and a muted part's LED is dark.
    EXPECT_EQ(Sent(), QByteArrayList{"90 0A 00"});
}

TEST_F(SurfaceManager, WithoutAPortARefreshOnlyResetsTheState)
{
    Start();
    Press(48);
    // Bank 1 is chosen before the port goes, so that the return to bank 0 below can only come from
    // the refresh.
    map.SetMidiPort(nullptr, 1);
    Sent();
    mng->RefreshSurface(kSurfaceRefreshAll);
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(mng->Bank(), 0);
    EXPECT_EQ(mng->Part(0)->position, 805);
}

TEST_F(SurfaceManager, AFullRefreshSendsDisplayLedsAndFaders)
{
    Start();
    // Leaves bank 0 on purpose: the refresh has to return to it and send that bank's faders and
    // mute LEDs.
    Press(48);
    ASSERT_TRUE(map.SetPartMute(2, true, false));
    Sent();
    mng->RefreshSurface(kSurfaceRefreshAll);
    const QByteArrayList sent = Sent();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first(), "F0 7D 10 2C 0E 00 F7");
    EXPECT_TRUE(sent.contains("90 2D 00")) << "mute view";
    EXPECT_TRUE(sent.contains("90 0B 00")) << "part 2 is muted";
    EXPECT_TRUE(sent.contains("90 0A 7F"));
    EXPECT_TRUE(sent.contains("90 00 7F")) << "strip 0 selected";
    // The prefix ends with 60, which keeps out the initial message, whose sixth byte is 00.
    EXPECT_EQ(Starting(sent, "F0 7D 10 2C 0E 60").size(), 2);
    EXPECT_EQ(Starting(sent, "E").size(), 9);
    EXPECT_EQ(Starting(sent, "E").first(), "E0 5C 64");
    EXPECT_EQ(mng->Bank(), 0);
}

struct CountdownCase {
    const char* name;
    int delay;
    int ticks;
};

void PrintTo(const CountdownCase& c, std::ostream* os) { *os << c.name; }

class SurfaceCountdown : public SurfaceManager, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(SurfaceCountdown, RedisplaysAfterItsTicks)
{
    Start();
    Sent();
    // A delay of -1 stands for the display time. Even a delay of 0 waits for one tick and does not
    // redisplay inside this call.
    mng->ScheduleRefresh(kSurfaceRefreshWindow, GetParam().delay);
    EXPECT_EQ(mng->Countdown(), GetParam().ticks);
    // Runs one tick fewer than the countdown needs, which is none for a single tick, to show that
    // nothing is sent early.
    for (int i = 1; i < GetParam().ticks; ++i)
        mng->Tick();
    EXPECT_TRUE(Sent().isEmpty());
    mng->Tick();
    EXPECT_EQ(Sent().size(), 2) << "both lines of the window";
    // -1 means that no redisplay is waiting.
    EXPECT_EQ(mng->Countdown(), -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SurfaceCountdown,
                         ::testing::Values(CountdownCase{"Time250IsTwoTicks", 250, 2},
                                           CountdownCase{"Time50IsOneTick", 50, 1},
                                           CountdownCase{"Time0IsOneTick", 0, 1},
                                           CountdownCase{"DisplayTime", -1, 15}));

}  // namespace

namespace {

TEST_F(SurfaceManager, AFailedSetUpIsReportedAndSendsNothing)
{
    ASSERT_TRUE(map.OpenDefinition(CPrmCtrl::kMultiMode));
    // Builds the manager by hand instead of calling Start, because the set-up has to fail here.
    // The map takes ownership, and the plain pointer is good only while the map keeps the manager.
    auto owned = std::make_unique<CRemoteCtrlMng>();
    mng = owned.get();
    map.SetSurface(std::move(owned));
    map.SetMidiPort(&port, 1);
    // The announced size of the key list is 60 where the fixture has 61; this alone makes the
    // set-up fail.
    WriteDefinition(dir, "surface.tpr",
                    Edited(SurfaceFixture().constData(), {"Keys", "[KeyIDList]\nSize=61", "[KeyIDList]\nSize=60"}));
    EXPECT_FALSE(mng->SetupRemote(map, 1, dir.path()));
    EXPECT_TRUE(Captions().contains("RemoteCtrl-MakeList")) << Captions().toStdString();
    // The port is already connected, so the empty list shows that the failure comes before the
    // first message.
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(mng->Countdown(), -1);
}

}  // namespace

namespace {

TEST_F(SurfaceManager, ASecondSetUpStartsFromNothing)
{
    Start();
    // The counts are taken after the first set-up. If the second one added to the lists instead of
    // clearing them, both would grow.
    const size_t categories = mng->Definition().categories[0].size();
    const size_t windows = mng->Definition().windows.size();
    ASSERT_TRUE(mng->SetupRemote(map, 1, SurfaceFolder()));
    EXPECT_EQ(mng->Definition().categories[0].size(), categories);
    EXPECT_EQ(mng->Definition().windows.size(), windows);
}

}  // namespace
