#pragma once
// A backend whose every message, sent or received, also goes into the MIDI log.
#include "host/hostmidibackend.h"

#include <memory>

class MidiLog;

class LoggedBackend final : public HostMidiBackend {
public:
    // The log must outlive this backend.
    LoggedBackend(std::unique_ptr<HostMidiBackend> inner, MidiLog& log);

    QStringList portNames(bool output) const override;
    bool send(int outputIndex, const QByteArray& message) override;
    void setInputHandler(InputHandler handler) override;

private:
    QString portName(int index, bool output) const;

    std::unique_ptr<HostMidiBackend> m_inner;
    MidiLog& m_log;
};
