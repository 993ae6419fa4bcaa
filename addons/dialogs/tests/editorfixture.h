#pragma once
// The dialogs add-on on the memory-API object of the shipped definitions, in a main window
// whose central widget is the editor's workspace, with recording client services and a
// settings file and working folder of the test's own.
#include "addons/dialogs/dialogsaddon.h"
#include "addons/dialogs/tests/dialogsservices.h"
#include "console/api/terlaimemapi.h"
#include "console/api/terlaimemapiqobject.h"
#include "utilities/tests/withapplication.h"

#include <QDir>
#include <QMainWindow>
#include <QTemporaryDir>

class DialogsOnEditor : public WithApplication {
protected:
    DialogsOnEditor()
    {
        qputenv("TERLA_SETTINGS", home.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
        QDir::setCurrent(home.path());
        main.setCentralWidget(workspace);
        api->MAPI_setWorkspace(workspace);
        addOn->AttachHost(api, &services);
    }
    ~DialogsOnEditor() override
    {
        addOn->Release();
        api->Release();
        QDir::setCurrent(startFolder);
    }

    TerlaIMemAPIQObject& companion() { return *api->companion(); }
    QString inHome(const char* name) const { return home.filePath(QString::fromLatin1(name)); }

    QString startFolder = QDir::currentPath();
    QTemporaryDir home;
    QMainWindow main;
    QWidget* workspace = new QWidget;
    DialogsServices services;
    TerlaIMemAPI* api = new TerlaIMemAPI();
    DialogsAddOn* addOn = new DialogsAddOn;
};
