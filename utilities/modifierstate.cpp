#include "utilities/modifierstate.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QThread>

#include <atomic>

namespace NS_Utilities {

namespace {

std::atomic<int> snapshot{NoButton};

constexpr ButtonState TrackedKeys = ShiftButton | ControlButton | AltButton;

void store(Qt::KeyboardModifiers modifiers)
{
    snapshot.store(buttonStateFromQt(modifiers) & TrackedKeys);
}

// A key event of a modifier key itself may or may not carry that modifier, depending
// on the platform; the key says for sure.
Qt::KeyboardModifiers afterKey(const QKeyEvent* event)
{
    Qt::KeyboardModifiers modifiers = event->modifiers();
    Qt::KeyboardModifier changed = Qt::NoModifier;
    switch (event->key()) {
    case Qt::Key_Shift:
        changed = Qt::ShiftModifier;
        break;
    case Qt::Key_Control:
        changed = Qt::ControlModifier;
        break;
    case Qt::Key_Alt:
        changed = Qt::AltModifier;
        break;
    default:
        return modifiers;
    }
    modifiers.setFlag(changed, event->type() == QEvent::KeyPress);
    return modifiers;
}

const QString TrackerName = QStringLiteral("NS_Utilities::ModifierTracker");

class ModifierTracker : public QObject {
public:
    explicit ModifierTracker(QObject* parent)
        : QObject(parent)
    {
        setObjectName(TrackerName);
    }
    ~ModifierTracker() override { snapshot.store(NoButton); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            store(afterKey(static_cast<QKeyEvent*>(event)));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            store(static_cast<QInputEvent*>(event)->modifiers());
            break;
        case QEvent::ApplicationActivate:
            // Keys may have changed while another program had the keyboard.
            if (watched == QCoreApplication::instance())
                store(QGuiApplication::queryKeyboardModifiers());
            break;
        default:
            break;
        }
        return false;
    }
};

void installTracker()
{
    QCoreApplication* app = QCoreApplication::instance();
    // Called while the application object is still being built, so its final type is
    // not known yet; a filter on a non-GUI application simply sees no input.
    if (!app || app->findChild<QObject*>(TrackerName, Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new ModifierTracker(app));
}

// Runs for every application object, and at once when the library is loaded into a
// running one, possibly on another thread: the filter must be made on the GUI thread.
void startTracking()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (QThread::currentThread() == app->thread())
        installTracker();
    else
        QMetaObject::invokeMethod(app, &installTracker, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startTracking)

ButtonState modifierState()
{
    return ButtonState(snapshot.load());
}

} // namespace NS_Utilities
