/*
 * Drives one recall run at a time as a small state machine. startRecall ends any earlier run,
 * queues the selected items and starts the first; progress reports mark an item finished and a
 * later tick of timeOut starts the next, until an empty queue completes the run. The same ticks
 * send an upload's messages or, in a download, mean that the device went silent. Ticks come from
 * m_timer or m_thread, so run state changes under m_apiLock, while m_queueLock covers the queue
 * and m_endLock the count of ended runs. A null m_memory means that no run is active.
 */
#include "console/recall/recalllogic.h"

#include "console/api/terlaimemapi.h"
#include "console/memory/synthmemory.h"
#include "console/recall/customrecalltimerthread.h"
#include "console/recall/recallevents.h"
#include "host/hostinterfaces.h"
#include "utilities/systemhelpers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace {

// The selection by bit, and the selection of mask 0.
const char* const kBitNames[] = {"Multi", "Normal User 1", "Normal User 2", "Drum User"};
// The second name is matched like any other, so mask 0 includes the banks only if the facade
// reports an entry with exactly this name.
const char* const kAllNames[] = {"Multi", "Normal User 1 + 2 + Drum User"};

// These signatures are plain strings the compiler does not check, so a change to the parameters of
// recallComplete must be repeated here.
const char* const kRecallCompleteSignal = SIGNAL(recallComplete(bool,bool,bool));
const char* const kOnRecallCompleteSlot = SLOT(OnRecallComplete(bool,bool,bool));

// Other codes give an empty text, which sendProgress hands to the sink as null.
QString ReceiveErrorText(int code)
{
    switch (code) {
    case 1:
        return QCoreApplication::translate("@default", "Bulk Data Checksum Error!");
    case 2:
        return QCoreApplication::translate("@default", "Bulk Data Byte Count Error!");
    case 3:
        return QCoreApplication::translate("@default", "Bulk Data Number Error!");
    default:
        return QString();
    }
}

}  // namespace

// The thread is only created here; startThread runs it when an upload needs it. The timer is
// single-shot, so each further tick has to be armed again.
RecallLogic::RecallLogic(QRecursiveMutex& apiLock)
    : m_apiLock(apiLock), m_timer(new QTimer(this)),
      m_thread(std::make_unique<CustomRecallTimerThread>([this] { timeOut(); }))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &RecallLogic::timeOut);
    resetRunState();
}

RecallLogic::~RecallLogic()
{
    if (!m_detached)
        cancelRecall();
    m_items.clear();
    m_thread.reset();
}

// Also makes the destructor skip cancelRecall, which would still call m_api.
void RecallLogic::detach()
{
    m_detached = true;
}

void RecallLogic::stopTimerThread()
{
    m_thread->stopAndWait();
}

// Builds the list once; later calls keep the existing items, to which the queue and m_group hold
// plain pointers.
void RecallLogic::buildFeatureList(CSynthMemory* memory)
{
    QMutexLocker lock(&m_apiLock);
    if (!m_items.empty())
        return;
    m_items.push_back(std::make_unique<recall_multi>());
    m_items.push_back(std::make_unique<recall_current_voice>());
    if (!memory)
        return;
    QString name;
    for (int i = 0; memory->GetBulkOutName(i, &name); ++i)
        m_items.push_back(std::make_unique<recall_voice_bank>(i, name));
    auto header = std::make_unique<recall_header>();
    auto footer = std::make_unique<recall_footer>();
    // The group keeps raw pointers to header and footer. Moving the unique_ptrs into m_items
    // leaves the objects where they are, so the pointers stay valid.
    auto group = std::make_unique<recall_includefeature>(header.get(), footer.get());
    m_group = group.get();
    m_items.push_back(std::move(header));
    m_items.push_back(std::move(footer));
    m_items.push_back(std::move(group));
    m_lastPercent = 0;
}

QString RecallLogic::statusListText()
{
    QMutexLocker lock(&m_apiLock);
    if (m_statusList.isEmpty()) {
        m_statusList = QStringLiteral("All");
        for (const char* name : kBitNames)
            m_statusList += QLatin1Char(';') + QLatin1String(name);
    }
    return m_statusList;
}

