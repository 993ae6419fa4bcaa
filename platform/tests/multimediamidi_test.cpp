// The multimedia MIDI functions over the loopback driver (TERLA_MIDI_DRIVER=loopback).
#include "platform/midiloopback.h"
#include "platform/multimediamidi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One callback as it was seen. The bytes are copied, so they stay valid when the buffer is used
// again or goes away.
struct Received {
    UINT message;
    DWORD_PTR param1;
    QByteArray bytes; // of a long buffer
};

std::vector<Received>* received = nullptr;

// The instance value given to midiInOpen is the address of the test's vector, which must outlive
// the open device. For long data param1 is the address of the header, and dwBytesRecorded rather
// than the buffer's size says how much of it is filled.
void recordInput(HMIDIIN, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR)
{
    auto* seen = reinterpret_cast<std::vector<Received>*>(instance);
    Received entry{message, param1, {}};
    if (message == MIM_LONGDATA) {
        const auto* header = reinterpret_cast<const MIDIHDR*>(param1);
        entry.bytes = QByteArray(header->lpData, int(header->dwBytesRecorded));
    }
    seen->push_back(entry);
}

// The loopback driver is one object shared by all tests, so it is reset on both sides of each one
// and its scripted failures do not leak into the next.
class MultimediaMidi : public ::testing::Test {
protected:
    void SetUp() override { midiLoopback().reset(); }
    void TearDown() override { midiLoopback().reset(); }

    // A header with its storage. The header points into the same object, so a copy would still
    // point at the data of the first one.
    struct Buffer {
        MIDIHDR header{};
        char data[16] = {};
        Buffer() { header.lpData = data, header.dwBufferLength = sizeof(data); }
    };
};

// Gives a placeholder for a device without a readable name, so that this case can be compared like
// the others.
QString capsName(UINT device, bool output)
{
    return midiDeviceName(device, output).value_or(QStringLiteral("<unreadable>"));
}

} // namespace

