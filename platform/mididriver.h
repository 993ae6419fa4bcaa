#pragma once
// The interface every MIDI driver implements (the loopback, RtMidi): numbered ports per
// direction, opening them, sending whole messages and receiving them on the driver's thread.
#include "terla_platform_export.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// Where an open input hands what arrives, one call at a time, on the driver's thread.
class MidiDriverReceiver {
public:
    // A message that is not system exclusive, packed little-endian: status in the low byte.
    virtual void shortMessage(uint32_t packed) = 0;
    // System-exclusive bytes, a whole message or a piece of one.
    virtual void longMessage(const uint8_t* bytes, size_t length) = 0;

protected:
    ~MidiDriverReceiver() = default;
};

// An open input port; once its destructor returns the receiver is not called again.
class MidiDriverInput {
public:
    virtual ~MidiDriverInput() = default;
};

class MidiDriverOutput {
public:
    // Called once when the bytes of a long message may be reused; may run before sendLong returns.
    using Done = std::function<void()>;

    virtual ~MidiDriverOutput() = default;
    virtual bool sendShort(uint32_t packed) = 0;
    // Done is not called when the send fails.
    virtual bool sendLong(const uint8_t* bytes, size_t length, Done done) = 0;
};

class TERLA_PLATFORM_EXPORT MidiDriver {
public:
    virtual ~MidiDriver();

    // "loopback" or "alsa".
    virtual QString kind() const = 0;
    virtual int portCount(bool output) = 0;
    // Empty when the port's name cannot be read.
    virtual std::optional<QString> portName(int index, bool output) = 0;
    // Null when the port cannot be opened.
    virtual std::unique_ptr<MidiDriverInput> openInput(int index, MidiDriverReceiver& receiver) = 0;
    virtual std::unique_ptr<MidiDriverOutput> openOutput(int index) = 0;
};

// The bytes of a packed short message: as many as its status asks for (3 without status).
TERLA_PLATFORM_EXPORT QByteArray midiShortMessageBytes(uint32_t packed);
// The first bytes of a message packed little-endian (at most four).
TERLA_PLATFORM_EXPORT uint32_t midiPackShortMessage(const uint8_t* bytes, size_t length);
