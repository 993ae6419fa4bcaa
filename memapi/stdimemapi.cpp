/*
 * Implements the framework's side of the memory API. A change enters through alertObservers, which
 * either calls process on the proxies registered for the key or, while notifications are blocked,
 * keeps the key until resumeIfUnblocked delivers it. The registry, the lock and the alive flag sit
 * in a MemAPIShared that proxies and queued events also hold, so they can outlast this object.
 * terminate and the destructor stop the task first, then mark the state dead and clear the
 * registry. Operations that need a device model give fixed answers such as E_NOTIMPL.
 */
#include "memapi/stdimemapi.h"

#include "memapi/memapishared.h"
#include "memapi/memapitask.h"
#include "memapi/memproxybasic.h"

#include <QMutexLocker>
#include <QObject>
#include <QThread>

#include <utility>

namespace {

// err is optional; a caller that passes null cannot tell a 0 that stands for a failure from a real
// value.
void setErr(HRESULT* err, HRESULT code)
{
    if (err)
        *err = code;
}

} // namespace

// The clock starts here so that MAPI_blinkingTimer has a valid elapsed time even before initialize
// restarts it.
StdIMemAPI::StdIMemAPI() : shared_(std::make_shared<MemAPIShared>()) { blinkClock_.start(); }

StdIMemAPI::~StdIMemAPI()
{
    // Comes before the lock is taken, because the task may need the lock to finish.
    stopTask();
    QMutexLocker lock(&shared_->lock);
    shared_->alive = false;
    shared_->registry.clear();
}

std::shared_ptr<MemAPIShared> StdIMemAPI::sharedOf(IMemAPI* api)
{
    // Gives null both for a null api and for one that is not a StdIMemAPI; a proxy bound to such
    // an API has no lock or registry entry to clean up.
    auto* framework = dynamic_cast<StdIMemAPI*>(api);
    return framework ? framework->shared_ : nullptr;
}

// Holding the lock through this reference is not recorded in lockOwner_ or lockHolds_, so
// MAPI_lock(false) does not count it.
QRecursiveMutex& StdIMemAPI::apiLock() { return shared_->lock; }

bool StdIMemAPI::stopTask(int limitMs)
{
    MemAPITask* task = nullptr;
    {
        QMutexLocker lock(&shared_->lock);
        // The swap under the lock hands the task to one caller; a second one finds null and
        // returns true at once.
        std::swap(task, task_);
    }
    if (!task)
        return true;
    // Waited for outside the lock: the task's last alerts may still need it.
    if (!task->stop(limitMs))
        return false;
    // Reached only when stop succeeded: a task that did not stop within the limit may still be
    // running and is not deleted.
    delete task;
    return true;
}

// Observers

void StdIMemAPI::alertObservers(int32_t key)
{
    QMutexLocker lock(&shared_->lock);
    if (!shared_->alive)
        return;
    if (blockedLocked()) {
        // heldBack_ is a set, so three changes of one key while blocked lead to a single alert.
        heldBack_.insert(key);
        return;
    }
    alertLocked(key);
}

// The caller must hold the lock. It stays held while process runs; being recursive, it lets a
// proxy call back into this API from the same thread.
void StdIMemAPI::alertLocked(int32_t key)
{
    // A proxy may unregister or destroy others while it is called: each is checked again.
    for (TMemProxyBasic* proxy : shared_->registry.observersOf(key))
        if (shared_->registry.contains(proxy, key))
            proxy->process(nullptr, 0, 0);
}

// Calls a proxy at most once, even one that observes several keys, and does so while notifications
// are blocked too. heldBack_ is not touched, so held keys are still alerted later.
void StdIMemAPI::refreshAllObservers()
{
    QMutexLocker lock(&shared_->lock);
    if (!shared_->alive)
        return;
    for (const auto& [proxy, key] : shared_->registry.everyObserver())
        if (shared_->registry.contains(proxy, key))
            proxy->process(nullptr, 0, 0);
}

HRESULT StdIMemAPI::MAPI_registerObserver(TMemProxyBasic* proxy, int32_t key, void*)
{
    if (!proxy)
        return E_POINTER;
    // The proxy unregisters itself from its own API when it goes; any other would keep a
    // dangling entry.
    if (proxy->memAPI() != this)
        return E_INVALIDARG;
    QMutexLocker lock(&shared_->lock);
    // Once terminate has cleared the registry, no new entry may get in.
    if (!shared_->alive)
        return E_FAIL;
    return shared_->registry.add(proxy, key) ? S_OK : S_FALSE;
}

