#pragma once
// The time-outs of the bulk dialogs, in milliseconds, and the timer that runs a request's.
#include <QTimer>

namespace TransferTimes {

// From the request to the first progress value.
inline constexpr int FirstProgressMs = 8000;
// Between two progress values of a receive.
inline constexpr int NextProgressMs = 4000;
// How long a completed receive's full bar stays before its window closes.
inline constexpr int CompletedCloseDelayMs = 100;

// A receive request's single-shot time-out, named so that tests find it.
inline QTimer* makeRequestTimeout(QObject* parent)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(QStringLiteral("receiveTimeout"));
    timer->setSingleShot(true);
    return timer;
}

} // namespace TransferTimes
