#pragma once
// A fixture for the controls' tests: an application with its marshalling dispatcher, the
// test model and a window to put controls in, and mouse input with explicit buttons.
#include "appserver/appserver.h"

#include "testmodel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

// How long a test waits for what the GUI thread's events do; long, so that a loaded
// machine passes.
constexpr int kGuiPatienceMs = 20000;

class WidgetTest : public ::testing::Test {
protected:
    WidgetTest()
    {
        server_ = &CAppServer::Instance();
        window.resize(300, 300);
    }
    ~WidgetTest() override { server_->release(); }

    // Binds every control of the window to the layer, and delivers what the binding posted.
    void bindWindow(int layer = 0)
    {
        model->MAPI_applyLayer(&window, layer);
        QCoreApplication::sendPostedEvents();
    }

    // Gives the widget the keyboard focus, as a click into an active window does.
    void focus(QWidget* w)
    {
        QApplication::setActiveWindow(w->window());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w->window(), kGuiPatienceMs));
        w->setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->hasFocus(); }, kGuiPatienceMs));
    }

    // Changes a value in the model and waits until the notification reached the GUI thread.
    template <typename Done>
    void changeInModel(int element, int parameter, int instance, int value, Done done)
    {
        model->store(element, parameter, instance, value);
        EXPECT_TRUE(QTest::qWaitFor(done, kGuiPatienceMs));
    }

    static void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, modifiers);
        QApplication::sendEvent(w, &event);
    }
    static void press(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(w, QEvent::MouseButtonPress, at, button, button, modifiers);
    }
    static void move(QWidget* w, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        mouse(w, QEvent::MouseMove, at, Qt::NoButton, buttons);
    }
    static void release(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        mouse(w, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    static void wheel(QWidget* w, QPoint at, int delta)
    {
        QWheelEvent event(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
    }

    int argc_ = 0;
    QApplication app_{argc_, nullptr};
    CAppServer* server_ = nullptr;
    ApiPtr<TestModel> model{new TestModel};
    QWidget window;
};
