/*
 * Registers a handler that feeds the surface and removes it on destruction, so surface and
 * loopback must outlive this object.
 */
#include "simdevice/simulatedsurfaceonloopback.h"

#include "platform/midiloopback.h"

SimulatedSurfaceOnLoopback::SimulatedSurfaceOnLoopback(SimulatedSurface& surface, MidiLoopback& loopback, int pair)
    : m_loopback(loopback), m_pair(pair)
{
    m_loopback.setFarEnd(pair, [&surface](const QByteArray& message) { surface.receive(message); });
}

SimulatedSurfaceOnLoopback::~SimulatedSurfaceOnLoopback()
{
    m_loopback.setFarEnd(m_pair, nullptr);
}

void SimulatedSurfaceOnLoopback::send(const QByteArray& message)
{
    // The surface's builders return an empty message for arguments they reject.
    if (!message.isEmpty())
        m_loopback.inject(m_pair, message);
}
