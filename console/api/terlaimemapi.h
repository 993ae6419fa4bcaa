#pragma once
// The memory-API object: the one way the shell, the views, the dialogs and every bound
// control reach the device model. It owns the memory facade, the Qt companion and the
// notification task, and answers the operations that touch the device; the framework's
// StdIMemAPI answers the rest.
#include "memapi/stdimemapi.h"
#include "rack_xdk21_console_export.h"

#include <QRecursiveMutex>

#include <memory>

class CSynthMemory;
class QTranslator;
class RecallLogic;
class TerlaIMemAPIQObject;

class RACK_XDK21_CONSOLE_EXPORT TerlaIMemAPI : public StdIMemAPI {
public:
    // The flag bit that MAPI_setValue strips, and the element of a part with its bank and
    // program parameters, which are always written and sent again.
    static constexpr int kLocalFlag = 1;
    static constexpr int kPartElement = 0x37;
    static constexpr int kLastAlwaysWrittenParameter = 2;
    // A part's three switch bytes, each of eight switch bits in the pseudo element 2.
    static constexpr int kFirstSwitchByte = 31;
    static constexpr int kLastSwitchByte = 33;
    static constexpr int kSwitchBitElement = 2;
    static constexpr int kSampleRate = 48000;

    // Loads the definition files and builds the companion; on the host's thread.
    TerlaIMemAPI();

    // The facade, for the companion; null once the final release began. Use under the API
    // lock.
    CSynthMemory* synthMemory() const { return facade_.get(); }
    TerlaIMemAPIQObject* companion() const { return companion_; }
    RecallLogic* recall() const { return recall_; }
    QRecursiveMutex& apiMutex() { return apiLock(); }

    // Alerts the observers of one address (the eight switch bits too for a switch byte).
    void notifyObservers(int element, int parameter, int instance);
    // Every observer refreshes itself; GUI thread only.
    void notifyAll();
    // Alerts the observers of every change that the multi map queued.
    void drainChanges();
    // File New: new maps, with the port objects bound again.
    void reloadDeviceModel();

    int16_t MAPI_blockCount(HRESULT* err) override;
    int32_t MAPI_blockAttribute(int16_t block, HRESULT* err) override;
    int16_t MAPI_instanceCount(int16_t element, HRESULT* err) override;
    int32_t MAPI_defaultValue(int16_t element, int16_t parameter, int16_t instance, bool alternative,
                              HRESULT* err) override;
    int32_t MAPI_minValue(int16_t element, int16_t parameter, int16_t instance, HRESULT* err) override;
    int32_t MAPI_maxValue(int16_t element, int16_t parameter, int16_t instance, HRESULT* err) override;
    int32_t MAPI_getValue(int16_t element, int16_t parameter, int16_t instance, int32_t reserved,
                          HRESULT* err) override;
    HRESULT MAPI_setValue(int16_t element, int16_t parameter, int16_t instance, int32_t value, int32_t flags,
                          int32_t mode) override;
    int32_t MAPI_writeFlags(HRESULT* err) override;
    int32_t MAPI_extraFlags(HRESULT* err) override;
    int32_t MAPI_localFlags(HRESULT* err) override;
    HRESULT MAPI_resolveNamedAddress(TAddressList* out, const QString& name) override;
    HRESULT MAPI_connectProxy(TMemProxy* proxy, int32_t instance) override;
    HRESULT MAPI_applyLayer(QObject* root, int32_t instance) override;
    MemAPITask* MAPI_task(HRESULT* err) override;
    HRESULT MAPI_sendMidi(const void* data, int32_t length) override;
    HRESULT MAPI_midiInput(const void* data, int32_t length, bool flag, bool surface) override;
    HRESULT MAPI_setPortAccessor(TMIDIProxyInOut* port, IPrefsQuery* prefs, int32_t channel,
                                 IClientServices* services) override;
    TMIDIProxyInOut* MAPI_portAccessor(int32_t channel) override;
    int32_t MAPI_portChannelCount() override;
    HRESULT MAPI_testBlockByte(int16_t block, int16_t position, int32_t reserved, uint32_t mask,
                               int32_t reserved2) override;
    int32_t MAPI_valueFromDisplay(int32_t tableId, float number, HRESULT* err) override;
    HRESULT MAPI_valueText(int16_t instance, int32_t kind, QString* text, QPixmap* image, int32_t value, int32_t flag,
                           int16_t element, int16_t parameter) override;
    int32_t MAPI_sampleRate(HRESULT* err) override;
    HRESULT MAPI_resolveParamName(TParamName* records) override;
    bool MAPI_pasteCompatible(int16_t element, int16_t parameter, int32_t identity, HRESULT* err) override;
    HRESULT MAPI_hasValueText(int16_t element, int16_t parameter, int16_t instance, bool* hasText,
                              bool* flag2) override;
    HRESULT MAPI_portInput(int32_t channel, const void* data, int32_t length, bool flag, bool surface) override;
    HRESULT MAPI_broadcastState(int32_t code) override;
    // The saved state in the host's project and the preferences it brings.
    HRESULT MAPI_hostNotify(const GUID* id) override;
    HRESULT MAPI_saveState(QDataStream* stream) override;
    HRESULT MAPI_loadState(QDataStream* stream) override;
    HRESULT MAPI_saveToStream(IStream* stream) override;
    HRESULT MAPI_loadFromStream(IStream* stream) override;
    HRESULT MAPI_applyPreferences() override;
    // The host's recall of the multi and the user banks.
    HRESULT MAPI_startRecall(int32_t reserved, int32_t upload, int32_t features, void* progressSink,
                             int32_t reserved2) override;
    HRESULT MAPI_recallStatus(int32_t* first, char16_t** names, int32_t* second, bool* flag,
                              int32_t* progress) override;
    HRESULT MAPI_cancelRecall() override;
    int32_t MAPI_blockInfo(int16_t block, int32_t* flagByte, int32_t* extra) override;
    int32_t MAPI_byteAt(const uint8_t* data, int32_t position) override;
    HRESULT MAPI_paramAddress(int16_t block, int32_t n, uint8_t* address3) override;

protected:
    // The final release: the task first, since it calls into the model, then the model.
    ~TerlaIMemAPI() override;

private:
    void installTranslator();
    void removeTranslator();
    void destroyCompanion();
    void destroyRecall();
    bool isPortSelected(int channel, int direction);
    // Visits the children first, then the object itself when it is a proxy.
    void visitTree(int action, QObject* object, int instance);
    void visitProxy(int action, QObject* object, TMemProxy* proxy, int instance);
    void dispatchInput(bool toSysEx, bool toSurface, const void* data, int32_t length, bool flag);
    void surfaceInput(const uint8_t* data, int length, bool flag);
    void readSurfaceHostFlag();
    void setupRemotePorts();
    // The posted call of the surface-setup notification, on the GUI thread.
    static void surfaceSetupChanged(QObject* companion);
    HRESULT loadOldForm(IStream* stream, const char first[4]);
    void completePreferences();
    void selectChannelPorts(int channel, int inKey, int outKey, int inNameKey, int outNameKey);

    std::unique_ptr<CSynthMemory> facade_;
    TerlaIMemAPIQObject* companion_ = nullptr; // owned
    RecallLogic* recall_ = nullptr; // owned
    TMIDIProxyInOut* surfacePort_ = nullptr; // channel 1; guarded by the API lock
    std::unique_ptr<QTranslator> translator_;
    bool registryHeld_ = false;
    bool finalRelease_ = false; // guarded by the API lock; no task is started once set
};
