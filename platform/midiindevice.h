#pragma once
// An open MIDI input of the multimedia functions: its queue of headers and its callback,
// fed by a driver's input port.
#include "platform/mididriver.h"
#include "platform/multimediamidi.h"

#include <deque>
#include <memory>
#include <mutex>

struct MidiInDevice final : MidiDriverReceiver {
    MidiInDevice(MidiInCallback callback, DWORD_PTR instance);
    ~MidiInDevice();

    void shortMessage(uint32_t packed) override;
    void longMessage(const uint8_t* bytes, size_t length) override;

    MMRESULT addBuffer(MIDIHDR* header);
    void setStarted(bool started);
    // Stops input and hands the queued headers back; no callback runs after it returns.
    void reset();
    bool hasQueuedHeaders();
    // Once closed the callback is never called again.
    void close();

    std::unique_ptr<MidiDriverInput> port;

private:
    MIDIHDR* takeHeader();
    void call(UINT message, DWORD_PTR param1);

    const MidiInCallback m_callback;
    const DWORD_PTR m_instance;
    // Held while the callback runs: stopping waits for the call in progress.
    std::recursive_mutex m_calling;
    bool m_started = false;
    bool m_closed = false;
    bool m_discarding = false;
    std::mutex m_queueLock;
    std::deque<MIDIHDR*> m_queue;
};
