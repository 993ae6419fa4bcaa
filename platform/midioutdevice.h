#pragma once
// An open MIDI output of the multimedia functions: its queue of long-message headers over
// a driver's output port.
#include "platform/mididriver.h"
#include "platform/multimediamidi.h"

#include <memory>
#include <mutex>
#include <set>

struct MidiOutDevice {
    MidiOutDevice(std::unique_ptr<MidiDriverOutput> port, HANDLE doneEvent);

    MMRESULT sendShort(DWORD message);
    MMRESULT sendLong(MIDIHDR* header);
    // Marks every queued header done.
    void reset();
    bool hasQueuedHeaders();

private:
    // What the driver's completion of a header reaches, also after the device has gone.
    struct Queue {
        std::mutex lock;
        std::set<MIDIHDR*> headers;
        HANDLE doneEvent = nullptr;
        void finish(MIDIHDR* header);
    };

    std::unique_ptr<MidiDriverOutput> m_port;
    std::shared_ptr<Queue> m_queue;
};
