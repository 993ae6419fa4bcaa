#pragma once
// What the end-to-end tests of the editor's views share: terla-host in the test's process
// with its simulated rack behind "Loopback 1", the device's parameter changes, the messages
// the editor sent the rack, the bound controls it shows, its menu bar's items, and a user's
// clicks and drags.
#include "host/app/hostports.h"
#include "host/tests/inprocesshost.h"
#include "memapi/memproxy.h"
#include "platform/midiloopback.h"
#include "simdevice/simulatedrack.h"
#include "utilities/dialogscript.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

// A parameter change for device 0: F0 7D 10 5A, the address, the data, the checksum.
inline QByteArray parameterChange(uint8_t high, uint8_t middle, uint8_t low, const QByteArray& data)
{
    QByteArray message = QByteArray::fromHex("F07D105A");
    message.append(char(high)).append(char(middle)).append(char(low)).append(data);
    int sum = high + middle + low;
    for (char byte : data)
        sum += uint8_t(byte);
    message.append(char(uint8_t(-sum) & 0x7F)).append(char(0xF7));
    return message;
}

// The same with a single byte of data.
inline QByteArray parameterChange(uint8_t high, uint8_t middle, uint8_t low, uint8_t value)
{
    return parameterChange(high, middle, low, QByteArray(1, char(value)));
}

// A click; the button takes the next one once its pressed look has gone, which the test
// brings about at once rather than waiting for it.
inline void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    QMetaObject::invokeMethod(button->findChild<QObject*>(QStringLiteral("clickDelay")), "timeout");
}

// A move with the left button held, as a drag delivers it.
inline void dragTo(QWidget* widget, const QPoint& position)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(position), QPointF(widget->mapToGlobal(position)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Whether the widget is a control connected to that parameter.
inline bool boundTo(QWidget* widget, int element, int instance, int parameter)
{
    auto* proxy = dynamic_cast<TMemProxy*>(widget);
    return proxy && proxy->isConnected() && proxy->element == element && proxy->instance == instance
        && proxy->parameter == parameter;
}

// The editor's memory API that a bound control talks to; null for any other widget.
inline IMemAPI* memAPIOf(QWidget* control)
{
    auto* proxy = dynamic_cast<TMemProxy*>(control);
    return proxy ? proxy->memAPI() : nullptr;
}

class RackEndToEnd : public InProcessHost {
protected:
    // The rack's pair: "Loopback 1".
    static constexpr int RackPair = 0;

    // Starts terla-host; true once the page shows, `ready` holds and start-up's offer to
    // receive the preset voices (a modal dialog shortly after the windows open) has been
    // turned down, so that it takes none of a test's answers; what the editor sent the rack
    // until then is taken away.
    bool startProgram(const std::function<bool()>& ready = [] { return true; })
    {
        std::atomic<bool> offered {false};
        NS_Utilities::DialogScript declinePresets([&offered](const NS_Utilities::DialogRequest& request) {
            if (request.kind == NS_Utilities::DialogKind::ModalRun && request.dialog
                && request.dialog->objectName() == QLatin1String("PresetReceiveDialog"))
                offered = true;
            return NS_Utilities::defaultDialogAnswer(request);
        });
        m_program = start();
        if (!m_program || !waitFor([&] { return ready() && offered.load(); }))
            return false;
        midiLoopback().takeSent(RackPair);
        return true;
    }

    SimulatedRack& rack() { return m_program->ports().rack(); }

    // The system-exclusive messages the editor sent to the rack since the last call.
    static QList<QByteArray> sentSystemExclusive()
    {
        QList<QByteArray> messages;
        for (const LoopbackMessage& message : midiLoopback().takeSent(RackPair)) {
            if (!message.isShort)
                messages << message.bytes;
        }
        return messages;
    }

    // The same, once `done` holds.
    QList<QByteArray> sentOnceDone(const std::function<bool()>& done)
    {
        EXPECT_TRUE(waitFor(done));
        return sentSystemExclusive();
    }

    // The shown, connected control of that name for a part; null when there is none.
    template <class Control>
    static Control* shownControl(const char* name, int part)
    {
        Control* found = nullptr;
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* proxy = dynamic_cast<TMemProxy*>(widget);
            if (widget->objectName() == QLatin1String(name) && proxy && proxy->isConnected()
                && proxy->instance == part && widget->isVisible())
                found = qobject_cast<Control*>(widget);
        }
        return found;
    }

    // The same, once the editor shows it.
    template <class Control>
    Control* control(const char* name, int part)
    {
        Control* found = nullptr;
        waitFor([&] { return (found = shownControl<Control>(name, part)) != nullptr; });
        return found;
    }

    // The menu bar of the program's window that holds the editor's menus; null before it has any.
    QMenuBar* menuBar()
    {
        for (QMenuBar* bar : m_program->window().findChildren<QMenuBar*>()) {
            if (!bar->actions().isEmpty())
                return bar;
        }
        return nullptr;
    }

    // The item of a menu of the menu bar, by their texts; null when there is none.
    QAction* menuItem(const QString& menu, const QString& item)
    {
        QMenuBar* bar = menuBar();
        if (!bar)
            return nullptr;
        for (QAction* popup : bar->actions()) {
            if (popup->text() != menu || !popup->menu())
                continue;
            for (QAction* action : popup->menu()->actions()) {
                if (action->text() == item)
                    return action;
            }
        }
        return nullptr;
    }

    std::unique_ptr<HostProgram> m_program;
};
