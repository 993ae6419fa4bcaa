/*
 * Wraps a call in a one-shot timer; starting it again while pending restarts the delay.
 */
#include "widgets/deferredcall.h"

CDeferredCall::CDeferredCall(QObject* owner, const char* name, int delayMs, std::function<void()> call)
    : QTimer(owner)
{
    setObjectName(QString::fromLatin1(name));
    setSingleShot(true);
    setInterval(delayMs);
    connect(this, &QTimer::timeout, this, std::move(call));
}
