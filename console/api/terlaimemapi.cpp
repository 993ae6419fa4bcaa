/*
 * Builds and tears down the object that joins the device model, the Qt companion, the recall logic
 * and the notification task, and passes changes on to observers. Changes queued by the multi map
 * go through notifyObservers to the task, while state codes are posted to the companion as events.
 * The API lock guards the facade and the pointers cleared at the end. Teardown stops the task and
 * the recall timer outside that lock before the facade goes, and the companion goes last.
 */
#include "console/api/terlaimemapi.h"

#include "appserver/appserver.h"
#include "appserver/marshallevent.h"
#include "console/api/errout.h"
#include "console/api/terlaimemapiqobject.h"
#include "console/api/terlamemapitask.h"
#include "console/definitions/libraryfolder.h"
#include "console/documents/libraryfile.h"
#include "console/map/mixnameregistry.h"
#include "console/memory/synthmemory.h"
#include "console/recall/recalllogic.h"
#include "console/surface/remotectrlmng.h"
#include "console/transfers/bulk.h"
#include "utilities/systemhelpers.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMutexLocker>
#include <QThread>
#include <QTranslator>

#include <utility>

namespace {

void CallEditorState(QObject* target, unsigned int code)
{
    if (auto* companion = qobject_cast<TerlaIMemAPIQObject*>(target))
        companion->onEditorState(static_cast<int>(code));
}

// Each map gets its bulk engine and its surface manager before its definition loads.
void InstallEngines(CPrmCtrl& map)
{
    InstallBulkEngine(map);
    InstallRemoteCtrlMng(map);
}

} // namespace

TerlaIMemAPI::TerlaIMemAPI()
{
    acquireNameRegistry();
    registryHeld_ = true;
    installTranslator();
    initialize();
    // Loading may already start the task, which reads the facade under the lock.
    auto facade = std::make_unique<CSynthMemory>(this, InstallEngines);
    facade->SetDocumentFactory(MakeLibraryFile);
    // Until the finished facade is moved in below, facade_ is null and drainChanges returns
    // without doing anything.
    QMutexLocker lock(&apiLock());
    facade_ = std::move(facade);
    companion_ = new TerlaIMemAPIQObject(this);
    qself_ = companion_;
    recall_ = new RecallLogic(apiLock());
    CAppServer::MoveToGuiThread(recall_);
    recall_->buildFeatureList(facade_.get());
}

TerlaIMemAPI::~TerlaIMemAPI()
{
    {
        QMutexLocker lock(&apiLock());
        // Set before the task is stopped; otherwise a late notification could make MAPI_task start
        // a new one during teardown.
        finalRelease_ = true;
    }
    stopTask();
    destroyRecall();
    {
        QMutexLocker lock(&apiLock());
        // The facade goes only after the task and the recall logic have stopped using it. Whoever
        // takes the lock later finds null.
        facade_.reset();
    }
    terminate();
    if (registryHeld_)
        releaseNameRegistry();
    removeTranslator();
    destroyCompanion();
}

void TerlaIMemAPI::installTranslator()
{
    const QString path = LibraryFolder() + QStringLiteral("/terla_") + QLocale::system().name() + QStringLiteral(".qm");
    auto translator = std::make_unique<QTranslator>();
    // The translator is kept only if it was both loaded and installed. Otherwise the local pointer
    // frees it, and removeTranslator later finds nothing to do.
    if (translator->load(path) && QCoreApplication::installTranslator(translator.get()))
        translator_ = std::move(translator);
}

void TerlaIMemAPI::removeTranslator()
{
    if (!translator_)
        return;
    QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
}

void TerlaIMemAPI::destroyRecall()
{
    RecallLogic* recall = nullptr;
    {
        QMutexLocker lock(&apiLock());
        // Taking the pointer out under the lock leaves null for later callers, so the object is
        // destroyed once.
        recall = std::exchange(recall_, nullptr);
        if (!recall)
            return;
        recall->cancelRecall();
        recall->detach();
    }
    // Its tick takes the lock, so the thread ends outside it.
    recall->stopTimerThread();
    // A QObject that lives on another thread may be receiving events there, so its deletion is
    // left to that thread's event loop.
    if (recall->thread() == QThread::currentThread())
        delete recall;
    else
        recall->deleteLater();
}

void TerlaIMemAPI::destroyCompanion()
{
    TerlaIMemAPIQObject* companion = nullptr;
    {
        QMutexLocker lock(&apiLock());
        // Both members point to the same object, so they are cleared under one lock and neither
        // outlives the other.
        qself_ = nullptr;
        companion = std::exchange(companion_, nullptr);
    }
    if (!companion)
        return;
    // Events still queued for it find no owner; on its own thread it goes at once.
    companion->detachOwner();
    if (companion->thread() == QThread::currentThread())
        delete companion;
    else
        companion->deleteLater();
}

// Notifications

MemAPITask* TerlaIMemAPI::MAPI_task(HRESULT* err)
{
    QMutexLocker lock(&apiLock());
    if (finalRelease_) {
        SetErr(err, E_FAIL);
        return nullptr;
    }
    SetErr(err, S_OK);
    // The task starts on first use. The lock held here keeps two threads from creating one each.
    if (!task_) {
        task_ = new TerlaMemAPITask(this);
        task_->start();
    }
    return task_;
}

void TerlaIMemAPI::notifyObservers(int element, int parameter, int instance)
{
    MemAPITask* task = MAPI_task(nullptr);
    if (!task || element < 0)
        return;
    // The task is not woken here: the multi map's change queue wakes it whenever a change
    // becomes pending, and a wake-up per edit would only cost a thread switch.
    task->alertProxy(element, parameter, instance);
    // The byte does not tell which of its bits changed, so all eight are alerted. Bit 3 of byte 32
    // is parameter (32 - 31) * 8 + 3 = 11, and the three bytes together cover 0 to 23.
    if (element == kPartElement && parameter >= kFirstSwitchByte && parameter <= kLastSwitchByte)
        for (int bit = 0; bit < 8; ++bit)
            task->alertProxy(kSwitchBitElement, (parameter - kFirstSwitchByte) * 8 + bit, instance);
}

void TerlaIMemAPI::notifyAll()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    refreshAllObservers();
}

void TerlaIMemAPI::drainChanges()
{
    // MAPI_task takes the same lock again for every change, which works because the mutex is
    // recursive.
    QMutexLocker lock(&apiLock());
    CPrmCtrl* multi = facade_ ? facade_->MultiMap() : nullptr;
    if (!multi)
        return;
    int high = 0;
    int middle = 0;
    int low = 0;
    // The middle address byte is the instance and so is passed last: 37 02 07 alerts element 0x37,
    // parameter 7, instance 2.
    while (multi->NextChange(&high, &middle, &low))
        notifyObservers(high, low, middle);
}

void TerlaIMemAPI::reloadDeviceModel()
{
    QMutexLocker lock(&apiLock());
    if (!facade_)
        return;
    facade_->CreateMemoryMaps();
    MAPI_setPortAccessor(devicePort_, prefs_, 0, nullptr);
    MAPI_setPortAccessor(surfacePort_, prefs_, 1, nullptr);
}

HRESULT TerlaIMemAPI::MAPI_broadcastState(int32_t code)
{
    QObject* companion = MAPI_qself();
    // Without a companion the code is dropped, and the caller still gets S_OK.
    if (companion)
        CAppServer::post(new TMarshallEvent(companion, CallEditorState, static_cast<unsigned int>(code)));
    return S_OK;
}
