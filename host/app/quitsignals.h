#pragma once
// SIGTERM and SIGINT as a request to quit, delivered on the event loop: the handler only
// writes a byte into a socket pair that a notifier watches. The first signal asks; the
// handlers are then put back to the default, so a second one ends the process at once.
#include <QObject>

#include <memory>

class QSocketNotifier;

class QuitSignals : public QObject {
    Q_OBJECT
public:
    QuitSignals();
    ~QuitSignals() override;

    bool isActive() const { return m_notifier != nullptr; }

signals:
    // The signal's number.
    void quitRequested(int signal);

private:
    void readSignal();

    int m_sockets[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
};
