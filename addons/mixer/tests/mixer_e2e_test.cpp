// The mixer through terla-host's parts in this process, on the loopback driver: the mixer
// opens with the page, and a drag on a strip's knob edits its part's parameter.
#include "host/app/hostprogram.h"
#include "memapi/memproxy.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDial>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int RunLimitMs = 60000;

// A move with the left button held, as a drag delivers it.
void dragTo(QWidget* widget, const QPoint& position)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(position), QPointF(widget->mapToGlobal(position)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

class MixerEndToEnd : public ::testing::Test {
protected:
    MixerEndToEnd()
    {
        qputenv("TERLA_MIDI_DRIVER", "loopback");
        qputenv("TERLA_REGISTRY", m_home.filePath(QStringLiteral("registry.json")).toLocal8Bit());
        qputenv("TERLA_SETTINGS", m_home.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
        m_options.projectFile = m_home.filePath(QStringLiteral("p.terlaproject"));
        m_options.driver = QStringLiteral("loopback");
        m_options.editorLibrary = QStringLiteral(TERLA_EDITOR_LIBRARY);
    }

    bool waitFor(const std::function<bool()>& condition)
    {
        QElapsedTimer limit;
        limit.start();
        while (!condition() && limit.elapsed() < RunLimitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return condition();
    }

    // The bound control of that name for a part, once the mixer shows it.
    template <class Control>
    Control* control(const char* name, int part)
    {
        Control* found = nullptr;
        waitFor([&] {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* proxy = dynamic_cast<TMemProxy*>(widget);
                if (widget->objectName() == QLatin1String(name) && proxy && proxy->isConnected()
                    && proxy->instance == part && widget->isVisible())
                    found = qobject_cast<Control*>(widget);
            }
            return found != nullptr;
        });
        return found;
    }

    QTemporaryDir m_home;
    HostOptions m_options;
    int m_argc = 0;
    QApplication m_app {m_argc, nullptr};
};

TEST_F(MixerEndToEnd, TheMixerOpensWithThePageAndADragOnStrip3sPanEditsPart3sPan)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    HostProgram program(m_options, sinceStart);
    int exitCode = -1;
    QObject::connect(&program, &HostProgram::finished, [&](int code) { exitCode = code; });
    program.start();
    ASSERT_TRUE(waitFor([&] { return program.pageShown() || exitCode != -1; }));
    ASSERT_TRUE(program.pageShown());

    auto* pan = control<QDial>("ChPan", 2);
    ASSERT_NE(pan, nullptr) << "the mixer opened with the page";

    // A drag from the knob's left over its top turns strip 3's pan up, whether the knobs
    // follow the pointer round or up and down.
    const int before = pan->value();
    const QPoint centre = pan->rect().center();
    QTest::mousePress(pan, Qt::LeftButton, {}, centre + QPoint(-12, 0));
    for (const QPoint& step : {QPoint(-8, -10), QPoint(0, -14), QPoint(10, -16)})
        dragTo(pan, centre + step);
    QTest::mouseRelease(pan, Qt::LeftButton, {}, centre + QPoint(10, -16));
    ASSERT_GT(pan->value(), before);
    // The edit is part 3's pan in the editor's memory.
    auto* proxy = dynamic_cast<TMemProxy*>(static_cast<QWidget*>(pan));
    IMemAPI* api = proxy->memAPI();
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api->MAPI_getValue(0x37, 0x0E, 2, 0, nullptr), pan->value());

    program.window().close();
    ASSERT_TRUE(waitFor([&] { return exitCode != -1; }));
    EXPECT_EQ(exitCode, 0);
}

} // namespace
