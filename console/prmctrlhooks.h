#pragma once
// What a parameter map hands to the engines that are plugged into it: the bulk engine
// and the control-surface manager. Each is optional; a map without one skips what it
// would do (the load chain's bulk step, surface notices).
#include "console/editorblkowner.h"

#include <QString>

#include <cstdint>

class CPrmCtrl;
class CVoiceBanks;

// The current voice as the bulk engine last recorded it.
struct CURRENT_VOICE {
    int category = -1;  // template of the voice kind, -1 for none
    int position = -1;  // voice category of the map, -1 when only the kind is known
};

class IPrmBulkEngine {
public:
    virtual ~IPrmBulkEngine() = default;
    // The map's bulk definitions; false fails the map's load chain.
    virtual bool LoadBulkDefinitions(CPrmCtrl& map, const QString& path) = 0;
    virtual CURRENT_VOICE CurrentVoice() const = 0;
    virtual void SetCurrentVoice(int category, int voice) = 0;
    // A system-exclusive message from the device's port.
    virtual void OnSysExIn(const uint8_t* bytes, int length) = 0;
};

// RefreshSurface flags.
inline constexpr int kSurfaceRefreshAll = 15;
inline constexpr int kSurfaceRefreshWindow = 1;

class IPrmSurface {
public:
    virtual ~IPrmSurface() = default;
    // Reads the surface's definition files; the map does not look at the result.
    virtual bool SetupRemote(CPrmCtrl& map, int model, const QString& folder) = 0;
    virtual void SetBankList(const CVoiceBanks* banks) = 0;
    virtual void ParamChanged(const REMOTE_CHANGE& change) = 0;
    virtual void UpdateMuteLed(int part, bool muted) = 0;
    virtual void UpdateSoloLed(int part, bool soloed) = 0;
    // Flags: 15 everything, 1 the current window.
    virtual void RefreshSurface(int flags) = 0;
    // Input from the surface's port: up to three bytes of a channel message.
    virtual void OnRemoteMidiIn(uint8_t status, uint8_t data1, uint8_t data2, int count, int extra) = 0;
};
