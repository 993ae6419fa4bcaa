// Input through the back end over the loopback driver: callback, ring, drain, assembly.
#include "transport/tests/winmiditest.h"

#include "simdevice/simulatedrack.h"
#include "simdevice/simulatedrackonloopback.h"

namespace {

using InputTest = LoopbackTest;

// Notes the drain each message arrived in.
class DrainRecorder : public TMIDIReaderRefConInterface {
public:
    explicit DrainRecorder(HeldWinMIDI& midi) : m_midi(midi) {}
    // The lock keeps the two vectors in step, so that entry k of `drains` is the drain of entry k
    // of `seen`. The tests read both without it, and only after sync() has returned.
    int read(int length, const void* data, bool first, bool second) override
    {
        const auto* bytes = static_cast<const char*>(data);
        std::lock_guard<std::mutex> lock(m_mutex);
        // QByteArray copies the bytes here, so the record does not depend on the caller's buffer
        // after the return.
        seen.push_back({QByteArray(bytes, length), first, second});
        drains.push_back(m_midi.drainNumber());
        return length;
    }

    struct Seen {
        QByteArray bytes;
        bool first;
        bool second;
        bool operator==(const Seen& other) const
        {
            return bytes == other.bytes && first == other.first && second == other.second;
        }
    };
    std::vector<Seen> seen;
    std::vector<int> drains;

private:
    HeldWinMIDI& m_midi;
    std::mutex m_mutex;
};

// A start byte, 0x55 filler and an end byte: sysEx(5) is F0 55 55 55 F7. The size must be at least
// 2, or the two ends fall on the same byte or outside the array.
QByteArray sysEx(int size)
{
    QByteArray bytes(size, 0x55);
    bytes[0] = char(0xF0);
    bytes[size - 1] = char(0xF7);
    return bytes;
}

} // namespace

TEST_F(InputTest, TwoShortMessagesAndALongBufferArriveInOrderAfterOneWakeUp)
{
    auto* midi = new HeldWinMIDI;
    DrainRecorder recorder(*midi);
    midi->registerMIDIobserver(&recorder);
    // The gate closes before the input opens, so that all three messages are in the ring before
    // the first drain takes any of them.
    midi->setGate(false);
    // Port 1 is device 0, which is why the injections name index 0.
    ASSERT_NE(midi->openInput(1), nullptr);
    midiLoopback().injectShort(0, 0x007F3C90);
    midiLoopback().injectShort(0, 0x00003CC1);
    midiLoopback().injectLong(0, sysEx(300));
    midi->setGate(true);
    ASSERT_TRUE(midi->sync());
    // A short message is packed low byte first, so 0x007F3C90 arrives as 90 3C 7F 00. It is four
    // bytes long even for C1, which has one data byte.
    const std::vector<DrainRecorder::Seen> expected = {{qbytes({0x90, 0x3C, 0x7F, 0x00}), true, false},
                                                       {qbytes({0xC1, 0x3C, 0x00, 0x00}), true, false},
                                                       {sysEx(300), true, false}};
    EXPECT_EQ(recorder.seen, expected);
    ASSERT_EQ(recorder.drains.size(), 3u);
    EXPECT_EQ(recorder.drains[0], recorder.drains[1]);
    EXPECT_EQ(recorder.drains[1], recorder.drains[2]);
    midi->Release();
}

TEST_F(InputTest, ASysExLongerThanABufferArrivesWholeAndBuffersGoBack)
{
    auto* midi = new HeldWinMIDI;
    DrainRecorder recorder(*midi);
    midi->registerMIDIobserver(&recorder);
    ASSERT_NE(midi->openInput(2), nullptr);
    // Together more than the 64 buffers hold, so each must come back to be reused.
    const QByteArray large = sysEx(TWinMIDI::BlockSize * 30 + 7);
    // Each message is 4096 * 30 + 7 = 122887 bytes and takes 31 buffers, so three take 93. The
    // sync() inside the loop lets one message be drained before the next needs buffers.
    for (int i = 0; i < 3; ++i) {
        midiLoopback().injectLong(1, large);
        ASSERT_TRUE(midi->sync());
    }
    ASSERT_EQ(recorder.seen.size(), 3u);
    EXPECT_EQ(recorder.seen[2].bytes, large);

    // More than every buffer at once: lost whole, and the next message is not harmed.
    midiLoopback().injectLong(1, sysEx(TWinMIDI::BlockSize * (TWinMIDI::InputHeaders + 1)));
    // The 65 blocks are 266240 bytes, well under the ring's 524288, so it is the buffers that run
    // out here and not the ring.
    ASSERT_TRUE(midi->sync());
    midiLoopback().injectLong(1, sysEx(5));
    ASSERT_TRUE(midi->sync());
    ASSERT_EQ(recorder.seen.size(), 4u);
    EXPECT_EQ(recorder.seen[3].bytes, sysEx(5));
    midi->Release();
}

