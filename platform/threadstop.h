#pragma once
// Stops threads within a time limit; a thread that outlasts it is reported and left to end.
#include "terla_platform_export.h"

class QThread;

// Waits up to limitMs for a thread whose stop has been asked to end, and answers true when
// it has; the caller keeps it. Otherwise reports it under the caller's name and takes it:
// a thread that may hold a lock is never killed, it is kept until it ends on its own.
TERLA_PLATFORM_EXPORT bool WaitForThreadOrLeave(QThread* thread, int limitMs, const char* who);
// Deletes the left threads that have ended since; answers how many are still running.
TERLA_PLATFORM_EXPORT int ReapLeftThreads();
