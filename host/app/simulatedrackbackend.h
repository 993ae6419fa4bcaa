#pragma once
// The simulated TERLA-RACK as a port pair of the host's own, for drivers that have no
// loopback pairs: what goes out on its output reaches the rack, its replies come in on its
// input, on a delivery thread of the backend.
#include "host/hostmidibackend.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class SimulatedRack;

class SimulatedRackBackend final : public HostMidiBackend {
public:
    // Messages waiting for the rack beyond this many are dropped.
    static constexpr size_t MaxPending = 4096;
    static constexpr const char* PortName = "Simulated TERLA-RACK";

    // The rack must outlive the backend.
    explicit SimulatedRackBackend(SimulatedRack& rack);
    ~SimulatedRackBackend() override;

    SimulatedRackBackend(const SimulatedRackBackend&) = delete;
    SimulatedRackBackend& operator=(const SimulatedRackBackend&) = delete;

    QStringList portNames(bool output) const override;
    bool send(int outputIndex, const QByteArray& message) override;
    void setInputHandler(InputHandler handler) override;

private:
    void deliverLoop();

    SimulatedRack& m_rack;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QByteArray> m_pending;
    InputHandler m_handler;
    bool m_stopping = false;
    std::thread m_thread;
};
