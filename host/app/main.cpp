// terla-host: runs the editor in a window, over the machine's MIDI ports or the simulated
// TERLA-RACK, and keeps its state in a project file.
#include "host/app/hostoptions.h"
#include "host/app/hostports.h"
#include "host/app/hostprogram.h"
#include "host/app/quitsignals.h"
#include "platform/closerthread.h"
#include "platform/mididriverchoice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>
#include <cstring>

namespace {

// Lists the ports, or runs the program until it finishes; its objects are gone on return.
int run(QApplication& application, const QElapsedTimer& sinceStart)
{
    const HostOptions options = parseHostOptions(application);
    if (!options.driver.isEmpty())
        qputenv("TERLA_MIDI_DRIVER", options.driver.toUtf8());
    const QString fallback = midiDriverFallbackReason();
    if (!fallback.isEmpty())
        std::fprintf(stderr, "terla-host: %s; using the loopback ports with the simulated TERLA-RACK\n",
                     qPrintable(fallback));
    if (options.listPorts) {
        HostPorts ports;
        QTextStream out(stdout);
        ports.print(out);
        return 0;
    }
    HostProgram program(options, sinceStart);
    QObject::connect(&program, &HostProgram::finished, &application, [](int code) { QCoreApplication::exit(code); });
    // A signal to end is taken as a close of the window: the project is saved first.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &program, [&program] { program.quit(); });
    program.start();
    return application.exec();
}

// Without a display Qt could only abort. What needs no window runs offscreen; anything else
// is told how to run without one. False when the program should end.
bool findDisplay(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
        || qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return true;
    for (int i = 1; i < argc; ++i) {
        for (const char* windowless : {"--help", "-h", "--help-all", "--version", "-v", "--list-ports"}) {
            if (std::strcmp(argv[i], windowless) == 0) {
                qputenv("QT_QPA_PLATFORM", "offscreen");
                return true;
            }
        }
    }
    std::fprintf(stderr, "terla-host: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                         "To run without one, render the window into a picture:\n"
                         "  QT_QPA_PLATFORM=offscreen terla-host --screenshot window.png\n");
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    if (!findDisplay(argc, argv))
        return 1;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("terla-host"));
    QApplication::setApplicationVersion(QStringLiteral("0.1.0"));
    const int code = run(application, sinceStart);
    // Objects released on the closer thread go while the application still stands; the
    // wait at the process's exit is only for what nobody waited for.
    WaitForCloserThread(CloserWaitLimitMs, "terla-host");
    return code;
}
