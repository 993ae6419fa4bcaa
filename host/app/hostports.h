#pragma once
// The ports terla-host offers: the machine's through the process's MIDI driver and the
// simulated TERLA-RACK, at the far end of the first loopback pair on the loopback driver and
// as a port pair of its own after the machine's ports otherwise. On the loopback driver the
// simulated control surface sits at the far end of the second pair.
#include "host/hostporttable.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class HostObject;
class MidiLog;
class QTextStream;
class SimulatedRack;
class SimulatedRackOnLoopback;
class SimulatedSurface;
class SimulatedSurfaceOnLoopback;

class HostPorts {
public:
    // Reads the driver's ports; the driver is chosen by TERLA_MIDI_DRIVER. With a log, every
    // message on the ports goes into it too; the log must outlive this.
    explicit HostPorts(MidiLog* log = nullptr);
    ~HostPorts();

    HostPorts(const HostPorts&) = delete;
    HostPorts& operator=(const HostPorts&) = delete;

    // The host object over the ports; it holds its own reference while this lives.
    HostObject* host() const { return m_host; }

    // Per port a line with its number and name, and one with its GUID as the editor's
    // settings hold it.
    void print(QTextStream& out) const;
    // A port's GUID as the editor's settings hold it under "InGuid" and "OutGuid".
    static QString settingsText(const HostPort& port);

    // The port of that direction the editor uses when its settings name none: the simulated
    // rack on the loopback driver, else the machine's first port besides the driver's own,
    // else the simulated rack.
    std::optional<HostPort> defaultPort(bool output) const;
    // The port of that direction the editor's control surface uses when its settings name
    // none: the simulated surface on the loopback driver, else none.
    std::optional<HostPort> defaultSurfacePort(bool output) const;
    SimulatedRack& rack() const { return *m_rack; }
    SimulatedSurface& surface() const { return *m_surface; }
    // Puts a message on the simulated surface's input port, as if it sent it; nothing off the
    // loopback driver, where the surface is not attached.
    void sendFromSurface(const QByteArray& message) const;

    static constexpr const char* SimulatedLabel = " (simulated TERLA-RACK)";
    static constexpr const char* SimulatedSurfaceLabel = " (simulated control surface)";

private:
    std::unique_ptr<SimulatedRack> m_rack;
    std::unique_ptr<SimulatedRackOnLoopback> m_attached;
    std::unique_ptr<SimulatedSurface> m_surface;
    std::unique_ptr<SimulatedSurfaceOnLoopback> m_surfaceAttached;
    HostObject* m_host = nullptr;
};
