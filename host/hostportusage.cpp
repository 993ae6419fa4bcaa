/*
 * Keeps a list of holdings, each tying a port GUID to a user pointer and a user index. UsePort
 * checks a request and passes it on to acquire, change or release; the queries scan the same list
 * under the same mutex. The port table is consulted just for acquire and change, so holdings of a
 * port that has left the table can still be queried and released.
 */
#include "host/hostportusage.h"

#include "host/taskstring.h"

#include <algorithm>

HRESULT HostPortUsageService::UsePort(int32_t operation, REFGUID port, char16_t* suffix, REFCLSID userClass, IUnknown* user, int32_t userIndex)
{
    // Adopts the suffix before the checks, so that this also happens on the paths that return an
    // error.
    const QString suffixText = HostAdoptTaskString(suffix);
    if (!user)
        return E_INVALIDARG;
    // Handled ahead of the table lookup, so a user can still give up a port that is no longer
    // listed.
    if (operation == HostPortRelease)
        return release(port, user, userIndex);
    if (operation != HostPortAcquire && operation != HostPortChange)
        return E_INVALIDARG;
    const std::optional<HostPort> known = m_table.portById(port);
    if (!known)
        return E_INVALIDARG;
    if (operation == HostPortAcquire)
        return acquire(*known, suffixText, userClass, user, userIndex);
    return change(*known, suffixText, userClass, user, userIndex);
}

HRESULT HostPortUsageService::acquire(const HostPort& port, const QString& suffix, REFCLSID userClass, IUnknown* user, int32_t userIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Port, user and index together identify a holding. Acquiring it again answers S_FALSE and
    // leaves the stored class and suffix as they were.
    for (const Holding& holding : m_holdings) {
        if (holding.port == port.id && holding.user == user && holding.userIndex == userIndex)
            return S_FALSE;
    }
    m_holdings.push_back(Holding{port.id, port.output, user, userIndex, userClass, suffix});
    return S_OK;
}

HRESULT HostPortUsageService::change(const HostPort& port, const QString& suffix, REFCLSID userClass, IUnknown* user, int32_t userIndex)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Holding& holding : m_holdings) {
            // Matches the direction, not the port: changing to another input replaces the user's
            // input holding and leaves its output holding alone.
            if (holding.user == user && holding.userIndex == userIndex && holding.output == port.output) {
                holding = Holding{port.id, port.output, user, userIndex, userClass, suffix};
                return S_OK;
            }
        }
    }
    // With nothing held in this direction, the change becomes an acquire. The inner block must
    // have ended by now, because acquire locks the same non-recursive mutex.
    return acquire(port, suffix, userClass, user, userIndex);
}

HRESULT HostPortUsageService::release(REFGUID port, IUnknown* user, int32_t userIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto held = std::find_if(m_holdings.begin(), m_holdings.end(), [&](const Holding& holding) {
        return holding.port == port && holding.user == user && holding.userIndex == userIndex;
    });
    if (held == m_holdings.end())
        return S_FALSE;
    m_holdings.erase(held);
    return S_OK;
}

// The result points into m_holdings, so the caller must hold m_mutex from this call until it is
// done with the pointers; adding or erasing a holding can move the elements.
std::vector<const HostPortUsageService::Holding*> HostPortUsageService::holdersOf(REFGUID port) const
{
    std::vector<const Holding*> holders;
    for (const Holding& holding : m_holdings) {
        if (holding.port == port)
            holders.push_back(&holding);
    }
    return holders;
}

HRESULT HostPortUsageService::GetPortUserCount(REFGUID port, ULONG* count)
{
    if (!count)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_mutex);
    *count = static_cast<ULONG>(holdersOf(port).size());
    return S_OK;
}

HRESULT HostPortUsageService::GetPortUser(REFGUID port, ULONG index, CLSID* userClass, int32_t* userIndex, char16_t** suffix)
{
    if (suffix)
        *suffix = nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::vector<const Holding*> holders = holdersOf(port);
    // The index counts this port's holders only, and it can shift between calls when a holding is
    // released.
    if (index >= holders.size())
        return E_INVALIDARG;
    const Holding& holding = *holders[index];
    if (userClass)
        *userClass = holding.userClass;
    if (userIndex)
        *userIndex = holding.userIndex;
    if (suffix && !holding.suffix.isNull()) {
        *suffix = HostTaskString(holding.suffix);
        if (!*suffix)
            return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT HostPortUsageService::IsPortHeld(REFGUID port, IUnknown* user, int32_t userIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Holding& holding : m_holdings) {
        if (holding.port == port && holding.user == user && holding.userIndex == userIndex)
            return S_OK;
    }
    return S_FALSE;
}

// Drops the user's holdings on all ports and under all indexes; S_FALSE means there were none.
HRESULT HostPortUsageService::ReleaseUser(IUnknown* user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto before = m_holdings.size();
    m_holdings.erase(std::remove_if(m_holdings.begin(), m_holdings.end(), [user](const Holding& holding) { return holding.user == user; }),
                     m_holdings.end());
    return m_holdings.size() < before ? S_OK : S_FALSE;
}
