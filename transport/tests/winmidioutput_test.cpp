// Opening and sending through the back end over the loopback driver.
#include "transport/tests/winmiditest.h"

#include <future>

namespace {

using OutputTest = LoopbackTest;

// The expected record of a short send holds the packed word as well as the bytes it stands for, so
// a comparison checks both.
LoopbackMessage shortSent(uint32_t packed)
{
    return LoopbackMessage{true, packed, midiShortMessageBytes(packed)};
}

LoopbackMessage longSent(const QByteArray& bytes)
{
    return LoopbackMessage{false, 0, bytes};
}

bool send(TMIDITransport& midi, const QByteArray& bytes)
{
    return midi.outputData(int(bytes.size()), bytes.constData());
}

} // namespace

TEST_F(OutputTest, PortZeroOpensNothingAndClosingWhatIsNotOpenAnswersMinusOne)
{
    auto* midi = new HeldWinMIDI;
    EXPECT_EQ(midi->openInput(0), nullptr);
    EXPECT_EQ(midi->openOutput(0), nullptr);
    EXPECT_EQ(midi->closeInput(), -1);
    EXPECT_EQ(midi->closeOutput(), -1);
    void* input = midi->openInput(1);
    void* output = midi->openOutput(2);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(output, nullptr);
    // With a port already open, port 0 answers the current handle and leaves the device open, as
    // the successful closes below confirm.
    EXPECT_EQ(midi->openInput(0), input);
    EXPECT_EQ(midi->openOutput(0), output);
    EXPECT_EQ(midi->closeInput(), 0);
    EXPECT_EQ(midi->closeOutput(), 0);
    // The first close cleared the handle, so a second one finds nothing to close.
    EXPECT_EQ(midi->closeOutput(), -1);
    EXPECT_EQ(midi->openOutput(3), nullptr) << "no third pair";
    midi->Release();
}

TEST_F(OutputTest, ShortMessagesGoShortAndEverythingElseLong)
{
    auto* midi = new HeldWinMIDI;
    EXPECT_FALSE(send(*midi, qbytes({0x90, 0x3C, 0x7F}))) << "no output open";
    ASSERT_NE(midi->openOutput(1), nullptr);
    // This far end ignores what it is given, so nothing is sent back during the test.
    midiLoopback().setFarEnd(0, [](const QByteArray&) {});
    EXPECT_TRUE(send(*midi, qbytes({0x90, 0x3C, 0x7F})));
    // Two bytes still go short: C5 10 packs to 0x000010C5, with the missing bytes zero.
    EXPECT_TRUE(send(*midi, qbytes({0xC5, 0x10})));
    // F8 is a single byte but not below F0, so it takes the long path. The five bytes after it
    // start with B0 and go long because of their length.
    EXPECT_TRUE(send(*midi, qbytes({0xF8})));
    EXPECT_TRUE(send(*midi, qbytes({0xB0, 0x07, 0x64, 0x0A, 0x40})));
    EXPECT_TRUE(send(*midi, qbytes({0xF0, 0x7D, 0x10, 0xF7})));
    EXPECT_FALSE(midi->outputData(0, "")) << "nothing to send";
    const std::vector<LoopbackMessage> expected = {
        shortSent(0x007F3C90), shortSent(0x000010C5), longSent(qbytes({0xF8})),
        longSent(qbytes({0xB0, 0x07, 0x64, 0x0A, 0x40})), longSent(qbytes({0xF0, 0x7D, 0x10, 0xF7}))};
    // Comparing the whole list also proves that the two refused sends left nothing at the driver.
    EXPECT_EQ(midiLoopback().takeSent(0), expected);
    midi->Release();
}

TEST_F(OutputTest, ALongMessageLargerThanABlockIsRefusedWhole)
{
    auto* midi = new HeldWinMIDI;
    ASSERT_NE(midi->openOutput(1), nullptr);
    midiLoopback().setFarEnd(0, [](const QByteArray&) {});
    // Exactly 4096 bytes, the largest length that fits a block. One byte more is refused before a
    // header is looked for, so no truncated part goes out.
    QByteArray block(TWinMIDI::BlockSize, 0x01);
    block[0] = char(0xF0);
    block[block.size() - 1] = char(0xF7);
    EXPECT_TRUE(send(*midi, block));
    EXPECT_FALSE(send(*midi, block + QByteArray(1, char(0xF7))));
    const std::vector<LoopbackMessage> sent = midiLoopback().takeSent(0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, block);
    midi->Release();
}

TEST_F(OutputTest, AFailingSendIsReportedAsFailure)
{
    auto* midi = new HeldWinMIDI;
    ASSERT_NE(midi->openOutput(1), nullptr);
    midiLoopback().setSendFails(true);
    // Short and long messages leave through different driver calls, so the failure is checked once
    // for each.
    EXPECT_FALSE(send(*midi, qbytes({0x90, 0x3C, 0x7F})));
    EXPECT_FALSE(send(*midi, qbytes({0xF0, 0x01, 0xF7})));
    midiLoopback().setSendFails(false);
    midiLoopback().setFarEnd(0, [](const QByteArray&) {});
    EXPECT_TRUE(send(*midi, qbytes({0xF0, 0x01, 0xF7})));
    midi->Release();
}

