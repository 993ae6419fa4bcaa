/*
 * Ties a proxy to the shared state of its memory API and cuts that tie under the API lock, so that
 * alerts and posted events stop before the proxy goes.
 */
#include "memapi/memproxybasic.h"

#include "memapi/memapishared.h"
#include "memapi/memproxylink.h"
#include "memapi/stdimemapi.h"

#include <QMutexLocker>

TMemProxyBasic::TMemProxyBasic() : link_(std::make_shared<MemProxyLink>(this)) {}

TMemProxyBasic::~TMemProxyBasic()
{
    if (leave())
        qWarning("TMemProxyBasic: a proxy was still observing when its base was destroyed");
}

void TMemProxyBasic::leaveMemAPI() { leave(); }

bool TMemProxyBasic::leave()
{
    // Without a framework API there is no lock and no registry, so clearing the link is all there
    // is to do.
    if (!shared_) {
        link_->proxy = nullptr;
        return false;
    }
    // Taking the lock waits for an alert that is calling the proxy right now.
    QMutexLocker lock(&shared_->lock);
    link_->proxy = nullptr;
    return shared_->registry.removeAll(this);
}

void TMemProxyBasic::process(const uint8_t*, int, uint32_t) {}

void TMemProxyBasic::setMemAPI(IMemAPI* api)
{
    std::shared_ptr<MemAPIShared> next = StdIMemAPI::sharedOf(api);
    // Setting the same API again keeps the registrations.
    if (shared_ && shared_ != next) {
        QMutexLocker lock(&shared_->lock);
        shared_->registry.removeAll(this);
    }
    memAPI_ = api;
    shared_ = std::move(next);
}
