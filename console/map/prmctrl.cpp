/*
 * Sets up one parameter map and connects it to its surroundings: the owner's notification task,
 * the bulk engine, the control surface and two output ports. Opening a definition resets the
 * state, picks the file by mode, replaces all components and then runs the load chain. Messages
 * leave through the bound ports, while parameter changes reach the surface only from the multi
 * map. The engine and the surface are owned here; the owner and the ports are plain pointers that
 * must stay valid while in use.
 */
#include "console/map/prmctrl.h"

#include "console/definitions/libraryfolder.h"
#include "console/definitions/mappaths.h"
#include "memapi/imemapi.h"
#include "memapi/memapitask.h"
#include "transport/midiproxyinout.h"

CPrmCtrl::CPrmCtrl(IMemAPI* owner)
    : m_multiMap(this), m_c(std::make_unique<CPrmCtrlComponents>()), m_owner(owner)
{
    if (owner) {
        // The task is looked up at each alert rather than kept, so an alert raised while there is
        // no task is simply dropped.
        m_changes.SetAlert([owner] {
            if (MemAPITask* task = owner->MAPI_task(nullptr))
                task->alert();
        });
    }
    ResetState();
}

CPrmCtrl::~CPrmCtrl() = default;

// Ports, linked maps, the engine, the surface and the change queue are left alone, so these
// connections survive a reload.
void CPrmCtrl::ResetState()
{
    m_mode = kMultiMode;
    m_definitionPath.clear();
    m_deviceNumber = 0;
    m_messageValue = 0;
    m_channel = 0;
    m_part1 = 0;
    m_part2 = 0;
    m_part3 = 0;
    m_boardModeValue = 0;
    m_boardCopyDirection = 0;
    m_transmit = 0;
    m_presetsPresent = 0;
    m_surfaceReady = 0;
    m_surfaceMode = 0;
}

void CPrmCtrl::SetBulkEngine(std::unique_ptr<IPrmBulkEngine> engine)
{
    m_bulk = std::move(engine);
}

void CPrmCtrl::SetSurface(std::unique_ptr<IPrmSurface> surface)
{
    m_remote = std::move(surface);
}

bool CPrmCtrl::OpenDefinition(int mode)
{
    // Must come before the mode is stored, because the reset puts the mode back to multi and
    // clears the path.
    ResetState();
    m_mode = mode;
    m_libraryFolder = LibraryFolder();
    if (mode == kVoiceMode) {
        m_fileName = kVoiceMapFile;
        m_dataFolder = VoiceMapFolder();
    } else {
        m_fileName = kMultiMapFile;
        m_dataFolder = MultiMapFolder();
    }
    m_definitionPath = m_dataFolder + m_fileName + ".tpm";
    // A reload starts from empty components, so that nothing is read twice.
    m_c = std::make_unique<CPrmCtrlComponents>();
    return LoadDefinitionChain();
}

MIDI_MSG_VALUES CPrmCtrl::MessageValues() const
{
    MIDI_MSG_VALUES values;
    values.deviceNumber = m_deviceNumber;
    values.channel = m_channel;
    values.part1 = m_part1;
    values.part2 = m_part2;
    values.part3 = uint16_t(m_part3);
    return values;
}

void CPrmCtrl::SetMidiPort(TMIDIProxyInOut* port, int index)
{
    if (index < 0 || index >= kPortCount)
        return;
    m_ports[index] = port;
    // The refresh goes out through the port just bound.
    if (index == 1 && port && IsMultiMap() && m_remote)
        m_remote->RefreshSurface(kSurfaceRefreshAll);
}

TMIDIProxyInOut* CPrmCtrl::GetMidiPort(int index) const
{
    // Disabling output hides the ports without unbinding them, so sends are dropped until it is
    // enabled again.
    if (m_outputDisabled || index < 0 || index >= kPortCount)
        return nullptr;
    return m_ports[index];
}

void CPrmCtrl::SendToPort(int port, const uint8_t* bytes, int length)
{
    if (TMIDIProxyInOut* out = GetMidiPort(port))
        out->outputData(length, bytes);
}

void CPrmCtrl::NotifyRemote(const REMOTE_CHANGE& change)
{
    if (IsMultiMap() && m_remote)
        m_remote->ParamChanged(change);
}

// Answers 0 when the position is known, 1 when only the voice kind is known, and -1 with all three
// results zero when neither is. For 1 the position is the first category using that template: with
// templates 0, 1, 2, 2 and kind 2 it is 2, and the number is 0.
int CPrmCtrl::GetCurrentVoice(int* category, int* position, int* number)
{
    // Without an engine the defaults of -1 lead to the no-voice answer.
    const CURRENT_VOICE current = m_bulk ? m_bulk->CurrentVoice() : CURRENT_VOICE{};
    *category = current.category;
    *position = current.position;
    if (current.position != -1) {
        *number = current.number;
        return 0;
    }
    if (current.category == -1) {
        *category = *position = *number = 0;
        return -1;
    }
    int k = 0;
    const int count = GetCategoryCount();
    while (k < count && m_c->vceMem.GetCategoryRecord(k)->templateIndex != current.category)
        ++k;
    *position = k;
    *number = 0;
    return 1;
}
