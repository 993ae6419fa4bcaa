/*
 * Joins the MIDI backend, the port table and the services a plug-in reaches through QueryInterface
 * into one reference-counted object. Input comes from the backend's thread through onInput, gets
 * its port number from the table and goes to the filters by way of the router; plug-in output goes
 * from the event sink to the backend. Port and surface changes are stored first and then announced
 * through the connection point.
 */
#include "host/hostobject.h"

#include "host/snapshotenum.h"

#include "platform/closerthread.h"

HostObject* HostObject::create(std::unique_ptr<HostMidiBackend> backend)
{
    if (!backend)
        return nullptr;
    return new HostObject(std::move(backend));
}

HostObject::HostObject(std::unique_ptr<HostMidiBackend> backend)
    : m_backend(std::move(backend)),
      m_properties(*this),
      m_portList(*this, m_ports),
      m_portUsage(*this, m_ports),
      m_connectionPoint(*this),
      m_eventSink(*this, m_ports, *m_backend)
{
    m_ports.update(m_backend->portNames(false), m_backend->portNames(true));
    // The handler captures this without a reference, so it must not be called once the object is
    // gone. The table is filled first because onInput looks ports up in it.
    m_backend->setInputHandler([this](int inputIndex, const QByteArray& bytes) { onInput(inputIndex, bytes); });
}

HostObject::~HostObject()
{
    // First, so that no input arrives while the rest goes.
    m_backend.reset();
}

HRESULT HostObject::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // IUnknown is answered with the same pointer each time, as COM identity requires.
    if (iid == IID_IUnknown || iid == IID_IConnectionPointContainer)
        *object = static_cast<IConnectionPointContainer*>(this);
    else if (iid == IID_IHXPropertySet)
        *object = static_cast<IHXPropertySet*>(&m_properties);
    else if (iid == IID_IHXPortList)
        *object = static_cast<IHXPortList*>(&m_portList);
    else if (iid == IID_IHXPortUsage)
        *object = static_cast<IHXPortUsage*>(&m_portUsage);
    else if (iid == IID_IHXEventSink)
        *object = static_cast<IHXEventSink*>(&m_eventSink);
    else
        return E_NOINTERFACE;
    // The services are members, so a reference to one has to keep the whole object alive.
    AddRef();
    return S_OK;
}

ULONG HostObject::AddRef() { return ++m_references; }

ULONG HostObject::Release()
{
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT HostObject::EnumConnectionPoints(IEnumConnectionPoints** points)
{
    if (!points)
        return E_POINTER;
    m_connectionPoint.AddRef();
    *points = ConnectionPointEnum::create({&m_connectionPoint});
    return S_OK;
}

HRESULT HostObject::FindConnectionPoint(REFIID iid, IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    if (iid != IID_IHXNotificationSink)
        return CONNECT_E_NOCONNECTION;
    m_connectionPoint.AddRef();
    *point = &m_connectionPoint;
    return S_OK;
}

IHXEventSink* HostObject::eventSink() { return &m_eventSink; }

HostPropertySet& HostObject::properties() { return m_properties; }

const HostPortTable& HostObject::ports() const { return m_ports; }

bool HostObject::refreshPorts()
{
    if (!m_ports.update(m_backend->portNames(false), m_backend->portNames(true)))
        return false;
    // Sinks are called after the update, so one that asks for the ports sees the new list.
    notify(HostNotifyPortConfigurationChanged);
    return true;
}

void HostObject::setSurfaceSetup(const HostSurfaceSetup& setup)
{
    m_properties.setSurfaceSetup(setup);
    notify(HostNotifySurfaceSetupChanged);
}

int HostObject::notify(const GUID& id) { return m_connectionPoint.notify(id); }

HRESULT HostObject::addEventFilter(IHXEventFilter* filter) { return m_router.add(filter); }

HRESULT HostObject::removeEventFilter(IHXEventFilter* filter) { return m_router.remove(filter); }

void HostObject::onInput(int inputIndex, const QByteArray& bytes)
{
    // Backend input 0 is port 1; input from an index the table does not know is dropped.
    const std::optional<HostPort> port = m_ports.portByNumber(false, inputIndex + 1);
    if (!port)
        return;
    // A filter may drop the last other reference while it runs. Input that comes after the
    // last reference has gone finds the object being destroyed: it must not revive it.
    if (!addRefIfAlive())
        return;
    m_router.deliver(HostEventsFromMidi(bytes, port->number));
    // The last reference may go here, on the backend's delivery thread, which the teardown
    // waits for: the closer thread does it.
    if (--m_references == 0)
        RunOnCloserThread([this] { delete this; });
}

bool HostObject::addRefIfAlive()
{
    ULONG count = m_references.load();
    // A plain increment could turn 0 into 1 during destruction. The exchange stores count + 1 only
    // if the count is still the one read; on failure it reloads count, so a fall from 1 to 0 ends
    // the loop with false.
    while (count != 0)
        if (m_references.compare_exchange_weak(count, count + 1))
            return true;
    return false;
}
