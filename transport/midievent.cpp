/*
 * Gives the message type its virtual destructor, defined outside the header.
 */
#include "transport/midievent.h"

TMIDIEvent::~TMIDIEvent() = default;
