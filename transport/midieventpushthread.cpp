/*
 * Waits in slices for the transport's input event and has the transport drain its input, until a
 * stop is requested.
 */
#include "transport/midieventpushthread.h"

#include "transport/miditransport.h"

TMIDIEventPushThread::TMIDIEventPushThread(TMIDITransport* transport)
    : m_transport(transport)
{
}

void TMIDIEventPushThread::run()
{
    while (!m_stop.load()) {
        if (WaitForSingleObject(m_transport->inputEvent(), WaitSliceMs) != WAIT_OBJECT_0)
            continue;
        // The event is also set just to wake the thread for stopping, so the flag is looked at
        // before reading.
        if (m_stop.load())
            break;
        // The back end's override drains everything that has arrived.
        m_transport->read(0, nullptr, true, false);
    }
}
