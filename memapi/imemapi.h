/*
 * Declares the abstract interface through which callers address, read, write and observe the
 * parameters of a device. A name resolves to address entries, an address packs into one observer
 * key, and proxies register under that key to hear of changes; further groups cover undo, recall,
 * MIDI traffic, saved state and the conversion between values, positions and text. The order of
 * the virtual functions is part of the contract: adding, removing or moving one shifts those after
 * it, and a library built against the former order would then call the wrong function.
 */
#pragma once
// The memory-API interface: the one way the shell, the views, the dialogs and every bound
// control reach the device model. The operations keep their table order; a derived object
// answers them, StdIMemAPI supplies the framework's defaults.
#include "rack_xdk21_memapi_export.h"

#include "platform/unknown.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <vector>

// Types of other libraries that the interface only names.
class IClientServices;
class IPrefsQuery;
class IStream;
class TMIDIProxyInOut;

// Named only through pointers here, so a forward declaration is enough and users of the interface
// need not include the task and proxy headers.
class MemAPITask;
class TMemProxy;
class TMemProxyBasic;

class QDataStream;
class QObject;
class QPixmap;
class QWidget;

// {C15E8D40-3B92-4A7F-8E13-D6F2A0B7C958}
constexpr IID IID_IMemAPI = {0xC15E8D40, 0x3B92, 0x4A7F, {0x8E, 0x13, 0xD6, 0xF2, 0xA0, 0xB7, 0xC9, 0x58}};

// Exported so that its type information is one across the libraries that cast it.
class RACK_XDK21_MEMAPI_EXPORT IMemAPI : public IUnknown {
public:
    // A parameter address as the device map has it: element (high byte), instance (middle),
    // parameter (low). Signed, so that relative instances and unresolved entries fit.
    struct TSingleBaseAddress {
        // The fields run element, instance, parameter, while ObserverKey and the value functions
        // take element, parameter, instance. All are plain integers, so a mix-up compiles without
        // complaint; pass them by field name.
        int16_t element = -1;
        int16_t instance = -1;
        int16_t parameter = -1;
    };

    // An address with the range of layers it serves.
    struct TSingleAddress : TSingleBaseAddress {
        int16_t firstInstance = 0;
        // Zero until filled in, so a fresh entry covers no layers.
        int16_t instanceCount = 0;
    };

    // What a named address resolves to: one entry per item of the name.
    struct TAddressList {
        std::vector<TSingleAddress> entries;
        int count() const { return static_cast<int>(entries.size()); }
    };

    // A record of a name-to-address lookup: name "block/param" in, element and parameter out.
    struct TParamName {
        // A borrowed pointer: the text must stay valid for as long as the record is in use.
        const char* name;
        // Unlike the address structs, the two results have no initial value, so they mean nothing
        // until a lookup has filled them.
        int16_t element;
        int16_t parameter;
    };

    // The key under which observers of an address are registered: each part is widened to
    // 32 bits with its sign before it is shifted and or-ed in.
    static constexpr int32_t ObserverKey(int element, int parameter, int instance)
    {
        // Element 1, parameter 2, instance 3 give 4194304 + 4096 + 3 = 4198403. The parts stay
        // apart only while parameter and instance lie within 0 to 2047. An instance of -1 sets all
        // 32 bits, so the key is -1 whatever the other two are. Shifting as unsigned keeps
        // negative parts well defined.
        return static_cast<int32_t>((static_cast<uint32_t>(element) << 22) | (static_cast<uint32_t>(parameter) << 11)
                                    | static_cast<uint32_t>(instance));
    }

