/*
 * Turns the delivery of a marshalled event into its call, on the dispatcher's own thread.
 */
#include "appserver/marshalldispatcher.h"

#include "appserver/marshallevent.h"

bool CMarshallDispatcher::event(QEvent* e)
{
    if (!e)
        return false;
    if (!TMarshallEvent::isMarshallType(e->type()))
        return true;
    static_cast<TMarshallEvent*>(e)->process();
    return false;
}
