#pragma once
// The device memory as the memory API sees it: one facade over the multi map and the
// voice map and the voice bank list. Addresses are (high, middle, low) = (element,
// instance, parameter); values are ints, written and read through the multi map with
// message type 0. Elements 1 (part mute, solo, assign) and 2 (per-part switch bits) are
// pseudo parameters. Called under the memory API's lock.
#include "console/memory/librarydocument.h"
#include "console/map/prmctrl.h"
#include "console/voices/voicebanks.h"
#include "rack_xdk21_console_export.h"

#include <QByteArray>
#include <QRecursiveMutex>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class IMemAPI;
class IHXPropertySet;
class IStream;
class QDataStream;
class QObject;

class RACK_XDK21_CONSOLE_EXPORT CSynthMemory {
public:
    static constexpr int kHostPropertySize = 12;
    // First byte of copied voices.
    static constexpr uint8_t kVoiceClipMark = 'u';
    static constexpr int kVoiceClipHeader = 4;

    // Called on each map the facade creates, before its definition is loaded: where the
    // bulk engine and the surface manager are plugged in.
    using MapSetup = std::function<void(CPrmCtrl&)>;

    // Creates the bank list, then both maps.
    explicit CSynthMemory(IMemAPI* owner, MapSetup setup = {});
    virtual ~CSynthMemory();

    CSynthMemory(const CSynthMemory&) = delete;
    CSynthMemory& operator=(const CSynthMemory&) = delete;

    // Creates and links both maps, telling the user of a map that fails; on a second call
    // the multi map's definition runs again.
    void CreateMemoryMaps();

    CPrmCtrl* MultiMap() const { return m_multiMap.get(); }
    CPrmCtrl* VoiceMap() const { return m_voiceMap.get(); }
    CPrmCtrl* SendingMap() const { return m_sendingMap; }
    const CVoiceBanks& Banks() const { return *m_banks; }

    // --- values
    bool SetValue(int high, int middle, int low, int value, const void* extra = nullptr);
    bool WriteAndSend(int high, int middle, int low, int value);
    int GetValue(int high, int middle, int low);
    int GetMinValue(int high, int middle, int low);
    int GetMaxValue(int high, int middle, int low);
    bool IsValidAddress(int high, int middle, int low, const void* extra = nullptr);
    bool GetValueText(int high, int middle, int low, QString* text, int value);
    bool GetParamName(int high, int middle, int low, QString* text);
    bool HasValueText(int high, int middle, int low, bool* has, bool* compare);

    // --- blocks
    int GetBlockCount() const;
    int GetBlockDataByte(int block, int position);
    int GetBlockAttribute(int block);
    int GetBlockInfo(int block);
    static int ByteAt(const uint8_t* bytes, int position) { return bytes[position]; }
    bool GetParamAddress(int block, int n, uint8_t address[3]);

    // --- banks and categories
    bool GetPartVoiceListText(int part, int n, QString* text);
    bool GetBankVoiceListText(int ignored, int n, int msb, int lsb, QString* text);
    bool GetBankName(int msb, int lsb, QString* text);
    bool GetPartVoiceName(int part, int n, QString* text);
    bool GetPartBankName(int part, QString* text);
    bool GetPartBankCategory(int part, int* category);
    bool GetBankAt(int i, QString* name, int* type, int* msb, int* lsb, int* category);
    bool GetCategoryName(int i, QString* text);
    bool IsCategoryEditable(int i);
    int GetCategoryTemplate(int i);
    bool GetVoiceHeaderText(int category, int n, QString* text);
    bool GetVoiceHeaderItems(int category, int n, QString* text0, QString* text2);

    // --- voices of the voice map
    bool LoadVoice(int category, int n);
    bool StoreVoice(int category, int n);
    bool SetVoiceName(int category, int n, const QString& name);
    bool InitVoice(int category, int n);
    const uint8_t* GetDefaultVoiceImage(int category, int* size);
    bool MoveVoices(int category, int first, int last, int to);
    bool CopyVoices(int category, int first, int last, QByteArray* bytes);
    bool PasteVoices(int category, int n, const QByteArray& bytes);

