#pragma once
// Opening a help document that is installed beside a library.
#include "rack_xdk21_utilities_export.h"

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace NS_Utilities {

// Longest path, in UTF-16 characters, that is handed on.
constexpr int HelpPathLimit = 259;

// Opens the file with the desktop's viewer for it. Fails, without opening anything, for a
// path over HelpPathLimit characters or one that names no existing file. Never runs a
// shell: only the file's URL is handed on.
RACK_XDK21_UTILITIES_EXPORT bool LaunchHelpSystem(const QString& path, QWidget* owner);

// Opens the document (a plain file name) that lies in the folder of the module (an
// address inside it; the main program for null); warns in a box with the caption given
// when that fails.
RACK_XDK21_UTILITIES_EXPORT void ShowHelpDocumentation(const QString& caption, QWidget* owner,
                                                       const QString& document, const void* module);

// What opens the file's URL: QDesktopServices::openUrl by default. Tests put in one that
// records the call; an empty one brings the default back. Answers the launcher installed
// before (empty for the default).
using HelpLauncher = std::function<bool(const QUrl& file, QWidget* owner)>;
RACK_XDK21_UTILITIES_EXPORT HelpLauncher setHelpLauncher(HelpLauncher launcher);

} // namespace NS_Utilities
