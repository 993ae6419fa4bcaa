/*
 * Finds a help document beside a module, checks that it is an existing file and hands its URL to
 * the installed launcher or, without one, to the desktop. The launcher is the only shared state
 * and is reached under a mutex. A failure at any step comes back as false, which
 * ShowHelpDocumentation turns into a warning.
 */
#include "utilities/helpdocument.h"

#include "utilities/dialogs.h"
#include "utilities/systemhelpers.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include <mutex>

namespace NS_Utilities {

namespace {

std::mutex launcherMutex;
HelpLauncher installedLauncher;

// Returns a copy, so the launcher runs outside the lock and may itself call setHelpLauncher
// without a deadlock.
HelpLauncher currentLauncher()
{
    std::lock_guard<std::mutex> lock(launcherMutex);
    return installedLauncher;
}

// The document in the module's folder; empty when the name would leave that folder.
QString documentBesideModule(const QString& document, const void* module)
{
    // The names "." and ".." hold no separator but still mean folders, so they need their own
    // test.
    if (document.isEmpty() || document.contains('/') || document.contains('\\') || document == "." || document == "..")
        return QString();
    const QString modulePath = moduleLocation(module);
    if (modulePath.isEmpty())
        return QString();
    return QFileInfo(modulePath).absolutePath() + '/' + document;
}

} // namespace

// After the swap the parameter holds the previous launcher, which a caller can hand back later to
// restore it.
HelpLauncher setHelpLauncher(HelpLauncher launcher)
{
    std::lock_guard<std::mutex> lock(launcherMutex);
    std::swap(installedLauncher, launcher);
    return launcher;
}

bool LaunchHelpSystem(const QString& path, QWidget* owner)
{
    const QString nativePath = QDir::toNativeSeparators(path);
    // An empty path is how documentBesideModule reports failure. The limit is inclusive: 259
    // characters pass, 260 do not.
    if (nativePath.isEmpty() || nativePath.size() > HelpPathLimit)
        return false;
    const QFileInfo file(nativePath);
    if (!file.isFile())
        return false;
    const QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    if (HelpLauncher launcher = currentLauncher())
        return launcher(url, owner);
    return QDesktopServices::openUrl(url);
}

void ShowHelpDocumentation(const QString& caption, QWidget* owner, const QString& document, const void* module)
{
    const QString path = documentBesideModule(document, module);
    if (LaunchHelpSystem(path, owner))
        return;
    // Without a path the warning shows the bare document name instead.
    const QString shown = path.isEmpty() ? document : path;
    showMessageBox(DialogKind::Warning, nullptr, caption,
                   QStringLiteral("Failed to load \"%1\" help document.\n\nPlease try re-installing the package.\n")
                       .arg(shown),
                   QMessageBox::Ok);
}

} // namespace NS_Utilities
