#include "transport/winmidiprivate.h"

#include "transport/midiportaccessor.h"
#include "transport/portlabel.h"

#include "platform/mididriver.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int Unlimited = -1;

// Zero-filled memory, as the process heap gives it, while the budget lasts.
void* allocateZeroed(size_t size, int* budget)
{
    if (*budget == 0)
        return nullptr;
    if (*budget > 0)
        --*budget;
    return std::calloc(1, size);
}

// Gives every header a data block until one cannot be had; answers how many got one.
int attachBlocks(MIDIHDR* headers, int count, int* budget)
{
    for (int i = 0; i < count; ++i) {
        headers[i].lpData = static_cast<char*>(allocateZeroed(TWinMIDI::BlockSize, budget));
        if (!headers[i].lpData)
            return i;
        headers[i].dwBufferLength = TWinMIDI::BlockSize;
    }
    return count;
}

void freeHeaders(MIDIHDR* headers, int ready)
{
    if (!headers)
        return;
    for (int i = 0; i < ready; ++i)
        std::free(headers[i].lpData);
    std::free(headers);
}

void clearForInput(MIDIHDR& header)
{
    header.lpNext = nullptr;
    header.dwUser = 0;
    header.dwOffset = 0;
    header.dwBytesRecorded = 0;
    header.dwFlags = 0;
}

} // namespace

TWinMIDI::TWinMIDI(IMIDIPortAccessor* accessor) : TWinMIDI(accessor, Unlimited) {}

TWinMIDI::TWinMIDI(IMIDIPortAccessor* accessor, int blocks) : TMIDITransport(accessor), d(new Private)
{
    d->accessor = accessor;
    d->outputDone = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    allocate(blocks);
}

// The first allocation that fails ends it; opening and sending use only what was allocated.
void TWinMIDI::allocate(int blocks)
{
    d->inputHeaders = static_cast<MIDIHDR*>(allocateZeroed(sizeof(MIDIHDR) * InputHeaders, &blocks));
    if (!d->inputHeaders)
        return;
    d->inputReady = attachBlocks(d->inputHeaders, InputHeaders, &blocks);
    if (d->inputReady < InputHeaders)
        return;
    d->outputHeaders = static_cast<MIDIHDR*>(allocateZeroed(sizeof(MIDIHDR) * OutputHeaders, &blocks));
    if (d->outputHeaders)
        d->outputReady = attachBlocks(d->outputHeaders, OutputHeaders, &blocks);
}

TWinMIDI::~TWinMIDI()
{
    closeInput();
    closeOutput();
    // The base stops the push thread too, but it calls read() of this part, which goes now.
    stopPusherThread();
    freeHeaders(d->inputHeaders, d->inputReady);
    freeHeaders(d->outputHeaders, d->outputReady);
    CloseHandle(d->outputDone);
    delete d;
}

int TWinMIDI::numberOfInputs() const
{
    return d->accessor ? d->accessor->numberOfPlugs(false) : 0;
}

int TWinMIDI::numberOfOutputs() const
{
    return d->accessor ? d->accessor->numberOfPlugs(true) : 0;
}

QUuid TWinMIDI::getInpPortDescriptor(int port) const
{
    return portDescriptor(port, false);
}

QUuid TWinMIDI::getOutPortDescriptor(int port) const
{
    return portDescriptor(port, true);
}

QUuid TWinMIDI::portDescriptor(int port, bool output) const
{
    if (!d->accessor)
        return QUuid();
    const TSystemMIDIMap& ports = d->accessor->plugs(output);
    for (auto it = ports.cbegin(); it != ports.cend(); ++it) {
        if (PortLabel::number(it.value()) == port)
            return it.key();
    }
    return QUuid();
}

void* TWinMIDI::openInput(int port)
{
    QMutexLocker locker(&d->lock);
    if (port < 1 || d->input)
        return d->input;
    // Without a single buffer long messages could never arrive; and after a push thread was
    // left draining, a second one would read the same ring, so no input opens again.
    if (d->inputReady == 0 || d->drainLeftRunning)
        return nullptr;
    if (midiInOpen(&d->input, UINT(port - 1), DWORD_PTR(&TWinMIDI::MidiInProc), DWORD_PTR(this), CALLBACK_FUNCTION)
        != MMSYSERR_NOERROR) {
        d->input = nullptr;
        return nullptr;
    }
    bool opened = true;
    for (int i = 0; i < d->inputReady && opened; ++i) {
        MIDIHDR& header = d->inputHeaders[i];
        clearForInput(header);
        midiInPrepareHeader(d->input, &header, sizeof(MIDIHDR));
        opened = midiInAddBuffer(d->input, &header, sizeof(MIDIHDR)) == MMSYSERR_NOERROR;
    }
    opened = opened && midiInStart(d->input) == MMSYSERR_NOERROR;
    startPusherThread();
    if (!opened) {
        closeInput();
        return nullptr;
    }
    return d->input;
}

