/*
 * Carries requests and state changes between the memory API and the GUI thread. A call that
 * arrives on another thread is posted as an event or queued, and customEvent then runs the
 * matching work on the GUI thread. The focus address, the dirty flag and the flags for events on
 * their way are shared between threads under mutex_, which is released before signals are emitted.
 * Work on the synth memory goes through withFacade, which takes the API lock and does nothing once
 * detachOwner has cleared the owner.
 */
#include "console/api/terlaimemapiqobject.h"

#include "appserver/appserver.h"
#include "console/api/companionevents.h"
#include "console/api/terlaimemapi.h"
#include "console/memory/synthmemory.h"
#include "console/transfers/custombulktimerthread.h"
#include "memapi/simplenotifier.h"
#include "utilities/systemhelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTimer>

#include <utility>

namespace {

constexpr char kDocumentExtension[] = "ld5";
constexpr char kVoiceLibraryExtension[] = ".td6";

// The name with its extension (its suffix) replaced by the document's; the rest of the
// name, a relative folder included, stays as it was given.
QString WithDocumentExtension(const QString& name, const QString& suffix)
{
    // The comparison is case-sensitive, so "a.LD5" goes on and becomes "a.ld5".
    if (suffix == QLatin1String(kDocumentExtension))
        return name;
    // The suffix goes together with its dot: "sub/live.mid" loses four characters and becomes
    // "sub/live.ld5". A name ending in a bare dot has an empty suffix, so "live." loses only the
    // dot and becomes "live.ld5".
    QString stem = name;
    if (!suffix.isEmpty())
        stem.chop(suffix.size() + 1);
    else if (stem.endsWith(QLatin1Char('.')))
        stem.chop(1);
    return stem + QLatin1Char('.') + QLatin1String(kDocumentExtension);
}

} // namespace

TerlaIMemAPIQObject::TerlaIMemAPIQObject(TerlaIMemAPI* owner)
    : owner_(owner), bulkTimer_(new QTimer(this)),
      timerThread_(std::make_unique<CustomBulkTimerThread>([this] { bulkTimer(); }))
{
    // Each timeout gives one bulkTimer call; the next step needs a new start.
    bulkTimer_->setSingleShot(true);
    connect(bulkTimer_, &QTimer::timeout, this, &TerlaIMemAPIQObject::bulkTimer);
    dumpInterval_ = readDumpInterval();
    if (CSynthMemory* facade = owner ? owner->synthMemory() : nullptr)
        facade->ConnectOpenGuiWindow(this, SLOT(internalOpenGuiWindow(int, int, int)));
    // This comes last because a child such as the timer has to be created on the thread its parent
    // lives on.
    CAppServer::MoveToGuiThread(this);
}

TerlaIMemAPIQObject::~TerlaIMemAPIQObject()
{
    // Its ticks call into this object.
    timerThread_->stopAndWait();
    // The name notifiers are children; they go before the state that their alerts read.
    for (auto& notifiers : nameNotifiers_)
        for (CSimpleNotifier*& notifier : notifiers)
            delete std::exchange(notifier, nullptr);
}

void TerlaIMemAPIQObject::detachOwner()
{
    owner_ = nullptr;
}

int TerlaIMemAPIQObject::partBankCategory(int part)
{
    // Stays 0 when there is no owner or facade to ask.
    int category = 0;
    withFacade([part, &category](CSynthMemory& facade) { facade.GetPartBankCategory(part, &category); });
    return category;
}

void TerlaIMemAPIQObject::onEditorState(int)
{
}

// The work runs with the API lock held and is skipped silently without a facade. A caller that has
// to know whether it ran sets a flag inside the work, as the send progress event does.
void TerlaIMemAPIQObject::withFacade(const std::function<void(CSynthMemory&)>& work)
{
    // The atomic pointer is read once, so the test and the uses below see the same value even if
    // detachOwner runs in between.
    TerlaIMemAPI* owner = owner_;
    if (!owner)
        return;
    QMutexLocker lock(&owner->apiMutex());
    if (CSynthMemory* facade = owner->synthMemory())
        work(*facade);
}

IClientServices* TerlaIMemAPIQObject::clientServices() const
{
    TerlaIMemAPI* owner = owner_;
    return owner ? owner->MAPI_cs() : nullptr;
}

// Work from other threads

void TerlaIMemAPIQObject::notifyAllObservers()
{
    if (NS_Utilities::mainThreadRunning()) {
        if (TerlaIMemAPI* owner = owner_)
            owner->notifyAll();
        return;
    }
    {
        QMutexLocker lock(&mutex_);
        // One refresh covers every request made before the event is handled, so further ones need
        // no event of their own.
        if (notifyPosted_)
            return;
        notifyPosted_ = true;
    }
    QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(kNotifyAllEvent)));
}

