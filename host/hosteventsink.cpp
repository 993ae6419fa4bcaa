/*
 * Converts each plug-in event to MIDI bytes and sends it at once, so events before a failing one
 * have already gone out.
 */
#include "host/hosteventsink.h"

#include "host/midieventcodec.h"

HRESULT HostEventSinkService::SendEvents(const HostMidiEvent* events, ULONG count)
{
    if (count > 0 && !events)
        return E_POINTER;
    for (ULONG i = 0; i < count; ++i) {
        const HRESULT result = send(events[i]);
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

HRESULT HostEventSinkService::send(const HostMidiEvent& event)
{
    const std::optional<HostPort> port = m_table.portByNumber(true, event.port);
    if (!port)
        return E_INVALIDARG;
    const QByteArray message = HostMidiFromEvent(event);
    if (message.isEmpty())
        return E_INVALIDARG;
    // Port numbers start at 1, backend indexes at 0: port 3 goes to index 2.
    return m_backend.send(port->number - 1, message) ? S_OK : E_FAIL;
}
