#pragma once
// The framework's memory API: the API lock, the observer registry, the notification task,
// the companion's signal connections and the stored services. A device model derives from
// it and overrides the operations that touch the device; everything else answers here.
// A derived API calls stopTask() before its own parts go, since the task calls into it,
// and keeps its companion (qself_) alive until then.
#include "rack_xdk21_memapi_export.h"

#include "memapi/imemapi.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRecursiveMutex>
#include <QSet>

#include <atomic>
#include <memory>

struct MemAPIShared;

class RACK_XDK21_MEMAPI_EXPORT StdIMemAPI : public IMemAPI {
public:
    // How long the task gets to end when the API goes, and the blink half period.
    static constexpr int kTaskStopLimitMs = 10000;
    static constexpr int kBlinkHalfPeriodMs = 500;

    StdIMemAPI();
    StdIMemAPI(const StdIMemAPI&) = delete;
    StdIMemAPI& operator=(const StdIMemAPI&) = delete;

    // What a framework API shares with its proxies; null for any other IMemAPI.
    static std::shared_ptr<MemAPIShared> sharedOf(IMemAPI* api);

    // Calls process(null, 0, 0) on every observer of the key, on the calling thread and
    // under the API lock; while notifications are blocked the key is kept and alerted
    // once when they resume.
    void alertObservers(int32_t key);
    // Calls process(null, 0, 0) once on every registered observer, under the API lock.
    void refreshAllObservers();
    // The labels that MAPI_stringList answers for a table.
    void setStringList(int32_t table, const QStringList& labels);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT MAPI_stringList(int32_t table, QStringList* list) override;
    HRESULT MAPI_translateErrorCode(HRESULT code, QString* text) override;
    HRESULT MAPI_forceRecursiveUpdate(QObject* root) override;
    HRESULT MAPI_associateEditor(QWidget* editor) override;
    QWidget* MAPI_getAssociatedEditor() override;
    HRESULT MAPI_registerWindowControl(const QString& name, const QUuid& addOnId, int32_t windowControlId) override;
    HRESULT MAPI_sendWindowControl(const QString& name, int32_t command) override;
    HRESULT MAPI_performUndoRedo(bool redo) override;
    HRESULT MAPI_save4undo(TMemProxy* proxy) override;
    HRESULT MAPI_pushUndoObject(void* object) override;
    HRESULT MAPI_flushUndoBuffers() override;
    HRESULT MAPI_startRecall(int32_t reserved, int32_t upload, int32_t features, void* progressSink,
                             int32_t reserved2) override;
    HRESULT MAPI_recallStatus(int32_t* first, char16_t** names, int32_t* second, bool* flag,
                              int32_t* progress) override;
    HRESULT MAPI_cancelRecall() override;
    HRESULT MAPI_ignoreIntermediateChanges() override;
    HRESULT MAPI_setIgnoreIntermediateChanges(bool ignore) override;
    HRESULT MAPI_closingDown(bool mark) override;
    QObject* MAPI_qself() override;
    int32_t MAPI_online() override;
    HRESULT MAPI_setOnline(int32_t state) override;
    HRESULT MAPI_reserved23(int32_t, int32_t, int32_t, int32_t) override;
    HRESULT MAPI_reserved24(int32_t, int32_t, int32_t) override;
    int16_t MAPI_blockCount(HRESULT* err) override;
    int32_t MAPI_blockAttribute(int16_t block, HRESULT* err) override;
    int16_t MAPI_instanceCount(int16_t element, HRESULT* err) override;
    HRESULT MAPI_reserved28(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override;
    HRESULT MAPI_reserved29(int32_t, int32_t, int32_t, int32_t, int32_t) override;
    HRESULT MAPI_reserved30(int32_t, int32_t, int32_t, int32_t, int32_t) override;
    HRESULT MAPI_registerObserver(TMemProxyBasic* proxy, int32_t key, void* reserved) override;
    HRESULT MAPI_unregisterObserver(TMemProxyBasic* proxy, int32_t key) override;
    HRESULT MAPI_findObserver(TMemProxyBasic* proxy, int32_t key) override;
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
    HRESULT MAPI_lock(bool take) override;
    HRESULT MAPI_tryLock() override;
    HRESULT MAPI_suspendNotifications(bool suspend) override;
    HRESULT MAPI_reserved48(int32_t) override;
    MemAPITask* MAPI_task(HRESULT* err) override;
    HRESULT MAPI_blocked() override;
    HRESULT MAPI_sendMidi(const void* data, int32_t length) override;
    HRESULT MAPI_midiInput(const void* data, int32_t length, bool flag, bool surface) override;
    HRESULT MAPI_setPortAccessor(TMIDIProxyInOut* port, IPrefsQuery* prefs, int32_t channel,
                                 IClientServices* services) override;
    HRESULT MAPI_setWorkspace(QWidget* workspace) override;
    QWidget* MAPI_workspace() override;
    TMIDIProxyInOut* MAPI_portAccessor(int32_t channel) override;
    int32_t MAPI_portChannelCount() override;
    IClientServices* MAPI_cs() override;
    IPrefsQuery* MAPI_prefs() override;
    HRESULT MAPI_reserved60(int32_t, int32_t, int32_t, int32_t) override;
    HRESULT MAPI_reserved61(int32_t, int32_t) override;
    HRESULT MAPI_testBlockByte(int16_t block, int16_t position, int32_t reserved, uint32_t mask,
                               int32_t reserved2) override;
    int32_t MAPI_valueFromDisplay(int32_t tableId, float number, HRESULT* err) override;
    HRESULT MAPI_valueText(int16_t instance, int32_t kind, QString* text, QPixmap* image, int32_t value, int32_t flag,
                           int16_t element, int16_t parameter) override;
    int32_t MAPI_sampleRate(HRESULT* err) override;
    HRESULT MAPI_valueFromPosition(int32_t* travelInValueOut, int16_t element, int16_t parameter,
                                   int32_t position) override;
    HRESULT MAPI_positionFromValue(int32_t* travelInPositionOut, int16_t element, int16_t parameter,
                                   int32_t value) override;
    HRESULT MAPI_reserved68(int32_t) override;
    HRESULT MAPI_resolveParamName(TParamName* records) override;
    HRESULT MAPI_reserved70(int32_t) override;
    HRESULT MAPI_blinkingTimer(bool* on) override;
    HRESULT MAPI_reserved72(int32_t, int32_t, int32_t, int32_t) override;
    bool MAPI_pasteCompatible(int16_t element, int16_t parameter, int32_t identity, HRESULT* err) override;
    HRESULT MAPI_signalSlot(const char* signal, QObject* receiver, const char* slot, bool connect) override;
    HRESULT MAPI_slotSignal(const char* slot, QObject* sender, const char* signal, bool connect) override;
    HRESULT MAPI_serviceFrequentTasks() override;
    HRESULT MAPI_hostNotify(const GUID* id) override;
    HRESULT MAPI_saveState(QDataStream* stream) override;
    HRESULT MAPI_loadState(QDataStream* stream) override;
    HRESULT MAPI_hasValueText(int16_t element, int16_t parameter, int16_t instance, bool* hasText,
                              bool* flag2) override;
    HRESULT MAPI_saveToStream(IStream* stream) override;
    HRESULT MAPI_loadFromStream(IStream* stream) override;
    HRESULT MAPI_portInput(int32_t channel, const void* data, int32_t length, bool flag, bool surface) override;
    HRESULT MAPI_applyPreferences() override;
    HRESULT MAPI_getKV512FromInpatch(int32_t inpatch, int32_t* value) override;
    HRESULT MAPI_setKV512FromInpatch(int32_t inpatch, int32_t value) override;
    HRESULT MAPI_reqMeterData(int32_t meter, int32_t* values, int32_t count) override;
    HRESULT MAPI_meterTable(int32_t table, const int32_t** values, int32_t* count) override;
    HRESULT MAPI_reqTimeCodeCounter(int32_t* counter) override;
    HRESULT MAPI_fsNotifier(void* notifier) override;
    HRESULT MAPI_broadcastState(int32_t code) override;

protected:
    ~StdIMemAPI() override;

public:
    HRESULT MAPI_suspended() override;
    HRESULT initialize() override;
    HRESULT terminate() override;
    int16_t MAPI_elementId(int32_t reserved, int32_t packed, HRESULT* err) override;
    int32_t MAPI_blockInfo(int16_t block, int32_t* flagByte, int32_t* extra) override;
    int32_t MAPI_byteAt(const uint8_t* data, int32_t position) override;
    HRESULT MAPI_paramAddress(int16_t block, int32_t n, uint8_t* address3) override;

protected:
    // The API lock, for code that holds it over a scope (QMutexLocker); MAPI_lock(false)
    // releases only what MAPI_lock(true) or MAPI_tryLock took on the same thread.
    QRecursiveMutex& apiLock();
    // Ends the notification task, waiting up to the limit, and deletes it. A task that does
    // not end in time is reported and left to end on its own (false). Not to be called with
    // the API lock held: the task may be waiting for it.
    bool stopTask(int limitMs = kTaskStopLimitMs);

    // Set up and read by the device model; guarded by the API lock.
    QObject* qself_ = nullptr;               // the companion that MAPI_qself answers; not owned
    MemAPITask* task_ = nullptr;             // owned; created by MAPI_task
    TMIDIProxyInOut* devicePort_ = nullptr;  // channel 0
    IPrefsQuery* prefs_ = nullptr;
    IClientServices* clientServices_ = nullptr;

private:
    bool blockedLocked() const;
    void resumeIfUnblocked();
    void alertLocked(int32_t key);
    bool holdsLockHere() const;

    std::shared_ptr<MemAPIShared> shared_;
    std::atomic<ULONG> references_{1};
    // Holds of MAPI_lock and MAPI_tryLock by the thread that owns the lock.
    std::atomic<void*> lockOwner_{nullptr};
    int lockHolds_ = 0;

    // Guarded by the API lock.
    int suspended_ = 0;
    bool ignoreIntermediate_ = false;
    QSet<int32_t> heldBack_;
    QHash<int32_t, QStringList> stringLists_;
    QWidget* workspace_ = nullptr;
    QWidget* associatedEditor_ = nullptr;
    bool initialized_ = false;
    bool terminated_ = false;

    std::atomic<bool> closingDown_{false};
    std::atomic<int32_t> online_{1};
    QElapsedTimer blinkClock_;
};
