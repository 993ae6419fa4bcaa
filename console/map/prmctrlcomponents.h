/*
 * Groups the components of a map by value, so that one allocation creates them all and replacing
 * it discards them all. References handed out by the map's component accessors end with the old
 * group when a definition is opened again.
 */
#pragma once
// The definition-driven components of one parameter map, in the order the map owns them.
#include "console/blocks/asgnstyle.h"
#include "console/messages/blkadrs.h"
#include "console/voices/copyblkinfo.h"
#include "console/voices/copyprminfo.h"
#include "console/blocks/dispstyle.h"
#include "console/blocks/editorblk.h"
#include "console/messages/hdr.h"
#include "console/messages/headeritemsource.h"
#include "console/messages/midiformat.h"
#include "console/blocks/pluginboardblk.h"
#include "console/voices/prmcopymap.h"
#include "console/voices/vcememowner.h"
#include "console/blocks/specialprminfo.h"
#include "console/voices/vcemem.h"
#include "console/voices/voicebankmap.h"

// A component added here needs a default constructor, because the map creates the group without
// arguments.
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
