#pragma once
// The memory API's notification thread: drains the multi map's queued changes, alerts
// their observers, and alerts every parameter of a block on request.
#include "memapi/memapitask.h"
#include "rack_xdk21_console_export.h"

#include <memory>

class TerlaIMemAPI;
struct MemAPIShared;

class RACK_XDK21_CONSOLE_EXPORT TerlaMemAPITask : public MemAPITask {
    Q_OBJECT
public:
    // How long alertBlock pauses before it tries the API lock again.
    static constexpr int kLockRetryMs = 1;
    // How long the drain waits on the API lock before it looks for a stop again.
    static constexpr int kLockWaitMs = 20;

    explicit TerlaMemAPITask(TerlaIMemAPI* owner);
    ~TerlaMemAPITask() override;

    // Never waits for the API lock: a long block refresh leaves it to others between
    // parameters.
    void alertBlock(int block) override;

protected:
    void run() override;

private:
    // Takes the API lock, waiting on it a short while at a time, so that a stop asked while
    // another thread holds the lock ends the task before its owner goes; false once the stop
    // is asked.
    bool lockApi();

    TerlaIMemAPI* api_;
    // The lock lives here as long as the task does.
    std::shared_ptr<MemAPIShared> shared_;
};
