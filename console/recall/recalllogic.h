#pragma once
// The host's recall: turns a selection of memory areas into a queue of items, runs each on
// the bulk engines, reports one overall percentage to the host's sink, paces uploads and
// guards downloads with a time-out. Lives on the GUI thread; every run-state change happens
// under the memory API's lock, which the caller of startRecall must not hold.
#include "console/recall/recallfeature.h"
#include "rack_xdk21_console_export.h"

#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class CustomRecallTimerThread;
class CSynthMemory;
class IHXRecallProgress;
class QTimer;
class TerlaIMemAPI;

class RACK_XDK21_CONSOLE_EXPORT RecallLogic : public QObject {
    Q_OBJECT

public:
    static constexpr int kDefaultIntervalMs = 5;
    // Below it the timer thread paces an upload, from it on the single-shot timer.
    static constexpr int kThreadPacingBelowMs = 20;
    // The thread's shortest tick, so that an interval of 0 does not spin.
    static constexpr int kShortestThreadTickMs = 1;
    // A download item ends when the device is silent this long.
    static constexpr int kReceiveTimeOutMs = 8000;
    static constexpr int kPauseBetweenDownloadsMs = 2000;
    static constexpr int kNextItemDelayMs = 100;
    static constexpr int32_t kTimedOutError = 1460;
    // How long a caller off the GUI thread waits for the recall to end.
    static constexpr unsigned long kCallerWaitLimitMs = 10 * 60 * 1000;

    explicit RecallLogic(QRecursiveMutex& apiLock);
    ~RecallLogic() override;

    void buildFeatureList(CSynthMemory* memory);
    bool startRecall(int features, TerlaIMemAPI* api, bool upload, IHXRecallProgress* sink, int interval);
    void cancelRecall();
    QString statusListText();
    // The owner is going: later events and ticks do nothing. Under the memory API's lock.
    void detach();
    // Ends the timer thread; not under the memory API's lock, which its tick takes.
    void stopTimerThread();

    // For tests, which drive the timers.
    QTimer* singleShotTimer() const { return m_timer; }
    CustomRecallTimerThread* timerThread() const { return m_thread.get(); }
    int itemCount() const { return int(m_items.size()); }

public slots:
    void onSendProgressChanged(int percent, int block);
    void onRcvProgressChanged(int percent);
    void OnRcvErrorOccured(int code);
    void timeOut();

signals:
    void recallComplete(bool upload, bool bDocDirty, bool bCurrentBufferDirty);

protected:
    void customEvent(QEvent* event) override;

private:
    recall_feature* itemNamed(const QString& name) const;
    void queueSelection(int features);
    void startNext();
    void reportRecallProgress(int percent, int block);
    QString statusFor(const recall_feature* item) const;
    void sendProgress(int percent, const QString& text);
    void armTimer(int ms);
    void post(QEvent* event);
    void startThread();
    void stopThread();
    void finishRecall();
    void resetRunState();
    void completeRun();

    QRecursiveMutex& m_apiLock;
    std::vector<std::unique_ptr<recall_feature>> m_items;
    recall_includefeature* m_group = nullptr;
    QString m_statusList;
    std::deque<recall_feature*> m_queue;
    QMutex m_queueLock;
    IHXRecallProgress* m_sink = nullptr;
    CSynthMemory* m_memory = nullptr;
    TerlaIMemAPI* m_api = nullptr;
    bool m_upload = false;
    bool m_docChanged = false;
    bool m_currentChanged = false;
    bool m_itemFinished = false;
    QString m_status;
    QString m_completion;
    QTimer* m_timer = nullptr;
    int m_interval = kDefaultIntervalMs;
    int m_toDo = 0;
    int m_started = 0;
    recall_feature* m_current = nullptr;
    // Counts the ends of runs, so that a waiter learns of an end that came before its wait.
    QMutex m_endLock;
    QWaitCondition m_ended;
    uint64_t m_runsEnded = 0;
    std::unique_ptr<CustomRecallTimerThread> m_thread;
    bool m_threadStopAsked = true;
    int m_lastPercent = 0;
    std::atomic<bool> m_detached{false};
};
