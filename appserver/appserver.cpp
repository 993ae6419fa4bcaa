/*
 * Keeps one shared, counted server for the process and ties it to a QApplication, either one
 * already there or one that GuiThread starts on request. Creation and release run under s_lock;
 * the release that brings the count to zero on the main thread quits an application of the
 * library's own and deletes the server. Calls for the GUI thread travel as events through post()
 * to the dispatcher, which belongs to the application and not to the server.
 */
#include "appserver/appserver.h"

#include "appserver/dispatcherlifetime.h"
#include "appserver/guithread.h"
#include "appserver/marshallevent.h"

#include "utilities/systemhelpers.h"

#include <QApplication>
#include <QCursor>
#include <QMutexLocker>
#include <QThread>

// Recursive because release() still holds it when quitApplication() takes it again.
QRecursiveMutex* CAppServer::s_lock = new QRecursiveMutex;
std::atomic<QObject*> CAppServer::s_marshallDispatcher {nullptr};

namespace {

CAppServer* currentServer = nullptr;
// Whether the process's application is the one this library started.
bool ownApplication = false;

void restoreCursor(QObject*)
{
    QApplication::restoreOverrideCursor();
}

} // namespace

CAppServer& CAppServer::Instance()
{
    QMutexLocker locker(s_lock);
    if (currentServer) {
        currentServer->use();
        return *currentServer;
    }
    currentServer = new CAppServer;
    currentServer->createAppServer();
    return *currentServer;
}

void CAppServer::createAppServer()
{
    m_useCount.store(1);
    // The flag stays set after quitApplication(), which only asks the event loop to end, so a
    // restart knows that it has to wait here.
    if (ownApplication) {
        // An earlier application of ours is still shutting down.
        if (!GuiThread::instance().waitApplicationGone())
            qWarning("CAppServer: the previous application did not end in time");
        ownApplication = false;
    }
    if (!QCoreApplication::instance()) {
        ownApplication = GuiThread::instance().startApplication();
        if (!ownApplication)
            qWarning("CAppServer: the GUI thread did not start its application in time");
        return;
    }
    createDispatcher();
}

QApplication& CAppServer::app() const
{
    return *qApp;
}

void CAppServer::use()
{
    m_useCount.fetch_add(1);
}

void CAppServer::release()
{
    QMutexLocker locker(s_lock);
    // Off the main thread a count of zero changes nothing: the server stays, and the next
    // Instance() takes the count from 0 to 1.
    if (m_useCount.fetch_sub(1) - 1 != 0 || !NS_Utilities::mainThreadRunning())
        return;
    // The thread is about to end; nothing may hold it up now.
    QThread::currentThread()->setPriority(QThread::TimeCriticalPriority);
    currentServer = nullptr;
    quitApplication();
    delete this;
}

int32_t CAppServer::usageCount() const
{
    return m_useCount.load();
}

void CAppServer::quitApplication()
{
    QMutexLocker locker(s_lock);
    // An application that somebody else created is never quit.
    if (ownApplication && QCoreApplication::instance())
        QCoreApplication::exit(0);
}

void CAppServer::PrepareForBusyAction()
{
    if (!NS_Utilities::mainThreadRunning() || QCoreApplication::closingDown() || !s_marshallDispatcher.load())
        return;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Each call pushes one cursor and posts one restore, so three calls in a row stack three and
    // pop three.
    post(new TMarshallEvent(nullptr, restoreCursor));
}

void CAppServer::MoveToGuiThread(QObject* object)
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!object || !application || object->thread() == application->thread())
        return;
    object->moveToThread(application->thread());
}

bool CAppServer::WaitForApplicationEnd()
{
    return GuiThread::instance().waitApplicationGone();
}

bool CAppServer::post(TMarshallEvent* event)
{
    return postToDispatcher(event);
}
