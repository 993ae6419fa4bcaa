#pragma once
// The library's offer for talking to MIDI devices directly: the machine's port identities
// and a back end on them.
//
//     IMIDIPortAccessor* ports = MIDIPortAccessor(domain, product);
//     TMIDITransport& midi = MIDITransportInstance(ports);
//     if (midi.valid()) { midi.openOutput(1); midi.outputData(3, "\x90\x3C\x7F"); }
//     midi.Release();
//     ports->Release();
#include "rack_xdk21_transport_export.h"

#include "transport/midiportaccessor.h"
#include "transport/miditransport.h"

#include <QString>

// Identities already given out (init() has run); null when it cannot be made.
RACK_XDK21_TRANSPORT_EXPORT IMIDIPortAccessor* MIDIPortAccessor(const QString& domain, const QString& product);
// A new back end on the accessor (not owned), or one whose valid() is false when it cannot
// be made. Either way the caller ends it with Release().
RACK_XDK21_TRANSPORT_EXPORT TMIDITransport& MIDITransportInstance(IMIDIPortAccessor* accessor);