TEST_F(InputTest, ARecordTheRingCannotTakeIsDroppedWholeAndBreaksTheMessageInProgress)
{
    auto* midi = new HeldWinMIDI;
    DrainRecorder recorder(*midi);
    midi->registerMIDIobserver(&recorder);
    midi->setGate(false);
    ASSERT_NE(midi->openInput(1), nullptr);
    // Starts a message and leaves it open, so that the later drop falls in its middle.
    midiLoopback().injectLong(0, qbytes({0xF0, 0x01, 0x02}));
    // Short records until the ring is full, and one long piece that finds no room.
    const int shortRecords = TWinMIDI::RingSize / 12;
    // That is 524288 / 12 = 43690 messages. The open piece already takes up room in the ring, so
    // the last of them may not fit either; the count below therefore allows one fewer.
    for (int i = 0; i < shortRecords; ++i)
        midiLoopback().injectShort(0, 0x00407BB0);
    midiLoopback().injectLong(0, qbytes({0x03, 0x04}));
    midi->setGate(true);
    ASSERT_TRUE(midi->sync());
    // These bytes would end the open message. Joined to F0 01 02 without the dropped 03 04 they
    // would look complete, so the assembly has to discard them; the next F0 starts afresh.
    midiLoopback().injectLong(0, qbytes({0x05, 0xF7}));
    midiLoopback().injectLong(0, qbytes({0xF0, 0x06, 0xF7}));
    ASSERT_TRUE(midi->sync());
    // Everything before the drop came through; the broken message never does.
    ASSERT_FALSE(recorder.seen.empty());
    EXPECT_EQ(recorder.seen.back().bytes, qbytes({0xF0, 0x06, 0xF7}));
    int shorts = 0;
    for (const DrainRecorder::Seen& seen : recorder.seen)
        shorts += seen.bytes.startsWith(char(0xB0)) ? 1 : 0;
    // All entries but the last are short messages, which proves that no part of the broken message
    // was passed on.
    EXPECT_EQ(shorts, int(recorder.seen.size()) - 1);
    EXPECT_GE(shorts, shortRecords - 1);
    // The dropped piece's buffer came back: long input goes on arriving.
    for (int i = 0; i < TWinMIDI::InputHeaders + 1; ++i)
        midiLoopback().injectLong(0, qbytes({0xF0, 0x07, 0xF7}));
    // The loop sends 65 messages through 64 buffers, so at least one buffer has to serve twice.
    ASSERT_TRUE(midi->sync());
    EXPECT_EQ(recorder.seen.back().bytes, qbytes({0xF0, 0x07, 0xF7}));
    midi->Release();
}

TEST_F(InputTest, ClosingStopsTheCallbackAndClearsTheRing)
{
    auto* midi = new HeldWinMIDI;
    DrainRecorder recorder(*midi);
    midi->registerMIDIobserver(&recorder);
    ASSERT_NE(midi->openInput(1), nullptr);
    // Skipped drains leave both messages in the ring, so closeInput() has something to clear.
    midi->setSkip(true);
    midiLoopback().injectShort(0, 0x007F3C90);
    midiLoopback().injectLong(0, qbytes({0xF0, 0x01, 0xF7}));
    EXPECT_EQ(midi->closeInput(), 0);
    // Sent while the port is closed, so it must not turn up after the reopening either.
    midiLoopback().injectShort(0, 0x007F3C91);
    ASSERT_NE(midi->openInput(1), nullptr);
    // Draining resumes only after the reopening: anything left over from the first session would
    // now reach the recorder.
    midi->setSkip(false);
    ASSERT_TRUE(midi->sync());
    EXPECT_TRUE(recorder.seen.empty());
    // Channel byte 92 tells this message apart from the earlier 90 and 91.
    midiLoopback().injectShort(0, 0x007F3C92);
    ASSERT_TRUE(midi->sync());
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].bytes, qbytes({0x92, 0x3C, 0x7F, 0x00}));
    midi->Release();
}

TEST_F(InputTest, AFailedOpenLeavesTheInputClosed)
{
    auto* midi = new HeldWinMIDI;
    midiLoopback().setOpenFails(false, true);
    EXPECT_EQ(midi->openInput(1), nullptr);
    // The answer -1 shows that the failed open left no handle behind. The last open then shows
    // that neither failure blocks a later one.
    EXPECT_EQ(midi->closeInput(), -1);
    midiLoopback().setOpenFails(false, false);
    EXPECT_EQ(midi->openInput(3), nullptr);
    EXPECT_NE(midi->openInput(1), nullptr);
    midi->Release();
}

TEST_F(InputTest, TheSimulatedRackOnAPairAnswersARequestWholeAndInOrder)
{
    SimulatedRack rack;
    SimulatedRackOnLoopback attached(rack, midiLoopback(), 0);
    auto* midi = new HeldWinMIDI;
    DrainRecorder recorder(*midi);
    midi->registerMIDIobserver(&recorder);
    ASSERT_NE(midi->openInput(1), nullptr);
    ASSERT_NE(midi->openOutput(1), nullptr);
    const QByteArray request = qbytes({0xF0, 0x7D, 0x20, 0x5A, 0x0E, 0x7F, 0x00, 0x73, 0xF7});
    ASSERT_TRUE(midi->outputData(int(request.size()), request.constData()));
    ASSERT_TRUE(midi->sync());
    // The rack is asked the same request directly, after the exchange, to get the expected
    // messages. This works only while the rack gives the same answer to a repeated request.
    const std::vector<QByteArray> reply = rack.receive(request);
    ASSERT_EQ(recorder.seen.size(), reply.size());
    for (size_t i = 0; i < reply.size(); ++i)
        EXPECT_EQ(recorder.seen[i].bytes, reply[i]) << i;
    midi->Release();
}
