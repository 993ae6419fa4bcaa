/*
 * Gives the abstract port object's virtual destructor the body that derived destructors call.
 */
#include "transport/midiproxyinout.h"

TMIDIProxyInOut::~TMIDIProxyInOut() = default;
