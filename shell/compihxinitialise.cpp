/*
 * Builds the editor's root with its sub-objects, ties it to a host between Initialise and
 * Terminate, and takes it down once the last reference goes. Initialise fetches the memory API
 * from the factory, makes a port object for each channel and advises the host; Terminate undoes
 * the host's part but keeps the API for a later Initialise. m_lock guards this state and is
 * recursive because these methods call each other while holding it. The final Release enters
 * dispose, which leads to teardown on the GUI thread, and deleteFramework then deletes the root
 * and wakes a waiting host thread.
 */
#include "shell/compihxinitialise.h"

#include "appserver/appserver.h"
#include "appserver/marshallevent.h"
#include "memapi/imemapi.h"
#include "shell/addonlist.h"
#include "shell/compihxeventfilter.h"
#include "shell/compihxnotificationsink.h"
#include "shell/compihxservices.h"
#include "shell/compipersiststream.h"
#include "shell/propertypagelist.h"
#include "shell/cuserinterfaceserver.h"
#include "shell/editoriprefsquery.h"
#include "shell/objectwrapper.h"
#include "shell/servercounts.h"
#include "shell/tinputoutput.h"
#include "utilities/docusaveload.h"
#include "utilities/modaldialogobserver.h"
#include "utilities/systemhelpers.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QSemaphore>

namespace {

// The one flag bit of Initialise the editor keeps.
constexpr DWORD KeptInitialiseFlags = HostCapMidiInput;

} // namespace

// The count starts at 1, which is the creator's reference. The user-interface server is moved to
// the GUI thread before it is stored, as the constructor may run on another one. The notification
// sink has to exist before the forwarder that points to it, and ownQueryInterface uses the
// sub-objects without a null check, so all of them are made here.
CompIHXInitialise::CompIHXInitialise(IUnknown* factory, const QString& shellFolder)
    : m_appServer(&CAppServer::Instance()), m_factory(factory), m_shellFolder(shellFolder),
      m_disposed(std::make_shared<QSemaphore>(0))
{
    m_prefs = std::make_unique<EditorIPrefsQuery>(this);
    m_addOns = std::make_unique<TAddOnList>();
    auto* server = new CUserInterfaceServer(this);
    CAppServer::MoveToGuiThread(server);
    m_server = server;
    m_addOns->scan(m_shellFolder);
    m_notificationSink = new CompIHXNotificationSink(this);
    m_forwarder = new NotificationForwarder(m_notificationSink);
    m_propertyPages = new CompISpecifyPropertyPages(this);
    m_eventFilter = new CompIHXEventFilter(this, this);
    m_persistStream = new CompIPersistStream(this);
    m_services = new CompIHXServices(this);
    ServerCounts::addObject();
}

CompIHXInitialise::~CompIHXInitialise()
{
    if (m_sink)
        m_sink->Release();
    if (m_host)
        m_host->Release();
    m_ports.clear();
    // The host may still hold a reference to the forwarder, so our Release need not delete it. It
    // must lose its pointer to the notification sink before that sink is deleted below.
    m_forwarder->detach();
    m_forwarder->Release();
    delete m_services;
    delete m_persistStream;
    delete m_eventFilter;
    delete m_propertyPages;
    delete m_notificationSink;
}

// IUnknown

HRESULT CompIHXInitialise::QueryInterface(REFIID iid, void** object)
{
    return ownQueryInterface(iid, object);
}

HRESULT CompIHXInitialise::ownQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    // IUnknown is answered here and not by a sub-object, because COM identity needs the same
    // pointer for every such query. After that the first sub-object to answer S_OK wins.
    if (iid == IID_IUnknown || iid == IID_IHXInitialise) {
        *object = static_cast<IHXInitialise*>(this);
        AddRef();
        return S_OK;
    }
    if (m_services->ownQueryInterface(iid, object) == S_OK || m_eventFilter->ownQueryInterface(iid, object) == S_OK
        || m_persistStream->ownQueryInterface(iid, object) == S_OK
        || m_notificationSink->ownQueryInterface(iid, object) == S_OK
        || m_propertyPages->ownQueryInterface(iid, object) == S_OK)
        return S_OK;
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CompIHXInitialise::AddRef()
{
    return ++m_count;
}

ULONG CompIHXInitialise::Release()
{
    // Kept in a local because the root may already be deleted when dispose returns.
    const ULONG left = --m_count;
    if (left == 0)
        dispose();
    return left;
}

// IShellRoot

IUnknown* CompIHXInitialise::hostObject()
{
    return m_host;
}

IClientServices* CompIHXInitialise::clientServices()
{
    return m_server.data();
}

IMemAPI* CompIHXInitialise::memoryApi()
{
    return m_api.load();
}

IUnknown* CompIHXInitialise::identity()
{
    return static_cast<IHXInitialise*>(this);
}

CUserInterfaceServer* CompIHXInitialise::userInterfaceServer() const
{
    return m_server;
}

QMdiArea* CompIHXInitialise::workspace() const
{
    return m_workspace;
}

// Initialise and Terminate

