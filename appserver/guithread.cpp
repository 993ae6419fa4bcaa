/*
 * Runs the library's QApplication on one lasting thread and lets other threads wait for its start
 * and end. The starter sets m_startRequested, the thread answers with m_applicationAlive, and both
 * change under m_mutex with a notification for the waiters.
 */
#include "appserver/guithread.h"

#include "appserver/dispatcherlifetime.h"
#include "platform/workwait.h"

#include <QApplication>
#include <QtGlobal>

#include <chrono>

namespace {

// Without a display the application would fail to start; the offscreen platform serves then.
void chooseOffscreenWithoutDisplay()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace

GuiThread& GuiThread::instance()
{
    // Never destroyed: the thread waits on it until the process ends.
    static GuiThread* thread = new GuiThread;
    return *thread;
}

bool GuiThread::startApplication()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The thread is made once; later starts only raise the flag and wake it.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    m_startRequested = true;
    m_changed.notify_all();
    return m_changed.wait_for(lock, std::chrono::milliseconds(StartLimitMs), [this] { return m_applicationAlive; });
}

bool GuiThread::waitApplicationGone()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(EndLimitMs),
        [this] { return !m_applicationAlive && !m_startRequested; });
}

void GuiThread::run()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            WaitForWork(m_changed, lock, "GuiThread", [this] { return m_startRequested; });
        }
        runApplication();
    }
}

void GuiThread::runApplication()
{
    chooseOffscreenWithoutDisplay();
    // QApplication keeps a reference to argc, so it has to outlive the application.
    static int argc = 0;
    {
        QApplication application(argc, nullptr);
        // Only the server's last release ends this application, not its last window.
        application.setQuitOnLastWindowClosed(false);
        // Done before the start is announced, so startApplication() returns true only after the
        // dispatcher has been set up.
        createDispatcher();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Both flags change under one lock, so waitApplicationGone() cannot catch them both
            // false and take a starting application for one that is gone.
            m_startRequested = false;
            m_applicationAlive = true;
        }
        m_changed.notify_all();
        application.exec();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_applicationAlive = false;
    m_changed.notify_all();
}
