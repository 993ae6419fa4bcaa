#pragma once
// What a message builder needs of the parameter map it builds for.
#include "console/messages/assignrule.h"

#include <cstdint>

class CMidiFormat;

// The values a map writes into its messages.
struct MIDI_MSG_VALUES {
    uint8_t deviceNumber = 0;
    uint8_t channel = 0;
    uint8_t part1 = 0;
    uint8_t part2 = 0;
    uint16_t part3 = 0;  // low 16 bits of the map's third part value
};

class IMidiCtrlOwner {
public:
    virtual const CMidiFormat& MidiFormats() const = 0;
    virtual MIDI_MSG_VALUES MessageValues() const = 0;
    // The assign rule of the map's block model; null beyond the rule list.
    virtual const ASSIGN_RULE_DATA* AssignRule(int index) const = 0;
    // Hands one message to the port object of `port` (0 the device, 1 the control surface);
    // dropped while output is disabled or no port object is set.
    virtual void SendToPort(int port, const uint8_t* bytes, int length) = 0;

protected:
    ~IMidiCtrlOwner() = default;
};
