#pragma once
// Refusing new windows when the system already holds too many.
#include "rack_xdk21_utilities_export.h"

#include <functional>

class QWidget;

namespace NS_Utilities {

// More windows than this and a new one is refused.
constexpr int SystemWindowLimit = 5500;

// On the GUI thread, when the system holds more than SystemWindowLimit windows, deletes
// the window, warns (unless silent) in a box with the caption given, and answers null;
// otherwise, and on any other thread, answers the window.
RACK_XDK21_UTILITIES_EXPORT QWidget* checkForSystemLimit(QWidget* window, const char* caption, bool silent);

// How the windows of the system are counted: by default every widget of the application,
// each being a window of the system, and every window of the window table that no widget
// backs. Tests put in a counter of their own; an empty one brings the default back. Answers
// the counter installed before (empty for the default).
using WindowCounter = std::function<int()>;
RACK_XDK21_UTILITIES_EXPORT WindowCounter setWindowCounter(WindowCounter counter);

} // namespace NS_Utilities
