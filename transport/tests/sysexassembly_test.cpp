/*
 * Feeds chunks of bytes to the transport's message assembly and compares what a recording observer
 * gets, flags and order included. The table lists chunk sequences with the deliveries they must
 * cause, and one test runs them all, each on a new transport. Everything happens on the test's own
 * thread through feed, so the results are complete when the call returns and no test here has to
 * wait. The remaining tests cover observer registration, termination, reference counting and the
 * message length by status byte.
 */
#include "transport/tests/testtransport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The flag is handed to the transport with the bytes; when it is false, a chunk of plain data
// bytes may start a message.
struct Chunk {
    Bytes bytes;
    bool first;
};

struct AssemblyCase {
    std::string name;
    std::vector<Chunk> chunks;
    std::vector<Delivery> expected;
};

// The length counts F0 and F7, so it must be at least 2. The filler is below 0x80 and therefore
// cannot end or interrupt the message.
Bytes longMessage(int totalLength)
{
    Bytes message(static_cast<size_t>(totalLength), 0x11);
    message.front() = 0xF0;
    message.back() = 0xF7;
    return message;
}

std::vector<AssemblyCase> assemblyCases()
{
    // Exactly 0x40000 bytes, the longest message that is still delivered; the next one is a single
    // byte longer.
    const Bytes atLimit = longMessage(TMIDITransport::MaxSysExLength);
    const Bytes overLimit = longMessage(TMIDITransport::MaxSysExLength + 1);
    // Where a status byte stands decides what happens to a pending message. A chunk that begins
    // with 90 leaves F0 41 pending and 42 F7 completes it later, but 90 inside the F0 chunk ends
    // that message, and the 42 F7 after it is dropped. In the case cut short by the chunk's end,
    // B0 needs two data bytes and finds only 07, so nothing is delivered, and 64 F7 in the next
    // chunk does not complete it.
    return {
        {"split message arrives once", {{{0xF0, 0x41, 0x10}, true}, {{0x42, 0xF7}, true}},
            {{{0xF0, 0x41, 0x10, 0x42, 0xF7}, true, false}}},
        {"flag of the last chunk is passed", {{{0xF0, 0x41}, false}, {{0x42, 0xF7}, false}},
            {{{0xF0, 0x41, 0x42, 0xF7}, false, false}}},
        {"whole message in one chunk", {{{0xF0, 0x7D, 0x01, 0xF7}, true}}, {{{0xF0, 0x7D, 0x01, 0xF7}, true, false}}},
        {"channel message passes a pending message", {{{0xF0, 0x41}, true}, {{0x90, 0x3C, 0x7F}, true}, {{0x42, 0xF7}, true}},
            {{{0x90, 0x3C, 0x7F}, true, false}, {{0xF0, 0x41, 0x42, 0xF7}, true, false}}},
        {"channel message flag is always set", {{{0xC5, 0x10}, false}}, {{{0xC5, 0x10}, true, false}}},
        {"continuation without start is dropped", {{{0x41, 0x42, 0xF7}, true}}, {}},
        {"without the flag a chunk starts a message", {{{0x41, 0x42, 0xF7}, false}}, {{{0x41, 0x42, 0xF7}, false, false}}},
        {"real-time byte inside is delivered apart", {{{0xF0, 0x41, 0xF8, 0x42, 0xF7}, true}},
            {{{0xF8}, true, false}, {{0xF0, 0x41, 0x42, 0xF7}, true, false}}},
        {"real-time message between chunks", {{{0xF0, 0x41}, true}, {{0xFE, 0, 0, 0}, true}, {{0x42, 0xF7}, true}},
            {{{0xFE}, true, false}, {{0xF0, 0x41, 0x42, 0xF7}, true, false}}},
        {"new F0 chunk restarts", {{{0xF0, 0x41, 0x42}, true}, {{0xF0, 0x43, 0xF7}, true}}, {{{0xF0, 0x43, 0xF7}, true, false}}},
        {"F0 inside a chunk restarts", {{{0xF0, 0x41, 0xF0, 0x43, 0xF7}, true}}, {{{0xF0, 0x43, 0xF7}, true, false}}},
        {"two messages in one chunk", {{{0xF0, 0x41, 0xF7, 0xF0, 0x42, 0xF7}, true}},
            {{{0xF0, 0x41, 0xF7}, true, false}, {{0xF0, 0x42, 0xF7}, true, false}}},
        {"status byte breaks the message off and starts its own", {{{0xF0, 0x41, 0xF3, 0x42, 0xF7}, true}, {{0xF0, 0x43, 0xF7}, true}},
            {{{0xF3, 0x42}, true, false}, {{0xF0, 0x43, 0xF7}, true, false}}},
        {"channel status inside a message starts its own", {{{0xF0, 0x41, 0x90, 0x3C, 0x7F, 0x42, 0xF7}, false}},
            {{{0x90, 0x3C, 0x7F}, true, false}}},
        {"one-byte common message inside", {{{0xF0, 0x41, 0xF6, 0xF0, 0x43, 0xF7}, true}},
            {{{0xF6}, true, false}, {{0xF0, 0x43, 0xF7}, true, false}}},
        {"undefined status inside ends the message and is ignored", {{{0xF0, 0x41, 0xF4, 0xF0, 0x43, 0xF7}, true}},
            {{{0xF0, 0x43, 0xF7}, true, false}}},
        {"status chunk while a message is pending", {{{0xF0, 0x41}, true}, {{0xF2, 0x10, 0x20}, true}, {{0x42, 0xF7}, true}},
            {{{0xF2, 0x10, 0x20}, true, false}}},
        {"message cut short by the chunk's end is dropped", {{{0xF0, 0x41, 0xB0, 0x07}, true}, {{0x64, 0xF7}, true}}, {}},
        {"message cut short by a status byte", {{{0xF0, 0x41, 0xB0, 0x07, 0xF0, 0x43, 0xF7}, true}},
            {{{0xF0, 0x43, 0xF7}, true, false}}},
        {"message at the limit arrives", {{atLimit, true}}, {{atLimit, true, false}}},
        {"message over the limit is dropped whole", {{overLimit, true}, {{0xF0, 0x01, 0xF7}, true}},
            {{{0xF0, 0x01, 0xF7}, true, false}}},
        {"over the limit across chunks", {{Bytes(overLimit.begin(), overLimit.end() - 1), false}, {{0x22, 0xF7}, false}},
            {}},
    };
}

} // namespace

