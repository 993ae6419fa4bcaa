/*
 * Runs the built terla-host program in child processes and judges it by its exit code, its printed
 * text and the files it leaves behind. The fixture gives each test a temporary home, the offscreen
 * platform and the loopback MIDI driver, and lets a test change that environment before the
 * process starts. Most tests go through one helper that starts the program, waits for its end and
 * returns what it said; the SIGTERM test drives the process itself, because it must act while the
 * program runs. The last test builds the host inside the test process to inspect its window
 * objects.
 */
#include "host/app/hostprogram.h"
#include "host/app/projectfile.h"
#include "host/tests/inprocesshost.h"

#include "appserver/foreignwindowwrapper.h"
#include "host/app/simulatedrackbackend.h"
#include "host/hostporttable.h"
#include "platform/rtmididriver.h"
#include "platform/uuidguid.h"
#include "utilities/configkeys.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

// Bounds each single wait, not a whole test: a loop that waits repeatedly gets the full time again
// on every turn.
constexpr int RunLimitMs = 60000;

struct ProgramRun {
    // Stays -1 when the program did not end by itself, so an expectation of 0 or 1 fails for a
    // timeout and a crash alike.
    int exitCode = -1;
    QString out;
    QString err;
};

// terla-host as a user starts it, with a home of its own and the loopback ports.
class TerlaHostProgram : public ::testing::Test {
protected:
    // The environment may be adjusted after the test's own settings are in.
    void startProgram(QProcess& process, const QStringList& arguments,
                      const std::function<void(QProcessEnvironment&)>& adjust = {})
    {
        // Starting from the inherited environment keeps what the program needs to load and run;
        // each insert below replaces a variable of the same name.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("TERLA_MIDI_DRIVER"), QStringLiteral("loopback"));
        // Values inherited from the shell that runs the tests would otherwise reach the program,
        // while the tests look for the settings below the temporary home.
        environment.remove(QStringLiteral("TERLA_REGISTRY"));
        environment.remove(QStringLiteral("TERLA_SETTINGS"));
        if (adjust)
            adjust(environment);
        // Has to come before start(), since a running process no longer picks up a changed
        // environment.
        process.setProcessEnvironment(environment);
        // start() returns without reporting success; a program that could not be started shows up
        // later, when waiting for it fails.
        process.start(QStringLiteral(TERLA_HOST_PROGRAM), arguments);
    }

    ProgramRun run(const QStringList& arguments, const std::function<void(QProcessEnvironment&)>& adjust = {})
    {
        QProcess process;
        startProgram(process, arguments, adjust);
        ProgramRun result;
        // False for a timeout and also for a program that never started. The result then goes back
        // with -1 and empty texts; the second wait lets the killed child end before the QProcess
        // object is destroyed.
        if (!process.waitForFinished(RunLimitMs)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        // Qt defines the exit code only for a normal exit, so a crash is mapped to -1 here. The
        // output is still collected, which lets a failing test print it.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }

    // Only joins the names and creates nothing: a project path passed to the program names a file
    // that does not exist yet, unless the test wrote it first.
    QString path(const char* name) const { return m_home.filePath(QString::fromLatin1(name)); }

    // GoogleTest builds a new fixture for each test, so settings and projects carry over between
    // the runs of one test but not from one test to the next. The directory is removed with the
    // fixture.
    QTemporaryDir m_home;
};

TEST_F(TerlaHostProgram, AnswersHelpAndVersionAndRefusesAnUnknownDriver)
{
    const ProgramRun help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--list-ports", "--driver", "--screenshot", "--startup-time", "project"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
    // Where the port keys live, for a user who picks ports by hand.
    for (const QString& text : {QStringLiteral("InGuid"), QStringLiteral("OutGuid"),
                                QStringLiteral("[RACK_XDK%20Terla%20Editor]"), path("config/terla/settings.ini")})
        EXPECT_TRUE(help.out.contains(text)) << text.toStdString() << " in " << help.out.toStdString();
    const ProgramRun version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith(QLatin1String("terla-host ")));
    const ProgramRun wrong = run({QStringLiteral("--driver"), QStringLiteral("winmm")});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.contains(QLatin1String("alsa or loopback")));
}

