#pragma once
// The MIDI ports under the host: HostTransportBackend on the machine's driver, or a test's own.
#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <functional>

class HostMidiBackend {
public:
    // Called with the bytes of one or more whole messages that arrived on an input port,
    // on a thread of the backend's own.
    using InputHandler = std::function<void(int inputIndex, const QByteArray& bytes)>;

    virtual ~HostMidiBackend() = default;

    // Names of the ports of one direction, in the backend's order.
    virtual QStringList portNames(bool output) const = 0;
    // Sends one message to an output port; false when the port does not exist or refuses it.
    virtual bool send(int outputIndex, const QByteArray& message) = 0;
    // Set before input can arrive; the backend calls it until it is destroyed.
    virtual void setInputHandler(InputHandler handler) = 0;
    // Input messages dropped because the handler did not take them fast enough.
    virtual uint64_t droppedInput() const { return 0; }
};