TEST(SysExAssembly, ChunkSequencesReachObserversAsMessages)
{
    for (const AssemblyCase& c : assemblyCases()) {
        SCOPED_TRACE(c.name);
        // A new transport for each case, since a pending or broken-off message would otherwise
        // carry over into the next one.
        auto* transport = new TestTransport;
        Recorder recorder;
        transport->registerMIDIobserver(&recorder);
        // The whole chunk counts as taken even when its bytes are dropped, so the answer does not
        // tell whether anything was delivered.
        for (const Chunk& chunk : c.chunks)
            EXPECT_EQ(transport->feed(chunk.bytes, chunk.first), int(chunk.bytes.size()));
        EXPECT_EQ(recorder.seen(), c.expected);
        // The transport holds a plain pointer to the recorder, so it goes first, while the
        // recorder still exists.
        transport->Release();
    }
}

TEST(SysExAssembly, EveryObserverOnceInOrderAndNothingAfterTerminate)
{
    auto* transport = new TestTransport;
    Recorder first;
    Recorder second;
    transport->registerMIDIobserver(&first);
    transport->registerMIDIobserver(&second);
    // The repeated registration must neither add a second delivery nor change the count seen
    // below.
    transport->registerMIDIobserver(&first);

    TMIDIEvent event(QByteArray::fromHex("F07D01F7"));
    transport->doEvent(event);
    const std::vector<Delivery> expected = {{{0xF0, 0x7D, 0x01, 0xF7}, true, false}};
    EXPECT_EQ(first.seen(), expected);
    EXPECT_EQ(second.seen(), expected);

    transport->terminate();
    // Both a short message and a complete system-exclusive one are tried, as they take different
    // ways through the assembly.
    transport->feed({0x90, 0x3C, 0x7F}, true);
    transport->feed({0xF0, 0x01, 0xF7}, true);
    EXPECT_EQ(first.seen(), expected);
    // The count starts at 1 and terminate leaves it alone, so the transport is still usable here;
    // the last Release below deletes it.
    EXPECT_EQ(transport->AddRef(), 2u);
    EXPECT_EQ(transport->Release(), 1u);
    EXPECT_EQ(transport->Release(), 0u);
}

TEST(SysExAssembly, MessageLengthByStatus)
{
    // Lengths include the status byte: C5 takes one data byte and gives 2, 90 would take two and
    // give 3. F0 gives 1 because its status does not fix a length, and data bytes also give 1.
    const std::vector<std::pair<unsigned char, int>> cases = {
        {0x00, 1}, {0x40, 1}, {0x7F, 1}, {0x80, 3}, {0x9F, 3}, {0xA0, 3}, {0xB3, 3}, {0xC5, 2}, {0xD0, 2},
        {0xE1, 3}, {0xF0, 1}, {0xF1, 1}, {0xF2, 3}, {0xF3, 2}, {0xF4, 1}, {0xF7, 1}, {0xF8, 1}, {0xFF, 1},
    };
    TestTransport* transport = new TestTransport;
    for (const auto& [status, length] : cases)
        EXPECT_EQ(transport->midi_msg_length(status), length) << std::hex << int(status);
    transport->Release();
}
