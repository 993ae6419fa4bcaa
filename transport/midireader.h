#pragma once
// A receiver of MIDI bytes.
#include "rack_xdk21_transport_export.h"

class RACK_XDK21_TRANSPORT_EXPORT TMIDIReaderRefConInterface {
public:
    // The two flags pass through to the receiver unchanged; the transport sets the first
    // for channel messages and hands on its own for system-exclusive messages.
    virtual int read(int length, const void* data, bool first, bool second) = 0;

protected:
    ~TMIDIReaderRefConInterface() = default;
};
