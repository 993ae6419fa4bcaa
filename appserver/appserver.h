#pragma once
// The one QApplication of the process, its use count, call marshalling and the busy cursor.
#include "rack_xdk21_qtkvbserver_export.h"

#include <QRecursiveMutex>

#include <atomic>
#include <cstdint>

class QApplication;
class QObject;
class TMarshallEvent;

class RACK_XDK21_QTKVBSERVER_EXPORT CAppServer {
public:
    // The first call starts the application (on a GUI thread of its own unless the process
    // already has one); every call takes one use that release() gives back.
    static CAppServer& Instance();

    // The process's application, whoever created it.
    QApplication& app() const;

    void use();
    // The last release on the GUI thread quits the application this library started.
    void release();
    int32_t usageCount() const;

    // Shows the wait cursor until the GUI thread is back in its event loop. GUI thread only.
    static void PrepareForBusyAction();

    // Posts to the dispatcher from any thread; without a dispatcher the event is deleted
    // and the answer is false.
    static bool post(TMarshallEvent* event);

    // Hands an object made on a host thread to the GUI thread, so that its timers, posted
    // events and deleteLater run there. Call it on the thread that made the object.
    static void MoveToGuiThread(QObject* object);

    // Waits until the application this library started has been destroyed (at once when the
    // application is somebody else's). A process must not exit while Qt still tears it down
    // on the GUI thread. False on time-out.
    static bool WaitForApplicationEnd();

    // Guards creation and release; never deleted.
    static QRecursiveMutex* s_lock;
    // Null before the first Instance() and after the application it served is gone.
    static std::atomic<QObject*> s_marshallDispatcher;

    CAppServer(const CAppServer&) = delete;
    CAppServer& operator=(const CAppServer&) = delete;

private:
    CAppServer() = default;
    ~CAppServer() = default;

    void createAppServer();
    void quitApplication();

    std::atomic<int32_t> m_useCount {0};
};
