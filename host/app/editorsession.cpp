/*
 * Drives one editor component through its COM interfaces. create() registers the library, makes
 * the object and initialises it against the host; the other calls then work on that object, and
 * move() also needs the page from showPage(). Interfaces kept in members hold one reference each
 * until close(), while those needed for a single call are released within it. When create() fails
 * midway it leaves what it has obtained in the members, and close(), which the destructor also
 * runs, releases whatever is not null.
 */
#include "host/app/editorsession.h"

#include "host/hostobject.h"
#include "host/hoststate.h"
#include "platform/cocreate.h"
#include "platform/comalloc.h"
#include "shell/editorclsid.h"

#include <QLibrary>

namespace {

using RegisterServer = HRESULT (*)();

// A null object or a refused interface gives null. On success the caller owns the reference that
// QueryInterface added and must release it.
template <typename Interface>
Interface* query(IUnknown* object, REFIID iid)
{
    void* result = nullptr;
    return object && SUCCEEDED(object->QueryInterface(iid, &result)) ? static_cast<Interface*>(result) : nullptr;
}

// Takes ownership of text allocated with the COM allocator: it is copied, then freed. Null gives
// an empty string.
QString takeString(char16_t* text)
{
    const QString result = text ? QString::fromUtf16(text) : QString();
    CoTaskMemFree(text);
    return result;
}

} // namespace

EditorSession::EditorSession(HostObject* host)
    : m_host(host)
{
    m_host->AddRef();
}

EditorSession::~EditorSession()
{
    // close() still uses the host to remove the event filter, so the host's reference is dropped
    // only afterwards.
    close();
    m_host->Release();
}

bool EditorSession::create(const QString& editorLibrary, QString* error)
{
    // Destroying a QLibrary does not unload the library, so the editor's code stays in place after
    // this local goes.
    QLibrary library(editorLibrary);
    auto registerServer = reinterpret_cast<RegisterServer>(library.resolve("DllRegisterServer"));
    if (!registerServer) {
        *error = QStringLiteral("The editor library %1 cannot be loaded: %2").arg(editorLibrary, library.errorString());
        return false;
    }
    if (registerServer() != S_OK) {
        *error = QStringLiteral("The editor could not be registered.");
        return false;
    }
    void* object = nullptr;
    const HRESULT created = CoCreateInstance(CLSID_EditorComponent, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object);
    if (FAILED(created)) {
        *error = QStringLiteral("The editor could not be created (0x%1).").arg(quint32(created), 8, 16, QLatin1Char('0'));
        return false;
    }
    m_editor = static_cast<IUnknown*>(object);
    m_initialise = query<IHXInitialise>(m_editor, IID_IHXInitialise);
    // The flags go both ways: the host passes in what it offers, and the event filter is added
    // only if the bit is still set after Initialise().
    DWORD flags = HostCapMidiInput;
    const HRESULT initialised = m_initialise ? m_initialise->Initialise(m_host, m_host->eventSink(), nullptr, nullptr, &flags)
                                             : E_NOINTERFACE;
    if (FAILED(initialised)) {
        *error = QStringLiteral("The editor did not start (0x%1).").arg(quint32(initialised), 8, 16, QLatin1Char('0'));
        return false;
    }
    if (flags & HostCapMidiInput) {
        m_filter = query<IHXEventFilter>(m_editor, IID_IHXEventFilter);
        if (m_filter)
            m_host->addEventFilter(m_filter);
    }
    return true;
}

HRESULT EditorSession::load(const QByteArray& state)
{
    return HostLoadState(m_editor, state);
}

bool EditorSession::showPage(HWND window, QString* error)
{
    auto* pages = query<ISpecifyPropertyPages>(m_editor, IID_ISpecifyPropertyPages);
    CAUUID ids {0, nullptr};
    const HRESULT named = pages ? pages->GetPages(&ids) : E_NOINTERFACE;
    if (pages)
        pages->Release();
    // Only the first page the editor names is used. Its GUID is copied out here, before the array
    // holding it is freed.
    const GUID pageClass = SUCCEEDED(named) && ids.cElems > 0 ? ids.pElems[0] : GUID_NULL;
    CoTaskMemFree(ids.pElems);
    void* object = nullptr;
    if (pageClass == GUID_NULL
        || FAILED(CoCreateInstance(pageClass, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage, &object))) {
        *error = QStringLiteral("The editor's page could not be created.");
        return false;
    }
    m_page = static_cast<IPropertyPage*>(object);
    IUnknown* shown = m_editor;
    m_page->SetObjects(1, &shown);
    PROPPAGEINFO info {};
    info.cb = sizeof(info);
    if (SUCCEEDED(m_page->GetPageInfo(&info))) {
        m_title = takeString(info.pszTitle);
        // The caller owns these strings too; they are taken only to be freed.
        takeString(info.pszDocString);
        takeString(info.pszHelpFile);
        m_size = QSize(info.size.cx, info.size.cy);
    }
    const RECT area {0, 0, m_size.width(), m_size.height()};
    m_page->Activate(window, &area, FALSE);
    m_page->Show(SW_SHOW);
    return true;
}

HRESULT EditorSession::move(const RECT& area)
{
    return m_page ? m_page->Move(&area) : E_UNEXPECTED;
}

HRESULT EditorSession::recall(bool upload, int features, IHXRecallProgress* progress)
{
    auto* services = query<IHXServices>(m_editor, IID_IHXServices);
    if (!services)
        return E_NOINTERFACE;
    const HRESULT result = services->StartRecall(upload ? 1 : 0, progress, features);
    services->Release();
    return result;
}

HRESULT EditorSession::close()
{
    // The result is that of the page's Deactivate(), or S_OK when there was no page. Each pointer
    // is cleared after its release, so a second call does nothing.
    HRESULT result = S_OK;
    if (m_page) {
        result = m_page->Deactivate();
        m_page->Release();
        m_page = nullptr;
    }
    // The filter leaves the host while the editor is still initialised, before Terminate().
    if (m_filter) {
        m_host->removeEventFilter(m_filter);
        m_filter->Release();
        m_filter = nullptr;
    }
    if (m_initialise) {
        m_initialise->Terminate();
        m_initialise->Release();
        m_initialise = nullptr;
    }
    if (m_editor) {
        m_editor->Release();
        m_editor = nullptr;
    }
    return result;
}
