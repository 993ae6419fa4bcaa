#pragma once
// The inner state of the MIDI back end, and the records of its input ring.
#include "transport/winmidi.h"

#include "utilities/circularbuffer.h"

#include <QRecursiveMutex>

#include <atomic>
#include <cstdint>

struct TWinMIDI::Private {
    IMIDIPortAccessor* accessor = nullptr; // not owned
    QRecursiveMutex lock;
    MIDIHDR* inputHeaders = nullptr;
    MIDIHDR* outputHeaders = nullptr;
    // Headers that got their data block; construction may have stopped short of all.
    int inputReady = 0;
    int outputReady = 0;
    HMIDIIN input = nullptr;
    HMIDIOUT output = nullptr;
    std::atomic<bool> inputClosing{false};
    std::atomic<bool> outputClosing{false};
    CircularBuffer ring{RingSize};
    // Set by the driver whenever a long message is done.
    HANDLE outputDone = nullptr;
    unsigned outputHeaderWaitMs = OutputHeaderWaitMs;
    // A push thread did not stop in time at a close and may still drain the ring.
    bool drainLeftRunning = false;
    // The callback's alone: a record was dropped and the break is not in the ring yet.
    bool gap = false;
};

// Ring records: a tag word, a 32-bit word, then for a long buffer its bytes. The tag is 0
// for a short message (the word is the message), the input header of a long buffer (the
// word its byte count), or GapTag where records were dropped because the ring was full.
namespace WinMidiRing {

constexpr uintptr_t ShortTag = 0;
constexpr uintptr_t GapTag = 1;
constexpr int RecordHead = int(sizeof(uintptr_t) + sizeof(uint32_t));

} // namespace WinMidiRing
