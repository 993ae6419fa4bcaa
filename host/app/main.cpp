// terla-host: runs the editor in a window, over the machine's MIDI ports or the simulated
// TERLA-RACK, and keeps its state in a project file.
#include "host/app/hostoptions.h"
#include "host/app/hostports.h"
#include "host/app/hostprogram.h"
#include "platform/closerthread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

// Lists the ports, or runs the program until it finishes; its objects are gone on return.
int run(QApplication& application, const QElapsedTimer& sinceStart)
{
    const HostOptions options = parseHostOptions(application);
    if (!options.driver.isEmpty())
        qputenv("TERLA_MIDI_DRIVER", options.driver.toUtf8());
    if (options.listPorts) {
        HostPorts ports;
        QTextStream out(stdout);
        ports.print(out);
        return 0;
    }
    HostProgram program(options, sinceStart);
    QObject::connect(&program, &HostProgram::finished, &application, [](int code) { QCoreApplication::exit(code); });
    program.start();
    return application.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("terla-host"));
    QApplication::setApplicationVersion(QStringLiteral("0.1.0"));
    const int code = run(application, sinceStart);
    // Objects released on the closer thread go while the application still stands; the
    // wait at the process's exit is only for what nobody waited for.
    WaitForCloserThread(CloserWaitLimitMs, "terla-host");
    return code;
}
