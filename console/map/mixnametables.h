#pragma once
// The compiled-in tables of the mix name registry.
#include "console/map/mixnameregistry.h"

// Every block of the registry with its rows; tests walk it.
RACK_XDK21_CONSOLE_EXPORT MixNameRegistry BuildMixNameRegistry();
