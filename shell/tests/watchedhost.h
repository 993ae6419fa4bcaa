/*
 * Puts its own port-list and port-usage objects in front of those of a wrapped host and passes
 * their calls on. Queries made on either object lead back to the wrapper, while requests for other
 * interfaces go straight to the wrapped host. Reference counts are constants, so lifetime rests
 * with the test: the wrapper must outlive its users, and the wrapped host the wrapper.
 */
#pragma once
// A test host seen through a wrapper that lets a test step into its port services: a hook
// inside every port-list read, and the thread of every port-usage call.
#include "host/hostinterfaces.h"

#include <QThread>

#include <functional>
#include <mutex>
#include <vector>

class WatchedHost : public IUnknown {
public:
    // The nested objects only store the pointer to the wrapper, which is not yet complete here.
    // The wrapped host must offer both interfaces, since the destructor releases both.
    explicit WatchedHost(IUnknown* inner) : m_inner(inner), m_list(this), m_usage(this)
    {
        inner->QueryInterface(IID_IHXPortList, reinterpret_cast<void**>(&m_list.inner));
        inner->QueryInterface(IID_IHXPortUsage, reinterpret_cast<void**>(&m_usage.inner));
    }
    ~WatchedHost()
    {
        m_list.inner->Release();
        m_usage.inner->Release();
    }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IHXPortList) {
            *object = static_cast<IHXPortList*>(&m_list);
            return S_OK;
        }
        if (iid == IID_IHXPortUsage) {
            *object = static_cast<IHXPortUsage*>(&m_usage);
            return S_OK;
        }
        return m_inner->QueryInterface(iid, object);
    }
    // The test owns the wrapper and keeps it beyond the editor.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }

    // Runs inside each port-list read, before the host answers.
    std::function<void()> whileListing;

    // Returns a copy made under the lock, so a test can read it while other threads add entries.
    std::vector<QThread*> usageThreads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_usageThreads;
    }

private:
    struct WatchedPortList : IHXPortList {
        explicit WatchedPortList(WatchedHost* host) : host(host) { }
        HRESULT QueryInterface(REFIID iid, void** object) override { return host->QueryInterface(iid, object); }
        ULONG AddRef() override { return 2; }
        ULONG Release() override { return 1; }
        HRESULT GetPortList(BOOL output, PortList* list) override
        {
            // The hook is optional. It runs on the reading thread with the wrapper's mutex free,
            // so it may call usageThreads.
            if (host->whileListing)
                host->whileListing();
            return inner->GetPortList(output, list);
        }
        WatchedHost* host;
        IHXPortList* inner = nullptr;
    };

    struct WatchedPortUsage : IHXPortUsage {
        explicit WatchedPortUsage(WatchedHost* host) : host(host) { }
        HRESULT QueryInterface(REFIID iid, void** object) override { return host->QueryInterface(iid, object); }
        ULONG AddRef() override { return 2; }
        ULONG Release() override { return 1; }
        HRESULT GetPortUserCount(REFGUID port, ULONG* count) override { return inner->GetPortUserCount(port, count); }
        HRESULT GetPortUser(REFGUID port, ULONG index, CLSID* userClass, int32_t* userIndex, char16_t** suffix) override
        {
            return inner->GetPortUser(port, index, userClass, userIndex, suffix);
        }
        HRESULT IsPortHeld(REFGUID port, IUnknown* user, int32_t userIndex) override
        {
            return inner->IsPortHeld(port, user, userIndex);
        }
        HRESULT ReleaseUser(IUnknown* user) override { return inner->ReleaseUser(user); }
        // Only this call records its thread; the other port-usage calls are just passed on.
        HRESULT UsePort(int32_t operation, REFGUID port, char16_t* suffix, REFCLSID userClass, IUnknown* user,
                        int32_t userIndex) override
        {
            {
                // The lock ends with this block, before the host is called, so a call back into
                // the wrapper cannot deadlock on it.
                std::lock_guard<std::mutex> lock(host->m_mutex);
                host->m_usageThreads.push_back(QThread::currentThread());
            }
            return inner->UsePort(operation, port, suffix, userClass, user, userIndex);
        }
        WatchedHost* host;
        IHXPortUsage* inner = nullptr;
    };

    // Borrowed: no reference is taken, unlike the two interfaces queried from it.
    IUnknown* m_inner;
    WatchedPortList m_list;
    WatchedPortUsage m_usage;
    std::mutex m_mutex;
    // One entry for each UsePort call in order of arrival, repeats included.
    std::vector<QThread*> m_usageThreads;
};
