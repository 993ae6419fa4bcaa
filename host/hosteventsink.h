#pragma once
// The host's event sink: MIDI events from a plug-in go out on the host's output ports.
#include "host/hostinterfaces.h"
#include "host/hostmidibackend.h"
#include "host/hostporttable.h"
#include "host/hostsubobject.h"

class HostEventSinkService final : public HostSubObject<IHXEventSink> {
public:
    HostEventSinkService(IUnknown& owner, const HostPortTable& table, HostMidiBackend& backend)
        : HostSubObject(owner), m_table(table), m_backend(backend)
    {
    }
    ~HostEventSinkService() = default;

    // Stops at the first event that fails: E_INVALIDARG for an unknown output port or a
    // malformed event, E_FAIL when the port refuses it.
    HRESULT SendEvents(const HostMidiEvent* events, ULONG count) override;

private:
    HRESULT send(const HostMidiEvent& event);

    const HostPortTable& m_table;
    HostMidiBackend& m_backend;
};
