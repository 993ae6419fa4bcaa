#pragma once
// Numbered port pairs that join output k to input k inside the process. Input arrives on a
// delivery thread of the loopback, as it would from a driver.
#include "terla_host_export.h"

#include "host/hostmidibackend.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class TERLA_HOST_EXPORT HostLoopback : public HostMidiBackend {
public:
    // Pairs named "Loopback 1" to "Loopback <pairs>" in both directions.
    explicit HostLoopback(int pairs);
    ~HostLoopback() override;

    HostLoopback(const HostLoopback&) = delete;
    HostLoopback& operator=(const HostLoopback&) = delete;

    QStringList portNames(bool output) const override;
    bool send(int outputIndex, const QByteArray& message) override;
    void setInputHandler(InputHandler handler) override;

private:
    struct Pending {
        int input;
        QByteArray bytes;
    };

    void deliverLoop();

    const int m_pairs;
    InputHandler m_handler;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Pending> m_pending;
    bool m_stopping = false;
    std::thread m_thread;
};
