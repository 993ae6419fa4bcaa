#pragma once
// The compiled-in tables of the voice block registry.
#include "console/map/mixnameregistry.h"

// Every voice block that named addresses use, with its rows; tests walk it.
RACK_XDK21_CONSOLE_EXPORT MixNameRegistry BuildVoiceNameRegistry();
