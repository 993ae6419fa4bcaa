#pragma once
// Numbered port pairs that join output k to input k inside the process. Input arrives on a
// delivery thread of the loopback, as it would from a driver.
#include "terla_host_export.h"

#include "host/hostmidibackend.h"

#include <memory>
#include <thread>

class TERLA_HOST_EXPORT HostLoopback : public HostMidiBackend {
public:
    // Pairs named "Loopback 1" to "Loopback <pairs>" in both directions.
    explicit HostLoopback(int pairs);
    // May run on the delivery thread itself (the handler dropped the last owner): the thread
    // then ends on its own after the handler returns.
    ~HostLoopback() override;

    HostLoopback(const HostLoopback&) = delete;
    HostLoopback& operator=(const HostLoopback&) = delete;

    QStringList portNames(bool output) const override;
    bool send(int outputIndex, const QByteArray& message) override;
    void setInputHandler(InputHandler handler) override;

private:
    struct Wire;

    const int m_pairs;
    std::shared_ptr<Wire> m_wire; // shared with the delivery thread
    std::thread m_thread;
};