int TWinMIDI::closeInput()
{
    QMutexLocker locker(&d->lock);
    if (!d->input)
        return -1;
    // Buffers the driver hands back from here on are not written to the ring.
    d->inputClosing.store(true);
    d->drainLeftRunning = !stopPusherThread();
    HMIDIIN input = d->input;
    midiInStop(input);
    d->input = nullptr;
    // After the reset the callback is not called again, so the buffers may go.
    midiInReset(input);
    for (int i = 0; i < d->inputReady; ++i)
        midiInUnprepareHeader(input, &d->inputHeaders[i], sizeof(MIDIHDR));
    midiInClose(input);
    // What was not drained belongs to the port that closed; a drain left running reads on.
    if (!d->drainLeftRunning) {
        d->ring.read(nullptr, d->ring.avail());
        d->gap = false;
    }
    d->inputClosing.store(false);
    return 0;
}

void* TWinMIDI::openOutput(int port)
{
    QMutexLocker locker(&d->lock);
    if (port < 1 || d->output)
        return d->output;
    if (midiOutOpen(&d->output, UINT(port - 1), DWORD_PTR(d->outputDone), 0, CALLBACK_EVENT) != MMSYSERR_NOERROR)
        d->output = nullptr;
    return d->output;
}

int TWinMIDI::closeOutput()
{
    QMutexLocker locker(&d->lock);
    if (!d->output)
        return -1;
    d->outputClosing.store(true);
    midiOutReset(d->output);
    for (int i = 0; i < d->outputReady; ++i)
        midiOutUnprepareHeader(d->output, &d->outputHeaders[i], sizeof(MIDIHDR));
    midiOutClose(d->output);
    d->output = nullptr;
    d->outputClosing.store(false);
    return 0;
}

bool TWinMIDI::outputData(int length, const void* bytes)
{
    QMutexLocker locker(&d->lock);
    if (!d->output || d->outputClosing.load() || length <= 0 || !bytes)
        return false;
    const auto* message = static_cast<const uint8_t*>(bytes);
    if (length <= 4 && message[0] < 0xF0)
        return midiOutShortMsg(d->output, midiPackShortMessage(message, size_t(length))) == MMSYSERR_NOERROR;
    if (length > BlockSize) {
        qWarning("TWinMIDI: a long message of %d bytes does not fit a %d-byte block; not sent", length, BlockSize);
        return false;
    }
    MIDIHDR* header = freeOutputHeader();
    if (!header)
        return false;
    std::memcpy(header->lpData, message, size_t(length));
    header->dwBufferLength = DWORD(length);
    if (midiOutPrepareHeader(d->output, header, sizeof(MIDIHDR)) != MMSYSERR_NOERROR)
        return false;
    return midiOutLongMsg(d->output, header, sizeof(MIDIHDR)) == MMSYSERR_NOERROR;
}

void TWinMIDI::setOutputHeaderWait(unsigned ms)
{
    d->outputHeaderWaitMs = ms;
}

// A header with no flags is free, a done one is taken back; with every header in the
// driver's queue, waits for one to be done, but not beyond the header wait.
MIDIHDR* TWinMIDI::freeOutputHeader()
{
    const QDeadlineTimer deadline(qint64(d->outputHeaderWaitMs));
    for (;;) {
        for (int i = 0; i < d->outputReady; ++i) {
            MIDIHDR& header = d->outputHeaders[i];
            const DWORD flags = midiHeaderFlags(header);
            if (flags == 0)
                return &header;
            if (flags & MHDR_DONE) {
                header.dwFlags = 0;
                header.dwBufferLength = 0;
                midiOutUnprepareHeader(d->output, &header, sizeof(MIDIHDR));
                return &header;
            }
        }
        if (d->outputReady == 0 || deadline.hasExpired()) {
            qWarning("TWinMIDI: no free output buffer; the message is not sent");
            return nullptr;
        }
        WaitForSingleObject(d->outputDone, DWORD(deadline.remainingTime()));
    }
}
