/*
 * Runs a loop that waits for the owner, then alternates between draining changes under the API
 * lock and sleeping without it, until lockApi reports a stop. A block alert instead takes the lock
 * anew for each parameter.
 */
#include "console/api/terlamemapitask.h"

#include "console/api/terlaimemapi.h"
#include "memapi/memapishared.h"

TerlaMemAPITask::TerlaMemAPITask(TerlaIMemAPI* owner)
    : MemAPITask(owner), api_(owner), shared_(StdIMemAPI::sharedOf(owner))
{
}

TerlaMemAPITask::~TerlaMemAPITask() = default;

void TerlaMemAPITask::run()
{
    if (!waitForOwner())
        return;
    clearPending();
    while (lockApi()) {
        api_->drainChanges();
        // Released before the wait, so that other threads can use the API while this one sleeps.
        shared_->lock.unlock();
        waitForAlert(kAlertWaitLimitMs);
    }
}

bool TerlaMemAPITask::lockApi()
{
    // A null shared_ also gives false, which ends run before it touches the lock.
    while (shared_ && !stopRequested()) {
        if (shared_->lock.tryLock(kLockWaitMs))
            return true;
    }
    return false;
}

void TerlaMemAPITask::alertBlock(int block)
{
    if (stopRequested())
        return;
    const int32_t mask = api_->MAPI_localFlags(nullptr) | api_->MAPI_extraFlags(nullptr);
    int32_t flagByte = 0;
    int32_t extra = 0;
    const int count = api_->MAPI_blockInfo(static_cast<int16_t>(block), &flagByte, &extra);
    if (count == 0 || (mask & flagByte) == 0)
        return;
    // The index drops only after a successful lock, so a busy lock retries the same parameter.
    for (int n = count - 1; n >= 0 && !stopRequested();) {
        if (api_->MAPI_tryLock() != S_OK) {
            msleep(kLockRetryMs);
            continue;
        }
        uint8_t address[3] = {0, 0, 0};
        if (api_->MAPI_paramAddress(static_cast<int16_t>(block), n, address) == S_OK)
            alertProxy(address[0], address[2], address[1]);
        api_->MAPI_lock(false);
        --n;
    }
}