// The GUIDs it lists are the ones a user puts into the editor's settings: those of the
// simulated rack are what terla-host writes there as the default ports.
TEST_F(TerlaHostProgram, ListsTheSimulatedRackAmongItsPortsWithTheGuidsOfTheSettings)
{
    const ProgramRun listed = run({QStringLiteral("--list-ports")});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    const auto guidsOf = [&listed](const char* port) {
        // Group 1 is the heading, group 2 the GUID. The lazy middle part skips whole ports of two
        // lines each: for port 2 it passes over port 1's name and GUID lines. Skipped lines must
        // be indented, so a match cannot run from the input section into the output section. The
        // name is escaped because its parentheses would otherwise form a group and shift the
        // numbering.
        const QRegularExpression line(QStringLiteral("(Input|Output) ports:\n(?:  .*\n     .*\n)*?  %1\n"
                                                     "     GUID (\\{[0-9a-f-]{36}\\})\n")
                                          .arg(QRegularExpression::escape(QLatin1String(port))));
        QStringList guids[2];
        // The comparison serves as the index: false puts the GUID into list 0 for inputs, true
        // into list 1 for outputs.
        for (const QRegularExpressionMatch& match : line.globalMatch(listed.out))
            guids[match.captured(1) == QLatin1String("Output")] << match.captured(2);
        return std::array<QStringList, 2> {guids[0], guids[1]};
    };
    const std::array<QStringList, 2> listedGuids = guidsOf("1: Loopback 1 (simulated TERLA-RACK)");
    // Exactly one match per direction is required before going on, since first() below needs a
    // non-empty list.
    ASSERT_EQ(listedGuids[0].size(), 1) << listed.out.toStdString();
    ASSERT_EQ(listedGuids[1].size(), 1) << listed.out.toStdString();
    const std::array<QStringList, 2> surfaceGuids = guidsOf("2: Loopback 2 (simulated control surface)");
    ASSERT_EQ(surfaceGuids[0].size(), 1) << listed.out.toStdString();
    ASSERT_EQ(surfaceGuids[1].size(), 1) << listed.out.toStdString();

    // This second run shares the home with the listing and is the one expected to write the
    // settings file, so the file is opened only after it has ended.
    const ProgramRun shot = run({QStringLiteral("--screenshot"), path("window.png"), path("p.terlaproject")});
    ASSERT_EQ(shot.exitCode, 0) << shot.err.toStdString();
    const QSettings settings(path("config/terla/settings.ini"), QSettings::IniFormat);
    EXPECT_EQ(settings.value(ConfigKeys::key(ConfigKeys::InGuid)).toString(), listedGuids[0].first());
    EXPECT_EQ(settings.value(ConfigKeys::key(ConfigKeys::OutGuid)).toString(), listedGuids[1].first());
    EXPECT_EQ(settings.value(ConfigKeys::key(ConfigKeys::InRGuid)).toString(), surfaceGuids[0].first());
    EXPECT_EQ(settings.value(ConfigKeys::key(ConfigKeys::OutRGuid)).toString(), surfaceGuids[1].first());
}

TEST_F(TerlaHostProgram, OffersTheSimulatedRackAsAPortOfItsOwnBesideTheMachinesPorts)
{
    const ProgramRun listed = run({QStringLiteral("--driver"), QStringLiteral("alsa"), QStringLiteral("--list-ports")});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    // The fixture still sets TERLA_MIDI_DRIVER to loopback, so this also shows that the
    // command-line option wins over the variable.
    EXPECT_TRUE(listed.out.startsWith(QLatin1String("MIDI driver: alsa\n")));
    const QStringList lines = listed.out.split(QLatin1Char('\n'));
    const auto rackLines = lines.filter(QRegularExpression(QStringLiteral("^  \\d+: Simulated TERLA-RACK$")));
    // Two, because the port must appear once among the inputs and once among the outputs.
    EXPECT_EQ(rackLines.size(), 2) << listed.out.toStdString();
}

