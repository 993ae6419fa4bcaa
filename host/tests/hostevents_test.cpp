/*
 * Tests the path of MIDI events through the host: bytes to events and back, the batch that hands
 * events out, and a whole host on loopback ports. The codec and batch tests call the code directly
 * on one thread. The host tests register a filter, send through the event sink or inject bytes at
 * the loopback, and wait before they read what the filter saw. Counts of live CoTaskMem blocks and
 * of threads left running show whether teardown gave back what was taken.
 */
#include "host/hosteventbatch.h"
#include "host/hostobject.h"
#include "host/midieventcodec.h"
#include "hosttestobjects.h"

#include "platform/closerthread.h"
#include "platform/threadstop.h"
#include "simdevice/simulatedrack.h"
#include "simdevice/simulatedrackonloopback.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

namespace {

// The same patience as the futures below, in the milliseconds that WaitForCloserThread is called
// with.
constexpr int kPatienceMs = int(std::chrono::milliseconds(HostTestPatience).count());

// At namespace scope because Qt's message handler is a plain function pointer and cannot capture a
// list.
QStringList recordedWarnings;

// Ignores the message type, so a debug message is recorded as well as a warning.
void recordWarning(QtMsgType, const QMessageLogContext&, const QString& text) { recordedWarnings << text; }

// The warnings that the work gives.
QStringList warningsWhile(const std::function<void()>& work)
{
    // Drops what an earlier call recorded. The handler is process-wide, so messages from other
    // threads during the work are recorded too.
    recordedWarnings.clear();
    qInstallMessageHandler(recordWarning);
    work();
    // A null handler brings back Qt's default one.
    qInstallMessageHandler(nullptr);
    return recordedWarnings;
}

// Appends one char at a time, so zero bytes and values above 0x7F are kept.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values)
        result.append(char(value));
    return result;
}

// The data must fit the record's bytes array, as the loop does not check. The bytes not given stay
// 0, and so do length and the data pointer.
HostMidiEvent channelEvent(uint32_t type, int32_t port, uint32_t channel, std::initializer_list<int> data)
{
    HostMidiEvent event;
    std::memset(&event, 0, sizeof(event));
    event.type = type;
    event.port = port;
    event.channel = channel;
    int i = 0;
    for (int value : data)
        event.bytes[i++] = static_cast<BYTE>(value);
    return event;
}

// Sets the length but leaves the event's data pointer null; the bytes stay in the QByteArray
// beside it, as they do in what the codec reads.
HostInputEvent dataEvent(uint32_t type, int32_t port, const QByteArray& data)
{
    HostInputEvent input{channelEvent(type, port, 0, {}), data};
    input.event.length = static_cast<uint32_t>(data.size());
    return input;
}

// The data bytes of a channel event, as many as its message carries.
QByteArray dataOf(const HostMidiEvent& event, int count) { return QByteArray(reinterpret_cast<const char*>(event.bytes), count); }

} // namespace

