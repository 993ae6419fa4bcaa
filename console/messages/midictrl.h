#pragma once
// Builds one map's messages from its templates and hands them to a port, or keeps
// the next one for the caller. Made on the caller's stack for one operation.
#include "console/messages/midictrlowner.h"
#include "console/messages/midiformat.h"
#include "rack_xdk21_console_export.h"

#include <QByteArray>

#include <cstdint>

class RACK_XDK21_CONSOLE_EXPORT CMidiCtrl {
public:
    CMidiCtrl(IMidiCtrlOwner& owner, int port);
    virtual ~CMidiCtrl();

    CMidiCtrl(const CMidiCtrl&) = delete;
    CMidiCtrl& operator=(const CMidiCtrl&) = delete;

    // The parameter message of the type; `rule` is -1 except for rule-patched formats.
    // Addresses hold the address length of the format; nothing is sent for a type out of range.
    void Send(int type, const uint8_t* address, const uint8_t* data, int dataLength, int rule = -1);
    void SendBulkRequest(int type, const uint8_t* address, const uint8_t* data, int dataLength);
    // The bulk dump, built and not sent; empty for a type out of range or no message.
    QByteArray MakeBulkDump(int type, const uint8_t* address, const uint8_t* data, int dataLength) const;

    // The next output is kept instead of sent, exactly one message per arming.
    void CaptureNext();
    // The kept message; empty when nothing was kept. The capture is cleared.
    QByteArray TakeCaptured();

    void Output(const uint8_t* bytes, int length);

private:
    QByteArray BuildSysEx(const MIDI_FRMT& format, const uint8_t* address, const uint8_t* data, int dataLength) const;
    void SendSysEx(const MIDI_FRMT& format, const uint8_t* address, const uint8_t* data, int dataLength);
    void SendSysExWithRule(const MIDI_FRMT& format, const uint8_t* address, const uint8_t* data, int dataLength,
                           int rule);
    void ApplyRuleBytes(QByteArray& message, const MIDI_FRMT& format, int rule) const;
    void SendChannelMessage(const MIDI_FRMT& format, const uint8_t* address, const uint8_t* data, int dataLength);
    void SendShortMessage(const MIDI_FRMT& format, const uint8_t* address, const uint8_t* data, int dataLength);
    void OutputShort(uint8_t status, uint8_t data1, uint8_t data2);
    uint8_t PartValue(short which) const;

    IMidiCtrlOwner& m_owner;
    const CMidiFormat& m_formats;
    MIDI_MSG_VALUES m_values;
    bool m_captureArmed = false;
    QByteArray m_captured;
    int m_port;
};
