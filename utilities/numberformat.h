#pragma once
// Numbers written with printf-style patterns that come from view forms and settings: one
// numeric conversion is applied, everything else is kept as text.
#include "rack_xdk21_utilities_export.h"

#include <QString>

namespace NS_Utilities {

// The first conversion of the floating kinds (f F e E g G) or the integer kinds (d i) with
// its flags, width and precision takes the value; "%%" is a literal '%', and any other '%'
// and every later conversion are written as they stand.
RACK_XDK21_UTILITIES_EXPORT QString formatNumber(const QString& pattern, double value);

} // namespace NS_Utilities