TEST(HostMidiCodec, ReadsWholeMessagesAndDropsWhatIsBrokenOrNotOurs)
{
    struct Expected {
        uint32_t type;
        uint32_t channel;
        QByteArray data; // channel data bytes, or the block after F0
    };
    // In the running status case 0xB0 still holds when 10 arrives, so 10 and 64 make a second
    // control change. In the system common case 0xF2 takes 1 and 2 with it and clears the status,
    // so 61 and 1 belong to nothing and are dropped. In the real-time case 0xF8 and 0xFE are
    // stepped over, leaving 60 and 1 as one note.
    const struct {
        const char* name;
        QByteArray wire;
        std::vector<Expected> events;
    } cases[] = {
        {"note on", bytes({0x93, 60, 100}), {{HostEventNoteOn, 3, bytes({60, 100})}}},
        {"every channel type", bytes({0x80, 1, 2, 0xA1, 3, 4, 0xB2, 5, 6, 0xC3, 7, 0xD4, 8, 0xE5, 9, 10}),
         {{HostEventNoteOff, 0, bytes({1, 2})},
          {HostEventPolyPressure, 1, bytes({3, 4})},
          {HostEventControlChange, 2, bytes({5, 6})},
          {HostEventProgramChange, 3, bytes({7})},
          {HostEventChannelPressure, 4, bytes({8})},
          {HostEventPitchBend, 5, bytes({9, 10})}}},
        {"running status", bytes({0xB0, 7, 100, 10, 64}), {{HostEventControlChange, 0, bytes({7, 100})}, {HostEventControlChange, 0, bytes({10, 64})}}},
        {"system exclusive", bytes({0xF0, 0x7D, 0x10, 0x01, 0xF7}), {{HostEventSysEx, 0, bytes({0x7D, 0x10, 0x01, 0xF7})}}},
        {"real time inside a message", bytes({0x90, 0xF8, 60, 0xFE, 1, 0xF0, 0x7D, 0xF8, 0xF7}),
         {{HostEventNoteOn, 0, bytes({60, 1})}, {HostEventSysEx, 0, bytes({0x7D, 0xF7})}}},
        {"system exclusive broken by a status", bytes({0xF0, 0x7D, 0x01, 0xC2, 5}), {{HostEventProgramChange, 2, bytes({5})}}},
        {"system exclusive without end", bytes({0xF0, 0x7D, 0x01}), {}},
        {"message cut short", bytes({0x90, 60}), {}},
        {"system common ends running status", bytes({0x90, 60, 1, 0xF2, 1, 2, 61, 1}), {{HostEventNoteOn, 0, bytes({60, 1})}}},
        {"data without status", bytes({1, 2, 3}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The port is not in the bytes; 4 is passed in to see it come out on each event.
        const std::vector<HostInputEvent> events = HostEventsFromMidi(c.wire, 4);
        ASSERT_EQ(events.size(), c.events.size());
        for (size_t i = 0; i < events.size(); ++i) {
            const HostMidiEvent& event = events[i].event;
            EXPECT_EQ(event.type, c.events[i].type);
            EXPECT_EQ(event.port, 4);
            EXPECT_EQ(event.channel, c.events[i].channel);
            // System-exclusive bytes are compared in the QByteArray, since the reader does not set
            // the event's data pointer.
            if (event.type == HostEventSysEx) {
                EXPECT_EQ(events[i].data, c.events[i].data);
                EXPECT_EQ(event.length, static_cast<uint32_t>(c.events[i].data.size()));
            } else {
                EXPECT_EQ(dataOf(event, static_cast<int>(c.events[i].data.size())), c.events[i].data);
                // Channel data lies in the record itself, so length stays 0.
                EXPECT_EQ(event.length, 0u);
            }
        }
    }
}

TEST(HostMidiCodec, WritesWellFormedEventsBackToTheSameBytes)
{
    // One message for each of the seven channel types, with 0x8F for the highest channel, and one
    // system-exclusive message.
    const QByteArray messages[] = {
        bytes({0x8F, 1, 2}), bytes({0x90, 60, 100}), bytes({0xA1, 3, 4}), bytes({0xB2, 7, 127}),
        bytes({0xC3, 5}),    bytes({0xD4, 8}),       bytes({0xE5, 0, 64}), bytes({0xF0, 0x7D, 0x10, 0x7F, 0xF7}),
    };
    for (const QByteArray& message : messages) {
        SCOPED_TRACE(message.toHex().constData());
        std::vector<HostInputEvent> events = HostEventsFromMidi(message, 1);
        ASSERT_EQ(events.size(), 1u);
        HostMidiEvent event = events[0].event;
        // The writer reads through the pointer, which the reader leaves null. The array it points
        // into stays alive in events until the call is done.
        if (event.type == HostEventSysEx)
            event.data = reinterpret_cast<BYTE*>(events[0].data.data());
        EXPECT_EQ(HostMidiFromEvent(event), message);
    }

    // Has data and a length, but its last byte is 0x01 and not F7.
    HostMidiEvent unterminated = channelEvent(HostEventSysEx, 1, 0, {});
    BYTE body[] = {0x7D, 0x01};
    unterminated.data = body;
    unterminated.length = sizeof(body);
    // Each entry is stopped by a different check in the writer.
    const HostMidiEvent refused[] = {
        channelEvent(HostEventNoteOn, 1, 16, {60, 1}),  // no such channel
        channelEvent(HostEventNoteOn, 1, 0, {0x80, 1}), // a status byte as data
        channelEvent(0x1000, 1, 0, {1, 2}),             // not a MIDI type
        channelEvent(HostEventSysEx, 1, 0, {}),         // no data
        unterminated,
    };
    for (const HostMidiEvent& event : refused)
        EXPECT_TRUE(HostMidiFromEvent(event).isEmpty()) << std::hex << event.type;
}

// The count of live blocks covers the whole process, so each test has to start from zero for its
// own blocks to be told apart. A failed assertion in SetUp keeps the test body from running.
class HostEventBatchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(CoTaskMemLiveBlocks(), 0); }
    void TearDown() override { EXPECT_EQ(CoTaskMemLiveBlocks(), 0) << "no block outlives its batch or receiver"; }

    // A sysex, channel messages, a data-carrying type of the host's and two types outside the mask.
    std::vector<HostInputEvent> mixed() const
    {
        // Only the two entries made by dataEvent carry bytes, so a batch of these events allocates
        // two blocks.
        return {
            {channelEvent(0x1000, 1, 0, {}), QByteArray()},
            dataEvent(HostEventSysEx, 1, bytes({0x7D, 0x01, 0xF7})),
            {channelEvent(HostEventNoteOn, 2, 9, {60, 100}), QByteArray()},
            dataEvent(0x20000, 1, bytes({1, 2, 3, 4})),
            {channelEvent(0x400000, 1, 0, {}), QByteArray()},
            {channelEvent(HostEventProgramChange, 2, 1, {5}), QByteArray()},
        };
    }

    // Walks as a plug-in does: first, then next until the cursor is 0; frees what it gets.
    static std::vector<uint32_t> walk(IHXEventBatch* batch, DWORD mask)
    {
        std::vector<uint32_t> types;
        BOOL found = FALSE;
        HostMidiEvent event;
        ULONG position = 0;
        HRESULT result = batch->GetFirstEvent(&found, &event, &position, mask);
        // The event is read only after S_OK and found, because it starts uninitialised.
        while (result == S_OK && found) {
            types.push_back(event.type);
            // A fetched block belongs to the caller, so skipping this would show up as a live
            // block in TearDown.
            if (event.type & HostEventDataTypes)
                CoTaskMemFree(event.data);
            // Tested after the event is recorded: a cursor of 0 comes with the last match, which
            // is itself valid.
            if (position == 0)
                break;
            result = batch->GetNextEvent(&found, &event, &position, mask);
        }
        return types;
    }
};

