#pragma once
// A port object for benchmarks: counts the messages and bytes handed to it.
#include "transport/midiproxyinout.h"

#include <cstdint>

class CountingPort : public TMIDIProxyInOut {
public:
    int read(int, const void*, bool, bool) override { return 0; }
    bool outputData(int length, const void*) override
    {
        ++messages;
        bytes += length;
        return true;
    }
    QUuid currentPortGuid(int) override { return QUuid(); }
    int selectPorts(const QUuid[2], int) override { return 0; }
    void setChannelInput(bool) override { }
    bool channelInput() override { return false; }

    int64_t messages = 0;
    int64_t bytes = 0;
};