TEST_F(MultimediaMidi, DevicesAreTheLoopbackPairs)
{
    midiLoopback().setPairCount(3);
    // An unreadable name does not remove the device: the counts below are still 3.
    midiLoopback().setNameUnreadable(1, true);
    EXPECT_EQ(midiInGetNumDevs(), 3u);
    EXPECT_EQ(midiOutGetNumDevs(), 3u);
    // Devices count from 0 and their names from 1, so device 2 is Loopback 3.
    EXPECT_EQ(capsName(0, false), QStringLiteral("Loopback 1"));
    EXPECT_EQ(capsName(2, true), QStringLiteral("Loopback 3"));
    EXPECT_EQ(capsName(1, true), QStringLiteral("<unreadable>"));
    MIDIINCAPSW caps;
    // Three devices are numbered 0 to 2, so 3 is the first number past the end.
    EXPECT_EQ(midiInGetDevCapsW(3, &caps, sizeof(caps)), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(midiInGetDevCapsW(0, &caps, sizeof(caps) - 1), MMSYSERR_INVALPARAM);
}

TEST_F(MultimediaMidi, ShortAndLongInputReachTheCallbackOnlyWhileStarted)
{
    std::vector<Received> seen;
    HMIDIIN in = nullptr;
    ASSERT_EQ(midiInOpen(&in, 0, DWORD_PTR(&recordInput), DWORD_PTR(&seen), CALLBACK_FUNCTION), MMSYSERR_NOERROR);
    HMIDIIN second = nullptr;
    // An input that is open cannot be opened a second time, even with the same callback.
    EXPECT_EQ(midiInOpen(&second, 0, DWORD_PTR(&recordInput), DWORD_PTR(&seen), CALLBACK_FUNCTION), MMSYSERR_ALLOCATED);
    Buffer a, b;
    // A buffer must be prepared before it is queued.
    EXPECT_EQ(midiInAddBuffer(in, &a.header, sizeof(MIDIHDR)), MIDIERR_UNPREPARED);
    // Buffers are filled in the order they are queued, a before b, which the checks on the pieces
    // rely on.
    for (Buffer* buffer : {&a, &b}) {
        ASSERT_EQ(midiInPrepareHeader(in, &buffer->header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
        ASSERT_EQ(midiInAddBuffer(in, &buffer->header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
    }
    midiLoopback().injectShort(0, 0x7F3C90); // before the start: lost
    ASSERT_EQ(midiInStart(in), MMSYSERR_NOERROR);
    midiLoopback().injectShort(0, 0x7F3C90);
    // 20 bytes fill the first 16-byte buffer and 4 of the second; a third piece finds none.
    QByteArray sysEx(1, char(0xF0));
    sysEx.append(QByteArray(18, 0x11)).append(char(0xF7));
    midiLoopback().injectLong(0, sysEx);
    midiLoopback().injectLong(0, sysEx);

    // The opening, the one short message after the start and the two pieces of the first long
    // message. The second long message found no buffer and left no entry.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].message, MIM_OPEN);
    EXPECT_EQ(seen[1].message, MIM_DATA);
    EXPECT_EQ(seen[1].param1, 0x7F3C90u);
    EXPECT_EQ(seen[2].message, MIM_LONGDATA);
    EXPECT_EQ(seen[2].param1, DWORD_PTR(&a.header));
    EXPECT_EQ(seen[2].bytes, sysEx.left(16));
    EXPECT_EQ(seen[3].bytes, sysEx.mid(16));
    // A returned buffer is no longer queued but stays prepared until it is unprepared.
    EXPECT_EQ(a.header.dwFlags, MHDR_PREPARED | MHDR_DONE);
    // Both buffers have come back, so the close needs no reset first. After it the handle is no
    // longer valid.
    EXPECT_EQ(midiInClose(in), MMSYSERR_NOERROR);
    EXPECT_EQ(midiInClose(in), MMSYSERR_INVALHANDLE);
}

TEST_F(MultimediaMidi, ResetHandsQueuedHeadersBackAndCloseEndsTheCallback)
{
    std::vector<Received> seen;
    HMIDIIN in = nullptr;
    ASSERT_EQ(midiInOpen(&in, 1, DWORD_PTR(&recordInput), DWORD_PTR(&seen), CALLBACK_FUNCTION), MMSYSERR_NOERROR);
    Buffer a;
    midiInPrepareHeader(in, &a.header, sizeof(MIDIHDR));
    midiInAddBuffer(in, &a.header, sizeof(MIDIHDR));
    midiInStart(in);
    // While the header is queued it belongs to the device, so neither unpreparing it nor closing
    // the device is allowed.
    EXPECT_EQ(midiInUnprepareHeader(in, &a.header, sizeof(MIDIHDR)), MIDIERR_STILLPLAYING);
    EXPECT_EQ(midiInClose(in), MIDIERR_STILLPLAYING);
    // The reset hands the queued buffer back through the callback with nothing recorded, which
    // frees the header and the device for the calls below.
    ASSERT_EQ(midiInReset(in), MMSYSERR_NOERROR);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].message, MIM_LONGDATA);
    EXPECT_EQ(seen[1].bytes, QByteArray());
    EXPECT_EQ(midiInUnprepareHeader(in, &a.header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(midiInClose(in), MMSYSERR_NOERROR);
    midiLoopback().injectShort(1, 0x90);
    // Still the opening and the returned buffer: neither the close nor the message injected after
    // it reached the callback.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(MultimediaMidi, OutputGoesToTheFarEndAndLongHeadersFinishWhenTheDriverIsDone)
{
    // An automatic event that starts unset. The device sets it when a long message is done, and a
    // successful wait clears it again.
    HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HMIDIOUT out = nullptr;
    ASSERT_EQ(midiOutOpen(&out, 0, DWORD_PTR(done), 0, CALLBACK_EVENT), MMSYSERR_NOERROR);
    std::vector<QByteArray> farEnd;
    // The function writes into a local of this test.
    midiLoopback().setFarEnd(0, [&farEnd](const QByteArray& message) { farEnd.push_back(message); });
    // The status is in the lowest byte, so 0x007F3C90 leaves as 90 3C 7F.
    EXPECT_EQ(midiOutShortMsg(out, 0x007F3C90), MMSYSERR_NOERROR);

    Buffer a;
    std::memcpy(a.data, "\xF0\x01\xF7", 3);
    // For output the buffer length is the number of bytes to send, so it is cut from 16 to the 3
    // of the message.
    a.header.dwBufferLength = 3;
    EXPECT_EQ(midiOutLongMsg(out, &a.header, sizeof(MIDIHDR)), MIDIERR_UNPREPARED);
    midiOutPrepareHeader(out, &a.header, sizeof(MIDIHDR));
    // Keeps the driver from finishing by itself, so that the state between sending and completion
    // can be checked.
    midiLoopback().setHoldLongOutput(true);
    ASSERT_EQ(midiOutLongMsg(out, &a.header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(a.header.dwFlags, MHDR_PREPARED | MHDR_INQUEUE);
    // A limit of 0 only looks at the event. Neither the opening nor the short message has set it.
    EXPECT_EQ(WaitForSingleObject(done, 0), WAIT_TIMEOUT);
    EXPECT_EQ(midiOutClose(out), MIDIERR_STILLPLAYING);
    // Finishes the held message and returns how many there were. It sets the done flag in the
    // header and the event.
    EXPECT_EQ(midiLoopback().completeHeld(), 1);
    EXPECT_EQ(a.header.dwFlags, MHDR_PREPARED | MHDR_DONE);
    EXPECT_EQ(WaitForSingleObject(done, 0), WAIT_OBJECT_0);

    const std::vector<QByteArray> expected = {QByteArray("\x90\x3C\x7F", 3), QByteArray("\xF0\x01\xF7", 3)};
    EXPECT_EQ(farEnd, expected);
    const std::vector<LoopbackMessage> sent = midiLoopback().takeSent(0);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].isShort);
    EXPECT_EQ(sent[0].packed, 0x007F3C90u);
    // The order matters: the header is given up before the device closes, and the event is closed
    // last because the device refers to it.
    EXPECT_EQ(midiOutUnprepareHeader(out, &a.header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
    CloseHandle(done);
}

TEST_F(MultimediaMidi, ScriptedFailuresAreReported)
{
    HMIDIOUT out = nullptr;
    // The first argument selects output and the second says whether opening fails.
    midiLoopback().setOpenFails(true, true);
    EXPECT_EQ(midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
    EXPECT_EQ(out, nullptr);
    midiLoopback().setOpenFails(true, false);
    ASSERT_EQ(midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    midiLoopback().setSendFails(true);
    EXPECT_EQ(midiOutShortMsg(out, 0x90), MMSYSERR_ERROR);
    Buffer a;
    a.header.dwBufferLength = 1;
    midiOutPrepareHeader(out, &a.header, sizeof(MIDIHDR));
    EXPECT_EQ(midiOutLongMsg(out, &a.header, sizeof(MIDIHDR)), MMSYSERR_ERROR);
    // A failed send leaves the header prepared but not queued, so the close below is not refused.
    EXPECT_EQ(a.header.dwFlags, MHDR_PREPARED);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
    HMIDIIN in = nullptr;
    midiLoopback().setOpenFails(false, true);
    EXPECT_EQ(midiInOpen(&in, 0, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
    // The device number is judged first: the answer is a bad device although opening inputs is
    // still set to fail.
    EXPECT_EQ(midiInOpen(&in, 7, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
}

TEST_F(MultimediaMidi, TheLoopbackCableJoinsOutputToInput)
{
    std::vector<Received> seen;
    HMIDIIN in = nullptr;
    HMIDIOUT out = nullptr;
    ASSERT_EQ(midiInOpen(&in, 1, DWORD_PTR(&recordInput), DWORD_PTR(&seen), CALLBACK_FUNCTION), MMSYSERR_NOERROR);
    ASSERT_EQ(midiOutOpen(&out, 1, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    midiInStart(in);
    // What goes out on device 1 comes in on input 1 as the same packed value, without a far end or
    // an injected message.
    midiOutShortMsg(out, 0x00407BB0);
    // No buffer was queued, so the reset adds no entry and the count below is the opening and the
    // one message.
    midiInReset(in);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].param1, 0x00407BB0u);
    midiInClose(in);
    midiOutClose(out);
}