    // 3-13
    virtual HRESULT MAPI_stringList(int32_t table, QStringList* list) = 0;
    // The text comes back through the pointer; the returned HRESULT tells about the translation
    // itself, not about the code passed in.
    virtual HRESULT MAPI_translateErrorCode(HRESULT code, QString* text) = 0;
    virtual HRESULT MAPI_forceRecursiveUpdate(QObject* root) = 0;
    virtual HRESULT MAPI_associateEditor(QWidget* editor) = 0;
    virtual QWidget* MAPI_getAssociatedEditor() = 0;
    virtual HRESULT MAPI_registerWindowControl(const QString& name, const QUuid& addOnId, int32_t windowControlId) = 0;
    virtual HRESULT MAPI_sendWindowControl(const QString& name, int32_t command) = 0;
    // One entry serves both directions: true redoes, false undoes.
    virtual HRESULT MAPI_performUndoRedo(bool redo) = 0;
    virtual HRESULT MAPI_save4undo(TMemProxy* proxy) = 0;
    virtual HRESULT MAPI_pushUndoObject(void* object) = 0;
    virtual HRESULT MAPI_flushUndoBuffers() = 0;
    // 14-16
    virtual HRESULT MAPI_startRecall(int32_t reserved, int32_t upload, int32_t features, void* progressSink,
                                     int32_t reserved2) = 0;
    virtual HRESULT MAPI_recallStatus(int32_t* first, char16_t** names, int32_t* second, bool* flag,
                                      int32_t* progress) = 0;
    virtual HRESULT MAPI_cancelRecall() = 0;
    // 17-22
    virtual HRESULT MAPI_ignoreIntermediateChanges() = 0;
    virtual HRESULT MAPI_setIgnoreIntermediateChanges(bool ignore) = 0;
    virtual HRESULT MAPI_closingDown(bool mark) = 0;
    // The interface does not derive from QObject, so code that needs one, for instance for a
    // connection, asks for it here.
    virtual QObject* MAPI_qself() = 0;
    virtual int32_t MAPI_online() = 0;
    virtual HRESULT MAPI_setOnline(int32_t state) = 0;
    // 23-30
    virtual HRESULT MAPI_reserved23(int32_t, int32_t, int32_t, int32_t) = 0;
    virtual HRESULT MAPI_reserved24(int32_t, int32_t, int32_t) = 0;
    // The return value carries the count, so success or failure goes through err. The other
    // functions with an err parameter follow the same pattern.
    virtual int16_t MAPI_blockCount(HRESULT* err) = 0;
    virtual int32_t MAPI_blockAttribute(int16_t block, HRESULT* err) = 0;
    virtual int16_t MAPI_instanceCount(int16_t element, HRESULT* err) = 0;
    virtual HRESULT MAPI_reserved28(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) = 0;
    virtual HRESULT MAPI_reserved29(int32_t, int32_t, int32_t, int32_t, int32_t) = 0;
    virtual HRESULT MAPI_reserved30(int32_t, int32_t, int32_t, int32_t, int32_t) = 0;
    // 31-33
    virtual HRESULT MAPI_registerObserver(TMemProxyBasic* proxy, int32_t key, void* reserved) = 0;
    virtual HRESULT MAPI_unregisterObserver(TMemProxyBasic* proxy, int32_t key) = 0;
    virtual HRESULT MAPI_findObserver(TMemProxyBasic* proxy, int32_t key) = 0;
    // 34-41
    virtual int32_t MAPI_defaultValue(int16_t element, int16_t parameter, int16_t instance, bool alternative,
                                      HRESULT* err) = 0;
    virtual int32_t MAPI_minValue(int16_t element, int16_t parameter, int16_t instance, HRESULT* err) = 0;
    virtual int32_t MAPI_maxValue(int16_t element, int16_t parameter, int16_t instance, HRESULT* err) = 0;
    virtual int32_t MAPI_getValue(int16_t element, int16_t parameter, int16_t instance, int32_t reserved,
                                  HRESULT* err) = 0;
    // Value, flags and mode are neighbouring integers of one type, so the compiler does not notice
    // when they are swapped.
    virtual HRESULT MAPI_setValue(int16_t element, int16_t parameter, int16_t instance, int32_t value, int32_t flags,
                                  int32_t mode) = 0;
    virtual int32_t MAPI_writeFlags(HRESULT* err) = 0;
    virtual int32_t MAPI_extraFlags(HRESULT* err) = 0;
    virtual int32_t MAPI_localFlags(HRESULT* err) = 0;
    // 42-44
    virtual HRESULT MAPI_resolveNamedAddress(TAddressList* out, const QString& name) = 0;
    virtual HRESULT MAPI_connectProxy(TMemProxy* proxy, int32_t instance) = 0;
    virtual HRESULT MAPI_applyLayer(QObject* root, int32_t instance) = 0;
    // 45-50
    virtual HRESULT MAPI_lock(bool take) = 0;
    virtual HRESULT MAPI_tryLock() = 0;
    virtual HRESULT MAPI_suspendNotifications(bool suspend) = 0;
    virtual HRESULT MAPI_reserved48(int32_t) = 0;
    virtual MemAPITask* MAPI_task(HRESULT* err) = 0;
    virtual HRESULT MAPI_blocked() = 0;
    // 51-59
    virtual HRESULT MAPI_sendMidi(const void* data, int32_t length) = 0;
    virtual HRESULT MAPI_midiInput(const void* data, int32_t length, bool flag, bool surface) = 0;
    virtual HRESULT MAPI_setPortAccessor(TMIDIProxyInOut* port, IPrefsQuery* prefs, int32_t channel,
                                         IClientServices* services) = 0;
    virtual HRESULT MAPI_setWorkspace(QWidget* workspace) = 0;
    virtual QWidget* MAPI_workspace() = 0;
    virtual TMIDIProxyInOut* MAPI_portAccessor(int32_t channel) = 0;
    virtual int32_t MAPI_portChannelCount() = 0;
    virtual IClientServices* MAPI_cs() = 0;
    virtual IPrefsQuery* MAPI_prefs() = 0;
    // 60-73
    virtual HRESULT MAPI_reserved60(int32_t, int32_t, int32_t, int32_t) = 0;
    virtual HRESULT MAPI_reserved61(int32_t, int32_t) = 0;
    virtual HRESULT MAPI_testBlockByte(int16_t block, int16_t position, int32_t reserved, uint32_t mask,
                                       int32_t reserved2) = 0;
    virtual int32_t MAPI_valueFromDisplay(int32_t tableId, float number, HRESULT* err) = 0;
    // The address is split up here: the instance comes first, element and parameter last, unlike
    // in the value functions above.
    virtual HRESULT MAPI_valueText(int16_t instance, int32_t kind, QString* text, QPixmap* image, int32_t value,
                                   int32_t flag, int16_t element, int16_t parameter) = 0;
    virtual int32_t MAPI_sampleRate(HRESULT* err) = 0;
    // The first argument works both ways: the caller puts the travel in and finds the value there
    // afterwards. It is overwritten, so it must be set again before the next call; the function
    // below does the same in the opposite direction.
    virtual HRESULT MAPI_valueFromPosition(int32_t* travelInValueOut, int16_t element, int16_t parameter,
                                           int32_t position) = 0;
    virtual HRESULT MAPI_positionFromValue(int32_t* travelInPositionOut, int16_t element, int16_t parameter,
                                           int32_t value) = 0;
    virtual HRESULT MAPI_reserved68(int32_t) = 0;
    // Takes a bare pointer to the records and no count.
    virtual HRESULT MAPI_resolveParamName(TParamName* records) = 0;
    virtual HRESULT MAPI_reserved70(int32_t) = 0;
    virtual HRESULT MAPI_blinkingTimer(bool* on) = 0;
    virtual HRESULT MAPI_reserved72(int32_t, int32_t, int32_t, int32_t) = 0;
    virtual bool MAPI_pasteCompatible(int16_t element, int16_t parameter, int32_t identity, HRESULT* err) = 0;
    // 74-76
    virtual HRESULT MAPI_signalSlot(const char* signal, QObject* receiver, const char* slot, bool connect) = 0;
    virtual HRESULT MAPI_slotSignal(const char* slot, QObject* sender, const char* signal, bool connect) = 0;
    // MemAPITask::run calls this on its own thread, not on the caller's. Several alerts may be
    // answered by one call: three that arrive during a single pass are taken together afterwards.
    // An implementation must therefore drain all that is queued, not one item per call.
    virtual HRESULT MAPI_serviceFrequentTasks() = 0;
    // 77-84
    virtual HRESULT MAPI_hostNotify(const GUID* id) = 0;
    virtual HRESULT MAPI_saveState(QDataStream* stream) = 0;
    virtual HRESULT MAPI_loadState(QDataStream* stream) = 0;
    virtual HRESULT MAPI_hasValueText(int16_t element, int16_t parameter, int16_t instance, bool* hasText,
                                      bool* flag2) = 0;
    // Same purpose as the pair above, but for a COM IStream instead of a QDataStream.
    virtual HRESULT MAPI_saveToStream(IStream* stream) = 0;
    virtual HRESULT MAPI_loadFromStream(IStream* stream) = 0;
    virtual HRESULT MAPI_portInput(int32_t channel, const void* data, int32_t length, bool flag, bool surface) = 0;
    virtual HRESULT MAPI_applyPreferences() = 0;
    // 85-90
    virtual HRESULT MAPI_getKV512FromInpatch(int32_t inpatch, int32_t* value) = 0;
    virtual HRESULT MAPI_setKV512FromInpatch(int32_t inpatch, int32_t value) = 0;
    virtual HRESULT MAPI_reqMeterData(int32_t meter, int32_t* values, int32_t count) = 0;
    // Hands out a pointer to constant values with their count, whereas the meter request above
    // fills a buffer of the caller's, whose size the caller states.
    virtual HRESULT MAPI_meterTable(int32_t table, const int32_t** values, int32_t* count) = 0;
    virtual HRESULT MAPI_reqTimeCodeCounter(int32_t* counter) = 0;
    virtual HRESULT MAPI_fsNotifier(void* notifier) = 0;
    // 91
    virtual HRESULT MAPI_broadcastState(int32_t code) = 0;

protected:
    // 92: the object is deleted by its final Release.
    virtual ~IMemAPI() = default;

public:
    // 93-99
    virtual HRESULT MAPI_suspended() = 0;
    virtual HRESULT initialize() = 0;
    // Afterwards the alive flag in MemAPIShared is false, which is how proxies and posted events
    // that outlive the API can tell that it no longer serves.
    virtual HRESULT terminate() = 0;
    virtual int16_t MAPI_elementId(int32_t reserved, int32_t packed, HRESULT* err) = 0;
    virtual int32_t MAPI_blockInfo(int16_t block, int32_t* flagByte, int32_t* extra) = 0;
    // No length is passed, so the caller must make sure that the position lies within the data.
    virtual int32_t MAPI_byteAt(const uint8_t* data, int32_t position) = 0;
    virtual HRESULT MAPI_paramAddress(int16_t block, int32_t n, uint8_t* address3) = 0;
};

using TAddressList = IMemAPI::TAddressList;
using TParamName = IMemAPI::TParamName;
