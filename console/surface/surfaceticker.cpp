#include "console/surface/surfaceticker.h"

#include "console/surface/remotectrlmng.h"
#include "memapi/imemapi.h"

#include "appserver/appserver.h"
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimerEvent>

CSurfaceTicker::CSurfaceTicker(CRemoteCtrlMng* target, IMemAPI* api) : m_target(target), m_api(api)
{
    CAppServer::MoveToGuiThread(this);
}

CSurfaceTicker::~CSurfaceTicker()
{
    if (m_timer)
        killTimer(m_timer);
}

void CSurfaceTicker::Start(int intervalMs)
{
    // Without an application there is no event loop to drive it; tests tick by hand.
    if (!QCoreApplication::instance())
        return;
    QMetaObject::invokeMethod(
        this, [this, intervalMs] { m_timer = startTimer(intervalMs); }, Qt::AutoConnection);
}

void CSurfaceTicker::Release()
{
    {
        QMutexLocker lock(&m_lock);
        m_target = nullptr;
        m_api = nullptr;
    }
    if (thread() == QThread::currentThread())
        delete this;
    else
        deleteLater();
}

void CSurfaceTicker::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer)
        return;
    // The lock only keeps the target alive; the API lock is tried, never waited for, so a
    // thread that holds it while releasing the target cannot deadlock with a tick.
    QMutexLocker lock(&m_lock);
    if (!m_target)
        return;
    if (m_api && m_api->MAPI_tryLock() != S_OK)
        return;
    m_target->Tick();
    if (m_api)
        m_api->MAPI_lock(false);
}
