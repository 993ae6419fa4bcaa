#pragma once
// The Qt main window that sits inside a host's window and follows that window's activation.
#include "rack_xdk21_qtkvbserver_export.h"

#include "platform/windowmessages.h"

#include <QMainWindow>
#include <QRecursiveMutex>

class RACK_XDK21_QTKVBSERVER_EXPORT CForeignWindowWrapper : public QMainWindow {
    Q_OBJECT

public:
    using ActivationCallback = void (*)(QObject* wrapper, int active);

    // GUI thread. Attaches to host at once (a null host leaves the wrapper detached). The
    // callback hears of every activation change of the watched window, on its thread.
    CForeignWindowWrapper(HWND host, const QPoint* position, const QSize* size, ActivationCallback activationCallback);
    ~CForeignWindowWrapper() override;

    // Attaches to a host window (a Qt widget's window makes the wrapper an ordinary child of
    // that widget), or detaches with a null host. A null position counts as (0, 0), a null
    // size as 0 by 0.
    void mySetParent(HWND host, const QPoint* position, const QSize* size, bool reparentNative);
    // Takes the window out of the host window without forgetting the host. Any thread.
    void myRemoveParent();

    HWND hostWindow() const { return m_host; }
    HWND watchedWindow() const { return m_watched; }
    bool isMdi() const { return m_mdi; }
    HWND nativeWindow() const { return m_native; }
    QRecursiveMutex& mutex() { return m_mutex; }

    // Hiding announces itself first.
    void setVisible(bool visible) override;

signals:
    void aboutToHide();

protected:
    // A key that no widget inside took goes to the host window as its Windows key message.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void attachToQtWidget(QWidget* widget);
    void watch(HWND host);
    void stopWatching();
    bool nativeExists() const;
    void setNativeTopStyle(DWORD topStyle);

    HWND m_host = nullptr;
    HWND m_watched = nullptr;
    bool m_mdi = false;
    WNDPROC m_previousProc = nullptr;
    ActivationCallback m_activationCallback = nullptr;
    QRecursiveMutex m_mutex;
    HWND m_native = nullptr;
};
