// The load chain of a parameter map: each step must succeed, else the chain stops.
#include "console/map/prmctrl.h"

#include "console/definitions/mappaths.h"

namespace {
constexpr int kSurfaceModel = 1;
}

// Stops at the first step that fails, and what the earlier steps loaded stays in the components.
// The MIDI formats come early because the block, address, voice, copy and special sections are
// each handed a pointer to them before they load.
bool CPrmCtrl::LoadDefinitionChain()
{
    CPrmCtrlComponents& c = *m_c;
    const QString& path = m_definitionPath;
    if (!c.hdr.LoadHeaderTemplates(path))
        return false;
    if (!c.midiFormat.LoadMidiFormats(path))
        return false;
    c.editorBlk.Attach(this, &c.midiFormat);
    if (!c.editorBlk.LoadEditorBlock(path))
        return false;
    c.blkAdrs.SetFormats(&c.midiFormat);
    if (!c.blkAdrs.LoadBankBlockAddresses(path))
        return false;
    c.vceMem.SetContext(&c.editorBlk, &c.midiFormat, this);
    if (!c.vceMem.LoadVoiceMemory(path))
        return false;
    // Bulk definitions come with the bulk engine; a map without one has none.
    if (m_bulk && !m_bulk->LoadBulkDefinitions(*this, path))
        return false;
    // A map that is not full leaves its display and assign styles unread here. GetValueText can
    // then turn to the linked multi map for text.
    if (m_fullMap && !LoadStyles())
        return false;
    c.copyBlkInfo.SetFormats(&c.midiFormat);
    if (!c.copyBlkInfo.LoadBlockCopyRules(path))
        return false;
    c.copyPrmInfo.SetFormats(&c.midiFormat);
    if (!c.copyPrmInfo.LoadPrmCopyRules(path))
        return false;
    c.specialPrmInfo.SetContext(&c.midiFormat, this);
    if (!c.specialPrmInfo.LoadSpecialParams(path))
        return false;
    if (IsMultiMap() && m_remote)
        m_remote->SetupRemote(*this, kSurfaceModel, SurfaceFolder());
    // A presets file that cannot be read does not fail the chain. The outcome is only kept in
    // m_presetsPresent.
    if (m_mode == kVoiceMode)
        m_presetsPresent = LoadPresets() ? 1 : 0;
    return true;
}

// The boards load first because both style loaders take them as input. If the display styles fail,
// the assign styles are not tried.
bool CPrmCtrl::LoadStyles()
{
    CPrmCtrlComponents& c = *m_c;
    if (!c.boards.LoadPlugInBoards(m_dataFolder, &c.editorBlk))
        return false;
    c.editorBlk.SetBoards(&c.boards);
    return c.dispStyle.LoadDispStyles(m_definitionPath, &c.boards) && c.asgnStyle.LoadAssignStyles(m_definitionPath, &c.boards);
}
