// The host's recall against the simulated TERLA-RACK on the loopback driver: uploads of the
// multi and the user banks, downloads with their pause and time-out, and the texts the
// host's sink receives. Every timer is driven by the test.
#include "console/recall/customrecalltimerthread.h"
#include "console/recall/recalllogic.h"
#include "console/tests/fixtures/bulkonloopback.h"
#include "console/tests/recall/recallsink.h"
#include "utilities/olestring.h"

#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <string>
#include <thread>

namespace {

using Fault = SimulatedRack::Fault;

// Bits of the feature mask handed to MAPI_startRecall. Bit n stands for entry n+1 of the status
// list, whose first entry "All" is chosen by mask 0. Bit 4 lies past the last entry and selects
// nothing.
constexpr int kMulti = 1 << 0;
constexpr int kNormalUser1 = 1 << 1;
constexpr int kDrumUser = 1 << 3;
// Normal user banks hold their voices at memory 00 and 01, the drum user bank at 20.
constexpr uint8_t kNormalUser1Memory = 0x00;
constexpr uint8_t kDrumUserMemory = 0x20;
// The memory byte in the multi's control messages, told apart from the bank memories above.
constexpr uint8_t kMultiMemory = 0x7F;
constexpr int kDrumCategory = 2;
// Kept short so that DriveTimer gets back to delivering the events the pacing thread posts.
constexpr unsigned long kThreadWaitMs = 10;

class RecallOnLoopback : public BulkOnLoopback {
protected:
    // The base fixture must be set up first, as it provides port and api. The port needs a
    // non-null GUID, because a start without one is refused with E_FAIL. The direct connection
    // records a completion inside the emitting call, so tests can check it without running an
    // event loop.
    void SetUp() override
    {
        BulkOnLoopback::SetUp();
        port->SetPortGuid(QUuid::createUuid());
        recall = api->recall();
        ASSERT_NE(recall, nullptr);
        QObject::connect(recall, &RecallLogic::recallComplete, recall,
                         [this](bool upload, bool doc, bool current) { completions.push_back({upload, doc, current}); },
                         Qt::DirectConnection);
    }

    // Fires the single-shot timer whenever it is armed, until the recall is idle; the
    // intervals it was armed with are kept.
    void DriveTimer(int limit = 100000)
    {
        // A start may leave its arming posted; without this delivery the loop could find neither a
        // timer nor a thread and end at once.
        QCoreApplication::sendPostedEvents();
        QTimer* timer = recall->singleShotTimer();
        // Ends when the timer is unarmed and the thread has stopped; the limit keeps a recall that
        // never finishes from hanging the test.
        for (int i = 0; i < limit && (timer->isActive() || recall->timerThread()->isRunning()); ++i) {
            if (timer->isActive()) {
                // Noted before timeOut, which may arm the timer again with another interval.
                armed.push_back(timer->interval());
                // Stopped first, so that the real timer cannot fire as well and whatever timeOut
                // arms stays armed.
                timer->stop();
                recall->timeOut();
            } else {
                // The thread paces; its ticks post what the timer does next.
                recall->timerThread()->wait(kThreadWaitMs);
            }
            QCoreApplication::sendPostedEvents();
        }
    }

    QString LastText() const
    {
        const auto calls = sink.calls();
        return calls.empty() ? QString() : calls.back().text;
    }

