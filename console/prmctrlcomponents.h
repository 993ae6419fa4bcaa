/*
 * Bundles a map's definition tables as direct members, so they are built in the order declared and
 * destroyed in reverse.
 */
#pragma once
// The definition-driven components of one parameter map, in the order the map owns them.
#include "console/asgnstyle.h"
#include "console/blkadrs.h"
#include "console/copyblkinfo.h"
#include "console/copyprminfo.h"
#include "console/dispstyle.h"
#include "console/editorblk.h"
#include "console/hdr.h"
#include "console/headeritemsource.h"
#include "console/midiformat.h"
#include "console/pluginboardblk.h"
#include "console/prmcopymap.h"
#include "console/vcememowner.h"
#include "console/specialprminfo.h"
#include "console/vcemem.h"
#include "console/voicebankmap.h"

// The struct cannot be copied, because CMidiFormat and CPlugInBoardBlk delete their copy
// operations; pass it by reference. Reordering members changes the order of construction and
// destruction.
struct CPrmCtrlComponents {
    CEditorBlk editorBlk;
    CMidiFormat midiFormat;
    CVceMem vceMem;
    CBlkAdrs blkAdrs;
    CCopyBlkInfo copyBlkInfo;
    CCopyPrmInfo copyPrmInfo;
    CSpecialPrmInfo specialPrmInfo;
    CPlugInBoardBlk boards;
    CDispStyle dispStyle;
    CAsgnStyle asgnStyle;
    CHdr hdr;
};
