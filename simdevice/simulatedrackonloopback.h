#pragma once
// A simulated TERLA-RACK at the far end of a loopback port pair: what the editor sends on
// output k reaches the rack, and its replies come in on input k, on the sending thread.
// Detached when destroyed, which must not happen while something is being sent to it.
//
//     SimulatedRack rack;
//     SimulatedRackOnLoopback attached(rack, midiLoopback(), 0);  // "Loopback 1"
#include "terla_simdevice_export.h"

#include "simdevice/simulatedrack.h"

class MidiLoopback;

class TERLA_SIMDEVICE_EXPORT SimulatedRackOnLoopback {
public:
    SimulatedRackOnLoopback(SimulatedRack& rack, MidiLoopback& loopback, int pair);
    ~SimulatedRackOnLoopback();

    SimulatedRackOnLoopback(const SimulatedRackOnLoopback&) = delete;
    SimulatedRackOnLoopback& operator=(const SimulatedRackOnLoopback&) = delete;

private:
    MidiLoopback& m_loopback;
    const int m_pair;
};
