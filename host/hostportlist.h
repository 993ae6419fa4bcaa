#pragma once
// The host's port list service: the ports of one direction as records for the caller.
#include "host/hostinterfaces.h"
#include "host/hostporttable.h"
#include "host/hostsubobject.h"

class HostPortListService final : public HostSubObject<IHXPortList> {
public:
    HostPortListService(IUnknown& owner, const HostPortTable& table) : HostSubObject(owner), m_table(table) {}
    ~HostPortListService() = default;

    HRESULT GetPortList(BOOL output, PortList* list) override;

private:
    const HostPortTable& m_table;
};
