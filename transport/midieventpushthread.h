#pragma once
// Wakes on the transport's input event and has the transport drain its input.
#include <QThread>

#include <atomic>

class TMIDITransport;

class TMIDIEventPushThread : public QThread {
public:
    // How long one wait for input lasts before the stop flag is looked at again.
    static constexpr unsigned WaitSliceMs = 250;

    explicit TMIDIEventPushThread(TMIDITransport* transport);

    void requestStop() { m_stop.store(true); }

protected:
    void run() override;

private:
    TMIDITransport* m_transport;
    std::atomic<bool> m_stop {false};
};
