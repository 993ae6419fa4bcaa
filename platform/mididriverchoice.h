#pragma once
// Which MIDI driver the process uses, chosen once by TERLA_MIDI_DRIVER: "alsa" the
// machine's ports through RtMidi, "loopback" the in-process pairs, unset (or anything
// else) the machine's ports when it has any, else the loopback.
#include "terla_platform_export.h"

#include "platform/mididriver.h"

#include <QString>

// The process's driver, chosen on first use; it lives until the process ends.
TERLA_PLATFORM_EXPORT MidiDriver& midiDriver();

// The driver a setting chooses; the loopback it may answer is midiLoopback(). An ALSA
// driver made here is kept for the rest of the process.
TERLA_PLATFORM_EXPORT MidiDriver& chooseMidiDriver(const QString& setting);

// Why the process's driver is the loopback though no setting asked for it (no sequencer on
// the machine); empty when the driver is the one asked for or the machine's.
TERLA_PLATFORM_EXPORT QString midiDriverFallbackReason();
