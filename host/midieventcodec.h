#pragma once
// Between MIDI bytes on a wire and the host's event records.
#include "terla_host_export.h"

#include "host/hostinterfaces.h"

#include <QByteArray>

#include <vector>

// An event read from an input port. A system-exclusive event keeps its bytes (after F0,
// F7 included) in data until a batch copies them into a block of its own.
struct HostInputEvent {
    HostMidiEvent event;
    QByteArray data;
};

// The messages in bytes as events of the given port: channel messages (running status
// included) and complete system-exclusive messages. Real-time and system-common bytes, a
// message cut short and a system-exclusive message broken by another status are dropped.
TERLA_HOST_EXPORT std::vector<HostInputEvent> HostEventsFromMidi(const QByteArray& bytes, int32_t port);

// The MIDI bytes of an event that a plug-in sends; empty when the event is not a well-formed
// channel or system-exclusive message.
TERLA_HOST_EXPORT QByteArray HostMidiFromEvent(const HostMidiEvent& event);
