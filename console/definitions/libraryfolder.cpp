/*
 * Finds the definition data folder and turns relative names into paths beneath it. DataFolder
 * picks the folder anew on each call, and ResolveDataPath walks down from it one component at a
 * time, so a change made by SetDataFolder counts from the next call on. The folder set there is
 * shared by all callers and is read and written under one mutex.
 */
#include "console/definitions/libraryfolder.h"

#include "platform/module.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

namespace {

const char kLibraryAnchor = 0;

// A static local is built on first use, so calls made during static initialisation work too.
QMutex& OverrideLock()
{
    static QMutex lock;
    return lock;
}

QString& Override()
{
    static QString folder;
    return folder;
}

// The entry of `folder` named `component`: the exact name when it exists,
// else the first whose name matches without regard to case; empty when none.
QString MatchEntry(const QString& folder, const QString& component)
{
    if (QFileInfo::exists(folder + QLatin1Char('/') + component))
        return component;
    // Sorted by name, so the choice between several spellings does not depend on directory order.
    const QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        if (name.compare(component, Qt::CaseInsensitive) == 0)
            return name;
    }
    return QString();
}

bool LiesInside(const QString& path, const QString& folder)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString base = QFileInfo(folder).canonicalFilePath();
    // The added '/' keeps "/data2" from counting as inside "/data".
    return !real.isEmpty() && !base.isEmpty() && (real == base || real.startsWith(base + QLatin1Char('/')));
}

}  // namespace

QString LibraryFolder()
{
    return QString::fromStdString(ModuleFolder(&kLibraryAnchor));
}

QString DataFolder()
{
    {
        QMutexLocker locker(&OverrideLock());
        // The copy is made before the lock is released.
        if (!Override().isEmpty())
            return Override();
    }
    const QString fromEnvironment = qEnvironmentVariable(kDataFolderVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return LibraryFolder() + QStringLiteral("/QREditor");
}

void SetDataFolder(const QString& folder)
{
    QMutexLocker locker(&OverrideLock());
    Override() = folder;
}

QString ResolveDataPath(const QString& relative)
{
    const QString base = DataFolder();
    if (base.isEmpty() || relative.startsWith(QLatin1Char('/')) || relative.startsWith(QLatin1Char('\\'))
        || QDir::isAbsolutePath(relative))
        return QString();
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    QString path = base;
    // A canonical path is empty for something missing, so the link check below needs the last part
    // that exists.
    QString deepestOnDisk = base;
    bool onDisk = true;
    for (const QString& component : relative.split(separators, Qt::SkipEmptyParts)) {
        if (component == QLatin1String("."))
            continue;
        if (component == QLatin1String(".."))
            return QString();
        // Below a missing component nothing can exist, so the rest is added as written. With only
        // "maps" on disk, "Maps/New.txt" gives "maps/New.txt", and "maps" is what gets checked.
        const QString name = onDisk ? MatchEntry(path, component) : QString();
        onDisk = !name.isEmpty();
        path += QLatin1Char('/') + (onDisk ? name : component);
        if (onDisk)
            deepestOnDisk = path;
    }
    // A link inside the folder must not lead out of it.
    if (QFileInfo::exists(base) && !LiesInside(deepestOnDisk, base))
        return QString();
    return path;
}