void TerlaIMemAPIQObject::internalOpenGuiWindow(int x, int y, int z)
{
    if (!NS_Utilities::mainThreadRunning()) {
        QCoreApplication::postEvent(this, new WindowOpenMessage(kWindowOpenEvent, x, y, z));
        return;
    }
    // Only the triple (-1, -1, -1) marks the document dirty; (-1, 0, -1) would still be emitted as
    // a window request.
    if (x == kDocumentChangedWindow && y == kDocumentChangedWindow && z == kDocumentChangedWindow)
        dirty(true);
    else
        emit openGuiWindow(x, y, z);
}

void TerlaIMemAPIQObject::internalRemoteControlFocus(int element, int instance, int parameter)
{
    if (NS_Utilities::mainThreadRunning()) {
        emit remoteControlFocus(element, instance, parameter);
        return;
    }
    {
        // A burst of requests leaves one event on its way, which takes the latest address.
        QMutexLocker lock(&mutex_);
        focus_[0] = element;
        focus_[1] = instance;
        focus_[2] = parameter;
        if (focusPosted_)
            return;
        focusPosted_ = true;
    }
    // The numbers in the event are not read on arrival; emitStoredFocus takes focus_ instead. If
    // (1, 0, 5) and then (2, 0, 7) arrive before the event is handled, only (2, 0, 7) is emitted.
    QCoreApplication::postEvent(this, new WindowOpenMessage(kRemoteFocusEvent, element, instance, parameter));
}

void TerlaIMemAPIQObject::internalRemoteControlFocusSlot()
{
    emitStoredFocus();
}

// The address is copied and the flag cleared under one lock, so a later request posts a new event.
// The signal goes out after the lock is released, because a slot that asks for focus again may
// need the same mutex.
void TerlaIMemAPIQObject::emitStoredFocus()
{
    int focus[3];
    {
        QMutexLocker lock(&mutex_);
        std::copy(std::begin(focus_), std::end(focus_), std::begin(focus));
        focusPosted_ = false;
    }
    // -1 is the starting value and means that no address has been stored yet.
    if (focus[0] != -1 && focus[1] != -1 && focus[2] != -1)
        emit remoteControlFocus(focus[0], focus[1], focus[2]);
}

// Only a change of the flag is signalled. From another thread the flag changes at once but onDirty
// follows through the event loop, so documentDirty can already answer the new value before
// listeners hear of it.
void TerlaIMemAPIQObject::dirty(bool dirty)
{
    {
        QMutexLocker lock(&mutex_);
        if (dirty == documentDirty_)
            return;
        documentDirty_ = dirty;
    }
    if (NS_Utilities::mainThreadRunning())
        emit onDirty(dirty);
    else
        QMetaObject::invokeMethod(
            this, [this, dirty] { emit onDirty(dirty); }, Qt::QueuedConnection);
}

void TerlaIMemAPIQObject::OnRecallComplete(bool p, bool q, bool r)
{
    if (!owner_)
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        QCoreApplication::postEvent(this, new RecallCompleted(p, q, r));
        return;
    }
    // Either q or r makes the protocol's document dirty, but setModified below needs q without p.
    // With only r set, this object's own flag is left alone.
    DSL_setDocumentDirty(q || r);
    if (!p && q)
        setModified(true);
}

void TerlaIMemAPIQObject::customEvent(QEvent* event)
{
    // The handlers below post their event again when they are off the GUI thread, so going on here
    // would repeat without end.
    if (!NS_Utilities::mainThreadRunning())
        return;
    switch (static_cast<int>(event->type())) {
    case kWindowOpenEvent: {
        const auto* message = static_cast<WindowOpenMessage*>(event);
        internalOpenGuiWindow(message->x, message->y, message->z);
        break;
    }
    case kRemoteFocusEvent:
        emitStoredFocus();
        break;
    case kNotifyAllEvent: {
        QMutexLocker lock(&mutex_);
        // Cleared before the refresh, so a change that arrives while observers are refreshing
        // posts a new event. The braces release mutex_ before the observers run.
        notifyPosted_ = false;
    }
        notifyAllObservers();
        break;
    case kReceiveCompletedEvent:
        finishReceive();
        break;
    case kRecallCompletedEvent: {
        const auto* recall = static_cast<RecallCompleted*>(event);
        OnRecallComplete(recall->p, recall->q, recall->r);
        break;
    }
    case kSendProgressEvent: {
        // Without a facade this stays false and no signal is sent, rather than a progress of 0
        // that nobody measured. The signal is emitted after withFacade has released the API lock.
        bool known = false;
        int progress = 0;
        withFacade([&](CSynthMemory& facade) {
            progress = facade.GetSendProgress();
            known = true;
        });
        if (known)
            emit bulkProgressChanged(progress);
        break;
    }
    case kTimerStartEvent: {
        // A QTimer can only be started and stopped on its own thread, so other threads ask for it
        // with these events.
        const auto* start = static_cast<TerlaQObjTimerEvent*>(event);
        start->timer->stop();
        start->timer->setSingleShot(true);
        start->timer->start(start->intervalMs);
        break;
    }
    case kTimerStopEvent:
        static_cast<TerlaQObjTimerEvent*>(event)->timer->stop();
        break;
    default:
        QObject::customEvent(event);
    }
}

