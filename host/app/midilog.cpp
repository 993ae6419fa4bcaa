/*
 * Turns each message into one text line and appends it under a lock, so lines from different
 * threads do not mix.
 */
#include "host/app/midilog.h"

#include <QByteArray>

#include <cstdio>

MidiLog::MidiLog(const QString& target)
{
    if (target == QLatin1String("-"))
        m_file.open(stderr, QIODevice::WriteOnly | QIODevice::Text);
    else {
        m_file.setFileName(target);
        m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    }
    m_sinceOpen.start();
}

void MidiLog::write(const QString& port, bool output, const QByteArray& message)
{
    // Built before the lock is taken, to hold it only for the write. An elapsed time of 12345 ms
    // becomes "12.345".
    const QByteArray line = QStringLiteral("%1 %2 %3 ")
                                .arg(double(m_sinceOpen.elapsed()) / 1000.0, 0, 'f', 3)
                                .arg(port, QLatin1String(output ? "out" : "in"))
                                .toUtf8()
        + message.toHex(' ').toUpper() + '\n';
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_file.isOpen())
        return;
    m_file.write(line);
    // Flushed line by line, so the log is complete up to the last message even if the process
    // dies.
    m_file.flush();
}
