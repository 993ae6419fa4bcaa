/*
 * Passes everything on to the inner backend and logs the messages on their way, under the name of
 * their port.
 */
#include "host/app/loggedbackend.h"

#include "host/app/midilog.h"

LoggedBackend::LoggedBackend(std::unique_ptr<HostMidiBackend> inner, MidiLog& log)
    : m_inner(std::move(inner)), m_log(log)
{
}

QStringList LoggedBackend::portNames(bool output) const
{
    return m_inner->portNames(output);
}

bool LoggedBackend::send(int outputIndex, const QByteArray& message)
{
    // Logged before sending, so the line stands ahead of any reply and is there even if the send
    // fails.
    m_log.write(portName(outputIndex, true), true, message);
    return m_inner->send(outputIndex, message);
}

void LoggedBackend::setInputHandler(InputHandler handler)
{
    m_inner->setInputHandler([this, handler = std::move(handler)](int inputIndex, const QByteArray& bytes) {
        // Input is logged even when the handler is empty.
        m_log.write(portName(inputIndex, false), false, bytes);
        if (handler)
            handler(inputIndex, bytes);
    });
}

QString LoggedBackend::portName(int index, bool output) const
{
    const QStringList names = m_inner->portNames(output);
    // With two ports, index 1 gives the second name and index 2 gives "port 2".
    return index >= 0 && index < names.size() ? names.at(index) : QStringLiteral("port %1").arg(index);
}
