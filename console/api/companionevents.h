#pragma once
// The events by which the memory API's companion moves work that arrives on other threads
// onto the GUI thread.
#include <QEvent>

class QTimer;

enum CompanionEventType {
    kWindowOpenEvent = 1234,
    kRemoteFocusEvent = 1235,
    kNotifyAllEvent = 1236,
    kReceiveCompletedEvent = 3284,
    kRecallCompletedEvent = 3285,
    kSendProgressEvent = 5002,
    kTimerStartEvent = 5003,
    kTimerStopEvent = 5005,
};

// A window request (1234), or a focus request (1235, whose triple is not read: the latest
// one is taken from the companion).
class WindowOpenMessage : public QEvent {
public:
    WindowOpenMessage(CompanionEventType type, int x, int y, int z)
        : QEvent(static_cast<QEvent::Type>(type)), x(x), y(y), z(z)
    {
    }
    const int x;
    const int y;
    const int z;
};

class RecallCompleted : public QEvent {
public:
    RecallCompleted(bool p, bool q, bool r) : QEvent(static_cast<QEvent::Type>(kRecallCompletedEvent)), p(p), q(q), r(r)
    {
    }
    const bool p;
    const bool q;
    const bool r;
};

// Starts (5003) or stops (5005) a timer of the companion on the GUI thread.
class TerlaQObjTimerEvent : public QEvent {
public:
    TerlaQObjTimerEvent(CompanionEventType type, QTimer* timer, int intervalMs = 0)
        : QEvent(static_cast<QEvent::Type>(type)), timer(timer), intervalMs(intervalMs)
    {
    }
    QTimer* const timer;
    const int intervalMs;
};
