#pragma once
// Carries progress values and error codes of a bulk transfer from the thread that reports
// them (the MIDI input thread, the bulk timer thread) to the GUI thread, where it emits
// them. A dialog owns one and closes it when its transfer ends; from then on nothing that
// arrives reaches the dialog.
#include <QMutex>
#include <QObject>

#include <memory>

class ProgressRelay : public QObject {
    Q_OBJECT
public:
    // Coalescing keeps at most one progress update queued: a value that comes while one
    // waits replaces it, so the newest value (a final 100 included) is always the one
    // shown. Otherwise every value is delivered in order.
    enum Mode { Coalescing, EveryValue };

    // Made on the GUI thread.
    explicit ProgressRelay(Mode mode);

    // Any thread; never waits for the GUI thread. On the GUI thread the value is emitted at
    // once, from any other it is posted there.
    void reportProgress(int percent);
    void reportError(int code);

    // After this nothing more is posted, and what is still queued is dropped.
    void close();
    void reopen();

signals:
    // GUI thread.
    void progress(int percent);
    void error(int code);

private:
    void postProgress(int percent);
    void postError(int code);
    static void deliverQueued(QObject* target, int value);
    static void deliverError(QObject* target, int code);
    void deliverProgress(int value);

    const Mode mode_;
    QMutex mutex_;
    bool closed_ = false;
    // Coalescing: the value the queued update shows, and whether one is queued.
    int latest_ = 0;
    bool posted_ = false;
};

// Closes the relay and deletes it from the event loop, so a report that was on its way when
// the dialog went still finds it.
struct ProgressRelayDisposer {
    void operator()(ProgressRelay* relay) const;
};
using ProgressRelayPtr = std::unique_ptr<ProgressRelay, ProgressRelayDisposer>;