// The group is passed over because its name is that of its current bank and could be mistaken for
// the bank itself.
recall_feature* RecallLogic::itemNamed(const QString& name) const
{
    for (const auto& item : m_items) {
        if (!item->isGroup() && item->name() == name)
            return item.get();
    }
    return nullptr;
}

bool RecallLogic::startRecall(int features, TerlaIMemAPI* api, bool upload, IHXRecallProgress* sink, int interval)
{
    uint64_t runsEnded = 0;
    {
        QMutexLocker lock(&m_apiLock);
        m_api = api;
        buildFeatureList(api ? api->synthMemory() : nullptr);
        // Must come before the new run's fields are set, since ending the old run resets them and
        // clears the completion text.
        cancelRecall();
        m_completion = upload ? tr("Completed upload of ") : tr("Completed download of ");
        if (m_api)
            m_api->MAPI_slotSignal(kOnRecallCompleteSlot, this, kRecallCompleteSignal, true);
        m_upload = upload;
        queueSelection(features);
        m_started = 0;
        m_sink = sink;
        m_memory = api ? api->synthMemory() : nullptr;
        m_interval = std::max(0, interval);
        {
            QMutexLocker ended(&m_endLock);
            // Read after cancelRecall, which counts an end of its own, and before startNext, which
            // may end an empty run at once. Either other order would make the wait below return
            // too early or miss the end.
            runsEnded = m_runsEnded;
        }
        startNext();
        // A selection without items has completed already; nothing is left to pace.
        if (m_memory) {
            if (!m_upload)
                post(new TimerStartEvent(kReceiveTimeOutMs));
            else if (m_interval < kThreadPacingBelowMs)
                startThread();
            else
                armTimer(m_interval);
        }
    }
    if (NS_Utilities::mainThreadRunning())
        return true;
    // m_apiLock is released by now, so ticks and progress reports can carry the run to its end
    // while this caller waits.
    QMutexLocker ended(&m_endLock);
    QDeadlineTimer limit(kCallerWaitLimitMs);
    while (m_runsEnded == runsEnded && !limit.hasExpired())
        m_ended.wait(&m_endLock, limit);
    return true;
}

// Bit n selects kBitNames[n]: mask 5 is bits 0 and 2, so "Multi" and "Normal User 2". Names
// without an item are skipped and not counted. In an upload the framed banks go into the group,
// which is queued last as one entry, yet each bank still adds one to m_toDo.
void RecallLogic::queueSelection(int features)
{
    std::deque<recall_feature*> framed;
    QStringList names;
    {
        QMutexLocker lock(&m_queueLock);
        QStringList selection;
        if (features != 0) {
            for (int bit = 0; bit < int(std::size(kBitNames)); ++bit) {
                if (features & (1 << bit))
                    selection << QLatin1String(kBitNames[bit]);
            }
        } else {
            for (const char* name : kAllNames)
                selection << QLatin1String(name);
        }
        for (const QString& name : selection) {
            recall_feature* item = itemNamed(name);
            if (!item)
                continue;
            if (m_upload && item->isFramed())
                framed.push_back(item);
            else
                m_queue.push_back(item);
            ++m_toDo;
        }
        for (const recall_feature* item : m_queue)
            names << item->name();
        for (const recall_feature* item : framed)
            names << item->name();
        if (!framed.empty() && m_group) {
            m_group->setItems(framed);
            m_queue.push_back(m_group);
        }
    }
    m_completion += features != 0 ? names.join(QStringLiteral(", ")) : QStringLiteral("All");
}

QString RecallLogic::statusFor(const recall_feature* item) const
{
    return (m_upload ? tr("Uploading ") : tr("Downloading ")) + item->name();
}