TEST_F(OutputTest, WithAllEightHeadersQueuedALongMessageWaitsForTheFirstToBeDone)
{
    auto* midi = new HeldWinMIDI;
    ASSERT_NE(midi->openOutput(1), nullptr);
    midiLoopback().setFarEnd(0, [](const QByteArray&) {});
    // While output is held, sent headers stay in the driver's queue and are not marked done.
    midiLoopback().setHoldLongOutput(true);
    for (int i = 0; i < TWinMIDI::OutputHeaders; ++i)
        ASSERT_TRUE(send(*midi, qbytes({0xF0, i, 0xF7})));
    // The ninth waits as long as the test needs: only a done header lets it go.
    constexpr unsigned GenerousWaitMs = 60000;
    midi->setOutputHeaderWait(GenerousWaitMs);
    // The send needs its own thread because outputData() blocks, and it keeps the transport's lock
    // while it waits. Until it finishes, this thread talks only to the loopback; a call such as
    // closeOutput() would block as well.
    std::future<bool> ninth = std::async(std::launch::async, [midi] { return send(*midi, qbytes({0xF0, 8, 0xF7})); });
    EXPECT_EQ(ninth.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    // takeSent() also empties the list, so the next call shows the ninth message alone.
    EXPECT_EQ(midiLoopback().takeSent(0).size(), 8u) << "nothing more went out while every header was queued";
    EXPECT_EQ(midiLoopback().completeHeld(1), 1);
    ASSERT_EQ(ninth.wait_for(std::chrono::milliseconds(GenerousWaitMs)), std::future_status::ready);
    EXPECT_TRUE(ninth.get());
    const std::vector<LoopbackMessage> sent = midiLoopback().takeSent(0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.back().bytes, qbytes({0xF0, 8, 0xF7}));

    // None done within the limit: refused, not waited for without end.
    midi->setOutputHeaderWait(0);
    // The ninth message took the one header that was done, so all eight are queued again. With a
    // wait of 0 the deadline has expired after the first search.
    EXPECT_FALSE(send(*midi, qbytes({0xF0, 9, 0xF7})));
    EXPECT_TRUE(midiLoopback().takeSent(0).empty());
    // Closing hands every queued header back.
    EXPECT_EQ(midi->closeOutput(), 0);
    ASSERT_NE(midi->openOutput(1), nullptr);
    // The wait is still 0, so this succeeds only if a header is free at once after the reopening.
    EXPECT_TRUE(send(*midi, qbytes({0xF0, 10, 0xF7})));
    midiLoopback().setHoldLongOutput(false);
    midiLoopback().completeHeld(100);
    midi->Release();
}

TEST_F(OutputTest, WithoutTheirBlocksHeadersAreNotUsed)
{
    // Blocks: the input array, 64 input blocks, the output array, then only 2 output blocks.
    auto* partly = new HeldWinMIDI(1 + TWinMIDI::InputHeaders + 1 + 2);
    // The budget is 1 + 64 + 1 + 2 = 68 allocations. All eight output headers exist, but only the
    // first two have a block and may be used.
    ASSERT_NE(partly->openOutput(1), nullptr);
    midiLoopback().setFarEnd(0, [](const QByteArray&) {});
    midiLoopback().setHoldLongOutput(true);
    EXPECT_TRUE(send(*partly, qbytes({0xF0, 1, 0xF7})));
    EXPECT_TRUE(send(*partly, qbytes({0xF0, 2, 0xF7})));
    EXPECT_FALSE(send(*partly, qbytes({0xF0, 3, 0xF7})));
    midiLoopback().setHoldLongOutput(false);
    midiLoopback().completeHeld(2);
    partly->Release();

    auto* none = new HeldWinMIDI(0);
    EXPECT_EQ(none->openInput(1), nullptr) << "no buffer for input";
    ASSERT_NE(none->openOutput(1), nullptr);
    // A short message needs no header, so it can be sent even when nothing was allocated.
    EXPECT_TRUE(send(*none, qbytes({0x90, 0x3C, 0x7F})));
    EXPECT_FALSE(send(*none, qbytes({0xF0, 1, 0xF7})));
    none->Release();

    auto* fewInputs = new HeldWinMIDI(1 + 3);
    // Three buffers are enough to open the input. Allocation stops at the missing fourth, so the
    // output array is never requested and long messages are refused without a wait.
    EXPECT_NE(fewInputs->openInput(1), nullptr);
    EXPECT_NE(fewInputs->openOutput(1), nullptr);
    EXPECT_FALSE(send(*fewInputs, qbytes({0xF0, 1, 0xF7})));
    fewInputs->Release();
}
