#pragma once
// The editor component the host creates: the root of the shell. It owns the preferences, the
// user-interface server, the add-ons, the memory API and the port objects, and the five
// sub-objects that answer the host's other interfaces; its final release tears everything
// down on the GUI thread while the host thread waits.
#include "host/hostinterfaces.h"
#include "shell/shellroot.h"

#include <QByteArray>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSize>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

class CAppServer;
class CompIHXEventFilter;
class CompIHXNotificationSink;
class CompIHXServices;
class CompIPersistStream;
class CompISpecifyPropertyPages;
class CUserInterfaceServer;
class NotificationForwarder;
class EditorIPrefsQuery;
class QMdiArea;
class QSemaphore;
class QWidget;
class TAddOnDescriptor;
class TAddOnList;
class TInputOutput;
struct RECT;

class CompIHXInitialise : public IHXInitialise, public IShellRoot {
public:
    // factory is the memory-API factory (the console's MemAPI_Factory); the root takes its
    // reference. shellFolder is the folder of the shell's library, scanned for add-ons.
    CompIHXInitialise(IUnknown* factory, const QString& shellFolder);

    // IUnknown, IHXInitialise
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT Initialise(IUnknown* host, IHXEventSink* sink, IUnknown* reserved0, const void* reserved1,
                       DWORD* flags) override;
    HRESULT Terminate() override;

    // IShellRoot
    IUnknown* hostObject() override;
    IClientServices* clientServices() override;
    IMemAPI* memoryApi() override;
    IUnknown* identity() override;

    // Add-ons and menus.
    void attachAddOns();
    void buildAddOnMenus();
    void broadcastState(int code);
    QMdiArea* createWorkspace(QWidget* parent);
    void openFeatureByGuid(int modifierFlags, bool activate, const QUuid& addOnId, int featureId, QWidget** out,
                           QObject* guard, const RECT* geometry);
    TAddOnList* addOns() const { return m_addOns.get(); }

    TInputOutput* portProxy(int channel);
    // The port objects by channel, each kept alive while the caller holds it: Terminate only
    // drops the root's hold, and the last holder deletes the object.
    std::vector<std::shared_ptr<TInputOutput>> heldPortObjects();
    void refreshPortLists();
    void setDocumentDirty(bool dirty);
    bool documentDirty();

    // The folder of the shell's library, where the add-ons and the host's icons lie.
    QString shellFolder() const { return m_shellFolder; }
    CUserInterfaceServer* userInterfaceServer() const;
    EditorIPrefsQuery* preferences() const { return m_prefs.get(); }
    QMdiArea* workspace() const;
    QSize pageSize() const { return m_pageSize; }
    void setPageSize(const QSize& size) { m_pageSize = size; }
    bool firstShow() const { return m_firstShow; }
    void clearFirstShow() { m_firstShow = false; }
    ULONG referenceCount() const { return m_count; }
    // A state the host loaded before Initialise; loaded once the memory API exists, at once
    // when it came meanwhile.
    void keepPendingState(const QByteArray& state);

    // Host-thread disposal waits this long for the GUI thread's teardown.
    static constexpr int DisposalWaitMs = 4000;
    // Lets a test choose that wait.
    void setDisposalWait(int ms) { m_disposalWaitMs = ms; }

private:
    friend class ObjectWrapper;
    ~CompIHXInitialise() override;

    HRESULT ownQueryInterface(REFIID iid, void** object);
    void createPortObjects();
    void deletePortObjects();
    void advise();
    void unadvise();
    void dispose();
    void teardown();
    // Deletes the root; answers its use of the application server for the caller to give back.
    static CAppServer* deleteFramework(CompIHXInitialise* root);

    std::atomic<ULONG> m_count {1};
    // The root's one use of the application server, given back after the root is gone.
    CAppServer* m_appServer;
    QRecursiveMutex m_lock;

    CompIHXNotificationSink* m_notificationSink = nullptr;
    NotificationForwarder* m_forwarder = nullptr;
    CompISpecifyPropertyPages* m_propertyPages = nullptr;
    CompIHXEventFilter* m_eventFilter = nullptr;
    CompIPersistStream* m_persistStream = nullptr;
    CompIHXServices* m_services = nullptr;

    IUnknown* m_factory = nullptr;
    std::atomic<IMemAPI*> m_api {nullptr};
    // Guards the vector only, never held while calling out: the memory API asks for port
    // objects while it holds its lock, which comes before the root lock.
    QMutex m_portsLock;
    std::vector<std::shared_ptr<TInputOutput>> m_ports;

    IUnknown* m_host = nullptr;
    IHXEventSink* m_sink = nullptr;
    DWORD m_cookie = 0;

    const QString m_shellFolder;
    std::unique_ptr<TAddOnList> m_addOns;
    std::unique_ptr<EditorIPrefsQuery> m_prefs;
    QPointer<CUserInterfaceServer> m_server;
    QPointer<QMdiArea> m_workspace;

    QByteArray m_pendingState;
    bool m_hasPendingState = false;
    QSize m_pageSize {996, 716};
    std::atomic<bool> m_firstShow {true};
    std::atomic<bool> m_disposing {false};
    // Released when the root is gone; shared with a host thread that waits for it.
    std::shared_ptr<QSemaphore> m_disposed;
    int m_disposalWaitMs = DisposalWaitMs;
    QThread::Priority m_guiPriority = QThread::InheritPriority;
};
