#include "memapi/memproxybasic.h"

#include "memapi/memapishared.h"
#include "memapi/memproxylink.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutexLocker>

namespace {

void callIfAlive(MemProxyLink& link)
{
    // Cleared before the call, so that a change arriving during it posts again.
    link.pending = false;
    if (TMemProxyBasic* proxy = link.proxy)
        proxy->process(nullptr, 0, 0);
}

// Runs on the GUI thread. Under the API lock the proxy cannot go while it is called.
void deliver(const std::shared_ptr<MemProxyLink>& link, const std::shared_ptr<MemAPIShared>& shared)
{
    if (!shared) {
        callIfAlive(*link);
        return;
    }
    QMutexLocker lock(&shared->lock);
    if (!shared->alive) {
        link->pending = false;
        return;
    }
    callIfAlive(*link);
}

} // namespace

HRESULT MAPI_postObserverEvent(IMemAPI* api, TMemProxyBasic* proxy)
{
    if (!api || !proxy)
        return E_POINTER;
    if (proxy->memAPI() != api)
        return E_INVALIDARG;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return E_FAIL;
    std::shared_ptr<MemProxyLink> link = proxy->link_;
    if (link->pending.exchange(true))
        return S_FALSE;
    std::shared_ptr<MemAPIShared> shared = proxy->shared_;
    QMetaObject::invokeMethod(
        app, [link, shared] { deliver(link, shared); }, Qt::QueuedConnection);
    return S_OK;
}
