/*
 * Ties the Qt main window and its central area to two host windows and turns their events into
 * callbacks. A close is refused and passed on as a request until closeForGood() lets it through.
 */
#include "host/app/hostwindow.h"

#include "platform/windowtable.h"

#include <QCloseEvent>
#include <QResizeEvent>

HostWindow::HostWindow()
    : m_area(new QWidget(this))
{
    setWindowTitle(QStringLiteral("terla-host"));
    m_area->setObjectName(QStringLiteral("pageArea"));
    setCentralWidget(m_area);
    // The frame comes first because the page window is created as its child.
    m_frame = CreateHostWindow(this, nullptr, WS_POPUP, 0, nullptr);
    m_page = CreateHostWindow(m_area, m_frame, WS_CHILD, 0, nullptr);
    m_area->installEventFilter(this);
}

HostWindow::~HostWindow()
{
    DestroyWindow(m_frame);
}

void HostWindow::fitPage(const QSize& size)
{
    // The minimum makes the size hint hold the whole page, say 800 by 600; clearing it after the
    // resize lets the user shrink the window again.
    m_area->setMinimumSize(size);
    resize(sizeHint());
    m_area->setMinimumSize(QSize(0, 0));
}

void HostWindow::closeForGood()
{
    m_closing = true;
    close();
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    // Without a callback nobody could answer the request, so the window just closes.
    if (m_closing || !onCloseRequest) {
        event->accept();
        return;
    }
    event->ignore();
    onCloseRequest();
}

bool HostWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area && event->type() == QEvent::Resize && onPageResized)
        onPageResized(static_cast<QResizeEvent*>(event)->size());
    return QMainWindow::eventFilter(watched, event);
}