TEST_F(HostEventBatchTest, WalksTheEventsOfTheTypeMaskInOrder)
{
    const std::vector<HostInputEvent> events = mixed();
    for (const DWORD mask : {HostEventMidiTypes, HostEventSysEx, HostEventDataTypes, DWORD(HostEventNoteOn | HostEventProgramChange), DWORD(0x8)}) {
        SCOPED_TRACE(mask);
        std::vector<uint32_t> expected;
        // Filters the same list by the same mask, so a mask that matches nothing expects an empty
        // walk.
        for (const HostInputEvent& input : events) {
            if (input.event.type & mask)
                expected.push_back(input.event.type);
        }
        HostEventBatch* batch = HostEventBatch::create(events);
        ULONG count = 0;
        EXPECT_EQ(batch->GetEventCount(&count), S_OK);
        // The count is that of the whole batch, whatever the mask.
        EXPECT_EQ(count, events.size());
        EXPECT_EQ(walk(batch, mask), expected);
        // The walk fetched only what the mask let through; blocks of the other data events have to
        // go with the batch, which TearDown checks.
        batch->Release();
    }
}

TEST_F(HostEventBatchTest, DataBlocksPassToTheFirstFetcherAndUnfetchedOnesDieWithTheBatch)
{
    HostEventBatch* batch = HostEventBatch::create(mixed());
    EXPECT_EQ(CoTaskMemLiveBlocks(), 2) << "one block per data event";

    BOOL found = FALSE;
    HostMidiEvent first;
    ULONG position = 0;
    ASSERT_EQ(batch->GetFirstEvent(&found, &first, &position, HostEventSysEx), S_OK);
    ASSERT_TRUE(found);
    EXPECT_EQ(position, 0u) << "no later system-exclusive event";
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(first.data), static_cast<qsizetype>(first.length)), bytes({0x7D, 0x01, 0xF7}));

    // The first fetch gave the batch's own block away, and that block is still alive here, so the
    // two addresses can be compared.
    HostMidiEvent again;
    ASSERT_EQ(batch->GetFirstEvent(&found, &again, &position, HostEventSysEx), S_OK);
    EXPECT_NE(again.data, first.data) << "a second fetch gets a copy of its own";
    EXPECT_EQ(std::memcmp(again.data, first.data, first.length), 0);
    // Freed only after the comparison, which needs both blocks. The count goes from 2 to 3 with
    // the copy and back to 1 with these two calls.
    CoTaskMemFree(first.data);
    CoTaskMemFree(again.data);

    // The 0x20000 event was never fetched: its block goes with the batch.
    EXPECT_EQ(CoTaskMemLiveBlocks(), 1);
    batch->Release();
}

