#pragma once
// The identity store over the multimedia MIDI devices: their names with a direction tag.
#include "rack_xdk21_transport_export.h"

#include "transport/uniportaccessor.h"

class RACK_XDK21_TRANSPORT_EXPORT WinIMIDIPortAccessor : public UniIMIDIPortAccessor {
public:
    using UniIMIDIPortAccessor::UniIMIDIPortAccessor;

protected:
    ~WinIMIDIPortAccessor() override = default;
    // The device's name and "<[Inp]>" or "<[Out]>"; empty, without tag, when its
    // capabilities cannot be read.
    QString deviceName(int index, bool output) override;
    // Every device counts, an unreadable one too: callers skip it by its empty name.
    int deviceCount(bool output) override;
};
