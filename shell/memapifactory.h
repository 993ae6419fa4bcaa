#pragma once
// The console library's memory-API factory.
#include "platform/unknown.h"

// The factory with a reference for the caller, or null when the console library offers none.
IUnknown* ConsoleMemAPIFactory();