TEST_F(HostEventBatchTest, ACursorAtTheEndFindsNothing)
{
    HostEventBatch* batch = HostEventBatch::create({{channelEvent(HostEventNoteOn, 1, 0, {60, 1}), QByteArray()}});
    // Starts as TRUE so that the check for FALSE proves the call wrote it.
    BOOL found = TRUE;
    HostMidiEvent event;
    // As a returned cursor 0 means that no match is left, so passing it on must find nothing and
    // not start over.
    ULONG position = 0;
    EXPECT_EQ(batch->GetNextEvent(&found, &event, &position, HostEventMidiTypes), S_FALSE);
    EXPECT_FALSE(found);
    // Far beyond the single event; the call also has to set the cursor back to 0.
    position = 7;
    EXPECT_EQ(batch->GetNextEvent(&found, &event, &position, HostEventMidiTypes), S_FALSE);
    EXPECT_EQ(position, 0u);
    // A mask without a match is S_FALSE, not an error; only the missing out pointer is one.
    EXPECT_EQ(batch->GetFirstEvent(&found, &event, &position, HostEventSysEx), S_FALSE);
    EXPECT_EQ(batch->GetFirstEvent(nullptr, &event, &position, HostEventMidiTypes), E_POINTER);
    batch->Release();
}

TEST(HostMidi, EventsSentToAnOutputArriveAtTheFiltersFromItsLoopbackInput)
{
    ASSERT_EQ(CoTaskMemLiveBlocks(), 0);
    TestEventFilter filter;
    TestEventFilter declining;
    declining.acceptedClasses = 0;
    // Two pairs give ports 1 and 2: event ports count from 1, while the loopback's own indexes
    // count from 0. What goes to an output returns at the input of the same pair.
    HostObject* host = HostObject::create(loopbackPairs(2));
    ASSERT_EQ(host->addEventFilter(&filter), S_OK);
    // Adding the same filter again is not an error, but it must not deliver twice, which the exact
    // count of events below would show.
    EXPECT_EQ(host->addEventFilter(&filter), S_FALSE);
    EXPECT_LT(host->addEventFilter(&declining), 0) << "a filter that takes no MIDI";

    BYTE sysEx[] = {0x7D, 0x10, 0x42, 0xF7};
    HostMidiEvent out[2] = {channelEvent(HostEventNoteOn, 2, 5, {60, 100}), channelEvent(HostEventSysEx, 1, 0, {})};
    // The array on the stack stays the test's own and outlives the calls that send it.
    out[1].data = sysEx;
    out[1].length = sizeof(sysEx);
    out[0].origin = out[1].origin = HostEventFromPlugin;
    IHXEventSink* sink = host->eventSink();
    EXPECT_EQ(sink->SendEvents(&out[0], 1), S_OK);
    EXPECT_EQ(sink->SendEvents(&out[1], 1), S_OK);

    HostMidiEvent noPort = out[0];
    // One past the last of the two ports.
    noPort.port = 3;
    HostMidiEvent badChannel = out[0];
    badChannel.channel = 16;
    // Refused at the call itself, so nothing of these may reach the filter later.
    EXPECT_EQ(sink->SendEvents(&noPort, 1), E_INVALIDARG);
    EXPECT_EQ(sink->SendEvents(&badChannel, 1), E_INVALIDARG);
    EXPECT_EQ(sink->SendEvents(nullptr, 1), E_POINTER);

    ASSERT_TRUE(filter.waitFor(2));
    {
        // The filter is called on a delivery thread, so its records are read under its lock.
        std::lock_guard<std::mutex> lock(filter.mutex);
        ASSERT_EQ(filter.seen.size(), 2u);
        // Each port keeps its order; two ports have none between them.
        std::sort(filter.seen.begin(), filter.seen.end(),
                  [](const SeenEvent& a, const SeenEvent& b) { return a.port > b.port; });
        // Sorting by falling port number puts the note from port 2 first, whichever arrived first.
        EXPECT_EQ(filter.seen[0].type, HostEventNoteOn);
        EXPECT_EQ(filter.seen[0].port, 2);
        EXPECT_EQ(filter.seen[0].channel, 5u);
        // The third byte is 0 because the codec zeroes a record before it fills in the two data
        // bytes.
        EXPECT_EQ(filter.seen[0].bytes.left(3), bytes({60, 100, 0}));
        EXPECT_EQ(filter.seen[1].type, HostEventSysEx);
        EXPECT_EQ(filter.seen[1].port, 1);
        // The block comes back as it was sent, without F0 and with F7.
        EXPECT_EQ(filter.seen[1].bytes, QByteArray(reinterpret_cast<const char*>(sysEx), sizeof(sysEx)));
        for (const uint8_t flags : filter.flags)
            EXPECT_TRUE(flags & HostCapMidiInput);
    }
    EXPECT_EQ(host->removeEventFilter(&filter), S_OK);
    // The filter is already gone, which is reported as S_FALSE and not as a failure.
    EXPECT_EQ(host->removeEventFilter(&filter), S_FALSE);
    host->Release();
    // The host lives on until the batch in flight is done, then gives back every reference.
    EXPECT_TRUE(filter.waitReleased());
    // Checked after the filter is released, since a batch in flight may still own blocks before
    // that.
    EXPECT_EQ(CoTaskMemLiveBlocks(), 0);
}

