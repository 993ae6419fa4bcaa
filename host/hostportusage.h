#pragma once
// The host's record of who uses which port. Ports are shared: every user that asks for an
// existing port is granted it; the record lets the host show and clean up the users.
#include "host/hostinterfaces.h"
#include "host/hostporttable.h"
#include "host/hostsubobject.h"

#include <QString>

#include <mutex>
#include <vector>

class HostPortUsageService final : public HostSubObject<IHXPortUsage> {
public:
    HostPortUsageService(IUnknown& owner, const HostPortTable& table) : HostSubObject(owner), m_table(table) {}
    ~HostPortUsageService() = default;

    HRESULT GetPortUserCount(REFGUID port, ULONG* count) override;
    HRESULT GetPortUser(REFGUID port, ULONG index, CLSID* userClass, int32_t* userIndex, char16_t** suffix) override;
    HRESULT IsPortHeld(REFGUID port, IUnknown* user, int32_t userIndex) override;
    HRESULT ReleaseUser(IUnknown* user) override;
    HRESULT UsePort(int32_t operation, REFGUID port, char16_t* suffix, REFCLSID userClass, IUnknown* user, int32_t userIndex) override;

private:
    struct Holding {
        GUID port;
        bool output;
        IUnknown* user;
        int32_t userIndex;
        CLSID userClass;
        QString suffix; // null when the user gave none
    };

    HRESULT acquire(const HostPort& port, const QString& suffix, REFCLSID userClass, IUnknown* user, int32_t userIndex);
    HRESULT change(const HostPort& port, const QString& suffix, REFCLSID userClass, IUnknown* user, int32_t userIndex);
    HRESULT release(REFGUID port, IUnknown* user, int32_t userIndex);
    std::vector<const Holding*> holdersOf(REFGUID port) const;

    const HostPortTable& m_table;
    mutable std::mutex m_mutex;
    std::vector<Holding> m_holdings;
};
