// Bulk transfers between the memory API and the simulated TERLA-RACK on the loopback
// driver: the companion starts them and relays their progress; the rack's answers come
// in through the memory API's port input on a thread of their own.
#include "console/tests/fixtures/bulkonloopback.h"
#include "console/map/prmctrl.h"
#include "console/transfers/bulk.h"
#include "console/transfers/custombulktimerthread.h"
#include "simdevice/simulatedrack.h"
#include "simdevice/simulatedrackonloopback.h"
#include "utilities/iprefsquery.h"

#include <QDataStream>
#include <QTimer>
#include <QVariant>

#include <mutex>
#include <thread>
#include <vector>

namespace {

using Fault = SimulatedRack::Fault;

TEST_F(BulkOnLoopback, TheMultiRequestBringsTheDevicesMulti)
{
    // Parts 0 to 15 get 10 to 25, a different value for each, so a part stored in the wrong place
    // would show. Part 7 holds 10 + 7 = 17, the value read back from the edit blocks below.
    for (uint8_t p = 0; p < 16; ++p)
        ASSERT_TRUE(rack.setEditByte(0x37, p, 0x0D, uint8_t(10 + p)));
    ASSERT_TRUE(rack.setEditByte(0x36, 0x00, 0x00, 'Q'));
    companion().requestMultiBulk();
    PumpFromMidiThread(300);
    EXPECT_TRUE(errors.empty());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().first, 100);
    // The last entry is left out, so 100 can appear only at the end. Writing i + 1 < size() rather
    // than i < size() - 1 keeps the unsigned size from wrapping on an empty list.
    for (size_t i = 0; i + 1 < progress.size(); ++i)
        EXPECT_LE(progress[i].first, 99);
    EXPECT_EQ(StoredMulti(), DeviceMulti());
    EXPECT_EQ(facade().GetValue(0x37, 7, 0x0D), 17) << "the edit blocks hold the received multi";
    EXPECT_EQ(facade().GetValue(0x36, 0, 0), 'Q');
    EXPECT_TRUE(companion().isModified()) << "the completion ran on the GUI thread";
    EXPECT_EQ(engine->GetState(), CBulk::kIdle);
}

TEST_F(BulkOnLoopback, ANormalUserBankRequestBringsEveryVoiceWithProgressHalfASecondApart)
{
    // The mask keeps each byte below 0x80, as MIDI system exclusive data must be. Stepping by 5
    // gives 3, 8, 13 and so on, with byte 25 wrapping to 0, and the pattern repeats only after 128
    // bytes, so shifted data would not match.
    QByteArray voice5(532, '\0');
    for (int i = 0; i < voice5.size(); ++i)
        voice5[i] = char((i * 5 + 3) & 0x7F);
    ASSERT_TRUE(rack.setVoice(0x00, 5, voice5));
    companion().requestUserVoiceBulk(0);
    PumpFromMidiThread(20);
    EXPECT_TRUE(errors.empty());
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.back().first, 100);
    for (size_t i = 0; i + 1 < progress.size(); ++i) {
        EXPECT_LE(progress[i].first, 99);
        // The first entry has no predecessor, and the loop ends before the last one, so the
        // closing 100 is free to come sooner than the interval.
        if (i > 0) {
            EXPECT_GE(progress[i].second - progress[i - 1].second, CBulk::kProgressReportInterval);
        }
    }
    // Voice 5 carries the pattern set above. Voices 0 and 127 are compared with whatever the rack
    // itself holds for them.
    for (int n : {0, 5, 127}) {
        int size = 0;
        const uint8_t* image = facade().VoiceMap()->GetVoiceImage(0, n, &size);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(image), size), rack.voice(0x00, n)) << "voice " << n;
    }
    EXPECT_EQ(prefs.presetsLoaded, 0) << "the completion records whether presets are loaded";
}

TEST_F(BulkOnLoopback, AnswersForAnyDeviceAreTaken)
{
    // The rack's answers with the device byte 7F, which the checksum does not cover.
    midiLoopback().setFarEnd(0, [this](const QByteArray& message) {
        // Each reply is taken by value because its byte 2 is rewritten before it goes back in on
        // port 0.
        for (QByteArray reply : rack.receive(message)) {
            reply[2] = char(0x7F);
            midiLoopback().inject(0, reply);
        }
    });
    ASSERT_TRUE(rack.setEditByte(0x37, 3, 0x0D, 33));
    companion().requestMultiBulk();
    PumpFromMidiThread(10);
    EXPECT_TRUE(errors.empty());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().first, 100);
    EXPECT_EQ(StoredMulti(), DeviceMulti());
}

struct FaultCase {
    const char* name;
    Fault fault;
    // The exact sequence expected: a code reported twice fails the comparison, and an empty list
    // means that the fault must raise no error at all.
    std::vector<int> errors;
};

