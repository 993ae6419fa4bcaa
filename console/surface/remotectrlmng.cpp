// The surface manager's set-up, full refresh, refresh countdown and remote mode.
#include "console/surface/remotectrlmng.h"

#include "console/map/prmctrl.h"
#include "console/surface/surfacekeys.h"
#include "console/surface/surfacereader.h"
#include "console/surface/surfaceticker.h"
#include "console/surface/windowroute.h"

#include "appserver/appserver.h"

namespace {

// Indexed by the model argument of SetupRemote, which hands the entry to the reader as the model's
// name. An index outside the array fails the set-up before any file is read.
const char* const kSurfaceModels[] = {"NONE", "K4V"};
// Both positions are on the scale that ends at kFaderMax and hold only until ReadFaderPositions
// replaces them; a part whose parameter cannot be read keeps its value.
constexpr int kInitialPartPosition = 400;
constexpr int kInitialMasterPosition = 508;

}  // namespace

void InstallRemoteCtrlMng(CPrmCtrl& map)
{
    map.SetSurface(std::make_unique<CRemoteCtrlMng>());
}

CRemoteCtrlMng::CRemoteCtrlMng()
{
    // Its refresh timer and everything it sends from there belong to the GUI thread.
    CAppServer::MoveToGuiThread(this);
}

CRemoteCtrlMng::~CRemoteCtrlMng()
{
    // The remote key's LED is not switched off here: the map's port objects belong to the
    // memory API and may be gone by the time the map is destroyed.
    if (m_ticker)
        m_ticker->Release();
}

bool CRemoteCtrlMng::SetupRemote(CPrmCtrl& map, int model, const QString& folder)
{
    // A reload of the map sets the surface up again from nothing.
    if (m_ticker) {
        // The pointer is cleared at once because the set-up can still fail below; a stale one
        // would be released again by the destructor or the next reload.
        m_ticker->Release();
        m_ticker = nullptr;
    }
    m_d = SURFACE_DEFINITION();
    m_report = CSurfaceReport();
    m_countdown = -1;
    m_pendingFlags = 0;
    m_map = &map;
    m_model = model;
    m_folder = folder;
    m_banks = nullptr;
    m_hostSurface = false;
    m_active = 1;
    m_lit = true;
    // The range test comes first, and the short circuit in the next statements keeps a bad model
    // from indexing the array.
    const bool known = model >= 0 && model < int(std::size(kSurfaceModels));
    CSurfaceReader reader(m_d, m_report);
    const bool made = known && reader.MakeList(folder, QString::fromLatin1(kSurfaceModels[model]));
    // What was read serves a refresh and input even when the file failed.
    m_lcd.Setup(m_d.segments, kSurfaceMaker, kSurfaceModelId);
    if (!made) {
        m_report.Warning("RemoteCtrl-MakeList", "ERROR");
        return false;
    }
    if (map.SurfaceMode()) {
        m_hostSurface = true;
        // A host surface that is not ready is set up silently: with m_active at 0, Tick and
        // RefreshSurface return at once, and with m_lit false nothing is sent below.
        if (!map.SurfaceReady()) {
            m_lit = false;
            m_active = 0;
        }
    }
    // Needs the definition just read, since the part list is sized by its bank count and the route
    // starts at its initial route. The sending below relies on both.
    InitWorkingState();
    if (m_lit) {
        SendInitialMessages();
        ReadFaderPositions();
        SendFaders();
        DispCurrentWindow();
        if (CurrentWindow() >= 0)
            EnterWindow(CurrentWindow());
    }
    // The ticker is created even for an inactive surface, because Tick checks m_active itself.
    m_ticker = new CSurfaceTicker(this, map.Owner());
    m_ticker->Start(kTickMs);
    return true;
}

void CRemoteCtrlMng::InitWorkingState()
{
    m_bankChanged = false;
    m_soloView = false;
    m_allLatch = false;
    m_bank = 0;
    m_bankSent = 0;
    m_selectedStrip = 0;
    // One entry per strip of each bank, starting as not soloed and not muted. The number just past
    // the last part stands for the master in SendFader, ShowStripLed and ReadFaderPositions.
    m_parts.assign(size_t(m_d.bankCount * kStrips), PART_INFO{0, kLedOn, kInitialPartPosition, false});
    m_master = MASTER_INFO{kLedOn, kLedOn, kInitialMasterPosition, false};
    m_route = m_d.initialRoute;
    m_faderDisplay = false;
    m_displayMode = 0;
    m_lcd.ResetSegmentWidths();
    std::fill(std::begin(m_knobCounters), std::end(m_knobCounters), 0);
}

int CRemoteCtrlMng::CurrentWindow() const
{
    return WindowIndexOfRoute(m_d.trees, m_route);
}

const PART_INFO* CRemoteCtrlMng::Part(int part) const
{
    return part >= 0 && part < int(m_parts.size()) ? &m_parts[size_t(part)] : nullptr;
}

