#pragma once
// Making an object of an in-process server in one call.
#include "rack_xdk21_utilities_export.h"

#include "platform/unknown.h"

// A new object of the class, asked for the interface iid (note: interface first, class
// second), from an in-process server or handler; null when that fails.
RACK_XDK21_UTILITIES_EXPORT IUnknown* CreateIUnknown(const GUID& iid, const GUID& clsid);
