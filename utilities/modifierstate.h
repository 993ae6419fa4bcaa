#pragma once
// The keyboard modifiers held down, readable from any thread.
#include "rack_xdk21_utilities_export.h"

#include "utilities/buttonstate.h"

namespace NS_Utilities {

// ShiftButton, ControlButton and AltButton, combined, as last seen by the GUI thread.
// A filter on the application object keeps the snapshot up to date from the input
// events; it is installed whenever a QApplication starts (or when this library is
// loaded into a running one). NoButton without an application.
RACK_XDK21_UTILITIES_EXPORT ButtonState modifierState();

} // namespace NS_Utilities
