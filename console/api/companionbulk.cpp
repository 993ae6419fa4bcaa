// The companion's bulk commands: requests and sends through the facade's engines, and the
// host's input-mode property around them.
#include "console/api/terlaimemapiqobject.h"

#include "console/api/terlaimemapi.h"
#include "console/memory/synthmemory.h"
#include "console/transfers/bulk.h"
#include "console/transfers/custombulktimerthread.h"
#include "host/hostinterfaces.h"
#include "utilities/iprefsquery.h"

#include "console/api/companionevents.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include <algorithm>

// Runs bulk transfers in both directions. A request turns the host property on and starts a facade
// engine that reports to this object; stopBulk ends the engine and turns the property off again. A
// send is queued first and then goes out one message per bulkTimer call, driven by a Qt timer or,
// for short intervals, by a timer thread. Progress reports come back here, and 100 ends the
// transfer; for a receive, finishReceive then also updates the document state and the observers.
void TerlaIMemAPIQObject::setHostProperty(bool on)
{
    TerlaIMemAPI* owner = owner_;
    if (!owner)
        return;
    QMutexLocker lock(&owner->apiMutex());
    CSynthMemory* facade = owner->synthMemory();
    IPrefsQuery* prefs = owner->MAPI_prefs();
    void* found = nullptr;
    if (!facade || !prefs || prefs->PQ_queryHost(&found) != S_OK || !found)
        return;
    auto* properties = static_cast<IHXPropertySet*>(found);
    facade->SetHostPropertySet(properties, on);
    // Gives back the reference that PQ_queryHost handed out, so the pointer must not be used after
    // this.
    properties->Release();
}

void TerlaIMemAPIQObject::requestPresetVoiceBulk()
{
    // The property is switched on before the request goes out, so it is already set when the reply
    // starts to arrive.
    setHostProperty(true);
    withFacade([this](CSynthMemory& facade) { facade.RequestPresetVoiceBulk(this); });
}

void TerlaIMemAPIQObject::requestMultiBulk()
{
    setHostProperty(true);
    withFacade([this](CSynthMemory& facade) { facade.RequestMultiBulk(this); });
}

void TerlaIMemAPIQObject::requestUserVoiceBulk(int bank)
{
    setHostProperty(true);
    withFacade([this, bank](CSynthMemory& facade) { facade.RequestUserVoiceBulk(bank, this); });
}

void TerlaIMemAPIQObject::stopBulk()
{
    // The engine is stopped before the property is switched off, the reverse of the order in which
    // a request starts them.
    withFacade([](CSynthMemory& facade) { facade.StopBulk(); });
    setHostProperty(false);
}

void TerlaIMemAPIQObject::stopBulkRequest()
{
    stopBulk();
}
void TerlaIMemAPIQObject::cancelBulkReceive()
{
    stopBulk();
}

void TerlaIMemAPIQObject::OnRcvErrorOccured(int code)
{
    emit bulkRcvErrorOccurred(code);
}

void TerlaIMemAPIQObject::onRcvIdentityReply()
{
}
void TerlaIMemAPIQObject::identityReplyTimeOut()
{
}
void TerlaIMemAPIQObject::specialBulkRequestTimeOuted()
{
}
void TerlaIMemAPIQObject::onRcvBulk()
{
}

void TerlaIMemAPIQObject::sendMultiBulk()
{
    sendPaced([this](CSynthMemory& facade) { return facade.SendMultiBulk(this); });
}

void TerlaIMemAPIQObject::sendUserVoiceBulk(int bank)
{
    sendPaced([this, bank](CSynthMemory& facade) { return facade.SendUserVoiceBulk(bank, this); });
}

