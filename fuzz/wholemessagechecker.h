#pragma once
// An observer that stops the run unless what reaches it is one whole message.
#include "transport/miditransport.h"

#include <cstdint>
#include <cstdlib>

// What reaches an observer is one whole message: a system-exclusive message holds data
// bytes only between its ends and stays within the limit; anything else is a channel or
// real-time message.
class WholeMessageChecker : public TMIDIReaderRefConInterface {
public:
    int read(int length, const void* data, bool, bool second) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        if (length <= 0 || second)
            std::abort();
        if (bytes[0] >= 0x80 && bytes[0] != 0xF0)
            return length;
        if (length > TMIDITransport::MaxSysExLength || bytes[length - 1] != 0xF7)
            std::abort();
        for (int i = 1; i < length - 1; ++i) {
            if (bytes[i] >= 0x80)
                std::abort();
        }
        return length;
    }
};

