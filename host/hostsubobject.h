#pragma once
// An interface of the host object held inside it: identity and lifetime are the host object's.
#include "platform/unknown.h"

template <class Interface>
class HostSubObject : public Interface {
public:
    explicit HostSubObject(IUnknown& owner) : m_owner(owner) {}

    HostSubObject(const HostSubObject&) = delete;
    HostSubObject& operator=(const HostSubObject&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override { return m_owner.QueryInterface(iid, object); }
    ULONG AddRef() override { return m_owner.AddRef(); }
    ULONG Release() override { return m_owner.Release(); }

protected:
    ~HostSubObject() = default;

private:
    IUnknown& m_owner;
};
