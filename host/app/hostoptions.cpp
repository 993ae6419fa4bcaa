/*
 * Turns the command line into a HostOptions. The options are declared to a QCommandLineParser,
 * whose process() ends the process itself for help, version and unknown options; what the parser
 * cannot judge, the number of projects and the driver's name, is checked afterwards and ends in
 * usageError(). The default paths come from two functions that rely on the application object, and
 * the project's folder also depends on the application and organisation names, so these must be
 * set before parsing.
 */
#include "host/app/hostoptions.h"

#include "utilities/configkeys.h"
#include "utilities/settings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace {

// Does not return, so the code after a failed check can count on the value having passed it.
[[noreturn]] void usageError(const QCommandLineParser& parser, const QString& message)
{
    std::fprintf(stderr, "%s\n\n%s", qPrintable(message), qPrintable(parser.helpText()));
    std::exit(1);
}

// Until the editor has a dialog for them, a user picks ports by their GUIDs in its settings.
QString portKeysHelp()
{
    // The section name is shown percent-encoded because QSettings writes special characters that
    // way in an INI file: a space appears as %20, and the user can search the file for the text as
    // printed.
    const QString section = QString::fromLatin1(ConfigKeys::Product) + QString::fromLatin1(ConfigKeys::ProductSuffix);
    return QStringLiteral("The editor opens the MIDI ports whose GUIDs (see --list-ports) stand under %1 and %2\n"
                          "in the section [%3] of\n%4")
        .arg(QLatin1String(ConfigKeys::InGuid), QLatin1String(ConfigKeys::OutGuid),
             QString::fromLatin1(QUrl::toPercentEncoding(section)),
             QDir::toNativeSeparators(NS_Utilities::settingsFilePath()));
}

} // namespace

HostOptions parseHostOptions(const QCoreApplication& application)
{
    QCommandLineParser parser;
    // The description is part of the help text, so the port keys are explained after a usage error
    // as well as under --help.
    parser.setApplicationDescription(QStringLiteral("Runs the TERLA-RACK editor in a host window.\n\n") + portKeysHelp());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("project"),
                                 QStringLiteral("The project file to open and save (default: %1).")
                                     .arg(QDir::toNativeSeparators(defaultProjectFile())),
                                 QStringLiteral("[project]"));
    const QCommandLineOption listPorts(QStringLiteral("list-ports"),
                                       QStringLiteral("List the host's MIDI ports with their GUIDs and exit."));
    const QCommandLineOption driver(QStringLiteral("driver"),
                                    QStringLiteral("MIDI driver: alsa (the machine's ports) or loopback (in-process "
                                                   "ports with the simulated TERLA-RACK)."),
                                    QStringLiteral("alsa|loopback"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Start, render the window into FILE (PNG), quit."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption startupTime(QStringLiteral("startup-time"),
                                         QStringLiteral("Print the time from start to the page being shown."));
    const QCommandLineOption midiLog(QStringLiteral("midi-log"),
                                     QStringLiteral("Write every MIDI message on the ports, both directions, into "
                                                    "FILE (- for standard error): time, port, in or out, bytes."),
                                     QStringLiteral("FILE"));
    parser.addOptions({listPorts, driver, screenshot, startupTime, midiLog});
    // The options have to be added before this call, since process() treats an undeclared one as
    // an error and exits.
    parser.process(application);

    HostOptions options;
    const QStringList positional = parser.positionalArguments();
    // The parser accepts any number of positional arguments, whatever was declared, so the count
    // is checked here.
    if (positional.size() > 1)
        usageError(parser, QStringLiteral("Only one project file can be opened."));
    options.projectFile = positional.isEmpty() ? defaultProjectFile() : positional.first();
    // value() gives an empty string for an option that was not given, so an empty driver means no
    // choice was made and passes the check below.
    options.driver = parser.value(driver);
    if (!options.driver.isEmpty() && options.driver != QLatin1String("alsa")
        && options.driver != QLatin1String("loopback"))
        usageError(parser, QStringLiteral("--driver takes alsa or loopback."));
    options.screenshot = parser.value(screenshot);
    // No option sets this; the library is always the one beside the program.
    options.editorLibrary = defaultEditorLibrary();
    options.listPorts = parser.isSet(listPorts);
    options.startupTime = parser.isSet(startupTime);
    options.midiLog = parser.value(midiLog);
    return options;
}

QString defaultEditorLibrary()
{
    // Built from the program's own folder, so the working directory does not matter.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/librack_xdk21_genericeditor.so");
}

QString defaultProjectFile()
{
    // Only the path is formed here: writableLocation() does not create the folder, which may not
    // exist yet.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/default.terlaproject");
}
