// The window layout: each open window's key, geometry, private data and state, saved into a
// stream and reopened from it.
#include "shell/cuserinterfaceserver.h"

#include "addons/framework/plugininterface.h"
#include "appserver/appserver.h"
#include "appserver/marshallevent.h"
#include "memapi/imemapi.h"
#include "platform/uuidguid.h"
#include "platform/windowtypes.h"
#include "shell/compihxinitialise.h"
#include "shell/editoriprefsquery.h"
#include "shell/layoutcalls.h"
#include "shell/layoutgeometry.h"
#include "shell/statevariant.h"
#include "shell/tinputoutput.h"
#include "utilities/buttonstate.h"
#include "utilities/systemhelpers.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QThread>

namespace {

constexpr int ValuesPerRecord = 4;
// A saved rectangle without height reopens this tall.
constexpr int FlatRecordHeight = 100;

// The levels of the memory API's lock that a stretch of GUI work takes. It holds the API, so
// that the levels still taken are given back when the stretch ends, also when the server went
// away in the events that the stretch let run.
class ApiLockLevels {
public:
    explicit ApiLockLevels(IMemAPI* api) : m_api(api)
    {
        if (m_api)
            m_api->AddRef();
    }
    ~ApiLockLevels()
    {
        while (m_levels > 0)
            give();
        if (m_api)
            m_api->Release();
    }
    ApiLockLevels(const ApiLockLevels&) = delete;
    ApiLockLevels& operator=(const ApiLockLevels&) = delete;

    void take()
    {
        if (m_api && m_api->MAPI_lock(true) == S_OK)
            ++m_levels;
    }
    void give()
    {
        if (!m_api || m_levels == 0)
            return;
        --m_levels;
        m_api->MAPI_lock(false);
    }
    // Pending events run without one level of the lock, this stretch's or its caller's,
    // which is taken again after them.
    void letEventsRun()
    {
        const bool gave = m_api && m_api->MAPI_lock(false) == S_OK;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (gave)
            m_api->MAPI_lock(true);
    }

private:
    IMemAPI* const m_api;
    int m_levels = 0;
};

// A reopened frame that the saved layout put beyond the workspace, which may be smaller now
// than when the layout was saved, is moved into it.
void moveIntoWorkspace(QWidget* window, QMdiArea* workspace)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!frame || !workspace || frame->isMaximized())
        return;
    frame->move(LayoutGeometry::inside(frame->pos(), frame->size(), workspace->maximumViewportSize()));
}

} // namespace

IEditorExtensions* CUserInterfaceServer::extensionsOf(QWidget* window)
{
    if (auto* scroll = qobject_cast<QScrollArea*>(window))
        return scroll->widget() ? dynamic_cast<IEditorExtensions*>(scroll->widget()) : nullptr;
    return dynamic_cast<IEditorExtensions*>(window);
}

HRESULT CUserInterfaceServer::persistLayout(bool load, QDataStream& stream)
{
    if (load) {
        QList<QVariant> records;
        readLayoutRecords(stream, records);
        if (NS_Utilities::mainThreadRunning()) {
            takeLayoutRecords(records);
        } else if (m_root) {
            // The caller may hold the memory API's lock: handed over, never waited for.
            (new IClientServices_loadLayout_params(m_root->identity(), records))
                ->call(IClientServices_loadLayout_dispatch, true);
        }
        return S_OK;
    }
    if (!NS_Utilities::mainThreadRunning()) {
        // Without a layout gathered beforehand only the end marker: the caller may hold the
        // memory API's lock, so this thread must not wait for the GUI thread.
        QMutexLocker locker(&m_preparedLock);
        const auto prepared = m_preparedLayouts.constFind(QThread::currentThreadId());
        if (prepared != m_preparedLayouts.constEnd()) {
            stream.writeRawData(prepared->constData(), int(prepared->size()));
            return S_OK;
        }
    } else if (!m_reopening && m_workspace) {
        lockApi(true);
        for (QMdiSubWindow* frame : m_workspace->subWindowList(QMdiArea::StackingOrder)) {
            if (QWidget* window = frame->widget())
                writeWindowRecord(stream, window);
        }
        lockApi(false);
    }
    stream << QVariant();
    return S_OK;
}

