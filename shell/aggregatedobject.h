#pragma once
// The IUnknown of a host-facing sub-object that the editor root aggregates: with an outer
// object, counting and queries go to it and the outer deletes the sub-object at its end;
// without one, the object counts itself and answers IUnknown and its one interface.
#include "platform/unknown.h"

#include <atomic>

template <typename Interface> class TAggregatedObject : public Interface {
public:
    TAggregatedObject(IUnknown* outer, REFIID iid) : m_outer(outer), m_iid(iid) { }
    virtual ~TAggregatedObject() = default;

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        return m_outer ? m_outer->QueryInterface(iid, object) : ownQueryInterface(iid, object);
    }
    ULONG AddRef() override { return m_outer ? m_outer->AddRef() : ++m_count; }
    ULONG Release() override
    {
        if (m_outer)
            return m_outer->Release();
        const ULONG left = --m_count;
        if (left == 0)
            delete this;
        return left;
    }

    // The object's own answer, which the root asks when it looks for an interface.
    HRESULT ownQueryInterface(REFIID iid, void** object)
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == m_iid) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

protected:
    IUnknown* outer() const { return m_outer; }

private:
    IUnknown* const m_outer;
    const IID m_iid;
    std::atomic<ULONG> m_count {1};
};
