// terla-host: runs the editor in a window, over the machine's MIDI ports or the simulated
// TERLA-RACK, and keeps its state in a project file.
#include "host/app/hostoptions.h"
#include "host/app/hostports.h"
#include "host/app/hostprogram.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("terla-host"));
    QApplication::setApplicationVersion(QStringLiteral("0.1.0"));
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