class BulkFaultsOnLoopback : public BulkOnLoopback, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(BulkFaultsOnLoopback, GiveTheirCodeOnceAndLeaveTheMemory)
{
    for (uint8_t p = 0; p < 16; ++p)
        ASSERT_TRUE(rack.setEditByte(0x37, p, 0x0D, uint8_t(10 + p)));
    // The editor's multi is captured before the request and the stored one after it, so whatever
    // the request itself does to the stored multi belongs to the baseline.
    const QByteArray editor = EditorMulti();
    rack.setFault(GetParam().fault, 3);
    companion().requestMultiBulk();
    const QByteArray stored = StoredMulti();
    PumpFromMidiThread(10);
    EXPECT_EQ(errors, GetParam().errors);
    EXPECT_TRUE(progress.empty() || progress.back().first < 100);
    EXPECT_EQ(EditorMulti(), editor);
    EXPECT_EQ(StoredMulti(), stored);
    // The idle state is checked only after this explicit stop, so the test does not claim that a
    // fault ends the request by itself.
    companion().stopBulkRequest();
    EXPECT_EQ(engine->GetState(), CBulk::kIdle);
}

INSTANTIATE_TEST_SUITE_P(Cases, BulkFaultsOnLoopback,
                         ::testing::Values(FaultCase{"Checksum", Fault::BadChecksum, {CBulk::kChecksumError}},
                                           FaultCase{"ByteCount", Fault::WrongByteCount, {CBulk::kByteCountError}},
                                           FaultCase{"MissingDump", Fault::MissingDump, {CBulk::kNumberError}},
                                           FaultCase{"CutShort", Fault::CutShort, {CBulk::kNumberError}},
                                           FaultCase{"Silence", Fault::Silence, {}},
                                           FaultCase{"OtherDeviceNumber", Fault::OtherDeviceNumber, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sent multi reaches the device's edit memory, and mute and solo follow it.
class MultiSendOnLoopback : public BulkOnLoopback, public ::testing::WithParamInterface<int> {};

// Runs the same send through either pacing path. Below the threshold a worker thread sleeps
// between messages; from the threshold upwards a timer does the pacing, and the test ticks it by
// hand.
TEST_P(MultiSendOnLoopback, ReachesTheDevicePacedAsTheIntervalSays)
{
    prefs.interval = GetParam();
    for (int p = 0; p < 16; ++p)
        ASSERT_TRUE(facade().SetValue(0x37, p, 0x0D, 20 + p));
    std::vector<int> slept;
    // The replacement records each pause instead of waiting. In thread mode the list is filled by
    // the worker, so it is read only after wait() has returned.
    companion().bulkTimerThread()->setSleep([&slept](int ms) { slept.push_back(ms); });
    facade().MultiMap()->SetPartMute(2, true, false);
    // Takes the messages caused by the set-up off the record, so that index 0 below is the first
    // message of the bulk send.
    midiLoopback().takeSent(0);
    companion().sendMultiBulk();
    const bool threadMode = GetParam() < TerlaIMemAPIQObject::kThreadPacingBelowMs;
    EXPECT_EQ(companion().bulkThreadMode(), threadMode);
    if (threadMode) {
        ASSERT_TRUE(companion().bulkTimerThread()->wait(5000));
        EXPECT_FALSE(slept.empty());
        for (int ms : slept)
            EXPECT_EQ(ms, GetParam());
    } else {
        QTimer* timer = companion().bulkSendTimer();
        int ticks = 0;
        // The timer is stopped and its handler called directly, so no real time passes; the loop
        // goes on only while the handler starts the timer again. The limit of 1000 turns a send
        // that never ends into a failed count instead of a hang. Of 25 messages the first goes out
        // at once, 24 ticks send the rest and tick 25 finishes.
        while (timer->isActive() && ticks < 1000) {
            EXPECT_EQ(timer->interval(), GetParam());
            timer->stop();
            companion().bulkTimer();
            ++ticks;
        }
        EXPECT_EQ(ticks, 25) << "one tick per message after the first, and one that ends it";
        EXPECT_TRUE(slept.empty());
    }
    // Delivers what is still queued for this thread before the progress list is read, as no event
    // loop runs here.
    QCoreApplication::sendPostedEvents();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().first, 100);
    const std::vector<LoopbackMessage> sent = midiLoopback().takeSent(0);
    ASSERT_GE(sent.size(), 25u);
    // The byte before F7 is the checksum. It brings the sum of the bytes after 5A to a multiple of
    // 128: 0E + 7F is 141, and 141 + 0x73 (115) makes 256.
    EXPECT_EQ(sent[0].bytes.toHex(' ').toUpper(), "F0 7D 00 5A 00 00 0E 7F 00 73 F7");
    EXPECT_EQ(sent[23].bytes.toHex(' ').toUpper(), "F0 7D 00 5A 00 00 0F 7F 00 72 F7");
    EXPECT_GT(sent.size(), 25u) << "mute and solo follow the multi";
    // Each fallback differs from the expected value, so a missing byte fails too. Part 5 was set
    // to 20 + 5 = 25; part index 2 was set to 22, so reading 0 shows that the mute was applied.
    EXPECT_EQ(rack.editByte(0x37, 5, 0x0D).value_or(0), 25);
    EXPECT_EQ(rack.editByte(0x37, 2, 0x0D).value_or(0xFF), 0) << "part 3 is muted";
    EXPECT_EQ(rack.editByte(0x36, 0x00, 0x0C), uint8_t(facade().GetValue(0x36, 0, 0x0C)));
}

INSTANTIATE_TEST_SUITE_P(Intervals, MultiSendOnLoopback, ::testing::Values(19, 20),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

}  // namespace
