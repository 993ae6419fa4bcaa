#pragma once
// The events a recall posts to its controller, so that its timer and the observers are
// only touched on the GUI thread.
#include <QEvent>

class QTimer;

enum RecallEventType {
    kRecallTimerStartEvent = 2345,
    kRecallGuiUpdateEvent = 3456,
    kTotalRecallTimerStopEvent = 5004,
};

// Restarts the single-shot timer with ms; a negative ms only stops it.
class TimerStartEvent : public QEvent {
public:
    explicit TimerStartEvent(int ms) : QEvent(static_cast<QEvent::Type>(kRecallTimerStartEvent)), ms(ms) {}
    const int ms;
};

class GuiUpdateEvent : public QEvent {
public:
    GuiUpdateEvent() : QEvent(static_cast<QEvent::Type>(kRecallGuiUpdateEvent)) {}
};

class TotalRecallTimerStopEvent : public QEvent {
public:
    explicit TotalRecallTimerStopEvent(QTimer* timer)
        : QEvent(static_cast<QEvent::Type>(kTotalRecallTimerStopEvent)), timer(timer)
    {
    }
    QTimer* const timer;
};