    // --- documents and the saved state, through library files of the maps; without a
    // factory they answer false
    void SetDocumentFactory(LibraryDocumentFactory factory);
    bool FileOpen(const QString& path);
    bool FileSave(const QString& path);
    bool SaveViaStream(QDataStream* stream);
    bool LoadViaStream(QDataStream* stream);
    bool LoadViaComStream(IStream* stream);
    // A library on the voice map with its image loaded; null when that fails.
    std::unique_ptr<ILibraryDocument> OpenLibraryFile(const QString& path);

    // --- the voice-parameter buffer of the multi map
    void SaveVoiceParameterData();
    void ResetVoiceParameterData();

    // --- bulk transfers through the maps' engines; a map without one answers false
    bool RequestPresetVoiceBulk(QObject* receiver);
    bool RequestMultiBulk(QObject* receiver);
    bool RequestCurrentVoiceBulk(QObject* receiver);
    bool RequestUserVoiceBulk(int i, QObject* receiver);
    bool SendMultiBulk(QObject* receiver);
    bool SendUserVoiceBulk(int i, QObject* receiver);
    bool SendCategoryBulk(QObject* receiver, int i);
    bool SendCurrentVoiceBulk(QObject* receiver);
    bool SendBlockBulk(int a, int b, QObject* receiver);
    bool SendLibraryVoiceBulk(ILibraryDocument* library, int a, int b, QObject* receiver);
    bool SendMultipleHeader();
    bool SendMultipleFooter(QObject* receiver);
    // Called from the bulk send timer; takes the facade's own lock.
    bool SendNextBulkMessage();
    void StopBulk();
    int GetSendProgress() const;
    // Names of the voice map's bulk output entries; a request has the name of its entry.
    bool GetBulkReqName(int i, QString* text);
    bool GetBulkOutName(int i, QString* text);

    // --- input
    void DispatchSysExIn(const uint8_t* bytes, int length, bool addStartByte);
    // The reply names the parameter the surface changed; it stays cleared without a surface.
    void DispatchRemoteIn(const uint8_t* bytes, int length, int ignored, REMOTE_REPLY* reply);
    // `slot` as SLOT() gives it.
    bool ConnectOpenGuiWindow(QObject* receiver, const char* slot);

    // --- host
    bool SetHostPropertySet(IHXPropertySet* properties, bool on);
    bool HostPropertyOn() const { return m_hostPropertyOn; }

    void SetCompareMode(bool on) { m_compareMode = on; }
    bool CompareMode() const { return m_compareMode; }

private:
    bool LoadMultiMap();
    bool LoadVoiceMap();
    void FinishMaps();
    bool PartBank(int part, int* msb, int* lsb);
    const VCEMEM_INFO* VoiceCategory(int category) const;
    bool HeaderItems(int category, int n, QString* items, int count);
    std::unique_ptr<ILibraryDocument> MakeDocument(CPrmCtrl* map, const QString& path) const;
    void RefreshSurface();
    void AfterLoad(bool clearMuteSolo);
    // The map's engine with the receiver connected to its receive signals.
    IPrmBulkEngine* ConnectRequest(CPrmCtrl* map, QObject* receiver);
    // The same for sending; the map becomes the sending map.
    IPrmBulkEngine* ConnectSend(CPrmCtrl* map, QObject* receiver);

    int m_reserved = -1;
    std::unique_ptr<CPrmCtrl> m_multiMap;
    std::unique_ptr<CPrmCtrl> m_voiceMap;
    CPrmCtrl* m_sendingMap = nullptr;
    std::unique_ptr<CVoiceBanks> m_banks;
    bool m_compareMode = false;
    IMemAPI* m_owner;
    MapSetup m_setup;
    LibraryDocumentFactory m_documents;
    // Keeps a bulk send step and a stop apart; recursive, since a step signals its
    // progress while it holds it.
    QRecursiveMutex m_bulkMutex;
    bool m_hostPropertyOn = false;
    uint8_t m_savedHostProperty[kHostPropertySize] = {};
};

// The current images of a voice category's blocks, copied from one map to the same-named
// blocks of the other, so that the multi map (where everything edits) and the voice map
// (which holds the stored voices) agree around voice loads and stores.
RACK_XDK21_CONSOLE_EXPORT void CopyCategoryBlocks(CPrmCtrl& from, CPrmCtrl& to, const VCEMEM_INFO& category);