    // What recallComplete reported: the direction, whether the document changed, and its third
    // flag.
    struct Completion {
        bool upload, doc, current;
    };
    RecallLogic* recall = nullptr;
    RecordingRecallSink sink;
    std::vector<Completion> completions;
    std::vector<int> armed;
};

// Copies a voice out of the editor's own memory for comparison with the rack; a voice without an
// image gives an empty array.
QByteArray StoredVoice(CSynthMemory& facade, int category, int n)
{
    int size = 0;
    const uint8_t* image = facade.VoiceMap()->GetVoiceImage(category, n, &size);
    return image ? QByteArray(reinterpret_cast<const char*>(image), size) : QByteArray();
}

struct UploadCase {
    const char* name;
    int interval;
};

class RecallUpload : public RecallOnLoopback, public ::testing::WithParamInterface<UploadCase> {};

// One upload run under three pacing intervals. The order and content of the transfers must be the
// same each time; only the way of waiting differs.
TEST_P(RecallUpload, OfMask11SendsTheMultiThenOneFramedTransferOfTwoBanks)
{
    prefs.interval = GetParam().interval;
    std::mutex sleptMutex;
    std::vector<int> slept;
    // The pacing thread calls this instead of sleeping, so no real time passes. It runs on that
    // thread, hence the mutex, and it refers to locals of this test, so the thread must have ended
    // before the test returns.
    recall->timerThread()->setSleep([&](int ms) {
        std::lock_guard<std::mutex> lock(sleptMutex);
        slept.push_back(ms);
    });
    // Every part gets its own value, so the 45 checked below can only come from part 5.
    for (int p = 0; p < 16; ++p)
        ASSERT_TRUE(facade().SetValue(0x37, p, 0x0D, 40 + p));
    // The memory byte of every transfer's control message (0E mm nn, 0F mm nn), in the
    // order the rack receives them.
    std::vector<uint8_t> controlMemories;
    // Takes the place of the far end of port 0, so it must hand each message on to the rack and
    // inject the replies itself; otherwise the rack would receive nothing.
    midiLoopback().setFarEnd(0, [this, &controlMemories](const QByteArray& message) {
        // The address starts at byte 6, behind the two count bytes; the size check keeps the reads
        // inside short messages.
        if (message.size() > 8 && (uint8_t(message[6]) == 0x0E || uint8_t(message[6]) == 0x0F))
            controlMemories.push_back(uint8_t(message[7]));
        for (const QByteArray& reply : rack.receive(message))
            midiLoopback().inject(0, reply);
    });
    ASSERT_EQ(api->MAPI_startRecall(0, 1, kMulti | kNormalUser1 | kDrumUser, &sink, 0), S_OK);
    // Which pacing ran shows in the sleeps below: a fast thread may be done before this
    // thread could look at it.
    DriveTimer();

    EXPECT_EQ(LastText(), "Completed upload of Multi, Normal User 1, Drum User");
    const std::vector<int32_t> percents = sink.percents();
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.back(), 100);
    // Progress may stand still but must not run backwards from one item to the next.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    for (int ms : armed) {
        const bool pacing = ms == GetParam().interval;
        EXPECT_TRUE(pacing || ms == RecallLogic::kNextItemDelayMs) << ms;
    }

    ASSERT_FALSE(controlMemories.empty());
    EXPECT_EQ(controlMemories.front(), kMultiMemory) << "the multi goes first";
    // Runs of the same memory are folded into one entry: 7F 7F 00 00 20 20 becomes 7F 00 20. Banks
    // sent interleaved would leave repeated entries and fail the comparison.
    std::vector<uint8_t> runs;
    for (uint8_t memory : controlMemories) {
        if (runs.empty() || runs.back() != memory)
            runs.push_back(memory);
    }
    EXPECT_EQ(runs, (std::vector<uint8_t> {kMultiMemory, kNormalUser1Memory, kDrumUserMemory}))
        << "the multi, then the two banks one after the other";
    EXPECT_EQ(rack.editByte(0x37, 5, 0x0D).value_or(0), 45);
    EXPECT_EQ(rack.voice(kNormalUser1Memory, 7), StoredVoice(facade(), 0, 7));
    EXPECT_EQ(rack.voice(kDrumUserMemory, 3), StoredVoice(facade(), kDrumCategory, 3));
    // One completion for the whole selection, not one for each item.
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_TRUE(completions[0].upload);
    EXPECT_FALSE(completions[0].doc) << "an upload changes no document";
    EXPECT_FALSE(recall->timerThread()->isRunning());
    // Below the threshold the thread does the pacing and must have slept; from it upwards the
    // timer paces and slept stays empty. Interval 0 is raised to the shortest tick, so the thread
    // does not spin. Reading slept without the lock is fine here because the thread has ended.
    const bool threadMode = GetParam().interval < RecallLogic::kThreadPacingBelowMs;
    EXPECT_EQ(slept.empty(), !threadMode);
    for (int ms : slept)
        EXPECT_EQ(ms, std::max(GetParam().interval, RecallLogic::kShortestThreadTickMs));
}

