#pragma once
// The base of everything that observes a parameter address: the memory-API pointer and
// the operation that the framework calls when the address changes.
#include "rack_xdk21_memapi_export.h"

#include "platform/hresult.h"

#include <cstdint>
#include <memory>

class IMemAPI;
class TMemProxyBasic;
struct MemAPIShared;
struct MemProxyLink;

// Has the framework call the proxy's process(null, 0, 0) later on the GUI thread. At most
// one call is pending per proxy (S_FALSE when one already is); a proxy destroyed before
// then is not called. The API must be the proxy's own.
RACK_XDK21_MEMAPI_EXPORT HRESULT MAPI_postObserverEvent(IMemAPI* api, TMemProxyBasic* proxy);

class RACK_XDK21_MEMAPI_EXPORT TMemProxyBasic {
public:
    TMemProxyBasic();
    TMemProxyBasic(const TMemProxyBasic&) = delete;
    TMemProxyBasic& operator=(const TMemProxyBasic&) = delete;
    // Leaves the API if the most derived class has not; reports that it had to, since an
    // alert on another thread may then have met a half-destroyed proxy.
    virtual ~TMemProxyBasic();

    // Unregisters the proxy from its API under the API lock and drops its posted events:
    // once this returns no alert runs on it or reaches it. The most derived class calls it
    // first in its destructor, before any of its parts go; calling it again does nothing.
    void leaveMemAPI();

    // Called for every change of an observed address (operation 0), and by the bound
    // controls for defaults (1, 4), paste (2) and copy (3) with a QDataStream* as data.
    // Does nothing here, so that an alert racing a destruction meets no pure call.
    virtual void process(const uint8_t* data, int operation, uint32_t extra);

    IMemAPI* memAPI() const { return memAPI_; }
    // Rebinding to another API drops the proxy's registrations with the old one.
    void setMemAPI(IMemAPI* api);

private:
    friend HRESULT MAPI_postObserverEvent(IMemAPI* api, TMemProxyBasic* proxy);

    // Answers whether the proxy still observed anything.
    bool leave();

    IMemAPI* memAPI_ = nullptr;
    std::shared_ptr<MemAPIShared> shared_; // null unless the API is a framework one
    std::shared_ptr<MemProxyLink> link_;
};
