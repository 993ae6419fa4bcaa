/*
 * Implements the COM enumerator methods once for two item kinds, over a vector that stays fixed
 * and a position that moves. Next hands out items with an added reference, Skip and Reset move the
 * position, and Clone makes an independent enumerator that starts at the same place. The last
 * Release deletes the object, which gives back its items.
 */
#pragma once
// An enumerator over a copy of a container's items taken when it was made. Every item it
// holds or hands out carries a reference of its own.
#include "platform/connectionpoint.h"

#include <atomic>
#include <vector>

template <class Interface, class Item, const IID& InterfaceId>
class SnapshotEnum final : public Interface {
public:
    // Takes over one reference of every item.
    static Interface* create(std::vector<Item> items) { return new SnapshotEnum(std::move(items), 0); }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid != IID_IUnknown && iid != InterfaceId) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *object = static_cast<Interface*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT Next(ULONG count, Item* items, ULONG* fetched) override
    {
        // The count fetched may go unreported only when one item at most is asked for, since the
        // result code then tells it.
        if (!items || (count > 1 && !fetched))
            return E_POINTER;
        ULONG done = 0;
        // With three items and the position at 2, Next(2) hands out one, reports 1 and returns
        // S_FALSE.
        for (; done < count && m_position < m_items.size(); ++done, ++m_position) {
            items[done] = m_items[m_position];
            unknownOf(items[done])->AddRef();
        }
        if (fetched)
            *fetched = done;
        return done == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override
    {
        const size_t left = m_items.size() - m_position;
        // Comparing with what is left, instead of adding first, stops a huge count at the end
        // without overflow.
        m_position += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override
    {
        m_position = 0;
        return S_OK;
    }
    HRESULT Clone(Interface** copy) override
    {
        if (!copy)
            return E_POINTER;
        // The copy's destructor releases each item once, so it needs references of its own.
        for (const Item& item : m_items)
            unknownOf(item)->AddRef();
        *copy = new SnapshotEnum(m_items, m_position);
        return S_OK;
    }

private:
    SnapshotEnum(std::vector<Item> items, size_t position) : m_items(std::move(items)), m_position(position) {}
    ~SnapshotEnum()
    {
        for (const Item& item : m_items)
            unknownOf(item)->Release();
    }

    // The overloads let the template reach the counted pointer in either item kind.
    static IUnknown* unknownOf(const CONNECTDATA& item) { return item.pUnk; }
    static IUnknown* unknownOf(IConnectionPoint* item) { return item; }

    std::atomic<ULONG> m_references{1};
    std::vector<Item> m_items;
    size_t m_position;
};

using ConnectionEnum = SnapshotEnum<IEnumConnections, CONNECTDATA, IID_IEnumConnections>;
using ConnectionPointEnum = SnapshotEnum<IEnumConnectionPoints, IConnectionPoint*, IID_IEnumConnectionPoints>;
