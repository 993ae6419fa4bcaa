#pragma once
// A port object: receives, sends and knows which ports it uses.
#include "rack_xdk21_transport_export.h"

#include "transport/midireader.h"

#include <QUuid>

class RACK_XDK21_TRANSPORT_EXPORT TMIDIProxyInOut : public TMIDIReaderRefConInterface {
public:
    virtual ~TMIDIProxyInOut();
    virtual bool outputData(int length, const void* bytes) = 0;
    // direction 0 is input, 1 output.
    virtual QUuid currentPortGuid(int direction) = 0;
    // ports[0] the input, ports[1] the output.
    virtual int selectPorts(const QUuid ports[2], int channel) = 0;
    virtual void setChannelInput(bool enabled) = 0;
    virtual bool channelInput() = 0;
};
