#pragma once
// The pacing thread of recall uploads below the single-shot timer's range: the bulk
// engine's timer thread, ticking the recall's time-out handler.
#include "console/transfers/custombulktimerthread.h"

class CustomRecallTimerThread final : public CustomBulkTimerThread {
public:
    explicit CustomRecallTimerThread(Tick tick) : CustomBulkTimerThread(std::move(tick)) {}
};