INSTANTIATE_TEST_SUITE_P(Intervals, RecallUpload,
                         ::testing::Values(UploadCase{"ThreadAt19ms", 19}, UploadCase{"TimerAt20ms", 20},
                                           UploadCase{"ThreadAt0msWithoutSpinning", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
    const char* name;
    int upload;
    int features;
    const char* completion;
};

class RecallCompletionText : public RecallOnLoopback, public ::testing::WithParamInterface<TextCase> {};

// Only selections the test can finish without the device's answers: everything uploaded,
// or nothing selected.
TEST_P(RecallCompletionText, EndsWithProgress100AndTheNamesOfTheSelection)
{
    // Paced by the timer, so DriveTimer can run the whole recall without the thread.
    prefs.interval = 20;
    ASSERT_EQ(api->MAPI_startRecall(0, GetParam().upload, GetParam().features, &sink, 0), S_OK);
    DriveTimer();
    const auto calls = sink.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().done, 100);
    EXPECT_EQ(calls.back().total, 100);
    EXPECT_EQ(calls.back().text, GetParam().completion);
}

// Mask 0 is reported as "All", while a mask that matches no entry leaves the list of names empty
// and the text ends in a blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecallCompletionText,
    ::testing::Values(TextCase{"UploadOfMask0", 1, 0, "Completed upload of All"},
                      TextCase{"UploadOfNoItem", 1, 1 << 4, "Completed upload of "},
                      TextCase{"DownloadOfNoItem", 0, 1 << 4, "Completed download of "}),
    [](const auto& info) { return std::string(info.param.name); });

// Plays the timer by hand through both items: the receive time-out is armed, the multi arrives,
// the pause expires, the bank arrives, and the last delay leads to the completion.
TEST_F(RecallOnLoopback, DownloadOfTwoItemsRunsHalfEachWithTheDrivenPauseBetween)
{
    for (uint8_t p = 0; p < 16; ++p)
        ASSERT_TRUE(rack.setEditByte(0x37, p, 0x0D, uint8_t(10 + p)));
    QByteArray voice9(532, '\0');
    // A pattern of 7-bit values: 01, 08, 0F and so on, wrapping from 7F to 06. Neighbouring bytes
    // differ, so an image stored one byte off would not match.
    for (int i = 0; i < voice9.size(); ++i)
        voice9[i] = char((i * 7 + 1) & 0x7F);
    ASSERT_TRUE(rack.setVoice(kNormalUser1Memory, 9, voice9));
    ASSERT_EQ(api->MAPI_startRecall(0, 0, kMulti | kNormalUser1, &sink, 0), S_OK);
    QCoreApplication::sendPostedEvents();
    QTimer* timer = recall->singleShotTimer();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), RecallLogic::kReceiveTimeOutMs);

    PumpFromMidiThread(300);
    const std::vector<int32_t> first = sink.percents();
    ASSERT_FALSE(first.empty());
    // With two items each covers half the range, so the finished multi stands at 50.
    EXPECT_EQ(first.back(), 50);
    for (int32_t p : first)
        EXPECT_LE(p, 50);
    ASSERT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), RecallLogic::kPauseBetweenDownloadsMs);
    EXPECT_TRUE(port->Next().isEmpty()) << "the bank is not requested during the pause";
    EXPECT_EQ(facade().GetValue(0x37, 4, 0x0D), 14);

    // Stands for the end of the pause; just this call lets the bank be requested.
    timer->stop();
    recall->timeOut();
    PumpFromMidiThread(20);
    const std::vector<int32_t> all = sink.percents();
    // The entries from first.size() on belong to the second item. The strict comparison makes sure
    // the loop below has something to check.
    ASSERT_GT(all.size(), first.size());
    for (size_t i = first.size(); i < all.size(); ++i) {
        EXPECT_GE(all[i], 50);
        EXPECT_LE(all[i], 100);
    }
    ASSERT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), RecallLogic::kNextItemDelayMs);
    timer->stop();
    recall->timeOut();
    EXPECT_EQ(LastText(), "Completed download of Multi, Normal User 1");
    EXPECT_EQ(sink.percents().back(), 100);
    EXPECT_EQ(StoredVoice(facade(), 0, 9), voice9);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_FALSE(completions[0].upload);
    // A download changes the document, unlike the upload above.
    EXPECT_TRUE(completions[0].doc);
    EXPECT_FALSE(completions[0].current);
    // The modified mark is checked after posted events have been delivered, as the change may
    // reach the companion that way.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(companion().isModified());
}

