/*
 * Keeps the notification sinks that clients connect and calls them on notify(). Each connection
 * owns one reference to its sink, taken in Advise() and given back in Unadvise() or the
 * destructor. The mutex guards the list; notify() and EnumConnections() copy it under the lock,
 * with references of their own.
 */
#include "host/hostconnectionpoint.h"

#include "host/snapshotenum.h"

#include <algorithm>

HostConnectionPoint::~HostConnectionPoint()
{
    // Sinks that were not disconnected still hold the list's reference, which is given back here.
    for (const Connection& connection : m_connections)
        connection.sink->Release();
}

HRESULT HostConnectionPoint::GetConnectionInterface(IID* iid)
{
    if (!iid)
        return E_POINTER;
    *iid = IID_IHXNotificationSink;
    return S_OK;
}

HRESULT HostConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    if (!container)
        return E_POINTER;
    return QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container));
}

HRESULT HostConnectionPoint::Advise(IUnknown* sink, DWORD* cookie)
{
    if (!cookie)
        return E_POINTER;
    *cookie = 0;
    // The cookie is already zero here, so a refused sink leaves the caller with 0.
    if (!sink)
        return E_POINTER;
    IHXNotificationSink* notificationSink = nullptr;
    // The reference this gives is the one the connection keeps. It is asked before locking, so the
    // sink's code does not run under the mutex.
    if (FAILED(sink->QueryInterface(IID_IHXNotificationSink, reinterpret_cast<void**>(&notificationSink))) || !notificationSink)
        return CONNECT_E_CANNOTCONNECT;
    std::lock_guard<std::mutex> lock(m_mutex);
    *cookie = ++m_lastCookie;
    m_connections.push_back(Connection{notificationSink, *cookie});
    return S_OK;
}

HRESULT HostConnectionPoint::Unadvise(DWORD cookie)
{
    IHXNotificationSink* sink = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = std::find_if(m_connections.begin(), m_connections.end(),
                                        [cookie](const Connection& connection) { return connection.cookie == cookie; });
        // A cookie that was already disconnected ends here too, so its sink is not released twice.
        if (found == m_connections.end())
            return CONNECT_E_NOCONNECTION;
        sink = found->sink;
        m_connections.erase(found);
    }
    // Released after unlocking: this may be the last reference, and a sink that calls back into
    // this object as it goes would otherwise deadlock.
    sink->Release();
    return S_OK;
}

HRESULT HostConnectionPoint::EnumConnections(IEnumConnections** connections)
{
    if (!connections)
        return E_POINTER;
    std::vector<CONNECTDATA> items;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Connection& connection : m_connections) {
            // With its own reference a copied item stays valid even if the sink is disconnected
            // while the caller enumerates.
            connection.sink->AddRef();
            items.push_back(CONNECTDATA{connection.sink, connection.cookie});
        }
    }
    *connections = ConnectionEnum::create(std::move(items));
    return S_OK;
}

int HostConnectionPoint::notify(const GUID& id)
{
    std::vector<IHXNotificationSink*> sinks;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Connection& connection : m_connections) {
            // The extra reference keeps the sink alive through its call, even if it is
            // disconnected meanwhile; it then still gets this notification.
            connection.sink->AddRef();
            sinks.push_back(connection.sink);
        }
    }
    for (IHXNotificationSink* sink : sinks) {
        // Called unlocked, so a sink may call Advise() or Unadvise() from within.
        sink->OnHostNotification(&id);
        sink->Release();
    }
    // Counts the sinks called, whatever they answered.
    return static_cast<int>(sinks.size());
}