QByteArray CUserInterfaceServer::gatherLayout()
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_3_3);
    persistLayout(false, stream);
    return bytes;
}

void CUserInterfaceServer::takeLayoutRecords(const QList<QVariant>& records)
{
    if (!NS_Utilities::mainThreadRunning() || m_reopening)
        return;
    reselectDevicePorts();
    lockApi(true);
    m_reopenList = records;
    lockApi(false);
}

bool CUserInterfaceServer::prepareLayoutForSave()
{
    if (NS_Utilities::mainThreadRunning() || !m_root)
        return false;
    auto* record = new IClientServices_saveLayout_params(m_root->identity());
    const std::shared_ptr<QByteArray> layout = record->layout;
    if (record->call(IClientServices_saveLayout_dispatch, false, LayoutWaitMs) != S_OK)
        return false;
    QMutexLocker locker(&m_preparedLock);
    m_preparedLayouts.insert(QThread::currentThreadId(), *layout);
    return true;
}

void CUserInterfaceServer::forgetLayoutForSave()
{
    QMutexLocker locker(&m_preparedLock);
    m_preparedLayouts.remove(QThread::currentThreadId());
}

void CUserInterfaceServer::writeWindowRecord(QDataStream& stream, QWidget* window)
{
    IEditorExtensions* extensions = extensionsOf(window);
    IGenericEditorPluginInterface* addOn = nullptr;
    if (!extensions || isHiddenWindow(window) || FAILED(extensions->GetAddOn(&addOn)) || !addOn)
        return;
    const int index = std::abs(m_windowIndex.value(window));
    FeatureDescriptor* descriptor = addOn->GetAlternateFeatureDescriptor(index, nullptr);
    if (!descriptor)
        return;
    if (!(descriptor->flags & FD_Command)) {
        QWidget* frame = window->parentWidget();
        QRect rect(frame ? frame->pos() : window->pos(), window->size());
        if (auto* dock = qobject_cast<QDockWidget*>(frame))
            rect.setWidth(dock->width());
        QVariant privateData;
        extensions->SavePrivateData(&privateData);
        stream << QVariant(windowKey(index, uuidFromGuid(descriptor->addOnId))) << QVariant(rect) << privateData
               << QVariant(uint(window->windowState()));
    }
    addOn->ReleaseFeatureDescriptor(descriptor);
}

// Whole records up to the end marker; a stream cut short keeps the records read before.
void CUserInterfaceServer::readLayoutRecords(QDataStream& stream, QList<QVariant>& records)
{
    while (records.size() < MaxLayoutRecords * ValuesPerRecord) {
        QVariant values[ValuesPerRecord];
        if (!readStateVariant(stream, values[0]) || values[0].isNull())
            return;
        for (int i = 1; i < ValuesPerRecord; ++i) {
            if (!readStateVariant(stream, values[i]))
                return;
        }
        for (const QVariant& value : values)
            records.append(value);
    }
}

void CUserInterfaceServer::reselectDevicePorts()
{
    TInputOutput* port = m_root ? m_root->portProxy(0) : nullptr;
    EditorIPrefsQuery* prefs = m_root ? m_root->preferences() : nullptr;
    if (!port || !prefs)
        return;
    const QUuid ports[2] = {prefs->PQ_portGuid(false), prefs->PQ_portGuid(true)};
    port->selectPorts(ports, 0);
}

void CUserInterfaceServer::saveLayoutToBuffer()
{
    m_layoutBuffer.clear();
    m_hasLayoutBuffer = false;
    if (m_reopening || !QCoreApplication::instance() || !memoryApi())
        return;
    lockApi(true);
    if (m_workspace) {
        m_layoutBuffer = gatherLayout();
        m_hasLayoutBuffer = true;
    }
    lockApi(false);
}

