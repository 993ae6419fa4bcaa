#pragma once
// A thread for work that may not run on the thread that hands it over, such as the
// teardown of an object whose last reference drops on a thread the object owns and joins.
#include "terla_platform_export.h"

#include <functional>

// How long a wait for the closer thread lasts where no caller gives a limit: at the
// process's exit, and for the end of a thread that has said it is done.
constexpr int CloserWaitLimitMs = 5000;

// Runs the work on the closer thread, after the work handed over before it. The thread
// starts when work comes and ends when none is left.
TERLA_PLATFORM_EXPORT void RunOnCloserThread(std::function<void()> work);
// Waits up to limitMs until the work handed over so far has run and the closer thread has
// ended; true when so, otherwise reported under the caller's name. Never from handed work.
TERLA_PLATFORM_EXPORT bool WaitForCloserThread(int limitMs, const char* who);
