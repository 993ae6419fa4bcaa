#pragma once
// The surface manager's 100 ms timer: an object of the GUI thread that ticks the manager
// with the memory API's lock taken, and that a manager on another thread can leave
// behind safely when it goes.
#include <QRecursiveMutex>
#include <QObject>

class CRemoteCtrlMng;
class IMemAPI;

class CSurfaceTicker : public QObject {
    Q_OBJECT
public:
    CSurfaceTicker(CRemoteCtrlMng* target, IMemAPI* api);
    ~CSurfaceTicker() override;

    // Starts the timer on the ticker's own thread.
    void Start(int intervalMs);
    // The target is gone: no tick reaches it after this returns; the ticker deletes itself
    // on its own thread.
    void Release();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QRecursiveMutex m_lock;
    CRemoteCtrlMng* m_target;
    IMemAPI* m_api;
    int m_timer = 0;
};