HRESULT CompIHXInitialise::Initialise(IUnknown* host, IHXEventSink* sink, IUnknown*, const void*, DWORD* flags)
{
    HRESULT result = E_FAIL;
    {
        QMutexLocker locker(&m_lock);
        // Checked before anything changes, so a refused call leaves an earlier host connected.
        if (!host || !flags)
            return E_INVALIDARG;
        *flags &= KeptInitialiseFlags;
        // A second Initialise without a Terminate between first lets the old host, sink and port
        // objects go.
        if (m_host)
            Terminate();
        host->AddRef();
        if (sink)
            sink->AddRef();
        m_host = host;
        m_sink = sink;
        // Fetched only while there is none: the API outlives Terminate, and the reference gained
        // here is given back in teardown.
        if (!m_api.load()) {
            void* api = nullptr;
            result = m_factory ? m_factory->QueryInterface(IID_IMemAPI, &api) : E_UNEXPECTED;
            m_api = SUCCEEDED(result) ? static_cast<IMemAPI*>(api) : nullptr;
        }
        if (m_api.load()) {
            // Port objects are made on every Initialise, not only when the API first came.
            createPortObjects();
            attachAddOns();
            // A state loaded early needs the API, and by now the port objects and add-ons are
            // there as well. It is cleared afterwards so that a later Initialise does not load it
            // again.
            if (m_hasPendingState)
                m_persistStream->postLoad(m_pendingState);
            m_pendingState.clear();
            m_hasPendingState = false;
            result = S_OK;
        }
    }
    // Initialise has given up its hold on m_lock by the time it calls into the host here. The call
    // does nothing without a host.
    advise();
    if (result != S_OK)
        deletePortObjects();
    return result;
}

// Both lists are filled aside and then exchanged under the memory API's lock, so a batch being
// routed sees either the old ports or the new ones. The index is the channel in both: the filter
// gets plain pointers, the root the shared ones that keep the objects alive. Former port objects
// end up in held and are let go after the API's lock is released.
void CompIHXInitialise::createPortObjects()
{
    IMemAPI* api = m_api.load();
    const int channels = api->MAPI_portChannelCount();
    std::vector<TInputOutput*> ports;
    std::vector<std::shared_ptr<TInputOutput>> held;
    for (int channel = 0; channel < channels; ++channel) {
        auto* port = new TInputOutput(this, m_sink, channel);
        CAppServer::MoveToGuiThread(port);
        api->MAPI_setPortAccessor(port, m_prefs.get(), channel, m_server.data());
        port->bindMemAPI(api);
        ports.push_back(port);
        held.emplace_back(port);
    }
    api->MAPI_lock(true);
    {
        QMutexLocker locker(&m_portsLock);
        m_ports.swap(held);
    }
    m_eventFilter->setPorts(ports);
    api->MAPI_lock(false);
}

void CompIHXInitialise::deletePortObjects()
{
    // Declared outside the locked block so that the root's hold ends only after the event filter
    // has dropped its plain pointers and the API's lock is free again.
    std::vector<std::shared_ptr<TInputOutput>> ports;
    {
        QMutexLocker locker(&m_lock);
        IMemAPI* api = m_api.load();
        if (api)
            api->MAPI_lock(true);
        {
            QMutexLocker portsLocker(&m_portsLock);
            ports.swap(m_ports);
        }
        m_eventFilter->setPorts({});
        if (api)
            api->MAPI_lock(false);
    }
    // A port object that a refresh holds goes when the refresh lets it go.
    ports.clear();
}

// A host without connection points, or one that refuses the advise, is not an error: the cookie
// stays as it was and no notifications come. A cookie of 0 means not advised, which unadvise
// tests.
void CompIHXInitialise::advise()
{
    IConnectionPointContainer* container = nullptr;
    if (!m_host || FAILED(m_host->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))))
        return;
    IConnectionPoint* point = nullptr;
    if (SUCCEEDED(container->FindConnectionPoint(IID_IHXNotificationSink, &point))) {
        DWORD cookie = 0;
        if (SUCCEEDED(point->Advise(m_forwarder, &cookie)))
            m_cookie = cookie;
        point->Release();
    }
    container->Release();
}

void CompIHXInitialise::unadvise()
{
    IConnectionPointContainer* container = nullptr;
    if (!m_host || !m_cookie
        || FAILED(m_host->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))))
        return;
    IConnectionPoint* point = nullptr;
    if (SUCCEEDED(container->FindConnectionPoint(IID_IHXNotificationSink, &point))) {
        point->Unadvise(m_cookie);
        point->Release();
    }
    container->Release();
    m_cookie = 0;
}

// The order matters: unadvise still needs m_host, and the API must forget its port accessors
// before the port objects are dropped. The pointers are nulled at the end so that neither dispose
// nor the destructor releases them again.
HRESULT CompIHXInitialise::Terminate()
{
    QMutexLocker locker(&m_lock);
    unadvise();
    IMemAPI* api = m_api.load();
    if (api) {
        for (int channel = 0; channel < api->MAPI_portChannelCount(); ++channel)
            api->MAPI_setPortAccessor(nullptr, nullptr, channel, nullptr);
    }
    deletePortObjects();
    if (m_sink)
        m_sink->Release();
    if (m_host)
        m_host->Release();
    m_sink = nullptr;
    m_host = nullptr;
    return S_OK;
}

