#pragma once
// The control-surface manager of the multi map: reads the surface's definition file,
// turns keys, faders and encoders into parameter writes and window changes, and drives
// the surface's LEDs, motor faders and display. Called under the memory API's lock; its
// refresh timer runs on the GUI thread and takes that lock.
#include "console/map/prmctrlhooks.h"
#include "console/surface/lcddisplay.h"
#include "console/surface/surfacerecords.h"
#include "console/surface/surfacereport.h"
#include "rack_xdk21_console_export.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CSurfaceTicker;
struct PRM_INFO;

// The parameter one display field shows.
struct REMOTE_FIELD {
    uint16_t format = 0;
    uint8_t address[3] = {0, 0, 0};
    uint32_t kind = 0;
    int value = 0;  // on input the step or the value to write
    bool valid = false;
};

// The parameter of a display line.
RACK_XDK21_CONSOLE_EXPORT REMOTE_FIELD FieldOf(const FIELD_LINE& line);

struct PART_INFO {
    uint8_t soloLed = 0;    // 127 soloed
    uint8_t muteLed = 127;  // 127 not muted
    int position = 0;
    bool moved = false;
};

struct MASTER_INFO {
    uint8_t allSoloLed = 127;
    uint8_t allMuteLed = 127;
    int position = 0;
    bool moved = false;
};

class RACK_XDK21_CONSOLE_EXPORT CRemoteCtrlMng : public QObject, public IPrmSurface {
    Q_OBJECT
public:
    static constexpr int kTickMs = 100;
    enum ParamMode { kModeStep = 0, kModeSet = 1, kModeInitial = 2 };
    enum TextMode { kTextCurrent = 0, kTextInitial = 1 };

    CRemoteCtrlMng();
    ~CRemoteCtrlMng() override;

    // --- IPrmSurface
    bool SetupRemote(CPrmCtrl& map, int model, const QString& folder) override;
    void SetBankList(const CVoiceBanks* banks) override { m_banks = banks; }
    void ParamChanged(const REMOTE_CHANGE& change) override;
    void UpdateMuteLed(int part, bool muted) override;
    void UpdateSoloLed(int part, bool soloed) override;
    void RefreshSurface(int flags) override;
    void OnRemoteMidiIn(uint8_t status, uint8_t data1, uint8_t data2, int fromSurface, REMOTE_REPLY* reply) override;
    QObject* Signals() override { return this; }

    // One tick of the 100 ms timer; the timer calls it with the API lock taken.
    void Tick();
    void ScheduleRefresh(int flags, int delayMs);

    // --- state, for the views and tests
    const SURFACE_DEFINITION& Definition() const { return m_d; }
    bool RemoteActive() const { return m_active != 0; }
    int Bank() const { return m_bank; }
    int SelectedStrip() const { return m_selectedStrip; }
    bool SoloView() const { return m_soloView; }
    int DisplayMode() const { return m_displayMode; }
    const Route& CurrentRoute() const { return m_route; }
    int CurrentWindow() const;
    int Countdown() const { return m_countdown; }
    const PART_INFO* Part(int part) const;
    const MASTER_INFO& Master() const { return m_master; }
    const CLcdDisplay& Display() const { return m_lcd; }
    // The text of a field as the display shows it (full, or cut to 6 characters).
    bool ParamText(const REMOTE_FIELD& field, QString* text, bool full, TextMode mode, REMOTE_FIELD* out);

signals:
    void openGuiWindow(int display, int page, int previous);

private:
    // input
    void GMEModeManagement(uint8_t status, uint8_t d1, uint8_t d2);
    void Dispatch(uint8_t status, uint8_t d1, uint8_t d2);
    void KeyInput(uint8_t id, uint8_t velocity);
    void KeyAction(int index);
    void SelectStrip(int keyIndex, int strip);
    void ChangeBank(int bank);
    void MuteSoloKey(int strip);
    void TogglePart(int part);
    void CopyPartToAll(int part);
    void FaderInput(int fader, uint8_t d1, uint8_t d2);
    void EncoderInput(uint8_t controller, uint8_t value);
    void ApplyEncoders();
    void DispEncoderValue(int encoder, int step);
    void KnobPush(int key);
    // The fields of the current window that knob combination `knob` works.
    std::vector<const FIELD_LINE*> KnobLines(int knob) const;
    void ToggleCtrl(const FIELD_LINE& line);
    void ResetField(const FIELD_LINE& line);
    bool Held(int key) const;
    bool Down(int key) const;