TEST_F(TerlaHostProgram, NamesTheSimulatedRackInTheEditorsSettingsWhenTheMachineHasNoPorts)
{
    const ProgramRun listed = run({QStringLiteral("--driver"), QStringLiteral("alsa"), QStringLiteral("--list-ports")});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    // Matches a numbered port line unless its full name is the simulated rack or
    // RtMidiDriver::OwnPortName. The $ inside the lookahead matters: a longer name that merely
    // begins like one of them still counts as a port of the machine.
    const QRegularExpression machinePort(QStringLiteral("^  \\d+: (?!Simulated TERLA-RACK$|%1$)")
                                             .arg(QLatin1String(RtMidiDriver::OwnPortName)));
    if (!listed.out.split(QLatin1Char('\n')).filter(machinePort).isEmpty())
        GTEST_SKIP() << "this machine has MIDI ports of its own";

    const ProgramRun shot = run({QStringLiteral("--driver"), QStringLiteral("alsa"), QStringLiteral("--screenshot"),
                                 path("window.png"), path("p.terlaproject")});
    ASSERT_EQ(shot.exitCode, 0) << shot.err.toStdString();
    const QSettings settings(path("config/terla/settings.ini"), QSettings::IniFormat);
    // The expected GUIDs are computed from the port name instead of being read from the listing;
    // false gives the input port and true the output port.
    const QString rack = QString::fromLatin1(SimulatedRackBackend::PortName);
    EXPECT_EQ(settings.value(ConfigKeys::key(ConfigKeys::InGuid)).toString(),
              uuidFromGuid(HostPortTable::portGuid(false, rack, 0)).toString());
    EXPECT_EQ(settings.value(ConfigKeys::key(ConfigKeys::OutGuid)).toString(),
              uuidFromGuid(HostPortTable::portGuid(true, rack, 0)).toString());
    // Off the loopback there is no simulated surface: its keys stay as the user left them.
    EXPECT_FALSE(settings.contains(ConfigKeys::key(ConfigKeys::InRGuid)));
    EXPECT_FALSE(settings.contains(ConfigKeys::key(ConfigKeys::OutRGuid)));
}

TEST_F(TerlaHostProgram, WithoutADisplayItSaysHowToRunOffscreenAndListsPortsAnyway)
{
    // All three must go: the fixture itself has just set the offscreen platform, and the other two
    // may come from the desktop session running the tests.
    const auto noDisplay = [](QProcessEnvironment& environment) {
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
    };
    const ProgramRun window = run({path("p.terlaproject")}, noDisplay);
    EXPECT_EQ(window.exitCode, 1);
    EXPECT_TRUE(window.err.contains(QLatin1String("QT_QPA_PLATFORM=offscreen terla-host --screenshot")))
        << window.err.toStdString();
    // Qt aborts with a message about its platform plugin when it finds no display, so the absence
    // of these words shows that the program gave up before Qt did.
    EXPECT_FALSE(window.err.contains(QLatin1String("platform plugin"))) << "Qt's own abort";
    EXPECT_FALSE(QFile::exists(path("p.terlaproject")));

    const ProgramRun listed = run({QStringLiteral("--list-ports")}, noDisplay);
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.startsWith(QLatin1String("MIDI driver: ")));
}

// Without a sequencer the machine's ports are not there: one line says what is used instead,
// and neither ALSA nor RtMidi adds its own.
TEST_F(TerlaHostProgram, WithoutASequencerOneLineNamesTheLoopbackPorts)
{
    if (QFile::exists(QString::fromLatin1(RtMidiDriver::SequencerDevice)))
        GTEST_SKIP() << "this machine has an ALSA sequencer";
    // Without the fixture's variable the program has to choose the driver itself, which is the
    // choice under test.
    const ProgramRun listed = run({QStringLiteral("--list-ports")}, [](QProcessEnvironment& environment) {
        environment.remove(QStringLiteral("TERLA_MIDI_DRIVER"));
    });
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.startsWith(QLatin1String("MIDI driver: loopback\n")));
    // Keeps only the lines on this subject, so unrelated messages do not matter. Comparing the
    // whole list then fails both when the line is missing and when a second one appears.
    const QStringList lines = listed.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                  .filter(QRegularExpression(QStringLiteral("ALSA|MIDI|Midi|loopback|sequencer")));
    EXPECT_EQ(lines, QStringList({QStringLiteral("terla-host: the machine has no ALSA sequencer (/dev/snd/seq); "
                                                 "using the loopback ports with the simulated TERLA-RACK")}))
        << listed.err.toStdString();
}

