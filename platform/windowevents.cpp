/*
 * Turns the Qt events of a widget into the messages its window's procedure would get.
 * watchWindowEvents gives each widget a filter for activation, focus and visibility, makes sure
 * one application-wide filter watches mouse presses, and connects to the activation signal of a
 * QMdiArea. The filters only observe: they run the procedure through SendMessageW before the
 * widget handles the event, then return false so that Qt carries on. Show and hide send no message
 * but update WS_VISIBLE in the table.
 */
#include "platform/windowevents.h"

#include "platform/windowtable.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace {

// A button without a case of its own, such as an extra side button, is reported as the left one.
UINT buttonMessage(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return WM_RBUTTONDOWN;
    case Qt::MiddleButton:
        return WM_MBUTTONDOWN;
    default:
        return WM_LBUTTONDOWN;
    }
}

// A press in a window that is not the active one asks the window under the mouse (and
// through DefWindowProcW its parents) whether it activates, as Windows does.
class MouseActivationFilter : public QObject {
public:
    explicit MouseActivationFilter(QObject* application)
        : QObject(application)
    {
        setObjectName(Name);
    }

    static void installOnce()
    {
        // The filter is looked up by name among the application's children instead of in a static
        // flag, so a later application object in the same process gets a filter of its own.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || app->findChild<QObject*>(Name, Qt::FindDirectChildrenOnly))
            return;
        app->installEventFilter(new MouseActivationFilter(app));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
            return false;
        const auto* press = static_cast<QMouseEvent*>(event);
        // An ignored press travels up to the parents as copies: one message per press.
        const Press current {press->timestamp(), press->globalPosition(), press->button()};
        if (current == m_lastPress)
            return false;
        // Stored before the checks below, so the copies of a press are skipped even when the press
        // itself sends nothing.
        m_lastPress = current;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isActiveWindow())
            return false;
        HWND target = WindowOfWidget(widget);
        if (!target)
            return false;
        // A left press gives 0x02010001 as lParam: hit-test code low, button message high. The
        // answer is not used; the widget gets the press either way.
        SendMessageW(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(GetAncestor(target, GA_ROOT)),
                     MakeLParam(WORD(HTCLIENT), WORD(buttonMessage(press->button()))));
        return false;
    }

private:
    static inline const QString Name = QStringLiteral("WindowTable::MouseActivationFilter");

    struct Press {
        quint64 timestamp = 0;
        QPointF position;
        Qt::MouseButton button = Qt::NoButton;
        bool operator==(const Press& other) const
        {
            return timestamp == other.timestamp && position == other.position && button == other.button;
        }
    };
    Press m_lastPress;
};

// A child object of its widget and deleted with it. It keeps the handle only, so once the window
// has left the table its messages go nowhere.
class WindowEventFilter : public QObject {
public:
    WindowEventFilter(QWidget* widget, HWND window)
        : QObject(widget)
        , m_window(window)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::WindowActivate:
            // Qt tells child widgets of the activation as well, while these messages belong to
            // top-level windows.
            if (widget->isWindow()) {
                SendMessageW(m_window, WM_NCACTIVATE, TRUE, 0);
                SendMessageW(m_window, WM_ACTIVATE, WA_ACTIVE, 0);
            }
            break;
        case QEvent::WindowDeactivate:
            if (widget->isWindow()) {
                SendMessageW(m_window, WM_NCACTIVATE, FALSE, 0);
                SendMessageW(m_window, WM_ACTIVATE, WA_INACTIVE, 0);
            }
            break;
        case QEvent::FocusIn:
            SendMessageW(m_window, WM_SETFOCUS, 0, 0);
            break;
        case QEvent::FocusOut:
            SendMessageW(m_window, WM_KILLFOCUS, 0, 0);
            break;
        case QEvent::Show:
            noteWindowVisible(m_window, true);
            break;
        case QEvent::Hide:
            noteWindowVisible(m_window, false);
            break;
        default:
            break;
        }
        return false;
    }

private:
    const HWND m_window;
};

// The deactivated and the activated child each get WM_MDIACTIVATE naming both.
void watchSubWindowActivation(QMdiArea* area)
{
    // Shared, so that it lives as long as the connected lambda; the QPointer turns null when the
    // sub-window is deleted, and a deleted one is then not named as the former child.
    auto previous = std::make_shared<QPointer<QMdiSubWindow>>();
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [previous](QMdiSubWindow* activated) {
        if (activated == previous->data())
            return;
        // Both handles are read before previous is overwritten. Either may be null, when no
        // sub-window is active or it has no window, and that side then gets no message.
        HWND before = tableWindowOf(previous->data());
        HWND after = tableWindowOf(activated);
        *previous = activated;
        const WPARAM wParam = reinterpret_cast<WPARAM>(before);
        const LPARAM lParam = reinterpret_cast<LPARAM>(after);
        if (before)
            SendMessageW(before, WM_MDIACTIVATE, wParam, lParam);
        if (after)
            SendMessageW(after, WM_MDIACTIVATE, wParam, lParam);
    });
}

} // namespace

void watchWindowEvents(QWidget* widget, HWND window)
{
    new WindowEventFilter(widget, window);
    MouseActivationFilter::installOnce();
    if (auto* area = qobject_cast<QMdiArea*>(widget))
        watchSubWindowActivation(area);
}
