#pragma once
// The TERLA-RACK's system-exclusive messages: F0 7D, a type byte with the device number,
// model 5A, the body, a checksum over the body, F7.
#include "terla_simdevice_export.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace RackSysEx {

constexpr uint8_t Maker = 0x7D;
constexpr uint8_t Model = 0x5A;
constexpr uint8_t DumpType = 0x00;
constexpr uint8_t ParamType = 0x10;
constexpr uint8_t RequestType = 0x20;
// In place of the type byte: for every device.
constexpr uint8_t AllDevices = 0x7F;

// (-sum of the body) & 7F.
TERLA_SIMDEVICE_EXPORT uint8_t checksum(const QByteArray& body);
// F0 7D (type | device) 5A body checksum F7.
TERLA_SIMDEVICE_EXPORT QByteArray message(uint8_t type, int device, const QByteArray& body);
// A dump of data at address: the body is cH cL, the address, the data.
TERLA_SIMDEVICE_EXPORT QByteArray dump(int device, uint8_t high, uint8_t middle, uint8_t low, const QByteArray& data);

struct Parsed {
    uint8_t typeByte; // as sent: type | device, or AllDevices
    QByteArray body;  // between the model byte and the checksum
};

// The parts of a well-formed message of this device family whose checksum is right.
TERLA_SIMDEVICE_EXPORT std::optional<Parsed> parse(const QByteArray& message);

} // namespace RackSysEx
