#pragma once
// The host object's connection point for notification sinks.
#include "host/hostinterfaces.h"
#include "host/hostsubobject.h"

#include <mutex>
#include <vector>

class HostConnectionPoint final : public HostSubObject<IConnectionPoint> {
public:
    explicit HostConnectionPoint(IUnknown& owner) : HostSubObject(owner) {}
    ~HostConnectionPoint();

    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;
    HRESULT EnumConnections(IEnumConnections** connections) override;

    // Calls every advised sink with id, outside the lock; answers how many were called.
    int notify(const GUID& id);

private:
    struct Connection {
        IHXNotificationSink* sink; // holds a reference
        DWORD cookie;
    };

    std::mutex m_mutex;
    std::vector<Connection> m_connections;
    DWORD m_lastCookie = 0;
};