void TerlaIMemAPIQObject::updateRemote()
{
    withFacade([](CSynthMemory& facade) {
        CPrmCtrl* multi = facade.MultiMap();
        if (IPrmSurface* surface = multi ? multi->Surface() : nullptr)
            surface->RefreshSurface(kSurfaceRefreshAll);
    });
}

// The voice-parameter buffer

void TerlaIMemAPIQObject::getVoiceParameterData()
{
    withFacade([](CSynthMemory& facade) { facade.SaveVoiceParameterData(); });
}

void TerlaIMemAPIQObject::resetVoiceParameterData()
{
    withFacade([](CSynthMemory& facade) { facade.ResetVoiceParameterData(); });
    // Sent once withFacade has released the API lock. Deleting the buffer below, in contrast,
    // tells no observer.
    notifyAllObservers();
}

void TerlaIMemAPIQObject::deleteVoiceParameterData()
{
    withFacade([](CSynthMemory& facade) {
        if (CPrmCtrl* multi = facade.MultiMap())
            multi->VoiceParameterBuffer().clear();
    });
}

// The document protocol

QString TerlaIMemAPIQObject::DSL_applicationCaption()
{
    return QStringLiteral("Terla Editor");
}
const char* TerlaIMemAPIQObject::DSL_applicationName()
{
    return "Terla Editor Application Name";
}
// The protocol is used for its dirty state alone, so nothing is streamed in either direction and
// both calls report success.
HRESULT TerlaIMemAPIQObject::DSL_write(QDataStream&, int)
{
    return 0;
}
HRESULT TerlaIMemAPIQObject::DSL_read(QDataStream&, int)
{
    return 0;
}
void TerlaIMemAPIQObject::DSL_aboutToLoad(int)
{
}
void TerlaIMemAPIQObject::DSL_documentFileChanged(const QString&)
{
}

int TerlaIMemAPIQObject::DSL_closeDocument()
{
    if (owner_)
        DSL_discardCurrentDocument(nullptr, 0);
    // The answer is the protocol's dirty state after the discard; without an owner nothing is
    // discarded and the state is reported as it stands.
    return DSL_documentDirty();
}

// The voice data interface

bool TerlaIMemAPIQObject::documentDirty()
{
    QMutexLocker lock(&mutex_);
    return documentDirty_;
}

void TerlaIMemAPIQObject::setDocumentDirty(bool dirty)
{
    // The parameter hides the slot of the same name, hence the explicit this.
    this->dirty(dirty);
}
bool TerlaIMemAPIQObject::isModified()
{
    return documentDirty();
}
void TerlaIMemAPIQObject::setModified(bool modified)
{
    setDocumentDirty(modified);
}
const QString& TerlaIMemAPIQObject::currentFileName()
{
    return currentFileName_;
}

void TerlaIMemAPIQObject::setCurrentFileName(const QString& name)
{
    // An empty name stands for a document without a file; the working directory stays as it is.
    if (name.isEmpty()) {
        currentFileName_ = name;
        emit currentFileNameChanged(name);
        return;
    }
    const QFileInfo file(name);
    // The working directory belongs to the whole process, so relative paths used elsewhere now
    // start from this folder too. It changes for a voice library as well, since the return for
    // those comes later.
    QDir::setCurrent(file.absolutePath());
    // An imported voice library does not rename the document; another name changes only
    // its extension.
    if (name.contains(QLatin1String(kVoiceLibraryExtension), Qt::CaseInsensitive))
        return;
    const QString stored = WithDocumentExtension(name, file.suffix());
    // Listeners get the stored name, which can differ from the one passed in. The signal is sent
    // even when the name is the same as before.
    currentFileName_ = stored;
    emit currentFileNameChanged(stored);
}