void CRemoteCtrlMng::RefreshSurface(int flags)
{
    if (!m_active || !m_map)
        return;
    // The full refresh is chosen by equality, so any other combination of flags at most redraws
    // the window. The route and bank are reset before drawing, because the display depends on
    // both.
    if (flags == kSurfaceRefreshAll) {
        SendInitialMessages();
        m_route = m_d.initialRoute;
        ResetSurfaceState();
        DispCurrentWindow();
        if (CurrentWindow() >= 0)
            EnterWindow(CurrentWindow());
        // Must follow ResetSurfaceState, which sets the part positions to 0, and come before
        // SendFaders, which would otherwise send those zeros.
        ReadFaderPositions();
        SendFaders();
    } else if (flags & kSurfaceRefreshWindow) {
        DispCurrentWindow();
    }
    m_faderDisplay = false;
    m_lcd.ResetSegmentWidths();
    m_lit = true;
}

void CRemoteCtrlMng::ScheduleRefresh(int flags, int delayMs)
{
    if (delayMs < 0)
        delayMs = m_d.displayTime;
    // Flags of several requests add up, but the latest call alone sets the time. With 100 ms ticks
    // a delay of 1500 gives 15 ticks, and 50 gives 0, raised to 1 so that the refresh still runs.
    m_pendingFlags |= flags;
    m_countdown = std::max(delayMs / kTickMs, 1);
}

void CRemoteCtrlMng::Tick()
{
    if (!m_active || m_countdown == -1)
        return;
    // A countdown of 3 goes to 2, then 1, and the third tick passes this test and runs the
    // refresh.
    if (m_countdown-- != 1)
        return;
    m_countdown = -1;
    // Taken and cleared before the call, so that a refresh scheduled while this one runs would not
    // be wiped.
    const int flags = m_pendingFlags;
    m_pendingFlags = 0;
    if (flags)
        RefreshSurface(flags);
}

void CRemoteCtrlMng::ResetSurfaceState()
{
    m_soloView = false;
    m_bank = 0;
    SetKeyLed(SurfaceKey::kSoloView, kLedOff);
    for (int p = 0; p < int(m_parts.size()); ++p) {
        PART_INFO& part = m_parts[size_t(p)];
        // The mute LED is inverted: it is lit while the part sounds and dark while it is muted.
        part.muteLed = m_map->IsPartMuted(p) ? kLedOff : kLedOn;
        part.soloLed = m_map->IsPartSoloed(p) ? kLedOn : kLedOff;
        part.position = 0;
        part.moved = false;
    }
    // The solo view is off and the bank is 0 by now, so key i shows the mute LED of part i.
    for (int i = 0; i < kStrips && i < int(m_parts.size()); ++i)
        SetKeyLed(SurfaceKey::kMuteSolo + i, m_parts[size_t(i)].muteLed);
    m_selectedStrip = 0;
    for (int i = 0; i <= kStrips; ++i)
        SetKeyLed(SurfaceKey::kStripSelect + i, kLedOff);
    SetKeyLed(SurfaceKey::kStripSelect, kLedOn);
}

void CRemoteCtrlMng::ReadFaderPositions()
{
    for (int p = 0; p < int(m_parts.size()); ++p) {
        REMOTE_FIELD field;
        // The first part without a fader field ends the loop; it and the parts after it keep their
        // positions.
        if (!FaderField(p, &field))
            break;
        REMOTE_FIELD read;
        QString text;
        if (ParamText(field, &text, true, kTextCurrent, &read)) {
            m_parts[size_t(p)].position = FaderPositionOfLevel(read.value);
            // A position read from the map replaces a moved one, so SendFaders will send this part
            // again.
            m_parts[size_t(p)].moved = false;
        }
    }
    REMOTE_FIELD master;
    if (FaderField(m_d.bankCount * kStrips, &master)) {
        REMOTE_FIELD read;
        QString text;
        if (ParamText(master, &text, true, kTextCurrent, &read)) {
            m_master.position = FaderPositionOfLevel(read.value);
            m_master.moved = false;
        }
    }
}

void CRemoteCtrlMng::EnterRemoteMode()
{
    // Sends the remembered LED values again, leaving out the keys from kModeA to kModeD.
    for (const KEY_INFO& key : m_d.keys) {
        if (key.index < SurfaceKey::kModeA || key.index > SurfaceKey::kModeD)
            SetKeyLed(key.index, key.led);
    }
    ShowStripLed(m_selectedStrip);
    RenewalStatusLed();
    ReadFaderPositions();
    SendFaders();
    DispCurrentWindow();
    if (CurrentWindow() >= 0)
        EnterWindow(CurrentWindow());
    m_faderDisplay = false;
    m_lcd.ResetSegmentWidths();
    m_lit = true;
}