// A send whose build fails leaves no engine connected to this object: it would report
// its idle ticks into the next send's progress.
void TerlaIMemAPIQObject::sendPaced(const std::function<bool(CSynthMemory&)>& queue)
{
    // Read anew for each send, so a changed preference takes effect with the next transfer.
    // Interval, mode and last progress are all set before the queue call, because the progress
    // callback relies on them.
    dumpInterval_ = readDumpInterval();
    threadMode_ = dumpInterval_ < kThreadPacingBelowMs;
    // The previous transfer normally left 100 here. Without the reset, a short send whose first
    // report is 100 would be dropped as a repeat, and stopBulk would not run.
    lastSendProgress_ = 0;
    bool built = false;
    withFacade([&](CSynthMemory& facade) {
        built = queue(facade);
        if (!built)
            facade.StopBulk();
    });
    if (!built) {
        emit bulkRcvErrorOccurred(CBulk::kBuildError);
        return;
    }
    startBulkTimer();
}

int TerlaIMemAPIQObject::readDumpInterval()
{
    TerlaIMemAPI* owner = owner_;
    if (!owner)
        return kDefaultDumpIntervalMs;
    QMutexLocker lock(&owner->apiMutex());
    IPrefsQuery* prefs = owner->MAPI_prefs();
    if (!prefs)
        return kDefaultDumpIntervalMs;
    // A negative setting counts as 0: -5 gives max(0, -5) = 0.
    return std::max(0, prefs->PQ_get(PrefDumpTransmitInterval).toInt());
}

void TerlaIMemAPIQObject::startBulkTimer()
{
    const int interval = dumpInterval_;
    if (interval >= kThreadPacingBelowMs) {
        threadMode_ = false;
        // A QTimer can only be started from the thread it lives in, so a call from another thread
        // posts an event to this object instead.
        if (QThread::currentThread() == thread())
            bulkTimer_->start(interval);
        else
            QCoreApplication::postEvent(this, new TerlaQObjTimerEvent(kTimerStartEvent, bulkTimer_, interval));
        return;
    }
    threadMode_ = true;
    // A thread still ending its last transfer would not start again.
    timerThread_->stopAndWait();
    // Set while the thread is stopped, so the new run begins with the new interval.
    timerThread_->setInterval(interval);
    timerThread_->start();
}

// One paced step: the timer goes again while more is queued; the thread stops after the last.
void TerlaIMemAPIQObject::bulkTimer()
{
    // Stays false if the facade is not reached, which ends the pacing instead of repeating it
    // forever.
    bool more = false;
    withFacade([&more](CSynthMemory& facade) { more = facade.SendNextBulkMessage(); });
    if (threadMode_) {
        // Only asks the thread to end and does not wait for it, unlike startBulkTimer.
        if (!more)
            timerThread_->requestStop();
        return;
    }
    if (more)
        bulkTimer_->start(dumpInterval_);
}

void TerlaIMemAPIQObject::onSendProgressChanged(int progress, int)
{
    // The exchange stores and compares in one atomic step, so of several equal reports in a row
    // only the first goes on.
    if (lastSendProgress_.exchange(progress) == progress)
        return;
    if (progress == 100)
        stopBulk();
    // The event carries no number; the latest progress stays in lastSendProgress_.
    if (threadMode_)
        QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(kSendProgressEvent)));
    else
        emit bulkProgressChanged(progress);
}

// The completion goes to the GUI thread as an event, so that the MIDI thread never waits
// for a dialog that waits for the transfer.
void TerlaIMemAPIQObject::onRcvProgressChanged(int progress)
{
    emit bulkProgressChanged(progress);
    if (progress < 100)
        return;
    if (QThread::currentThread() == thread())
        finishReceive();
    else
        QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(kReceiveCompletedEvent)));
}

void TerlaIMemAPIQObject::finishReceive()
{
    bool presets = false;
    // Without a voice map the answer is false, and that is what gets stored in the preference
    // below.
    withFacade([&presets](CSynthMemory& facade) { presets = facade.VoiceMap() && facade.VoiceMap()->PresetsPresent(); });
    if (TerlaIMemAPI* owner = owner_) {
        QMutexLocker lock(&owner->apiMutex());
        if (IPrefsQuery* prefs = owner->MAPI_prefs())
            prefs->PQ_set(PrefPresetVoicesLoaded, presets);
    }
    DSL_setDocumentDirty(true);
    setModified(true);
    // The transfer is shut down before the observers are told to read the new data.
    stopBulk();
    notifyAllObservers();
}
