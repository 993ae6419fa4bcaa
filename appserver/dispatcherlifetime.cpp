/*
 * Creates, feeds and removes the one marshalling dispatcher under a single mutex, so a post finds
 * it either whole or gone. Creation needs an application and does nothing when a dispatcher
 * already stands.
 */
#include "appserver/dispatcherlifetime.h"

#include "appserver/appserver.h"
#include "appserver/marshalldispatcher.h"
#include "appserver/marshallevent.h"

#include <QCoreApplication>

#include <mutex>

namespace {

// Held only briefly and never while waiting, so the GUI thread can always take it.
std::mutex& dispatcherMutex()
{
    static std::mutex mutex;
    return mutex;
}

void deleteMarshallDispatcher()
{
    std::lock_guard<std::mutex> lock(dispatcherMutex());
    delete CAppServer::s_marshallDispatcher.exchange(nullptr);
}

} // namespace

void createDispatcher()
{
    if (!QCoreApplication::instance())
        return;
    std::lock_guard<std::mutex> lock(dispatcherMutex());
    if (CAppServer::s_marshallDispatcher.load())
        return;
    auto* dispatcher = new CMarshallDispatcher;
    CAppServer::MoveToGuiThread(dispatcher);
    CAppServer::s_marshallDispatcher.store(dispatcher);
    // The application's destructor runs the routine and forgets it, so each new dispatcher
    // registers it again.
    qAddPostRoutine(deleteMarshallDispatcher);
}

bool postToDispatcher(TMarshallEvent* event)
{
    if (!event)
        return false;
    std::lock_guard<std::mutex> lock(dispatcherMutex());
    QObject* dispatcher = CAppServer::s_marshallDispatcher.load();
    if (!dispatcher) {
        delete event;
        return false;
    }
    // Qt owns the event from here on and deletes it after delivery.
    QCoreApplication::postEvent(dispatcher, event);
    return true;
}