// Services of the root

void CompIHXInitialise::keepPendingState(const QByteArray& state)
{
    QMutexLocker locker(&m_lock);
    // An Initialise that ran while the load read its stream has already looked for a state.
    if (m_api.load()) {
        m_persistStream->postLoad(state);
        return;
    }
    m_pendingState = state;
    // The flag and not the array's size tells that a state came, so even an empty one reaches
    // postLoad.
    m_hasPendingState = true;
}

// A channel out of range gives null. The plain pointer does not keep the object alive; a caller
// that must outlast a Terminate takes heldPortObjects instead.
TInputOutput* CompIHXInitialise::portProxy(int channel)
{
    QMutexLocker locker(&m_portsLock);
    return channel >= 0 && channel < int(m_ports.size()) ? m_ports[size_t(channel)].get() : nullptr;
}

std::vector<std::shared_ptr<TInputOutput>> CompIHXInitialise::heldPortObjects()
{
    QMutexLocker locker(&m_portsLock);
    return m_ports;
}

void CompIHXInitialise::refreshPortLists()
{
    QMutexLocker locker(&m_lock);
    const std::vector<std::shared_ptr<TInputOutput>> ports = heldPortObjects();
    // Runs from the last channel to the first: with three ports the order is 2, 1, 0.
    for (auto it = ports.rbegin(); it != ports.rend(); ++it)
        (*it)->refreshPorts();
}

void CompIHXInitialise::setDocumentDirty(bool dirty)
{
    QMutexLocker locker(&m_lock);
    IMemAPI* api = m_api.load();
    // Without an API, or when its object is not a TDocuSaveLoad, the call does nothing, and
    // documentDirty answers false in the same case.
    auto* document = api ? dynamic_cast<NS_Utilities::TDocuSaveLoad*>(api->MAPI_qself()) : nullptr;
    if (document)
        document->DSL_setDocumentDirty(dirty);
}

bool CompIHXInitialise::documentDirty()
{
    QMutexLocker locker(&m_lock);
    IMemAPI* api = m_api.load();
    auto* document = api ? dynamic_cast<NS_Utilities::TDocuSaveLoad*>(api->MAPI_qself()) : nullptr;
    return document && document->DSL_documentDirty();
}

// Disposal

void CompIHXInitialise::dispose()
{
    if (m_host)
        Terminate();
    // Set before any teardown: the event filter asks for this flag and stops delivering.
    if (IMemAPI* api = m_api.load())
        api->MAPI_closingDown(true);
    // Teardown belongs to the GUI thread. Any other thread posts it and waits for the semaphore
    // that deleteFramework releases, 4000 ms unless setDisposalWait chose otherwise.
    if (!NS_Utilities::mainThreadRunning()) {
        if (m_disposing)
            return;
        std::shared_ptr<QSemaphore> disposed = m_disposed;
        const int limitMs = m_disposalWaitMs;
        ObjectWrapper::postReleaseSelf(this);
        // The root may be gone once the teardown is posted: only the copies are used.
        if (!disposed->tryAcquire(1, limitMs))
            qWarning("CompIHXInitialise: the GUI thread's teardown did not end within %d ms; it ends on its own",
                     limitMs);
        return;
    }
    if (m_disposing)
        return;
    TModalDialogObserver* observer = m_server ? m_server->modalDialogObserver() : nullptr;
    // While dialogs still need processing they are cancelled and the release is posted again, so
    // that the code running them can finish before the server is deleted.
    if (observer && observer->moreProcessingNeeded()) {
        observer->cancelAllDialogs();
        ObjectWrapper::postReleaseSelf(this);
        return;
    }
    teardown();
}

void CompIHXInitialise::teardown()
{
    m_disposing = true;
    m_guiPriority = QThread::currentThread()->priority();
    QThread::currentThread()->setPriority(QThread::TimeCriticalPriority);
    {
        // The block ends before the disposal below starts, since m_lock is a member and must not
        // be held when the root is deleted. The server, add-ons and preferences go before the API,
        // and the exchange makes memoryApi answer null before the reference is released.
        QMutexLocker locker(&m_lock);
        delete m_server.data();
        m_addOns.reset();
        m_prefs.reset();
        if (IMemAPI* api = m_api.exchange(nullptr))
            api->Release();
        if (m_factory)
            m_factory->Release();
        m_factory = nullptr;
    }
    ObjectWrapper::startDisposeSelfAndFramework(this);
}

CAppServer* CompIHXInitialise::deleteFramework(CompIHXInitialise* root)
{
    // Everything needed later is copied out before the delete. The semaphore is released only
    // after it, so a host thread that wakes in time finds the root gone.
    const QThread::Priority priority = root->m_guiPriority;
    std::shared_ptr<QSemaphore> disposed = root->m_disposed;
    CAppServer* appServer = root->m_appServer;
    delete root;
    if (priority != QThread::InheritPriority)
        QThread::currentThread()->setPriority(priority);
    disposed->release();
    return appServer;
}
