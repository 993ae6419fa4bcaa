/*
 * Turns each outgoing message into upper-case hex text and reports success, while the input and
 * port selection calls do nothing or give fixed answers.
 */
#pragma once
// A port object that keeps every message handed to it.
#include "transport/midiproxyinout.h"

#include <QByteArray>
#include <QByteArrayList>

class RecordingPort : public TMIDIProxyInOut {
public:
    int read(int, const void*, bool, bool) override { return 0; }
    bool outputData(int length, const void* bytes) override
    {
        messages << QByteArray(static_cast<const char*>(bytes), length).toHex(' ').toUpper();
        return true;
    }
    QUuid currentPortGuid(int) override { return QUuid(); }
    int selectPorts(const QUuid[2], int) override { return 0; }
    void setChannelInput(bool) override {}
    bool channelInput() override { return false; }

    QByteArrayList TakeMessages()
    {
        QByteArrayList taken;
        // The swap leaves the port empty, so the next call returns only what was sent in between.
        taken.swap(messages);
        return taken;
    }

    QByteArrayList messages;
};