HRESULT StdIMemAPI::MAPI_unregisterObserver(TMemProxyBasic* proxy, int32_t key)
{
    if (!proxy)
        return E_POINTER;
    QMutexLocker lock(&shared_->lock);
    // After terminate the registry is empty, so a late call simply answers S_FALSE.
    return shared_->registry.remove(proxy, key) ? S_OK : S_FALSE;
}

HRESULT StdIMemAPI::MAPI_findObserver(TMemProxyBasic* proxy, int32_t key)
{
    if (!proxy)
        return E_POINTER;
    QMutexLocker lock(&shared_->lock);
    return shared_->registry.contains(proxy, key) ? S_OK : S_FALSE;
}

// Holding notifications back

bool StdIMemAPI::blockedLocked() const { return suspended_ > 0 || ignoreIntermediate_; }

void StdIMemAPI::resumeIfUnblocked()
{
    // Each caller has changed only one of the two blocks, so the other may still be in force.
    if (blockedLocked() || !shared_->alive)
        return;
    // Emptied before the alerts go out: a proxy that blocks notifications again during the loop
    // can collect new keys without disturbing the set being walked.
    const QSet<int32_t> keys = std::exchange(heldBack_, {});
    for (int32_t key : keys)
        alertLocked(key);
}

// Calls nest: after two with true, the first with false takes the count from 2 to 1 and delivers
// nothing; the second reaches 0 and releases the held keys, unless intermediate changes are being
// ignored.
HRESULT StdIMemAPI::MAPI_suspendNotifications(bool suspend)
{
    QMutexLocker lock(&shared_->lock);
    if (suspend) {
        ++suspended_;
        return S_OK;
    }
    // An unmatched resume is refused, which keeps the count from going below 0.
    if (suspended_ == 0)
        return E_FAIL;
    --suspended_;
    resumeIfUnblocked();
    return S_OK;
}

HRESULT StdIMemAPI::MAPI_suspended()
{
    QMutexLocker lock(&shared_->lock);
    return suspended_ > 0 ? S_OK : S_FALSE;
}

HRESULT StdIMemAPI::MAPI_setIgnoreIntermediateChanges(bool ignore)
{
    QMutexLocker lock(&shared_->lock);
    // A plain flag, not a count: one call with false ends it however often true was passed.
    ignoreIntermediate_ = ignore;
    resumeIfUnblocked();
    return S_OK;
}

HRESULT StdIMemAPI::MAPI_ignoreIntermediateChanges()
{
    QMutexLocker lock(&shared_->lock);
    return ignoreIntermediate_ ? S_OK : S_FALSE;
}

HRESULT StdIMemAPI::MAPI_blocked()
{
    QMutexLocker lock(&shared_->lock);
    return blockedLocked() ? S_OK : S_FALSE;
}

// The API lock

bool StdIMemAPI::holdsLockHere() const { return lockOwner_.load() == QThread::currentThreadId(); }

HRESULT StdIMemAPI::MAPI_lock(bool take)
{
    if (take) {
        shared_->lock.lock();
        // Owner and count are written only after the lock is won, since they describe its holder.
        lockOwner_ = QThread::currentThreadId();
        ++lockHolds_;
        return S_OK;
    }
    // lockOwner_ can equal the current thread only if this thread stored it, so the test needs no
    // lock, and it comes first so that only the owner goes on to read lockHolds_.
    if (!holdsLockHere() || lockHolds_ == 0)
        return E_FAIL;
    // Taken twice, the count goes from 2 to 1 to 0, and the owner is cleared at 0. This has to
    // precede the unlock, after which another thread may at once store its own id.
    if (--lockHolds_ == 0)
        lockOwner_ = nullptr;
    shared_->lock.unlock();
    return S_OK;
}

HRESULT StdIMemAPI::MAPI_tryLock()
{
    // Does not wait. A success counts like MAPI_lock(true) and is undone by MAPI_lock(false).
    if (!shared_->lock.tryLock())
        return E_FAIL;
    lockOwner_ = QThread::currentThreadId();
    ++lockHolds_;
    return S_OK;
}

// The task

MemAPITask* StdIMemAPI::MAPI_task(HRESULT* err)
{
    QMutexLocker lock(&shared_->lock);
    setErr(err, S_OK);
    // Created on first request under the lock, so concurrent callers get the same task. The API
    // keeps ownership, and stopTask deletes it.
    if (!task_) {
        task_ = new MemAPITask(this);
        task_->start();
    }
    return task_;
}