void CUserInterfaceServer::restoreLayoutFromBuffer()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    if (m_hasLayoutBuffer && !m_layoutBuffer.isEmpty()) {
        QDataStream stream(m_layoutBuffer);
        stream.setVersion(QDataStream::Qt_3_3);
        persistLayout(true, stream);
    }
    m_layoutBuffer.clear();
    m_hasLayoutBuffer = false;
    postReopenSavedEditorWindows(false);
}

bool CUserInterfaceServer::postReopenSavedEditorWindows(bool force)
{
    const bool hasRecords = !m_reopenList.isEmpty();
    const bool wanted = hasRecords || (m_root && m_root->firstShow()) || force;
    int idle = 0;
    if (wanted && m_pendingReopen.compare_exchange_strong(idle, 1)) {
        CAppServer::post(new TMarshallEvent(this, [](QObject* target) {
            if (auto* server = qobject_cast<CUserInterfaceServer*>(target))
                server->UI_reopenSavedEditorWindows();
        }));
    }
    return hasRecords;
}

bool CUserInterfaceServer::UI_reopenSavedEditorWindows()
{
    if (!NS_Utilities::mainThreadRunning())
        return false;
    QPointer<CUserInterfaceServer> self(this);
    m_reopening = true;
    if (!m_workspace) {
        m_reopening = false;
        m_pendingReopen = 0;
        return false;
    }
    CAppServer::PrepareForBusyAction();
    if (m_root)
        m_root->clearFirstShow();
    const bool hadRecords = !m_reopenList.isEmpty();
    bool reopened = false;
    // Whatever ends the reopen gives back the levels it took.
    ApiLockLevels lock(memoryApi());
    lock.take();
    while (m_reopenList.size() >= ValuesPerRecord) {
        const QString key = m_reopenList.takeFirst().toString();
        QRect rect = m_reopenList.takeFirst().toRect();
        const QVariant privateData = m_reopenList.takeFirst();
        m_reopenList.takeFirst(); // the window state is kept but not applied
        if (rect.top() == rect.bottom())
            rect.setHeight(FlatRecordHeight);
        rect = LayoutGeometry::bounded(rect);
        lock.letEventsRun();
        if (!self)
            return reopened;
        QWidget* window = openEditorByKey(key, &rect, NS_Utilities::ControlButton);
        reopened = reopened || window;
        if (!self)
            return reopened;
        if (window)
            moveIntoWorkspace(window, m_workspace);
        if (auto* persist = window ? dynamic_cast<IPersistPrivateData*>(window) : nullptr)
            persist->RestorePrivateData(&privateData);
        lock.letEventsRun();
        if (!self)
            return reopened;
    }
    m_reopenList.clear();
    if (!hadRecords)
        openEditorByKey(windowKey(0, QUuid()), nullptr, 0);
    if (!self)
        return reopened;
    destroyHiddenWindows();
    m_reopening = false;
    lock.give();
    m_pendingReopen = 0;
    if (m_root)
        m_root->broadcastState(EditorWindowsRestored);
    return reopened;
}

QWidget* CUserInterfaceServer::openEditorByKey(const QString& key, const QRect* geometry, int modifierFlags)
{
    const QStringList parts = key.split(QLatin1Char(';'));
    if (parts.size() < 2 || !m_root)
        return nullptr;
    const QUuid addOnId(parts.at(1));
    const int index = parts.at(0).toInt();
    RECT rect {};
    if (geometry)
        rect = RECT {geometry->left(), geometry->top(), geometry->right(), geometry->bottom()};
    // Held across the events, in which the server may go.
    ApiLockLevels lock(memoryApi());
    QWidget* opened = nullptr;
    m_root->openFeatureByGuid(modifierFlags, true, addOnId, index, &opened, this, geometry ? &rect : nullptr);
    QPointer<QWidget> window(opened);
    lock.letEventsRun();
    return window;
}
