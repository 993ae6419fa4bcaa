// The RtMidi driver as far as the machine allows, and the choice of the process's driver.
#include "platform/mididriverchoice.h"
#include "platform/midiloopback.h"
#include "platform/rtmididriver.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The probe looks only for the device node. The two driver tests use it in opposite ways, so on a
// given machine one of them runs and the other is skipped.
bool machineHasSequencer()
{
    return QFileInfo::exists(QStringLiteral("/dev/snd/seq"));
}

} // namespace

TEST(RtMidiDriver, WithoutASequencerThereAreNoPortsAndAReason)
{
    if (machineHasSequencer())
        GTEST_SKIP() << "this machine has an ALSA sequencer";
    RtMidiDriver driver;
    EXPECT_FALSE(driver.available());
    EXPECT_TRUE(driver.unavailableReason().contains(QStringLiteral("ALSA sequencer")));
    EXPECT_EQ(driver.kind(), QStringLiteral("alsa"));
    // With no ports, index 0 is already out of range, so the name and the output asked for below
    // come back empty and null.
    EXPECT_EQ(driver.portCount(false), 0);
    EXPECT_EQ(driver.portCount(true), 0);
    EXPECT_FALSE(driver.portName(0, false));
    EXPECT_EQ(driver.openOutput(0), nullptr);
}

TEST(RtMidiDriver, WithASequencerItsOwnPortsComeFirst)
{
    if (!machineHasSequencer())
        GTEST_SKIP() << "this machine has no ALSA sequencer";
    RtMidiDriver driver;
    ASSERT_TRUE(driver.available());
    // This is an assertion because the next line reads port 0.
    ASSERT_GE(driver.portCount(true), 1);
    EXPECT_EQ(driver.portName(0, true), QStringLiteral("TERLA-RACK Editor"));
    EXPECT_NE(driver.openOutput(0), nullptr);
}

TEST(MidiDriverChoice, TheSettingChoosesTheDriver)
{
    // Comparing addresses shows that the choice hands out the one shared loopback object, not a
    // second driver of the same kind.
    EXPECT_EQ(&chooseMidiDriver(QStringLiteral("loopback")), &midiLoopback());
    EXPECT_EQ(chooseMidiDriver(QStringLiteral("alsa")).kind(), QStringLiteral("alsa"));
    const QString automatic = machineHasSequencer() ? QStringLiteral("alsa") : QStringLiteral("loopback");
    EXPECT_EQ(chooseMidiDriver(QString()).kind(), automatic);
    // An unknown name behaves like an empty setting: both fall back to what the machine offers.
    EXPECT_EQ(chooseMidiDriver(QStringLiteral("winmm")).kind(), automatic);
    // The tests run with TERLA_MIDI_DRIVER=loopback.
    EXPECT_EQ(&midiDriver(), &midiLoopback());
}