TEST(HostMidi, AFilterMayDropTheLastReferenceToTheHostWhileItRuns)
{
    TestEventFilter filter;
    HostObject* host = HostObject::create(loopbackPairs(1));
    ASSERT_EQ(host->addEventFilter(&filter), S_OK);
    // The filter drops a reference of its own, and only once the test has given back the
    // one it sends with: a caller's reference is never taken from under it.
    host->AddRef();
    std::promise<void> testReleased;
    // Shared because a std::function must be copyable, and a plain future is not.
    const std::shared_future<void> released = testReleased.get_future().share();
    std::thread::id deliveryThread;
    filter.afterBatch = [host, released, &deliveryThread] {
        deliveryThread = std::this_thread::get_id();
        // If the test does not get that far in time, the reference is kept: a failed run leaks the
        // host instead of releasing it too early.
        if (released.wait_for(HostTestPatience) == std::future_status::ready)
            host->Release();
    };
    HostMidiEvent note = channelEvent(HostEventNoteOn, 1, 0, {60, 1});
    EXPECT_EQ(host->eventSink()->SendEvents(&note, 1), S_OK);
    // Leaves the filter's reference as the last of the two. The promise is set only after this
    // call, so the filter cannot release before it.
    host->Release();
    testReleased.set_value();
    ASSERT_TRUE(filter.waitFor(1));
    // The host goes away once the batch is done, and not on the delivery thread, which its
    // teardown waits for.
    EXPECT_TRUE(filter.waitReleased());
    // deliveryThread is written before the callback drops the host, so it can be read once the
    // filter is released.
    EXPECT_NE(filter.releasedOn, deliveryThread);
    // The host's teardown may still be waiting for the delivery thread when the filter is
    // released, so the test waits for the closer thread to finish, and to do so without a warning.
    const QStringList warnings = warningsWhile([] { EXPECT_TRUE(WaitForCloserThread(kPatienceMs, "test")); });
    EXPECT_TRUE(warnings.isEmpty()) << qPrintable(warnings.join(QLatin1Char('\n')));
    EXPECT_EQ(ReapLeftThreads(), 0) << "no thread was left running";
}

