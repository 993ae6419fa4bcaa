/*
 * Free functions for GUI thread and popup checks, delays, result codes, widget counts, module
 * paths and folder listing. They share no state of their own; the GUI ones ask Qt's application
 * object, which may be absent.
 */
#include "utilities/systemhelpers.h"

#include "platform/module.h"

#include <QApplication>
#include <QFile>
#include <QThread>
#include <QWidget>

namespace NS_Utilities {

bool mainThreadRunning()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

bool cancelPopupWidgets()
{
    // The cast also fails for a plain QCoreApplication, which has no popups either.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    if (!mainThreadRunning())
        return false;
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // Asked again because a widget may refuse to close, or another popup beneath it may become
    // active.
    return QApplication::activePopupWidget() == nullptr;
}

void milisecondDelay(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

bool aborted(HRESULT result)
{
    return result == ErrorCancelled || result == E_ABORT;
}

int numberOfWidgets(QWidget* widget)
{
    if (widget)
        return 1 + static_cast<int>(widget->findChildren<QWidget*>().size());
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    return static_cast<int>(QApplication::allWidgets().size());
}

QString moduleLocation(const void* module)
{
    return QFile::decodeName(QByteArray::fromStdString(ModuleFileName(module)));
}

void enumDirectory(QDir& folder, QStringList& files, bool recursive)
{
    folder.setFilter(QDir::Dirs | QDir::Files | QDir::NoSymLinks);
    const QString folderPath = folder.absolutePath();
    const QFileInfoList entries = folder.entryInfoList();
    for (const QFileInfo& entry : entries) {
        if (entry.isFile()) {
            files.append(entry.absoluteFilePath());
            continue;
        }
        // The filter lets "." and ".." through, and following them would recurse without end.
        if (!recursive || !entry.isDir() || entry.fileName() == "." || entry.fileName() == "..")
            continue;
        const QString path = QDir::cleanPath(entry.absoluteFilePath());
        // A real sub-folder has a longer path than its parent.
        if (path.length() <= folderPath.length() || path == folderPath)
            continue;
        // Sub-folders sort by name ignoring case, whatever order the top folder uses; the
        // recursive call replaces the AllEntries filter.
        QDir sub(path + '/', QString(), QDir::Name | QDir::IgnoreCase, QDir::AllEntries);
        enumDirectory(sub, files, recursive);
    }
}

} // namespace NS_Utilities
