#pragma once
// What terla-host is asked to do, from its command line.
#include <QString>

class QCoreApplication;

struct HostOptions {
    QString projectFile;   // the project to open and save; the default one when empty
    QString driver;        // "alsa", "loopback" or empty (the machine's ports when it has any)
    QString screenshot;    // render the window into this PNG once the page is shown, then quit
    QString editorLibrary; // the editor's library: beside the program
    QString midiLog;       // log every message on the ports into this file ("-": standard error)
    bool listPorts = false;
    bool startupTime = false;
};

// Parses the application's arguments. --help and --version print and exit the process, as
// does a usage error (with status 1).
HostOptions parseHostOptions(const QCoreApplication& application);
// The project file used when none is named: under the user's data folder.
QString defaultProjectFile();
QString defaultEditorLibrary();