TEST(HostMidi, ABackendDestroyedByItsOwnHandlerHasItsDeliveryThreadWaitedFor)
{
    auto backend = loopbackPairs(1);
    std::promise<std::thread::id> destroyed;
    std::promise<void> letGo;
    const std::shared_future<void> handlerMayReturn = letGo.get_future().share();
    // The future is captured by value and the two promises by reference, so the test must not
    // leave before the handler is done with them.
    backend->setInputHandler([&, handlerMayReturn](int, const QByteArray&) {
        // Runs the destructor on the back end's own delivery thread, which cannot wait for itself.
        backend.reset();
        // Set after the destructor has returned, which proves that it did not block on the running
        // handler.
        destroyed.set_value(std::this_thread::get_id());
        handlerMayReturn.wait_for(HostTestPatience);
    });
    midiLoopback().inject(0, bytes({0x90, 60, 1}));
    std::future<std::thread::id> handler = destroyed.get_future();
    ASSERT_EQ(handler.wait_for(HostTestPatience), std::future_status::ready);
    // Confirms that the handler ran on another thread and not inside inject.
    EXPECT_NE(handler.get(), std::this_thread::get_id());
    // The delivery thread is still in the handler: its end is still waited for.
    const QStringList early = warningsWhile([] { EXPECT_FALSE(WaitForCloserThread(20, "test")); });
    // The wait of 20 ms runs out while the handler is held, and that gives exactly one warning.
    EXPECT_EQ(early.size(), 1);
    // Lets the handler return, so that the delivery thread can end and the second wait succeeds in
    // silence.
    letGo.set_value();
    const QStringList warnings = warningsWhile([] { EXPECT_TRUE(WaitForCloserThread(kPatienceMs, "test")); });
    EXPECT_TRUE(warnings.isEmpty()) << qPrintable(warnings.join(QLatin1Char('\n')));
    EXPECT_EQ(ReapLeftThreads(), 0) << "no thread was left running";
}

namespace {

// A driver whose thread is still inside the input handler while the backend goes, as the
// loopback's delivery thread is when the host's last reference drops meanwhile.
class InputWhileClosingBackend final : public HostMidiBackend {
public:
    // Calls the handler from the destructor, so input comes at a fixed point of the host's
    // teardown instead of depending on the timing of a thread.
    ~InputWhileClosingBackend() override
    {
        if (input)
            input(0, bytes({0x90, 60, 1}));
    }
    // One port, so that index 0 in the destructor's call names a port the host knows.
    QStringList portNames(bool) const override { return {QStringLiteral("Closing 1")}; }
    bool send(int, const QByteArray&) override { return false; }
    void setInputHandler(InputHandler handler) override { input = std::move(handler); }

    InputHandler input;
};

} // namespace