HRESULT StdIMemAPI::MAPI_serviceFrequentTasks() { return S_OK; }

// Life cycle

HRESULT StdIMemAPI::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IMemAPI) {
        *object = static_cast<IMemAPI*>(this);
        // The pointer handed out carries its own reference, which the receiver gives back with
        // Release.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG StdIMemAPI::AddRef() { return ++references_; }

ULONG StdIMemAPI::Release()
{
    // Kept in a local because the members are gone after the delete.
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT StdIMemAPI::initialize()
{
    QMutexLocker lock(&shared_->lock);
    if (initialized_)
        return S_FALSE;
    initialized_ = true;
    // Elapsed time 0 falls in the on half, so blinking begins lit.
    blinkClock_.restart();
    return S_OK;
}

HRESULT StdIMemAPI::terminate()
{
    {
        // This lock ends with the block. Held across stopTask, the recursive mutex would stay
        // locked during the wait and stall the task's last alerts.
        QMutexLocker lock(&shared_->lock);
        // Only the first call shuts down; a later one returns S_FALSE even if the first is still
        // waiting for the task.
        if (terminated_)
            return S_FALSE;
        terminated_ = true;
    }
    // Set before the wait, so code that asks MAPI_closingDown meanwhile already gets S_OK.
    closingDown_ = true;
    stopTask();
    QMutexLocker lock(&shared_->lock);
    // Events still queued for proxies of this API find it gone.
    shared_->alive = false;
    shared_->registry.clear();
    heldBack_.clear();
    return S_OK;
}

HRESULT StdIMemAPI::MAPI_closingDown(bool mark)
{
    // True marks and false only asks: this call cannot take the mark back.
    if (mark) {
        closingDown_ = true;
        return S_OK;
    }
    return closingDown_ ? S_OK : E_FAIL;
}

// Stored services

QObject* StdIMemAPI::MAPI_qself()
{
    QMutexLocker lock(&shared_->lock);
    return qself_;
}

HRESULT StdIMemAPI::MAPI_setPortAccessor(TMIDIProxyInOut* port, IPrefsQuery* prefs, int32_t channel,
                                         IClientServices* services)
{
    QMutexLocker lock(&shared_->lock);
    // Stored before the channel is checked, so services are taken even with a refused channel;
    // null keeps the earlier ones.
    if (services)
        clientServices_ = services;
    if (channel != 0)
        return E_INVALIDARG;
    devicePort_ = port;
    prefs_ = prefs;
    return S_OK;
}

TMIDIProxyInOut* StdIMemAPI::MAPI_portAccessor(int32_t channel)
{
    QMutexLocker lock(&shared_->lock);
    // Channel 0 is the only one, matching the count of 1 from MAPI_portChannelCount.
    return channel == 0 ? devicePort_ : nullptr;
}

int32_t StdIMemAPI::MAPI_portChannelCount() { return 1; }

IClientServices* StdIMemAPI::MAPI_cs()
{
    QMutexLocker lock(&shared_->lock);
    return clientServices_;
}

IPrefsQuery* StdIMemAPI::MAPI_prefs()
{
    QMutexLocker lock(&shared_->lock);
    return prefs_;
}

HRESULT StdIMemAPI::MAPI_setWorkspace(QWidget* workspace)
{
    QMutexLocker lock(&shared_->lock);
    workspace_ = workspace;
    return S_OK;
}

QWidget* StdIMemAPI::MAPI_workspace()
{
    QMutexLocker lock(&shared_->lock);
    return workspace_;
}

HRESULT StdIMemAPI::MAPI_associateEditor(QWidget* editor)
{
    QMutexLocker lock(&shared_->lock);
    associatedEditor_ = editor;
    return S_OK;
}

QWidget* StdIMemAPI::MAPI_getAssociatedEditor()
{
    QMutexLocker lock(&shared_->lock);
    return associatedEditor_;
}

// The companion's connections

HRESULT StdIMemAPI::MAPI_signalSlot(const char* signal, QObject* receiver, const char* slot, bool connect)
{
    if (!signal || !receiver || !slot)
        return E_POINTER;
    QObject* companion = MAPI_qself();
    if (!companion)
        return E_FAIL;
    // Both strings go to Qt unchanged, so they need the SIGNAL() and SLOT() codes. With the direct
    // connection the slot runs in the thread that emits.
    const bool done = connect ? bool(QObject::connect(companion, signal, receiver, slot, Qt::DirectConnection))
                              : QObject::disconnect(companion, signal, receiver, slot);
    return done ? S_OK : E_FAIL;
}

HRESULT StdIMemAPI::MAPI_slotSignal(const char* slot, QObject* sender, const char* signal, bool connect)
{
    if (!slot || !sender || !signal)
        return E_POINTER;
    QObject* companion = MAPI_qself();
    if (!companion)
        return E_FAIL;
    const bool done = connect ? bool(QObject::connect(sender, signal, companion, slot, Qt::DirectConnection))
                              : QObject::disconnect(sender, signal, companion, slot);
    return done ? S_OK : E_FAIL;
}

// Choice labels, blink phase, online state

void StdIMemAPI::setStringList(int32_t table, const QStringList& labels)
{
    QMutexLocker lock(&shared_->lock);
    // A second list for the same table replaces the first.
    stringLists_.insert(table, labels);
}

HRESULT StdIMemAPI::MAPI_stringList(int32_t table, QStringList* list)
{
    if (!list)
        return E_POINTER;
    QMutexLocker lock(&shared_->lock);
    auto labels = stringLists_.constFind(table);
    // An unknown table leaves the caller's list as it was.
    if (labels == stringLists_.constEnd())
        return E_FAIL;
    *list = *labels;
    return S_OK;
}

// The phase is computed from the clock, with no timer running: the whole-number quotient is 0 in
// the first half period, which is on, 1 in the second, which is off, and 2 in the third, on again.
// Controls that ask within the same half period therefore agree.
HRESULT StdIMemAPI::MAPI_blinkingTimer(bool* on)
{
    if (!on)
        return E_POINTER;
    *on = (blinkClock_.elapsed() / kBlinkHalfPeriodMs) % 2 == 0;
    return S_OK;
}

int32_t StdIMemAPI::MAPI_online() { return online_; }

HRESULT StdIMemAPI::MAPI_setOnline(int32_t state)
{
    online_ = state;
    return S_OK;
}

// Undo: the framework keeps no undo history, so there is never anything to undo or redo.

HRESULT StdIMemAPI::MAPI_performUndoRedo(bool) { return S_FALSE; }
HRESULT StdIMemAPI::MAPI_save4undo(TMemProxy*) { return S_FALSE; }
HRESULT StdIMemAPI::MAPI_pushUndoObject(void*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_flushUndoBuffers() { return S_OK; }

// Operations of the device model. Without one there is nothing to answer; the reserved
// slots answer what the device model answers for them.

HRESULT StdIMemAPI::MAPI_translateErrorCode(HRESULT, QString*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_forceRecursiveUpdate(QObject*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_registerWindowControl(const QString&, const QUuid&, int32_t) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_sendWindowControl(const QString&, int32_t) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_startRecall(int32_t, int32_t, int32_t, void*, int32_t) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_recallStatus(int32_t*, char16_t**, int32_t*, bool*, int32_t*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_cancelRecall() { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_reserved23(int32_t, int32_t, int32_t, int32_t) { return E_FAIL; }
HRESULT StdIMemAPI::MAPI_reserved24(int32_t, int32_t, int32_t) { return E_FAIL; }

// The 0 alone would read as a device without blocks; only err tells the two apart.
int16_t StdIMemAPI::MAPI_blockCount(HRESULT* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

int32_t StdIMemAPI::MAPI_blockAttribute(int16_t, HRESULT* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

int16_t StdIMemAPI::MAPI_instanceCount(int16_t, HRESULT* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

HRESULT StdIMemAPI::MAPI_reserved28(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return S_OK; }
HRESULT StdIMemAPI::MAPI_reserved29(int32_t, int32_t, int32_t, int32_t, int32_t) { return S_OK; }
HRESULT StdIMemAPI::MAPI_reserved30(int32_t, int32_t, int32_t, int32_t, int32_t) { return E_FAIL; }

int32_t StdIMemAPI::MAPI_defaultValue(int16_t, int16_t, int16_t, bool, HRESULT* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

// Together with the 0 from MAPI_maxValue this makes a range of 0 to 0 in
// TMemProxy::getInformation, which passes no err.
int32_t StdIMemAPI::MAPI_minValue(int16_t, int16_t, int16_t, HRESULT* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

int32_t StdIMemAPI::MAPI_maxValue(int16_t, int16_t, int16_t, HRESULT* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

int32_t StdIMemAPI::MAPI_getValue(int16_t, int16_t, int16_t, int32_t, HRESULT* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

// Stores nothing and alerts no observer.
HRESULT StdIMemAPI::MAPI_setValue(int16_t, int16_t, int16_t, int32_t, int32_t, int32_t) { return E_NOTIMPL; }

int32_t StdIMemAPI::MAPI_writeFlags(HRESULT* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

int32_t StdIMemAPI::MAPI_extraFlags(HRESULT* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

int32_t StdIMemAPI::MAPI_localFlags(HRESULT* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

HRESULT StdIMemAPI::MAPI_resolveNamedAddress(TAddressList* out, const QString&)
{
    // Emptied although nothing is resolved, so a reused list cannot pass on entries from an
    // earlier name.
    if (out)
        out->entries.clear();
    return E_NOTIMPL;
}

// Leaves the proxy unconnected. CSimpleNotifier::Create passes this code on, and its notifier
// reads 0 until it is bound.
HRESULT StdIMemAPI::MAPI_connectProxy(TMemProxy*, int32_t) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_applyLayer(QObject*, int32_t) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_reserved48(int32_t) { return S_OK; }
HRESULT StdIMemAPI::MAPI_sendMidi(const void*, int32_t) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_midiInput(const void*, int32_t, bool, bool) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_reserved60(int32_t, int32_t, int32_t, int32_t) { return S_OK; }
HRESULT StdIMemAPI::MAPI_reserved61(int32_t, int32_t) { return S_FALSE; }
HRESULT StdIMemAPI::MAPI_testBlockByte(int16_t, int16_t, int32_t, uint32_t, int32_t) { return E_NOTIMPL; }

int32_t StdIMemAPI::MAPI_valueFromDisplay(int32_t, float, HRESULT* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

// Neither the text nor the pixmap is touched, so callers must check the result before using them.
HRESULT StdIMemAPI::MAPI_valueText(int16_t, int32_t, QString*, QPixmap*, int32_t, int32_t, int16_t, int16_t)
{
    return E_NOTIMPL;
}

int32_t StdIMemAPI::MAPI_sampleRate(HRESULT* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

HRESULT StdIMemAPI::MAPI_valueFromPosition(int32_t*, int16_t, int16_t, int32_t) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_positionFromValue(int32_t*, int16_t, int16_t, int32_t) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_reserved68(int32_t) { return S_OK; }
HRESULT StdIMemAPI::MAPI_resolveParamName(TParamName*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_reserved70(int32_t) { return S_OK; }
HRESULT StdIMemAPI::MAPI_reserved72(int32_t, int32_t, int32_t, int32_t) { return S_OK; }

bool StdIMemAPI::MAPI_pasteCompatible(int16_t, int16_t, int32_t, HRESULT* err)
{
    // A caller that passes no err still gets false and so sees the paste as incompatible.
    setErr(err, E_NOTIMPL);
    return false;
}

HRESULT StdIMemAPI::MAPI_hostNotify(const GUID*) { return E_NOTIMPL; }
// The stream is neither read nor written, so its position does not change.
HRESULT StdIMemAPI::MAPI_saveState(QDataStream*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_loadState(QDataStream*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_hasValueText(int16_t, int16_t, int16_t, bool*, bool*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_saveToStream(IStream*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_loadFromStream(IStream*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_portInput(int32_t, const void*, int32_t, bool, bool) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_applyPreferences() { return E_NOTIMPL; }

// Meters, time code and the file-system notifier: this device has none.

HRESULT StdIMemAPI::MAPI_getKV512FromInpatch(int32_t, int32_t*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_setKV512FromInpatch(int32_t, int32_t) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_reqMeterData(int32_t, int32_t*, int32_t) { return E_NOTIMPL; }
// The output pointers keep what the caller put there.
HRESULT StdIMemAPI::MAPI_meterTable(int32_t, const int32_t**, int32_t*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_reqTimeCodeCounter(int32_t*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_fsNotifier(void*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_broadcastState(int32_t) { return E_NOTIMPL; }

int16_t StdIMemAPI::MAPI_elementId(int32_t, int32_t packed, HRESULT* err)
{
    setErr(err, S_OK);
    // Keeps the low 16 bits as a signed number: 0x00030012 gives 18 and 0x0003FFFF gives -1. The
    // first argument plays no part.
    return static_cast<int16_t>(packed & 0xFFFF);
}

// Both outputs stay unwritten, and there is no error code to tell this 0 from a real answer.
int32_t StdIMemAPI::MAPI_blockInfo(int16_t, int32_t*, int32_t*) { return 0; }
int32_t StdIMemAPI::MAPI_byteAt(const uint8_t*, int32_t) { return 0; }
HRESULT StdIMemAPI::MAPI_paramAddress(int16_t, int32_t, uint8_t*) { return E_NOTIMPL; }