// The status and current item are set before execute, so that a report arriving during the call
// finds them.
void RecallLogic::startNext()
{
    recall_feature* item = nullptr;
    {
        QMutexLocker lock(&m_queueLock);
        if (!m_queue.empty()) {
            item = m_queue.front();
            m_queue.pop_front();
        }
    }
    if (!item) {
        completeRun();
        return;
    }
    ++m_started;
    m_status = statusFor(item);
    m_current = item;
    if (!m_upload)
        (item->name() == QLatin1String("Current") ? m_currentChanged : m_docChanged) = true;
    item->execute(m_memory, m_upload, this);
}

// The sink and listeners are told first, because finishRecall clears the sink, the flags and the
// text.
void RecallLogic::completeRun()
{
    sendProgress(100, m_completion);
    emit recallComplete(m_upload, m_docChanged, m_currentChanged);
    finishRecall();
}

// The sink gets a pointer into text, valid only for the duration of the call.
void RecallLogic::sendProgress(int percent, const QString& text)
{
    if (m_sink)
        m_sink->Progress(0, percent, 100, text.isEmpty() ? nullptr : reinterpret_cast<const char16_t*>(text.utf16()));
}

void RecallLogic::onSendProgressChanged(int percent, int block)
{
    reportRecallProgress(percent, block);
}

void RecallLogic::onRcvProgressChanged(int percent)
{
    reportRecallProgress(percent, 0);
}

void RecallLogic::reportRecallProgress(int p, int block)
{
    QMutexLocker lock(&m_apiLock);
    // Engines stay connected between runs; their other transfers are not ours.
    if (m_detached || !m_memory)
        return;
    // A new block of the group counts as another started item, which keeps the overall percentage
    // moving across banks.
    if (m_current && m_current->setBlock(block)) {
        ++m_started;
        m_status = statusFor(m_current);
    }
    // Finished items count 100 each and the current one p. With two items, the second at 50 gives
    // (2 * 100 + 50 - 100) / 2 = 75. The cap holds when the group's last block number raises
    // m_started past m_toDo.
    const int percent = m_toDo < 1 ? 100 : std::min(100, (m_started * 100 + p - 100) / m_toDo);
    if (m_sink && percent != m_lastPercent) {
        m_lastPercent = percent;
        sendProgress(percent, m_status);
    }
    bool more = false;
    {
        QMutexLocker queue(&m_queueLock);
        more = !m_queue.empty();
    }
    // Each report of a download restarts the silence time-out.
    if (!m_upload)
        post(new TimerStartEvent(p < 100 || more ? kReceiveTimeOutMs : 0));
    if (p < 100)
        return;
    if (m_current && m_current->isGroup() && m_current->hasMoreBlocks())
        return;
    // The next item is not started here but by the next tick, which finds m_itemFinished set. The
    // start posted below replaces the one posted above, as events are handled in order.
    m_memory->StopBulk();
    m_itemFinished = true;
    post(new TimerStartEvent(!m_upload && more ? kPauseBetweenDownloadsMs : kNextItemDelayMs));
}

// Only a download in progress reacts. The sink is told before cancelRecall, which drops it.
void RecallLogic::OnRcvErrorOccured(int code)
{
    QMutexLocker lock(&m_apiLock);
    if (m_detached || code == 0 || m_upload || !m_memory)
        return;
    if (m_sink) {
        sendProgress(0, ReceiveErrorText(code));
        m_sink->Error(0, E_FAIL);
    }
    cancelRecall();
}

// Runs on the GUI thread or the pacing thread. The first check avoids the lock once detached; the
// second catches a detach, or the end of the run, that came while waiting for it.
void RecallLogic::timeOut()
{
    if (m_detached)
        return;
    QMutexLocker lock(&m_apiLock);
    if (m_detached || !m_memory)
        return;
    if (m_itemFinished) {
        startNext();
        m_itemFinished = false;
        // startNext clears m_memory when the queue was empty, and then there is nothing left to
        // pace.
        if (!m_upload || !m_memory)
            return;
        if (m_interval < kThreadPacingBelowMs)
            startThread();
        else
            armTimer(m_interval);
        return;
    }
    if (m_upload) {
        if (!m_memory->SendNextBulkMessage())
            stopThread();
        else if (!m_itemFinished && m_interval >= kThreadPacingBelowMs)
            armTimer(m_interval);
        return;
    }
    if (m_sink) {
        sendProgress(0, tr("Receiving timed out!"));
        m_sink->Error(0, kTimedOutError);
    }
    cancelRecall();
}