TEST(HostMidi, InputArrivingWhileTheHostIsDestroyedIsDropped)
{
    TestEventFilter filter;
    HostObject* host = HostObject::create(std::make_unique<InputWhileClosingBackend>());
    ASSERT_EQ(host->addEventFilter(&filter), S_OK);
    // The test holds the only reference, so this call destroys the host and its back end, and the
    // late input arrives within it. Everything happens on this thread, so the checks below need
    // neither a wait nor a lock.
    EXPECT_EQ(host->Release(), 0u);
    EXPECT_TRUE(filter.seen.empty());
    // Only the filter's own reference is left; the host gave back the one it took.
    EXPECT_EQ(filter.references.load(), 1u);
    EXPECT_EQ(CoTaskMemLiveBlocks(), 0);
}

TEST(HostMidi, ARequestSentToTheSimulatedRackComesBackAsItsBulk)
{
    TestEventFilter filter;
    HostObject* host = HostObject::create(loopbackPairs(2));
    SimulatedRack rack;
    // Index 1 is the second pair, port 2 to the host. With two pairs, a mix-up of index and port
    // number would send the request to the wrong one.
    SimulatedRackOnLoopback attached(rack, midiLoopback(), 1);
    ASSERT_EQ(host->addEventFilter(&filter), S_OK);
    // The multi request, without its F0.
    BYTE request[] = {0x7D, 0x20, 0x5A, 0x0E, 0x7F, 0x00, 0x73, 0xF7};
    HostMidiEvent event = channelEvent(HostEventSysEx, 2, 0, {});
    event.data = request;
    event.length = sizeof(request);
    event.origin = HostEventFromPlugin;
    ASSERT_EQ(host->eventSink()->SendEvents(&event, 1), S_OK);
    // Puts back the F0 that the host adds on the way out, so the rack is asked here with the same
    // bytes.
    const QByteArray sent = QByteArray(1, char(0xF0)) + QByteArray(reinterpret_cast<const char*>(request), sizeof(request));
    const std::vector<QByteArray> reply = rack.receive(sent);
    ASSERT_TRUE(filter.waitFor(int(reply.size())));
    {
        std::lock_guard<std::mutex> lock(filter.mutex);
        ASSERT_EQ(filter.seen.size(), reply.size());
        for (size_t i = 0; i < reply.size(); ++i) {
            EXPECT_EQ(filter.seen[i].port, 2);
            // An event holds its block without F0, so the first byte of each expected reply is
            // left out.
            EXPECT_EQ(filter.seen[i].bytes, reply[i].mid(1)) << i;
        }
    }
    EXPECT_EQ(host->removeEventFilter(&filter), S_OK);
    host->Release();
    EXPECT_TRUE(filter.waitReleased());
}

TEST(HostMidi, AShortMessageFromTheBackEndIsOneEvent)
{
    TestEventFilter filter;
    HostObject* host = HostObject::create(loopbackPairs(1));
    ASSERT_EQ(host->addEventFilter(&filter), S_OK);
    // As a device sends it: two bytes, which the back end hands on in four.
    midiLoopback().inject(0, bytes({0xC3, 0x05}));
    // Sent behind the short message so that a stray event between the two would take the second
    // place or raise the count.
    midiLoopback().inject(0, bytes({0xF0, 0x7D, 0xF7}));
    ASSERT_TRUE(filter.waitFor(2));
    {
        std::lock_guard<std::mutex> lock(filter.mutex);
        ASSERT_EQ(filter.seen.size(), 2u);
        EXPECT_EQ(filter.seen[0].type, HostEventProgramChange);
        // The low four bits of 0xC3.
        EXPECT_EQ(filter.seen[0].channel, 3u);
        EXPECT_EQ(uint8_t(filter.seen[0].bytes[0]), 0x05);
        EXPECT_EQ(filter.seen[1].type, HostEventSysEx);
    }
    EXPECT_EQ(host->removeEventFilter(&filter), S_OK);
    host->Release();
    EXPECT_TRUE(filter.waitReleased());
}