TEST_F(TerlaHostProgram, EndsNormallyOnSigterm)
{
    QProcess process;
    // No --screenshot here, so the program keeps running; the startup time it prints tells the
    // test that the page is up and the signal can be sent.
    startProgram(process, {QStringLiteral("--startup-time"), path("p.terlaproject")});
    QByteArray out;
    // The text may arrive in pieces, so it is gathered before each search. The loop also ends when
    // no output comes within the limit or the program exits, and the assertion after it tells
    // these cases apart.
    while (!out.contains("page shown after") && process.waitForReadyRead(RunLimitMs))
        out += process.readAllStandardOutput();
    ASSERT_TRUE(out.contains("page shown after")) << out.toStdString();
    // Sends SIGTERM on Unix. A process that dies of the signal is reported as CrashExit, so
    // NormalExit with code 0 means that the program caught it and shut down in order.
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(RunLimitMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "not killed by the signal";
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

TEST_F(TerlaHostProgram, RendersItsWindowIntoAPictureAndQuits)
{
    const QString picture = path("window.png");
    const ProgramRun shot = run({QStringLiteral("--startup-time"), QStringLiteral("--screenshot"), picture, path("p.terlaproject")});
    ASSERT_EQ(shot.exitCode, 0) << shot.err.toStdString();
    EXPECT_TRUE(shot.out.contains(QLatin1String("page shown after"))) << shot.out.toStdString();
    const QImage image(picture, "PNG");
    // Null for a missing file as well as for one that does not decode as PNG.
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 996) << "the page's size";
    EXPECT_GE(image.height(), 716);
    EXPECT_FALSE(QFile::exists(path("p.terlaproject"))) << "an unchanged editor is not saved";
}

TEST_F(TerlaHostProgram, AProjectItCannotReadIsLeftAsItIs)
{
    const QString project = path("broken.terlaproject");
    {
        // The inner scope closes the file, which flushes the text to disk before the program opens
        // it.
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a project");
    }
    const ProgramRun started = run({QStringLiteral("--screenshot"), path("window.png"), project});
    EXPECT_EQ(started.exitCode, 1) << "a start that could not take its project is no good start";
    EXPECT_TRUE(started.err.contains(QLatin1String("not a terla-host project file"))) << started.err.toStdString();
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a project"));
}

// A sound project file whose state the editor refuses: a form version it does not know.
TEST_F(TerlaHostProgram, AProjectWhoseStateTheEditorRefusesIsLeftAsItIs)
{
    const QString project = path("refused.terlaproject");
    QString error;
    // The host's own writer makes the file, so the container is valid and only the 16 bytes of
    // state inside can be refused.
    ASSERT_TRUE(writeProjectFile(project, QByteArray("XDKS1999") + QByteArray(8, '\0'), &error)) << error.toStdString();
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // Closed here so that the same QFile can be opened again after the run and read from the
    // start.
    file.close();

    const ProgramRun started = run({QStringLiteral("--screenshot"), path("window.png"), project});
    EXPECT_EQ(started.exitCode, 1);
    EXPECT_TRUE(started.err.contains(QLatin1String("did not take the saved state of ") + project))
        << started.err.toStdString();
    EXPECT_TRUE(started.err.contains(QLatin1String("left as it is and not saved over"))) << started.err.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// terla-host's parts in this process, so that the test can look at the window.
using TerlaHostInProcess = InProcessHost;

TEST_F(TerlaHostInProcess, ShowsThePageWithItsMenuBarAndWindowsMenuAndClosesItAgain)
{
    std::unique_ptr<HostProgram> started = start();
    ASSERT_TRUE(started);
    HostProgram& program = *started;
    EXPECT_EQ(program.loadResult(), S_OK);
    EXPECT_TRUE(program.window().windowTitle().startsWith(QLatin1String("TERLA-RACK (Multi)")));

    // The search covers the whole object tree below the page area, not just its direct children.
    auto* wrapper = program.window().pageArea()->findChild<CForeignWindowWrapper*>();
    ASSERT_NE(wrapper, nullptr) << "the editor sits in the host's page area";
    EXPECT_EQ(wrapper->hostWindow(), program.window().pageWindow());
    EXPECT_EQ(wrapper->watchedWindow(), program.window().frameWindow());
    ASSERT_NE(wrapper->menuBar(), nullptr);
    QStringList menus;
    for (QMenu* menu : wrapper->findChildren<QMenu*>())
        menus << menu->title();
    EXPECT_TRUE(menus.contains(QStringLiteral("&Windows"))) << menus.join(',').toStdString();

    // A QPointer turns null when its object is destroyed. The plain wrapper pointer must not be
    // used after quit(), while the program object is still owned by started and can be asked about
    // its window.
    QPointer<CForeignWindowWrapper> guard(wrapper);
    EXPECT_EQ(quit(program), 0);
    EXPECT_FALSE(guard) << "the page took the editor down";
    EXPECT_FALSE(program.window().isVisible());
}

} // namespace
