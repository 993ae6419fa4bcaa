#pragma once
// One parameter map of the device, the multi map or the voice map: every definition-driven
// component of the map, built from its definition file in a fixed order, with reads and
// writes by message type and address, the part mute/solo/assign state and switch bits,
// the queue of changed addresses, the two output ports, copy rules, presets and boards.
#include "console/map/changequeue.h"
#include "console/map/prmctrlcomponents.h"
#include "console/map/prmctrlhooks.h"
#include "rack_xdk21_console_export.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class IMemAPI;
class TMIDIProxyInOut;

class RACK_XDK21_CONSOLE_EXPORT CPrmCtrl : public IEditorBlkOwner,
                                          public IPrmCopyMap,
                                          public IHeaderItemSource,
                                          public IVoiceBankMap,
                                          public IVceMemOwner {
public:
    static constexpr int kMultiMode = 0;
    static constexpr int kVoiceMode = 1;
    static constexpr int kPortCount = 2;
    // The four assign slots of the common block and their free mark.
    static constexpr uint8_t kAssignElement = 0x36;
    static constexpr uint8_t kAssignFirst = 0x4D;
    static constexpr int kAssignSlots = 4;
    static constexpr uint8_t kAssignFree = 127;
    // Per-part switch bytes: bit b in 37 p (1F + b / 8).
    static constexpr uint8_t kPartElement = 0x37;
    static constexpr uint8_t kSwitchFirst = 0x1F;
    static constexpr int kSwitchBytes = 3;

    explicit CPrmCtrl(IMemAPI* owner = nullptr);
    virtual ~CPrmCtrl();

    CPrmCtrl(const CPrmCtrl&) = delete;
    CPrmCtrl& operator=(const CPrmCtrl&) = delete;

    // --- building
    // Runs the load chain of the map's definition file; false at the first failing step.
    bool OpenDefinition(int mode);
    const QString& DefinitionPath() const { return m_definitionPath; }
    const QString& DataFolder() const { return m_dataFolder; }
    // Wires the change queue to the memory API's notification task.
    void SetChangeAlert(std::function<void()> alert) { m_changes.SetAlert(std::move(alert)); }
    void SetBulkEngine(std::unique_ptr<IPrmBulkEngine> engine);
    IPrmBulkEngine* BulkEngine() const { return m_bulk.get(); }
    void SetSurface(std::unique_ptr<IPrmSurface> surface);
    IPrmSurface* Surface() const { return m_remote.get(); }
    IMemAPI* Owner() const { return m_owner; }

    // --- the two maps
    bool IsMultiMap() const override { return m_mode == kMultiMode; }
    bool FullMap() const { return m_fullMap; }
    void SetFullMap(bool on) { m_fullMap = on; }
    CPrmCtrl* MultiMap() const { return m_multiMap; }
    void SetMultiMap(CPrmCtrl* map) { m_multiMap = map; }
    CPrmCtrl* VoiceMap() const { return m_voiceMap; }
    void SetVoiceMap(CPrmCtrl* map) { m_voiceMap = map; }

    // --- parameters
    bool WriteParam(int type, const uint8_t* address, const uint8_t* value, int* linked, bool applyLinks, bool send,
                    bool noSurfaceNotice);
    bool IsValidParam(int type, const uint8_t* address);
    bool GetParamData(int type, const uint8_t* address, uint8_t** data, int* size) override;
    int ReadParamBytes(int type, const uint8_t* address, uint8_t* destination);
    int ReadParamBytesAt(int type, const uint8_t* address, uint8_t* destination, int skip);
    bool GetParamOffset(int type, const uint8_t* address, uint8_t** data, int* size);
    bool GetParamInfo(int type, const uint8_t* address, PRM_INFO* info);
    bool StoreBulkData(int type, const uint8_t* address, const uint8_t* data, int length);
    bool ApplyInitLink(int type, const uint8_t* address, const uint8_t* value, int size, int link);
    void ApplyAllInitLinks();
    bool GetLinkedAddress(int type, const uint8_t* address, int n, QByteArray* linked);
    bool GetParamAddress(int block, int n, uint8_t address[3]);
    int GetBlockCount() const { return m_c->editorBlk.BlockCount(); }
    int GetBlockAttribute(int block);
    int GetBlockInfo(int block);
    int GetBlockDataByte(int block, int position);

    // --- values through the parameter's styles
    bool DecodeParam(int type, const uint8_t* address, const uint8_t* device, uint8_t* value);
    bool EncodeParam(int type, const uint8_t* address, const uint8_t* value, uint8_t* device);
    // Bytes of the parameter's value form, which its assign style may make shorter than its
    // device bytes; 0 for no parameter.
    int ValueSize(int type, const uint8_t* address);
    bool GetParamMin(int type, const uint8_t* address, const uint8_t* range, uint8_t* value);
    bool GetParamMax(int type, const uint8_t* address, const uint8_t* range, uint8_t* value);
    // The device bytes (the parameter's size) of a value that a write may send: false for a
    // value outside the parameter's range or whose device bytes a message cannot carry.
    bool EncodeWritableValue(int type, const uint8_t* address, int value, uint8_t* device);
    bool GetValueText(int type, const uint8_t* address, const uint8_t* value, QString* text);
    QString GetDispListText(int list, int value) const override;
    int DispStyleCount() const { return m_c->dispStyle.StyleCount(); }
    int AssignStyleCount() const { return m_c->asgnStyle.StyleCount(); }

    // --- pseudo parameters; parts index the solo/mute address list
    // These four answer whether the flag or the parameter was set.
    bool SetPartMute(int part, bool mute, bool send);
    bool SetPartSolo(int part, bool solo, bool send);
    bool IsPartMuted(int part) const { return m_c->editorBlk.IsMuted(part); }
    bool IsPartSoloed(int part) const { return m_c->editorBlk.IsSoloed(part); }
    void SetAllMute(bool flag);
    void SetAllSolo(bool flag);
    void ClearMuteSolo();
    void UpdateEffectiveMute();
    void ApplyPartMute(int part, bool muted) { m_c->editorBlk.SendPartMute(part, muted); }
    bool IsPartAssigned(int part);
    bool SetPartAssign(int part, bool on);
    bool GetSwitchBit(int part, int bit);
    bool SetSwitchBit(int part, int bit, bool on);

    // --- change queue
    void QueueChange(uint8_t high, uint8_t middle, uint8_t low) override { m_changes.Queue(high, middle, low); }
    bool NextChange(int* high, int* middle, int* low) { return m_changes.Next(high, middle, low); }

    // --- ports
    void SetMidiPort(TMIDIProxyInOut* port, int index);
    TMIDIProxyInOut* GetMidiPort(int index) const;
    void SetMidiOutDisabled(bool disabled) { m_outputDisabled = disabled; }
    void SetDeviceNumber(uint8_t number) { m_deviceNumber = number; }
    uint8_t DeviceNumber() const { return m_deviceNumber; }
    void NotifyRemote(const REMOTE_CHANGE& change) override;

    // --- copy rules
    int ApplyPrmCopy(int type, const uint8_t* address, int length, int size, const uint8_t* value);
    bool ApplyAllPrmCopies();
    bool SendVoiceSelect(int type, const uint8_t* trigger, int length, int size, const uint8_t* value);
    void SetTransmitFlag(bool on) { m_transmit = on ? 1 : 0; }

    // --- header items
    int GetHeaderItemCount(int t) const { return m_c->hdr.ItemCount(t); }
    LIBHDRDATA GetHeaderItem(int t, int i) const { return m_c->hdr.GetItem(t, i); }
    bool GetHeaderItemValue(int t, int k, int i, int n, QByteArray* out) const;

    // --- presets
    bool SavePresets();
    bool LoadPresets();
    bool SavePresetFile(const QString& path);
    bool LoadPresetFile(const QString& path);
    bool PresetsPresent() const { return m_presetsPresent != 0; }

    // --- boards
    void InitBoardBlocks();
    void SetCurrentBoard(int board, int value);
    int BoardModeValue() const { return m_boardModeValue; }
    void SetBoardCopyDirection(int direction) { m_boardCopyDirection = direction; }
    int BoardCopyDirection() const { return m_boardCopyDirection; }

    int GetCurrentVoice(int* category, int* position, int* number) override;
    // Set while the voice editors hold the edit buffer (the voice data interface counts
    // their holds); nothing in the map reads it yet.
    void SetHoldFlag(bool on) { m_hold = on; }
    bool HoldFlag() const { return m_hold; }
    MIDI_TYPE GetMidiType(int i) const { return m_c->midiFormat.GetMidiType(i); }
    MIDI_FRMT GetMidiFormat(int i) const { return m_c->midiFormat.GetMidiFormat(i); }

    // --- voice memory
    int GetCategoryCount() const { return m_c->vceMem.CategoryCount(); }
    bool GetCategoryInfo(int category, VCEMEM_CATEGORY* out) const override;
    const VCEMEM_INFO* GetCategoryRecord(int category) const { return m_c->vceMem.GetCategoryRecord(category); }
    bool LoadVoice(int category, int voice);
    bool StoreVoice(int category, int voice);
    bool SetVoiceName(int category, int voice, const QString& name);
    void MoveVoices(int category, int from, int to, int count);
    bool SetVoiceImage(int sourceCategory, const QByteArray& image, int category, int voice);
    const uint8_t* GetVoiceImage(int category, int voice, int* size) const;
    bool InitVoice(int category, int voice);
    const uint8_t* GetDefaultVoiceImage(int category, int* size) const;

    // --- the voice-parameter buffer of the memory facade
    QByteArray& VoiceParameterBuffer() { return m_voiceParameters; }

    // --- surface flags, read and set by the memory API and the surface manager
    int SurfaceReady() const { return m_surfaceReady; }
    void SetSurfaceReady(int ready) { m_surfaceReady = ready; }
    int SurfaceMode() const { return m_surfaceMode; }
    void SetSurfaceMode(int mode) { m_surfaceMode = mode; }

    // --- components
    CEditorBlk& EditorBlk() { return m_c->editorBlk; }
    const CMidiFormat& MidiFormats() const override { return m_c->midiFormat; }
    CVceMem& VceMem() { return m_c->vceMem; }
    const CVceMem& VceMem() const { return m_c->vceMem; }
    const CBlkAdrs& BlkAdrs() const { return m_c->blkAdrs; }
    const CHdr& Hdr() const { return m_c->hdr; }
    CPlugInBoardBlk& Boards() { return m_c->boards; }
    const CDispStyle& DispStyles() const { return m_c->dispStyle; }
    const CAsgnStyle& AsgnStyles() const { return m_c->asgnStyle; }
    const CCopyPrmInfo& CopyPrmInfo() const { return m_c->copyPrmInfo; }
    const CCopyBlkInfo& CopyBlkInfo() const { return m_c->copyBlkInfo; }
    const CSpecialPrmInfo& SpecialPrmInfo() const { return m_c->specialPrmInfo; }

    // --- what the components ask of the map
    MIDI_MSG_VALUES MessageValues() const override;
    const ASSIGN_RULE_DATA* AssignRule(int index) const override { return m_c->editorBlk.AssignRule(index); }
    void SendToPort(int port, const uint8_t* bytes, int length) override;
    bool InitialImageFlag() const override { return m_fullMap; }
    bool HasVoiceMap() const override { return m_voiceMap != nullptr; }
    bool FindVoiceParam(int category, int voice, int type, const uint8_t* address, int length,
                        const uint8_t** data, int* size) override;
    bool WriteParamQuiet(int type, const uint8_t* address, const uint8_t* value) override;
    void SendParam(int type, const uint8_t* address, const uint8_t* data, int size) override;
    bool TransmitFlag() const override { return m_transmit != 0; }
    void ClearTransmitFlag() override { m_transmit = 0; }
    bool FindVoiceParam(int category, int voice, int type, const QByteArray& address,
                        VOICE_PARAM_VIEW* view) const override;
    bool DecodeParam(int type, const QByteArray& address, const QByteArray& device, QByteArray* value) const override;
    bool GetValueText(int type, const QByteArray& address, const QByteArray& value, QString* text) const override;
    bool IsEntryAddress(int entry, const QByteArray& address) const override;
    int MemoryOffset(int entry) const override;
    QString FormatWithStyle(int style, const QByteArray& value) const override;
    char NameTerminator() const override { return m_c->editorBlk.NameTerminator(); }
    QString GetHeaderItemText(int tmpl, int category, int item, int voice) const override;
    int BoardDataSize() const override;
    bool PackBoardData(QByteArray* data) override;
    bool UnpackBoardData(const QByteArray& data) override;
    void DeselectBoard() override;

private:
    bool IsItemAddress(int type, const QByteArray& address) const;
    void ResetState();
    bool LoadDefinitionChain();
    bool LoadStyles();
    // The values of the four assign slots; false when a slot is not a parameter.
    bool ReadAssignSlots(uint8_t values[kAssignSlots]);
    // Writes with links, sending and the surface notice; false only when the write applied
    // a link and the link's initial data then failed.
    bool WriteWithLink(int type, const uint8_t* address, const uint8_t* value, int size, bool* written);

    int m_mode = kMultiMode;
    CPrmCtrl* m_multiMap;
    bool m_fullMap = true;
    // Every definition-driven component; a reload builds them anew, so nothing of the
    // previous load stays behind.
    std::unique_ptr<CPrmCtrlComponents> m_c;
    std::unique_ptr<IPrmBulkEngine> m_bulk;
    QString m_definitionPath;
    QString m_fileName;
    QString m_dataFolder;
    int m_boardModeValue = 0;
    int m_boardCopyDirection = 0;
    CChangeQueue m_changes;
    IMemAPI* m_owner;
    CPrmCtrl* m_voiceMap = nullptr;
    std::unique_ptr<IPrmSurface> m_remote;
    QString m_libraryFolder;
    uint8_t m_deviceNumber = 0;
    uint16_t m_messageValue = 0;
    uint8_t m_channel = 0;
    uint8_t m_part1 = 0;
    uint8_t m_part2 = 0;
    int m_part3 = 0;
    QByteArray m_voiceParameters;
    int m_transmit = 0;
    int m_presetsPresent = 0;
    int m_surfaceReady = 0;
    int m_surfaceMode = 0;
    TMIDIProxyInOut* m_ports[kPortCount] = {nullptr, nullptr};
    bool m_outputDisabled = false;
    bool m_hold = false;
};

// A value of more bytes than this is no number.
inline constexpr int kMaxValueBytes = 4;
// Big-endian number of `size` bytes, read unsigned; 0 for a size beyond kMaxValueBytes.
RACK_XDK21_CONSOLE_EXPORT int BytesToValue(int size, const uint8_t* bytes);
// `value` big-endian into `size` bytes; false (nothing written) beyond kMaxValueBytes.
RACK_XDK21_CONSOLE_EXPORT bool ValueToBytes(int size, int value, uint8_t* bytes);
