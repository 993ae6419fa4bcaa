#pragma once
// The host's MIDI ports on the transport's back end: one back end per port of the
// machine's driver (the loopback pairs under TERLA_MIDI_DRIVER=loopback), every input
// open from the start. Input reaches the handler on a delivery thread of its own, so the
// handler may drop the last owner of the backend.
#include "terla_host_export.h"

#include "host/hostinputqueue.h"
#include "host/hostmidibackend.h"

#include <memory>
#include <vector>

class QThread;
class TMIDITransport;

class TERLA_HOST_EXPORT HostTransportBackend final : public HostMidiBackend {
public:
    // How long the backend's end waits for the handler to return.
    static constexpr int DeliveryStopLimitMs = 5000;

    // The ports of the driver as they are now.
    HostTransportBackend();
    // Waits for the delivery thread within DeliveryStopLimitMs. On that thread itself, from
    // the handler, the closer thread waits for it once the handler has returned.
    ~HostTransportBackend() override;

    HostTransportBackend(const HostTransportBackend&) = delete;
    HostTransportBackend& operator=(const HostTransportBackend&) = delete;

    // The driver's names now; an unreadable one is empty.
    QStringList portNames(bool output) const override;
    bool send(int outputIndex, const QByteArray& message) override;
    void setInputHandler(InputHandler handler) override;
    // Input waiting for the handler is bounded (HostInputQueue); what came beyond it.
    uint64_t droppedInput() const override;

    struct Wire;
    class InputObserver;

private:
    std::shared_ptr<Wire> m_wire; // shared with the delivery thread
    QThread* m_thread;
    std::vector<std::unique_ptr<InputObserver>> m_observers;
    std::vector<TMIDITransport*> m_inputs;
    std::vector<TMIDITransport*> m_outputs;
};
