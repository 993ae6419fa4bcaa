#pragma once
// Routes through the window trees: which window a route names, the node it ends at, and
// the route that keys 50 and 51 step to.
#include "console/surface/surfacerecords.h"
#include "rack_xdk21_console_export.h"

#include <vector>

using WindowTrees = std::vector<TOP_WINDOW_TREE>;

// Entries before the end mark; -1 when the 16 bytes hold no end mark.
RACK_XDK21_CONSOLE_EXPORT int RouteLength(const Route& route);
// The route's first `entries` entries, ended.
RACK_XDK21_CONSOLE_EXPORT Route RoutePrefix(const Route& route, int entries);
RACK_XDK21_CONSOLE_EXPORT int WindowIndexOfRoute(const WindowTrees& trees, const Route& route);
RACK_XDK21_CONSOLE_EXPORT int RouteChildCount(const WindowTrees& trees, const Route& route);
RACK_XDK21_CONSOLE_EXPORT int RouteDispShift(const WindowTrees& trees, const Route& route);
// The route one window on (+1) or back (-1); `pages` when key 49 is down. False when the
// route has fewer than two entries.
RACK_XDK21_CONSOLE_EXPORT bool SteppedRoute(const WindowTrees& trees, const Route& route, int direction, bool pages,
                                            Route* out);
