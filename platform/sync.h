#pragma once
// Kernel events and interlocked operations.
#include "terla_platform_export.h"

#include "platform/wintypes.h"

// A kernel object handle; null when none.
using HANDLE = void*;

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

// An event, signalled or not. A manual-reset event stays signalled until ResetEvent and
// releases every waiter; an automatic-reset one releases one waiter and resets itself.
// Events of one name are one event within the process: a second create with that name
// answers a new handle to it (and ignores the other arguments). The security argument is
// accepted and ignored.
TERLA_PLATFORM_EXPORT HANDLE CreateEventW(void* security, BOOL manualReset, BOOL initialState, const char16_t* name);
TERLA_PLATFORM_EXPORT BOOL SetEvent(HANDLE event);
TERLA_PLATFORM_EXPORT BOOL ResetEvent(HANDLE event);
// WAIT_OBJECT_0 once the event is signalled, WAIT_TIMEOUT after the time in milliseconds
// (INFINITE: none), WAIT_FAILED for a handle that names no event.
TERLA_PLATFORM_EXPORT DWORD WaitForSingleObject(HANDLE event, DWORD milliseconds);
// FALSE for a handle that names no event. Closing does not release waiters on other handles.
TERLA_PLATFORM_EXPORT BOOL CloseHandle(HANDLE event);

// Interlocked operations on 32-bit counters, each a full barrier.
// Increment and decrement answer the new value; the others the value before.
inline int32_t InterlockedIncrement(int32_t volatile* target) { return __atomic_add_fetch(target, 1, __ATOMIC_SEQ_CST); }
inline int32_t InterlockedDecrement(int32_t volatile* target) { return __atomic_sub_fetch(target, 1, __ATOMIC_SEQ_CST); }
inline int32_t InterlockedExchange(int32_t volatile* target, int32_t value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline int32_t InterlockedExchangeAdd(int32_t volatile* target, int32_t value)
{
    return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}
// Stores value when *target equals comparand.
inline int32_t InterlockedCompareExchange(int32_t volatile* target, int32_t value, int32_t comparand)
{
    __atomic_compare_exchange_n(target, &comparand, value, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}
