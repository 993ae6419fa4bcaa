#pragma once
// The memory API's Qt face (what MAPI_qself answers): the bulk, file and window commands
// as slots, the document and editor state as signals, the host-project dirty state as a
// document protocol, and the voice data interface. Work that arrives on other threads
// reaches the GUI thread as custom events.
#include "rack_xdk21_console_export.h"
#include "console/blocks/boardslots.h"
#include "utilities/docusaveload.h"
#include "utilities/iterlavoicedata.h"

#include <QMutex>
#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class CSimpleNotifier;
class QMimeData;
class IClientServices;
class CustomBulkTimerThread;
class CSynthMemory;
class QTimer;
class TerlaIMemAPI;

class RACK_XDK21_CONSOLE_EXPORT TerlaIMemAPIQObject : public QObject,
                                                      public NS_Utilities::TDocuSaveLoad,
                                                      public ITerlaVoiceData {
    Q_OBJECT
public:
    // A voice name's characters, one notifier each, for each of the three voice types.
    static constexpr int kVoiceNameLength = 10;
    static constexpr int kVoiceTypes = 3;
    // The surface manager's window request that only says the document changed.
    static constexpr int kDocumentChangedWindow = -1;
    // Bulk sends are paced by a thread below this dump interval, by the single-shot
    // timer from it on.
    static constexpr int kThreadPacingBelowMs = 20;
    // The dump interval without a preferences object.
    static constexpr int kDefaultDumpIntervalMs = 30;
    // editBufferLoaded's voice for a change of the whole edit buffer, and for one whose
    // voice is not known.
    static constexpr short kWholeEditBuffer = -2;
    static constexpr short kUnknownEditVoice = -1;

    // Made by the memory API's set-up on the host's thread, and handed to the GUI thread.
    explicit TerlaIMemAPIQObject(TerlaIMemAPI* owner);
    // Null once the owner went.
    TerlaIMemAPI* owner() const { return owner_.load(); }
    ~TerlaIMemAPIQObject() override;

    // The owner goes: every later request does nothing.
    void detachOwner();

    // Invokable: the view add-ons reach it through the meta-object, as they do not link this
    // library.
    Q_INVOKABLE virtual int partBankCategory(int part);
    // Every observer refreshes; from another thread one request at a time is posted.
    virtual void notifyAllObservers();
    // Editor-state codes reach the companion here on the GUI thread; it takes no action.
    virtual void onEditorState(int code);

    // The document protocol: the host project's dirty state.
    QString DSL_applicationCaption() override;
    int DSL_closeDocument() override;

    // The voice data interface, in slot order.
    // --- library files (0-2)
    ILibraryDocument* openLibraryFile(const QString& path) override;
    void closeLibraryFile(ILibraryDocument* library) override;
    bool copyLibraryVoice(ILibraryDocument* library, int category, int voice, int toCategory, int toVoice,
                          bool notify) override;
    QString editableCategoryName(int category) override;
    int editableCategoryTemplate(int category) override;
    // --- library voice names (5)
    QString libraryVoiceName(ILibraryDocument* library, int category, int voice) override;
    QString categoryName(int category) override;
    int categoryTemplate(int category) override;
    QString bankName(int msb, int lsb) override;
    bool isCategoryEditable(int category) override;
    QString bankAt(short row, short* category, short* msb, short* lsb) override;
    QString voiceHeaderText(short category, short voice) override;
    QString voiceHeaderItems(short category, short voice, QString* second) override;
    // --- voice editing (13-20)
    void setVoiceName(short category, short voice, const QString& name) override;
    bool initVoice(int category, int voice) override;
    bool loadVoice(int category, int voice, bool askDevice) override;
    bool storeVoice(int category, int voice) override;
    void setCompareMode(bool on) override;
    bool compareMode() override;
    void setMonitor(bool on) override;
    bool monitor() override;
    // --- copying and pasting voices (21-22)
    bool copyVoices(int category, int first, int last, ILibraryDocument* from) override;
    bool pasteVoices(int category, int voice) override;
    // The voice clipboard's type, and its data for the clipboard or a drag.
    static constexpr char kVoiceMimeType[] = "application/x-vaximo-terla-editor-2";
    static QMimeData* makeVoiceMimeData(const QByteArray& bytes);
    // --- moving and sending voices (23-26)
    bool moveVoices(int category, int first, int last, int to) override;
    void sendLibraryVoice(ILibraryDocument* library, int category, int voice) override;
    void sendBlockBulk(int category, int part) override;
    void sendCategoryBulk(int category) override;
    bool currentVoice(short* category, short* voice, bool* found) override;
    // --- drum key note (28-29)
    void setDrumKeyNote(int note) override;
    int drumKeyNote() override;
    bool documentDirty() override;
    void setDocumentDirty(bool dirty) override;
    // --- voice-stored flag (32-33)
    bool voiceStored() override;
    void setVoiceStored(bool stored) override;
    bool isModified() override;
    void setModified(bool modified) override;
    // --- clipboard paste check (36)
    bool canPasteVoices(int category) override;
    // --- edit voice name and its notifiers (37-40)
    QString editVoiceName() override;
    void setEditVoiceName(const QString& name, int type) override;
    void editVoiceType(int* type, QString* typeName) override;
    void createVoiceNameNotifiers() override;
    // Compare mode holds it while it swaps the edit buffer; edit-name writes are ignored then.
    void setNameWriteGuard(bool on) { nameWriteGuard_ = on; }
    void setCurrentFileName(const QString& name) override;
    const QString& currentFileName() override;
    bool copyVoicesToBuffer(int category, int first, int last, QByteArray* bytes) override;
    int pasteVoicesFromBuffer(int category, int voice, QByteArray* bytes) override;
    // --- boards (45-51)
    int setCurrentBoard(int board, bool value) override;
    void resetBoards() override;
    void setBoardImageDirection(bool direction) override;
    void clearBoardSlot(const QString& model) override;
    void setBoardSlot(const QString& model, QObject* object) override;
    bool hasBoardSlots() override;
    QObject* takeBoardSlot(const QString& model, int releaseAll, IBoardSlotOwner* owner) override;
    // --- pending selection and the edit buffer (52-55)
    bool setPendingSelection(int first, int second, int third, bool force) override;
    void pendingSelection(int* first, int* second, int* third) override;
    void transmitEditBuffer(bool requested) override;
    void holdEditBuffer(bool hold) override;
    void stopBulk() override;
    // --- voice list text (57)
    QString voiceListText(short msb, short lsb, short voice, QString* second) override;

    // The bulk pacing, for tests that drive it.
    CustomBulkTimerThread* bulkTimerThread() const { return timerThread_.get(); }
    QTimer* bulkSendTimer() const { return bulkTimer_; }
    bool bulkThreadMode() const { return threadMode_; }

public slots:
    void requestPresetVoiceBulk();
    void requestMultiBulk();
    void requestUserVoiceBulk(int bank);
    void sendMultiBulk();
    void sendUserVoiceBulk(int bank);
    void bulkTimer();
    void stopBulkRequest();
    void cancelBulkReceive();
    void onRcvIdentityReply();
    void identityReplyTimeOut();
    void specialBulkRequestTimeOuted();
    void onRcvProgressChanged(int progress);
    void onSendProgressChanged(int sent, int total);
    void OnRcvErrorOccured(int code);
    void onRcvBulk();
    void getVoiceParameterData();
    void resetVoiceParameterData();
    void deleteVoiceParameterData();
    void fileOpen(const QString& name, const bool import);
    void fileSave(const QString& name);
    void fileNew();
    void internalOpenGuiWindow(int x, int y, int z);
    void internalRemoteControlFocus(int element, int instance, int parameter);
    void dirty(bool dirty);
    void voiceNameChangedNormal(int value);
    void voiceNameChangedDrum(int value);
    void voiceNameChangedPlugin(int value);
    void updateRemote();
    void OnRecallComplete(bool p, bool q, bool r);
    void internalRemoteControlFocusSlot();
    // The Save command that the save question opened ended without saving: the New or Open
    // waiting for that save is dropped.
    void fileSaveDeclined();

signals:
    void bulkRcvErrorOccurred(int code);
    void bulkProgressChanged(int progress);
    void openGuiWindow(int x, int y, int z);
    void remoteControlFocus(int element, int instance, int parameter);
    void voiceStored(int category, int voice);
    void voiceLibraryModified();
    void newDoc();
    void voiceLibraryOpened();
    void enterCompareMode(bool on);
    void onDirty(bool dirty);
    void voiceLibrarySaved();
    void editVoiceNameChanged(const QString& name, int type);
    void currentFileNameChanged(const QString& name);
    void editBufferLoaded(short category, short voice);
    void signalDrumKeyNoteChange(int note);
    void identityReplyChecked(int result);

protected:
    void customEvent(QEvent* event) override;

    HRESULT DSL_write(QDataStream& stream, int extension) override;
    HRESULT DSL_read(QDataStream& stream, int extension) override;
    void DSL_aboutToLoad(int extension) override;
    void DSL_documentFileChanged(const QString& fileName) override;
    const char* DSL_applicationName() override;

private:
    enum PendingAction { kNoAction = 0, kNewAction = 1, kOpenAction = 2 };

    // Asks to save a dirty document; true when the caller goes on.
    bool askToSave(PendingAction reason);
    QWidget* messageParent() const;
    void setHostProperty(bool on);
    // Runs the work on the facade under the API lock; nothing without owner or facade.
    void withFacade(const std::function<void(CSynthMemory&)>& work);
    void announceEditVoiceName(int type);
    void emitStoredFocus();
    // Preference 516; never negative.
    int readDumpInterval();
    void startBulkTimer();
    // On the GUI thread, after a request reached 100.
    void finishReceive();
    // Queues a send on the facade, then paces it with the dump interval read again; a queue
    // that answers false is reported as error CBulk::kBuildError and not paced.
    void sendPaced(const std::function<bool(CSynthMemory&)>& queue);
    IClientServices* clientServices() const;
    // The board editors' windows close once the voice map's board differs from the one seen
    // at the last call.
    void closeBoardEditors();

    std::atomic<TerlaIMemAPI*> owner_;
    QTimer* bulkTimer_;
    std::unique_ptr<CustomBulkTimerThread> timerThread_;
    std::atomic<int> dumpInterval_{kDefaultDumpIntervalMs};
    std::atomic<bool> threadMode_{false};
    std::atomic<int> lastSendProgress_{0};

    // Guarded by mutex_: the latest focus request and whether an event for it is on its
    // way, the document dirty flag, and whether a notify-all is on its way.
    QMutex mutex_;
    int focus_[3] = {-1, -1, -1};
    bool focusPosted_ = false;
    bool documentDirty_ = false;
    bool notifyPosted_ = false;

    // GUI thread only.
    QString currentFileName_;
    PendingAction pendingAction_ = kNoAction;
    QString pendingFileName_;
    // The voice data interface's state, GUI thread only.
    // Made by createVoiceNameNotifiers; null until then.
    std::array<std::array<CSimpleNotifier*, kVoiceNameLength>, kVoiceTypes> nameNotifiers_ {};
    bool monitor_ = false;
    // Middle C, a key that every drum voice has.
    int drumKeyNote_ = 0x3C;
    bool voiceStored_ = false;
    // The pending selection's triple.
    std::array<int, 3> pendingSelection_ {-2, -1, 0};
    int holdEditBufferCount_ = 0;
    // Set while compare mode swaps the edit buffer: edit-name writes are ignored.
    bool nameWriteGuard_ = false;
    CBoardSlots boardSlots_;
    // The voice map's board as closeBoardEditors last saw it; none before its first call.
    std::optional<int> editorsBoard_;
};
