#pragma once
// The voice names of a plug-in board, from its voice file.
#include "console/blocks/pluginboardblk.h"
#include "rack_xdk21_console_export.h"

#include <vector>

// "vce_list" and the name sections it names, with their sub-ranges. False when a
// section, key or row is missing, a section has another type, or a sub-range names a
// section that is already being read.
RACK_XDK21_CONSOLE_EXPORT bool LoadBoardVoiceFile(const QString& path, std::vector<BOARD_VOICE_NAMES>* names);
