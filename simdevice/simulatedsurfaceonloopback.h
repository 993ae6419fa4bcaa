#pragma once
// A simulated control surface at the far end of a loopback port pair: what the editor
// sends on output k reaches the surface; send() puts the surface's messages on input k.
// Detached when destroyed, which must not happen while something is being sent to it.
//
//     SimulatedSurface surface;
//     SimulatedSurfaceOnLoopback attached(surface, midiLoopback(), 1);  // "Loopback 2"
//     attached.send(surface.pressKey(0));
#include "terla_simdevice_export.h"

#include "simdevice/simulatedsurface.h"

class MidiLoopback;

class TERLA_SIMDEVICE_EXPORT SimulatedSurfaceOnLoopback {
public:
    SimulatedSurfaceOnLoopback(SimulatedSurface& surface, MidiLoopback& loopback, int pair);
    ~SimulatedSurfaceOnLoopback();

    SimulatedSurfaceOnLoopback(const SimulatedSurfaceOnLoopback&) = delete;
    SimulatedSurfaceOnLoopback& operator=(const SimulatedSurfaceOnLoopback&) = delete;

    // As if the surface sent it; an empty message is not sent.
    void send(const QByteArray& message);

private:
    MidiLoopback& m_loopback;
    const int m_pair;
};
