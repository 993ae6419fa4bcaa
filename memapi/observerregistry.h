#pragma once
// Which proxies observe which parameter addresses. Not locked itself: the API's lock guards it.
#include <cstdint>
#include <unordered_map>
#include <vector>

class TMemProxyBasic;

class ObserverRegistry {
public:
    // False when the proxy already observes that key: it is alerted once per change.
    bool add(TMemProxyBasic* proxy, int32_t key);
    bool remove(TMemProxyBasic* proxy, int32_t key);
    bool contains(TMemProxyBasic* proxy, int32_t key) const;
    // Answers whether the proxy observed anything.
    bool removeAll(TMemProxyBasic* proxy);
    void clear();

    std::vector<TMemProxyBasic*> observersOf(int32_t key) const;
    // Every registered proxy once, with one of its keys.
    std::vector<std::pair<TMemProxyBasic*, int32_t>> everyObserver() const;

private:
    std::unordered_map<int32_t, std::vector<TMemProxyBasic*>> byKey_;
    std::unordered_map<TMemProxyBasic*, std::vector<int32_t>> byProxy_;
};