    // writes
    bool ParamWrite(REMOTE_FIELD& field, QString* text, bool full, ParamMode mode);
    bool SpecialWrite(REMOTE_FIELD& field, const PRM_INFO& info, ParamMode mode, bool* handled);
    bool WriteCategoryStep(REMOTE_FIELD& field, const PRM_INFO& info, ParamMode mode, bool* handled);
    bool WriteVoice(REMOTE_FIELD& field, ParamMode mode, bool bankRow, bool* handled);
    // The field's guard parameter (the part's 37 mm 27) has no display style.
    bool GuardInvalid(const REMOTE_FIELD& field);
    bool WriteValue(const REMOTE_FIELD& field, const PRM_INFO& info, int value);
    void ParamRange(const REMOTE_FIELD& field, const PRM_INFO& info, int* low, int* high);
    int ReadMaskedValue(const FIELD_LINE& line, bool initial);
    // The field's plain value, special kinds aside.
    bool PlainValue(const REMOTE_FIELD& field, TextMode mode, int* value);
    void WriteFaderParam(int part, int position);
    bool FaderField(int part, REMOTE_FIELD* field) const;
    bool FaderRemoteCtrl(const REMOTE_CHANGE& change);
    void WroteFromSurface(const REMOTE_FIELD& field);

    // output
    void SetKeyLed(int index, uint8_t value);
    void SendShortMessage(uint8_t status, uint8_t d1, uint8_t d2);
    void SendLongMessage(const uint8_t* bytes, int length);
    void SendItemMessage(const QByteArray& text);
    void SendInitialMessages();
    void SendWindowMessages(int window, bool enter);
    void EnterWindow(int window);
    void LeaveWindow(int window);
    void SendFaders();
    void SendFader(int part);
    void SendFaderPosition(uint8_t status, int position);
    void SendLcd(const QByteArray& message);
    void DispFaderValues();
    void DispFaderValue(int part);
    void RenewalStatusLed();
    void ShowStripLed(int strip);
    void ResetSurfaceState();
    void ReadFaderPositions();
    void EnterRemoteMode();
    void InitWorkingState();
    bool PartInBank(int part) const;
    bool AllPartsOfBank() const;

    // window tree
    void ChangeLcdPage();
    void StepRoute(int direction);
    void JumpByKey(int key);
    void Announce(int previous);
    int TreeDisplay() const;
    void DispCurrentWindow();
    bool DispWindow(int window);
    bool DispWindowValues();
    bool FieldText(const FIELD_LINE& line, bool name, QByteArray* text);
    void ShowField(const FIELD_LINE& line);
    QByteArray TreatedText(const FIELD_LINE& line, const REMOTE_FIELD& field, const QString& text) const;
    QByteArray FillText(int width) const;
    bool SpecialText(REMOTE_FIELD& field, QString* text, bool full, bool* handled);

    SURFACE_DEFINITION m_d;
    CSurfaceReport m_report;
    CLcdDisplay m_lcd;
    CPrmCtrl* m_map = nullptr;
    int m_model = 0;
    QString m_folder;
    const CVoiceBanks* m_banks = nullptr;
    CSurfaceTicker* m_ticker = nullptr;  // releases itself

    int m_active = 0;
    bool m_lit = false;
    bool m_hostSurface = false;
    int m_bank = 0;
    int m_bankSent = 0;
    int m_selectedStrip = 0;
    bool m_soloView = false;
    bool m_allLatch = false;
    int m_displayMode = 0;
    bool m_faderDisplay = false;
    bool m_bankChanged = false;
    uint8_t m_knobCounters[8] = {};
    REMOTE_REPLY m_reply;
    std::vector<PART_INFO> m_parts;
    MASTER_INFO m_master;
    Route m_route{};
    int m_pendingFlags = 0;
    int m_countdown = -1;
};

// Plugs a surface manager into a map; what the facade's map set-up calls.
RACK_XDK21_CONSOLE_EXPORT void InstallRemoteCtrlMng(CPrmCtrl& map);
