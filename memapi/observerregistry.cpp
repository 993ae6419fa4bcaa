/*
 * Keeps the observer relation in two mirrored maps, key to proxies for alerts and proxy to keys
 * for removal. add and remove change both together and drop a list once it is empty, which the
 * other lookups rely on.
 */
#include "memapi/observerregistry.h"

#include <algorithm>

namespace {

template <typename T>
bool eraseOne(std::vector<T>& items, const T& item)
{
    auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end())
        return false;
    items.erase(it);
    return true;
}

} // namespace

bool ObserverRegistry::add(TMemProxyBasic* proxy, int32_t key)
{
    if (contains(proxy, key))
        return false;
    byKey_[key].push_back(proxy);
    byProxy_[proxy].push_back(key);
    return true;
}

bool ObserverRegistry::remove(TMemProxyBasic* proxy, int32_t key)
{
    auto keys = byProxy_.find(proxy);
    if (keys == byProxy_.end() || !eraseOne(keys->second, key))
        return false;
    if (keys->second.empty())
        byProxy_.erase(keys);
    // No end check is needed: a key found under the proxy is also listed in byKey_.
    auto proxies = byKey_.find(key);
    eraseOne(proxies->second, proxy);
    if (proxies->second.empty())
        byKey_.erase(proxies);
    return true;
}

bool ObserverRegistry::contains(TMemProxyBasic* proxy, int32_t key) const
{
    auto keys = byProxy_.find(proxy);
    return keys != byProxy_.end() && std::find(keys->second.begin(), keys->second.end(), key) != keys->second.end();
}

bool ObserverRegistry::removeAll(TMemProxyBasic* proxy)
{
    auto keys = byProxy_.find(proxy);
    if (keys == byProxy_.end())
        return false;
    // Walks a copy, because remove erases from the list and finally destroys it.
    for (int32_t key : std::vector<int32_t>(keys->second))
        remove(proxy, key);
    return true;
}

void ObserverRegistry::clear()
{
    byKey_.clear();
    byProxy_.clear();
}

std::vector<TMemProxyBasic*> ObserverRegistry::observersOf(int32_t key) const
{
    auto proxies = byKey_.find(key);
    // Returned by value, so the caller can walk it while proxies unregister.
    return proxies == byKey_.end() ? std::vector<TMemProxyBasic*>() : proxies->second;
}

std::vector<std::pair<TMemProxyBasic*, int32_t>> ObserverRegistry::everyObserver() const
{
    std::vector<std::pair<TMemProxyBasic*, int32_t>> observers;
    observers.reserve(byProxy_.size());
    // front() is valid because remove erases a proxy's entry together with its last key.
    for (const auto& [proxy, keys] : byProxy_)
        observers.emplace_back(proxy, keys.front());
    return observers;
}
