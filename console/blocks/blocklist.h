#pragma once
// The "block_list" of a definition file and the block sections it names.
#include "console/blocks/blk.h"
#include "rack_xdk21_console_export.h"

#include <vector>

class CIniFileJob;
class CMidiFormat;

// Plug-in board files may give fewer "info%d" rows than "adrsInfoSize" counts.
enum class MissingRanges { Fail, Skip };

// Reads the block list; every block's initial and current image hold its initial values.
// With `names`, the first instance's name of every parameter goes into one list per block.
// False on anything missing, on any range, offset or size that does not fit the block's
// images, and when the list would take more than kMaxMapMemory; then `blocks` holds what
// was read before.
RACK_XDK21_CONSOLE_EXPORT bool LoadBlockList(CIniFileJob& job, const CMidiFormat& formats, MissingRanges missing,
                                             std::vector<BLK>* blocks, std::vector<CStrArray>* names);
