#pragma once
// terla-host's MIDI log: a line for every message on its ports, both directions, with the
// time since the log opened, the port's name, "in" or "out" and the bytes in hex. Input is
// logged as the port delivers it, which both drivers do a message at a time.
//
//     12.345 Loopback 1 out F0 7D 10 5A 37 02 0D 40 7A F7
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <mutex>

class QByteArray;

class MidiLog {
public:
    // "-" is standard error; any other name a file, written anew.
    explicit MidiLog(const QString& target);

    bool isOpen() const { return m_file.isOpen(); }
    QString errorString() const { return m_file.errorString(); }

    // Called from any thread: the backends send and receive on threads of their own.
    void write(const QString& port, bool output, const QByteArray& message);

private:
    QFile m_file;
    QElapsedTimer m_sinceOpen;
    std::mutex m_lock;
};