// The time-out produces two calls to the sink: first a progress call with the text and 0 done,
// then an error call with the code.
TEST_F(RecallOnLoopback, ASilentDeviceEndsTheDownloadAfterItsTimeOut)
{
    rack.setFault(Fault::Silence, 1);
    ASSERT_EQ(api->MAPI_startRecall(0, 0, kMulti, &sink, 0), S_OK);
    PumpFromMidiThread(10);
    QTimer* timer = recall->singleShotTimer();
    ASSERT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), RecallLogic::kReceiveTimeOutMs);
    timer->stop();
    recall->timeOut();
    const auto calls = sink.calls();
    // Guards the size() - 2 below, which would wrap around on a shorter list.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_FALSE(calls[calls.size() - 2].error);
    EXPECT_EQ(calls[calls.size() - 2].done, 0);
    EXPECT_EQ(calls[calls.size() - 2].text, "Receiving timed out!");
    EXPECT_TRUE(calls.back().error);
    EXPECT_EQ(calls.back().code, 1460);
    ASSERT_EQ(completions.size(), 1u) << "the cancel reports what was started";
    // The rest of the cancel may still be posted, so timer and engine are checked after delivery.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(engine->GetState(), CBulk::kIdle);
}

TEST_F(RecallOnLoopback, AReceiveErrorEndsTheDownloadWithItsText)
{
    rack.setFault(Fault::BadChecksum, 3);
    ASSERT_EQ(api->MAPI_startRecall(0, 0, kMulti, &sink, 0), S_OK);
    // No timer is driven here: the damaged reply itself must end the download.
    PumpFromMidiThread(10);
    const auto calls = sink.calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2].text, "Bulk Data Checksum Error!");
    EXPECT_TRUE(calls.back().error);
    EXPECT_EQ(calls.back().code, E_FAIL);
}

// The silent rack keeps the first download open, so the second start has to end it. The second
// selects nothing and completes inside its own call, which is why both completions are there
// without DriveTimer.
TEST_F(RecallOnLoopback, AStartEndsTheRunningRecallFirst)
{
    rack.setFault(Fault::Silence, 1);
    RecordingRecallSink second;
    ASSERT_EQ(api->MAPI_startRecall(0, 0, kMulti, &sink, 0), S_OK);
    ASSERT_EQ(api->MAPI_startRecall(0, 1, 1 << 4, &second, 0), S_OK);
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_FALSE(completions[0].upload) << "the running download ended first";
    EXPECT_TRUE(completions[0].doc);
    EXPECT_TRUE(completions[1].upload);
    EXPECT_EQ(second.calls().back().text, "Completed upload of ");
    EXPECT_TRUE(sink.calls().empty()) << "the first sink hears nothing of the second run";
}

// While the main thread sits in join it handles no events, so a start that waited for it would
// never return and the test would hang.
TEST_F(RecallOnLoopback, ACallerOffTheGuiThreadIsNotLeftWaitingForARecallThatEndedAtOnce)
{
    // Preset to a code the test does not expect, so S_OK must come from the call.
    HRESULT result = E_UNEXPECTED;
    std::thread host([&] { result = api->MAPI_startRecall(0, 1, 1 << 4, &sink, 0); });
    host.join();
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(LastText(), "Completed upload of ");
}

TEST_F(RecallOnLoopback, WithoutDevicePortsTheSinkIsTold)
{
    // A null GUID stands for ports that were never set up. The refusal goes to the sink as text
    // and to the caller as E_FAIL, and no completion follows because no recall began.
    port->SetPortGuid(QUuid());
    EXPECT_EQ(api->MAPI_startRecall(0, 1, kMulti, &sink, 0), E_FAIL);
    ASSERT_EQ(sink.calls().size(), 1u);
    EXPECT_EQ(sink.calls()[0].done, 0);
    EXPECT_EQ(sink.calls()[0].total, 100);
    EXPECT_EQ(sink.calls()[0].text, "TERLA-RACK Editor ports are not setup!");
    EXPECT_TRUE(completions.empty());
}

TEST_F(RecallOnLoopback, StatusListsTheSelectionTable)
{
    // Each start value differs from the expected one, so an output left unwritten shows up.
    int32_t first = 0, second = 7, progress = 0;
    bool flag = true;
    char16_t* names = nullptr;
    ASSERT_EQ(api->MAPI_recallStatus(&first, &names, &second, &flag, &progress), S_OK);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(QString::fromUtf16(names), "All;Multi;Normal User 1;Normal User 2;Drum User");
    // The caller owns the returned string. The checks above the release that could end the test
    // early come before names is known to be set, so it is not leaked.
    CoTaskMemFree(names);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(flag);
    EXPECT_EQ(progress, 1);
    // Every output may be null, for callers that want just some of them or none.
    EXPECT_EQ(api->MAPI_recallStatus(nullptr, nullptr, nullptr, nullptr, nullptr), S_OK);
}

}  // namespace
