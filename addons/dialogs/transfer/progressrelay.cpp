/*
 * Takes percent values and error codes to the GUI thread: a report made there is emitted at once,
 * one from another thread travels as a posted event. In coalescing mode the event only wakes the
 * relay and the value is read from latest_ on delivery, so 10, 11 and 12 reported before the GUI
 * thread gets to it come out as one 12. The state shared by the threads is guarded by mutex_.
 */
#include "addons/dialogs/transfer/progressrelay.h"

#include "appserver/appserver.h"
#include "appserver/marshallevent.h"
#include "utilities/systemhelpers.h"

#include <QCoreApplication>
#include <QMutexLocker>

ProgressRelay::ProgressRelay(Mode mode)
    : mode_(mode)
{
}

void ProgressRelay::reportProgress(int percent)
{
    if (NS_Utilities::mainThreadRunning())
        emit progress(percent);
    else
        postProgress(percent);
}

void ProgressRelay::reportError(int code)
{
    if (NS_Utilities::mainThreadRunning())
        emit error(code);
    else
        postError(code);
}

void ProgressRelay::postProgress(int percent)
{
    QMutexLocker lock(&mutex_);
    if (closed_)
        return;
    if (mode_ == Coalescing) {
        latest_ = percent;
        if (posted_)
            return;
        // Undone below if the post fails, so that the next value tries again instead of relying on
        // an event that never comes.
        posted_ = true;
    }
    // The event guards the relay: delivered after the relay went, it does nothing.
    if (!CAppServer::post(new TMarshallEvent(this, &ProgressRelay::deliverQueued, percent)))
        posted_ = false;
}

void ProgressRelay::postError(int code)
{
    QMutexLocker lock(&mutex_);
    if (!closed_)
        CAppServer::post(new TMarshallEvent(this, &ProgressRelay::deliverError, code));
}

void ProgressRelay::close()
{
    QMutexLocker lock(&mutex_);
    closed_ = true;
    // A dropped event returns before it clears this flag; left set, it would keep a reopened relay
    // from queuing updates.
    posted_ = false;
}

void ProgressRelay::reopen()
{
    QMutexLocker lock(&mutex_);
    closed_ = false;
}

void ProgressRelay::deliverQueued(QObject* target, int value)
{
    if (auto* relay = qobject_cast<ProgressRelay*>(target))
        relay->deliverProgress(value);
}

void ProgressRelay::deliverProgress(int value)
{
    {
        QMutexLocker lock(&mutex_);
        if (closed_)
            return;
        if (mode_ == Coalescing) {
            value = latest_;
            posted_ = false;
        }
    }
    // Emitted with the lock released: a slot may call close(), which takes the same non-recursive
    // mutex.
    emit progress(value);
}

void ProgressRelay::deliverError(QObject* target, int code)
{
    auto* relay = qobject_cast<ProgressRelay*>(target);
    if (!relay)
        return;
    {
        QMutexLocker lock(&relay->mutex_);
        if (relay->closed_)
            return;
    }
    emit relay->error(code);
}

void ProgressRelayDisposer::operator()(ProgressRelay* relay) const
{
    relay->close();
    if (QCoreApplication::instance())
        relay->deleteLater();
    else
        delete relay;
}
