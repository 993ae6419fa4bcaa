#pragma once
// A proxy's handle for posted observer events: cleared when the proxy goes, so that an
// event still queued finds nothing to call.
#include <atomic>

class TMemProxyBasic;

struct MemProxyLink {
    explicit MemProxyLink(TMemProxyBasic* owner) : proxy(owner) {}
    std::atomic<TMemProxyBasic*> proxy;
    std::atomic<bool> pending{false};
};
