#pragma once
// The host's frame on screen: a main window whose central area is the host window that the
// editor's page sits in. Both are windows of the window table.
#include "platform/windowmessages.h"

#include <QMainWindow>

#include <functional>

class HostWindow : public QMainWindow {
public:
    HostWindow();
    ~HostWindow() override;

    HWND frameWindow() const { return m_frame; }
    HWND pageWindow() const { return m_page; }
    QWidget* pageArea() const { return m_area; }
    // Fits the page area to the page's size.
    void fitPage(const QSize& size);

    // Called instead of closing: the host closes the window once the editor is saved and gone.
    std::function<void()> onCloseRequest;
    // Called when the page area changes its size.
    std::function<void(const QSize&)> onPageResized;
    void closeForGood();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_area;
    HWND m_frame = nullptr;
    HWND m_page = nullptr;
    bool m_closing = false;
};
