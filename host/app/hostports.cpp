/*
 * Builds the host object over one of two port arrangements, chosen once in the constructor by the
 * driver's kind. On loopback the simulated rack and surface are attached to the far ends of two
 * pairs and the driver's ports are used directly; otherwise the rack becomes a backend of its own,
 * combined behind the machine's ports. Later calls do not ask for the driver's kind again to tell
 * the cases apart: a non-null m_attached or m_surfaceAttached means loopback.
 */
#include "host/app/hostports.h"

#include "host/app/combinedbackend.h"
#include "host/app/loggedbackend.h"
#include "host/app/simulatedrackbackend.h"
#include "host/hostobject.h"
#include "host/hosttransportbackend.h"
#include "platform/mididriverchoice.h"
#include "platform/midiloopback.h"
#include "platform/rtmididriver.h"
#include "platform/uuidguid.h"
#include "simdevice/simulatedrack.h"
#include "simdevice/simulatedrackonloopback.h"
#include "simdevice/simulatedsurface.h"
#include "simdevice/simulatedsurfaceonloopback.h"

#include <QTextStream>

namespace {

// The pair the simulated rack sits on: the first, so that it is the editor's first port.
constexpr int SimulatedRackPair = 0;
// The simulated surface's pair, the second.
constexpr int SimulatedSurfacePair = 1;

} // namespace

namespace {

// Without a log the backend comes back unwrapped, so messages take no extra step; with one, the
// wrapper takes ownership of the backend.
std::unique_ptr<HostMidiBackend> loggedIf(std::unique_ptr<HostMidiBackend> backend, MidiLog* log)
{
    if (!log)
        return backend;
    return std::make_unique<LoggedBackend>(std::move(backend), *log);
}

} // namespace

HostPorts::HostPorts(MidiLog* log)
    : m_rack(std::make_unique<SimulatedRack>())
    , m_surface(std::make_unique<SimulatedSurface>())
{
    // The simulated devices are attached first, so they are already in place when the host object
    // is created over the ports.
    if (midiDriver().kind() == QLatin1String("loopback")) {
        m_attached = std::make_unique<SimulatedRackOnLoopback>(*m_rack, midiLoopback(), SimulatedRackPair);
        m_surfaceAttached
            = std::make_unique<SimulatedSurfaceOnLoopback>(*m_surface, midiLoopback(), SimulatedSurfacePair);
        m_host = HostObject::create(loggedIf(std::make_unique<HostTransportBackend>(), log));
        return;
    }
    // The machine's ports first: they are the ones a user with a MIDI interface means.
    std::vector<std::unique_ptr<HostMidiBackend>> parts;
    // CombinedBackend keeps this order in its port indices, and defaultPort() relies on it to find
    // a machine port before the rack's.
    parts.push_back(std::make_unique<HostTransportBackend>());
    parts.push_back(std::make_unique<SimulatedRackBackend>(*m_rack));
    m_host = HostObject::create(loggedIf(std::make_unique<CombinedBackend>(std::move(parts)), log));
}

HostPorts::~HostPorts()
{
    // Taken down in the reverse order of construction: the host's reference goes first, then the
    // attachments, while the rack and surface they refer to still exist.
    m_host->Release();
    m_surfaceAttached.reset();
    m_attached.reset();
}

void HostPorts::print(QTextStream& out) const
{
    out << "MIDI driver: " << midiDriver().kind() << '\n';
    for (bool output : {false, true}) {
        const QList<HostPort> ports = m_host->ports().ports(output);
        out << (output ? "Output ports:" : "Input ports:") << (ports.isEmpty() ? " none" : "") << '\n';
        for (const HostPort& port : ports) {
            out << "  " << port.number << ": " << port.name;
            // Pairs count from 0 and port numbers from 1, so the rack on pair 0 is port 1 and the
            // surface on pair 1 is port 2.
            if (m_attached && port.number == SimulatedRackPair + 1)
                out << SimulatedLabel;
            if (m_surfaceAttached && port.number == SimulatedSurfacePair + 1)
                out << SimulatedSurfaceLabel;
            out << "\n     GUID " << settingsText(port) << '\n';
        }
    }
}

QString HostPorts::settingsText(const HostPort& port)
{
    // print() and writeDefaultPortKeys() both use this text, so a listed GUID can be copied into
    // the settings as it stands.
    return uuidFromGuid(port.id).toString();
}

std::optional<HostPort> HostPorts::defaultPort(bool output) const
{
    const HostPortTable& table = m_host->ports();
    if (m_attached)
        return table.portByNumber(output, SimulatedRackPair + 1);
    // The machine's ports come before the simulated rack's.
    for (const HostPort& port : table.ports(output)) {
        // The driver's own port is passed over by name. With that port, an interface and the rack
        // listed, the interface is chosen; with no interface, the rack is.
        if (port.name != QLatin1String(RtMidiDriver::OwnPortName))
            return port;
    }
    return std::nullopt;
}

std::optional<HostPort> HostPorts::defaultSurfacePort(bool output) const
{
    if (!m_surfaceAttached)
        return std::nullopt;
    return m_host->ports().portByNumber(output, SimulatedSurfacePair + 1);
}

void HostPorts::sendFromSurface(const QByteArray& message) const
{
    if (m_surfaceAttached)
        m_surfaceAttached->send(message);
}
