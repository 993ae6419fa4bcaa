#pragma once
// What a parameter map hands to the engines that are plugged into it: the bulk engine
// and the control-surface manager. Each is optional; a map without one skips what it
// would do (the load chain's bulk step, surface notices).
#include "console/blocks/editorblkowner.h"

#include <QString>

#include <cstdint>

class CPrmCtrl;
class CVoiceBanks;

// The current voice as the bulk engine last recorded it.
struct CURRENT_VOICE {
    int category = -1;  // template of the voice kind, -1 for none
    int position = -1;  // voice category of the map, -1 when only the kind is known
    int number = -1;    // voice of that category, -1 when not known
};

class ILibraryDocument;
class QObject;

// The bulk dump engine of one map: its definitions, requests and receiving, and the
// paced sending of dumps. The device memory chooses the map and connects the engine's
// signals "bulkRcvProgressChanged(int)", "bulkRcvErrorOccurred(int)" and
// "bulkSendProgressChanged(int,int)" to the receiver it is given.
class IPrmBulkEngine {
public:
    virtual ~IPrmBulkEngine() = default;
    // The map's bulk definitions; false fails the map's load chain.
    virtual bool LoadBulkDefinitions(CPrmCtrl& map, const QString& path) = 0;
    // The object that emits the engine's signals.
    virtual QObject* Signals() = 0;
    virtual CURRENT_VOICE CurrentVoice() const = 0;
    virtual void SetCurrentVoice(int category, int voice) = 0;
    // A system-exclusive message from the device's port.
    virtual void OnSysExIn(const uint8_t* bytes, int length) = 0;

    virtual int BulkRequestCount() const = 0;
    virtual int BulkOutCount() const = 0;
    // Empty beyond the list.
    virtual QString BulkOutName(int i) const = 0;
    // The header template of the current voice, -1 for none.
    virtual int CurrentTemplate() const = 0;

    virtual bool RequestPreset(int i) = 0;
    virtual bool RequestMulti() = 0;
    virtual bool RequestCurrentVoice() = 0;
    virtual bool RequestUserBank(int i) = 0;
    virtual bool SendMulti() = 0;
    virtual bool BuildUserBankDump(int i) = 0;
    // The edit blocks of current-send entry `tmpl`, from the second image in compare mode.
    virtual bool BuildCategoryDump(int tmpl, int part, bool secondImage, int category) = 0;
    // The edit blocks of a category's entry with the data of its stored voice `part`.
    virtual bool BuildBlockDump(int category, int part) = 0;
    // One voice of an open library.
    virtual bool BuildLibraryVoiceDump(ILibraryDocument* library, int category, int voice) = 0;
    virtual bool SendMultipleHeader() = 0;
    virtual bool SendMultipleFooter() = 0;
    // One paced step; true while more is queued.
    virtual bool SendNextMessage() = 0;
    virtual void Stop() = 0;
    virtual int GetSendProgress() const = 0;
};

// The parameter that a surface message changed, handed back to the memory API so that it
// alerts the parameter's observers and moves the focus there; element -1 for none.
struct REMOTE_REPLY {
    int element = -1;
    int instance = -1;
    int parameter = -1;
    bool IsSet() const { return element >= 0; }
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
    // Input from the surface's port: up to three bytes of a channel message. The reply is
    // cleared first, then names the parameter the message changed, if any.
    virtual void OnRemoteMidiIn(uint8_t status, uint8_t data1, uint8_t data2, int fromSurface,
                                REMOTE_REPLY* reply) = 0;
    // The object that emits "openGuiWindow(int,int,int)".
    virtual QObject* Signals() = 0;
};
