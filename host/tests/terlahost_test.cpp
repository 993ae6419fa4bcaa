#include "host/app/hostprogram.h"

#include "appserver/foreignwindowwrapper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int RunLimitMs = 60000;

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// terla-host as a user starts it, with a home of its own and the loopback ports.
class TerlaHostProgram : public ::testing::Test {
protected:
    ProgramRun run(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("TERLA_MIDI_DRIVER"), QStringLiteral("loopback"));
        environment.remove(QStringLiteral("TERLA_REGISTRY"));
        environment.remove(QStringLiteral("TERLA_SETTINGS"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TERLA_HOST_PROGRAM), arguments);
        ProgramRun result;
        if (!process.waitForFinished(RunLimitMs)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }

    QString path(const char* name) const { return m_home.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_home;
};

TEST_F(TerlaHostProgram, AnswersHelpAndVersionAndRefusesAnUnknownDriver)
{
    const ProgramRun help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--list-ports", "--driver", "--screenshot", "--startup-time", "project"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
    const ProgramRun version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith(QLatin1String("terla-host ")));
    const ProgramRun wrong = run({QStringLiteral("--driver"), QStringLiteral("winmm")});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.contains(QLatin1String("alsa or loopback")));
}

TEST_F(TerlaHostProgram, ListsTheSimulatedRackAmongItsPorts)
{
    const ProgramRun listed = run({QStringLiteral("--list-ports")});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.contains(QLatin1String("Input ports:\n  1: Loopback 1 (simulated TERLA-RACK)\n")))
        << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains(QLatin1String("Output ports:\n  1: Loopback 1 (simulated TERLA-RACK)\n")));
}

TEST_F(TerlaHostProgram, OffersTheSimulatedRackAsAPortOfItsOwnBesideTheMachinesPorts)
{
    const ProgramRun listed = run({QStringLiteral("--driver"), QStringLiteral("alsa"), QStringLiteral("--list-ports")});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.startsWith(QLatin1String("MIDI driver: alsa\n")));
    const QStringList lines = listed.out.split(QLatin1Char('\n'));
    const auto rackLines = lines.filter(QRegularExpression(QStringLiteral("^  \\d+: Simulated TERLA-RACK$")));
    EXPECT_EQ(rackLines.size(), 2) << listed.out.toStdString();
}

TEST_F(TerlaHostProgram, RendersItsWindowIntoAPictureAndQuits)
{
    const QString picture = path("window.png");
    const ProgramRun shot = run({QStringLiteral("--startup-time"), QStringLiteral("--screenshot"), picture, path("p.terlaproject")});
    ASSERT_EQ(shot.exitCode, 0) << shot.err.toStdString();
    EXPECT_TRUE(shot.out.contains(QLatin1String("page shown after"))) << shot.out.toStdString();
    const QImage image(picture, "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 996) << "the page's size";
    EXPECT_GE(image.height(), 716);
    EXPECT_FALSE(QFile::exists(path("p.terlaproject"))) << "an unchanged editor is not saved";
}

TEST_F(TerlaHostProgram, AProjectItCannotReadIsLeftAsItIs)
{
    const QString project = path("broken.terlaproject");
    {
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a project");
    }
    const ProgramRun started = run({QStringLiteral("--screenshot"), path("window.png"), project});
    EXPECT_EQ(started.exitCode, 0);
    EXPECT_TRUE(started.err.contains(QLatin1String("not a terla-host project file"))) << started.err.toStdString();
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a project"));
}

// terla-host's parts in this process, so that the test can look at the window.
class TerlaHostInProcess : public ::testing::Test {
protected:
    TerlaHostInProcess()
    {
        qputenv("TERLA_MIDI_DRIVER", "loopback");
        qputenv("TERLA_REGISTRY", m_home.filePath(QStringLiteral("registry.json")).toLocal8Bit());
        m_options.projectFile = m_home.filePath(QStringLiteral("p.terlaproject"));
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

    QTemporaryDir m_home;
    HostOptions m_options;
    int m_argc = 0;
    QApplication m_app {m_argc, nullptr};
};

TEST_F(TerlaHostInProcess, ShowsThePageWithItsMenuBarAndWindowsMenuAndClosesItAgain)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    HostProgram program(m_options, sinceStart);
    int exitCode = -1;
    QObject::connect(&program, &HostProgram::finished, [&](int code) { exitCode = code; });
    program.start();
    ASSERT_TRUE(waitFor([&] { return program.pageShown() || exitCode != -1; }));
    ASSERT_TRUE(program.pageShown());
    EXPECT_EQ(program.loadResult(), S_OK);
    EXPECT_TRUE(program.window().windowTitle().startsWith(QLatin1String("TERLA-RACK (Multi)")));

    auto* wrapper = program.window().pageArea()->findChild<CForeignWindowWrapper*>();
    ASSERT_NE(wrapper, nullptr) << "the editor sits in the host's page area";
    EXPECT_EQ(wrapper->hostWindow(), program.window().pageWindow());
    EXPECT_EQ(wrapper->watchedWindow(), program.window().frameWindow());
    ASSERT_NE(wrapper->menuBar(), nullptr);
    QStringList menus;
    for (QMenu* menu : wrapper->findChildren<QMenu*>())
        menus << menu->title();
    EXPECT_TRUE(menus.contains(QStringLiteral("&Windows"))) << menus.join(',').toStdString();

    QPointer<CForeignWindowWrapper> guard(wrapper);
    program.window().close();
    ASSERT_TRUE(waitFor([&] { return exitCode != -1; }));
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(guard) << "the page took the editor down";
    EXPECT_FALSE(program.window().isVisible());
}

} // namespace
