/*
 * Copies one direction of the port table into zeroed CoTaskMem records that pass to the caller; an
 * empty direction gives S_OK with a null array.
 */
#include "host/hostportlist.h"

#include "host/taskstring.h"

#include <cstring>

HRESULT HostPortListService::GetPortList(BOOL output, PortList* list)
{
    if (!list)
        return E_POINTER;
    list->count = 0;
    list->ports = nullptr;
    const QList<HostPort> ports = m_table.ports(output != FALSE);
    if (ports.isEmpty())
        return S_OK;
    auto* records = static_cast<PortRecord*>(CoTaskMemAlloc(sizeof(PortRecord) * static_cast<size_t>(ports.size())));
    if (!records)
        return E_OUTOFMEMORY;
    std::memset(records, 0, sizeof(PortRecord) * static_cast<size_t>(ports.size()));
    list->ports = records;
    for (const HostPort& port : ports) {
        // The count goes up before the name is made, so on failure FreePortList is handed a list
        // that includes this record, its name still null.
        PortRecord& record = records[list->count++];
        record.number = port.number;
        record.id = port.id;
        record.name = HostTaskString(port.name);
        if (!record.name) {
            FreePortList(list);
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}
