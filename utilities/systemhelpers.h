#pragma once
// Small helpers that every library of the editor leans on.
#include "rack_xdk21_utilities_export.h"

#include "platform/hresult.h"

#include <QDir>
#include <QString>
#include <QStringList>

class QWidget;

namespace NS_Utilities {

// True on the thread of the application object (false when there is none).
RACK_XDK21_UTILITIES_EXPORT bool mainThreadRunning();

// On the GUI thread, closes the active popup widget if there is one; true when no popup
// is active afterwards. Off the GUI thread nothing is closed and the answer is false (the
// popup list may be read on the GUI thread only), unless there is no QApplication at all.
RACK_XDK21_UTILITIES_EXPORT bool cancelPopupWidgets();

// Blocks the calling thread; nothing for 0 or below.
RACK_XDK21_UTILITIES_EXPORT void milisecondDelay(int ms);

// The Windows code for an operation the user cancelled.
constexpr HRESULT ErrorCancelled = 1223;
// True for a user's cancel: ErrorCancelled or E_ABORT.
RACK_XDK21_UTILITIES_EXPORT bool aborted(HRESULT result);

// A widget with all its descendants; for null every widget of the application
// (0 without a QApplication).
RACK_XDK21_UTILITIES_EXPORT int numberOfWidgets(QWidget* widget);

// The full path of the library or program that holds the address (a module handle is an
// address inside its module); the main program's for null, empty for no module.
RACK_XDK21_UTILITIES_EXPORT QString moduleLocation(const void* module);

// Appends the absolute paths of the folder's files, in the folder's own sort order, and,
// when recursive, those of its sub-folders (depth first, where they sort). Symbolic
// links are passed over. Sets the folder's filter to directories and files.
RACK_XDK21_UTILITIES_EXPORT void enumDirectory(QDir& folder, QStringList& files, bool recursive);

} // namespace NS_Utilities
