/*
 * Registers a handler that passes each message to the rack and injects the replies in order; rack
 * and loopback must both outlive this object, whose destructor removes the handler.
 */
#include "simdevice/simulatedrackonloopback.h"

#include "platform/midiloopback.h"

SimulatedRackOnLoopback::SimulatedRackOnLoopback(SimulatedRack& rack, MidiLoopback& loopback, int pair)
    : m_loopback(loopback), m_pair(pair)
{
    m_loopback.setFarEnd(pair, [&rack, &loopback, pair](const QByteArray& message) {
        for (const QByteArray& reply : rack.receive(message))
            loopback.inject(pair, reply);
    });
}

SimulatedRackOnLoopback::~SimulatedRackOnLoopback()
{
    m_loopback.setFarEnd(m_pair, nullptr);
}