// A QTimer may only be started and stopped in its own thread, so a call from the pacing thread
// goes through an event.
void RecallLogic::armTimer(int ms)
{
    if (QThread::currentThread() != thread()) {
        post(new TimerStartEvent(ms));
        return;
    }
    m_timer->stop();
    m_timer->start(ms);
}

void RecallLogic::post(QEvent* event)
{
    QCoreApplication::postEvent(this, event);
}

void RecallLogic::startThread()
{
    if (m_thread->isRunning()) {
        // A thread still ticking goes on; one that was asked to stop is kept, or awaited
        // when it has already left its loop.
        if (QThread::currentThread() == m_thread.get() || !m_threadStopAsked || m_thread->resume()) {
            m_threadStopAsked = false;
            return;
        }
        // The old thread has left its loop but not yet ended, and start does nothing on a thread
        // that is still running.
        m_thread->wait(CustomBulkTimerThread::kStopWaitMs);
    }
    m_threadStopAsked = false;
    m_thread->setInterval(std::max(m_interval, kShortestThreadTickMs));
    m_thread->start();
}

// Only asks and does not wait: callers hold m_apiLock, which the tick needs, and may be the tick
// itself.
void RecallLogic::stopThread()
{
    m_threadStopAsked = true;
    m_thread->requestStop();
}

// The lock is recursive, so this may be called with it already held. Listeners hear of the end
// only if an item had started, and before the flags are reset.
void RecallLogic::cancelRecall()
{
    QMutexLocker lock(&m_apiLock);
    stopThread();
    {
        QMutexLocker queue(&m_queueLock);
        m_queue.clear();
    }
    if (m_memory)
        m_memory->StopBulk();
    if (m_started >= 1)
        emit recallComplete(m_upload, m_docChanged, m_currentChanged);
    finishRecall();
}

void RecallLogic::finishRecall()
{
    resetRunState();
    // A completed upload leaves no thread ticking without a run.
    stopThread();
    if (QThread::currentThread() == thread())
        m_timer->stop();
    else if (m_timer->isActive())
        post(new TotalRecallTimerStopEvent(m_timer));
    post(new GuiUpdateEvent);
    m_status.clear();
    m_completion.clear();
    if (m_api)
        m_api->MAPI_slotSignal(kOnRecallCompleteSlot, this, kRecallCompleteSignal, false);
    // Counted last, so a waiting caller wakes only after the run's state is cleared.
    QMutexLocker ended(&m_endLock);
    ++m_runsEnded;
    m_ended.wakeAll();
}

// Leaves m_api alone, because the GUI update posted at the end of a run still needs it.
void RecallLogic::resetRunState()
{
    m_sink = nullptr;
    m_memory = nullptr;
    m_upload = false;
    m_docChanged = false;
    m_currentChanged = false;
    m_itemFinished = false;
    m_toDo = 0;
    m_started = 0;
    m_current = nullptr;
    m_interval = kDefaultIntervalMs;
}

void RecallLogic::customEvent(QEvent* event)
{
    if (m_detached)
        return;
    switch (int(event->type())) {
    case kRecallTimerStartEvent: {
        const int ms = static_cast<TimerStartEvent*>(event)->ms;
        m_timer->stop();
        // An interval of 0 fires on the next pass of the event loop; a negative one leaves the
        // timer stopped.
        if (ms >= 0)
            m_timer->start(ms);
        break;
    }
    case kRecallGuiUpdateEvent:
        if (m_api)
            m_api->notifyAll();
        break;
    case kTotalRecallTimerStopEvent:
        if (QTimer* timer = static_cast<TotalRecallTimerStopEvent*>(event)->timer)
            timer->stop();
        break;
    default:
        break;
    }
}
