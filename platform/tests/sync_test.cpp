/*
 * Checks the Win32-style events, their waits and the interlocked operations, first on one thread
 * and then between several. A wait with a timeout of 0 serves to look at an event's state without
 * blocking. On an automatic-reset event a successful look also consumes the signal, so the order
 * of the lines in those tests matters.
 */
#include "platform/sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(Event, AutomaticResetReleasesOneWaitAndResetsItself)
{
    // The second argument chooses manual reset and the third the starting state, so this event
    // resets itself and starts signalled.
    HANDLE event = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(SetEvent(event));
    // Signals are not counted: two sets in a row release only one wait.
    EXPECT_TRUE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 1), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(event));
}

TEST(Event, ManualResetStaysSignalledUntilReset)
{
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    // This returns at once because the earlier wait did not reset the event; had it done so, the
    // test would hang here.
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(event));
}

TEST(Event, SetOnOneThreadWakesWaitersOnOthers)
{
    for (BOOL manual : {FALSE, TRUE}) {
        HANDLE event = CreateEventW(nullptr, manual, FALSE, nullptr);
        std::atomic<int> woken{0};
        // One set releases a single waiter of an automatic-reset event, so a second one would
        // block forever and the join below with it.
        const int waiters = manual ? 3 : 1;
        std::vector<std::thread> threads;
        for (int i = 0; i < waiters; ++i)
            threads.emplace_back([&] {
                if (WaitForSingleObject(event, INFINITE) == WAIT_OBJECT_0)
                    ++woken;
            });
        // It does not matter whether the threads are waiting yet: the event stays set until a wait
        // takes the signal, so a late thread gets through as well.
        EXPECT_TRUE(SetEvent(event));
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(woken.load(), waiters);
        // An automatic-reset event was consumed by its waiter, a manual one stays set.
        EXPECT_EQ(WaitForSingleObject(event, 0), manual ? WAIT_OBJECT_0 : WAIT_TIMEOUT);
        CloseHandle(event);
    }
}

TEST(Event, OneNameIsOneEvent)
{
    HANDLE first = CreateEventW(nullptr, FALSE, FALSE, u"terla.test - (1) - ");
    // Asks for manual reset and a signalled start, the opposite of the first call, to show that
    // both are ignored for an existing name.
    HANDLE second = CreateEventW(nullptr, TRUE, TRUE, u"terla.test - (1) - ");
    HANDLE other = CreateEventW(nullptr, FALSE, FALSE, u"terla.test - (2) - ");
    ASSERT_NE(first, second);
    // The second create found the first event and kept its automatic reset and state.
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(SetEvent(first));
    EXPECT_EQ(WaitForSingleObject(other, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
    // The wait through the second handle took the signal, so it is gone for the first handle too.
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_TIMEOUT);
    // Closing one handle leaves the event to the other.
    EXPECT_TRUE(CloseHandle(first));
    EXPECT_TRUE(SetEvent(second));
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
    CloseHandle(second);
    CloseHandle(other);
    // With every handle closed, the name makes a new event.
    HANDLE fresh = CreateEventW(nullptr, TRUE, TRUE, u"terla.test - (1) - ");
    // The requested signalled start counts this time, which shows that the old event is gone.
    EXPECT_EQ(WaitForSingleObject(fresh, 0), WAIT_OBJECT_0);
    CloseHandle(fresh);
}

TEST(Event, ClosedOrForeignHandlesAreRefused)
{
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ASSERT_TRUE(CloseHandle(event));
    int notAnEvent = 0;
    // A handle already closed, a null one and the address of an unrelated variable are all refused
    // by each call.
    for (HANDLE handle : {event, static_cast<HANDLE>(nullptr), static_cast<HANDLE>(&notAnEvent)}) {
        EXPECT_FALSE(SetEvent(handle));
        EXPECT_FALSE(ResetEvent(handle));
        EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_FAILED);
        EXPECT_FALSE(CloseHandle(handle));
    }
}

TEST(Interlocked, AnswerTheNewOrThePreviousValue)
{
    int32_t volatile value = 5;
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    // Increment and decrement answer the new value, while the exchange calls answer the previous
    // one. Adding 0 is therefore an atomic read.
    EXPECT_EQ(InterlockedExchangeAdd(&value, 0), 5);
    EXPECT_EQ(InterlockedExchangeAdd(&value, -7), 5);
    EXPECT_EQ(value, -2);
    EXPECT_EQ(InterlockedExchange(&value, 40), -2);
    // The value is 40, not 39, so nothing is stored. The answer is 40 here and in the matching
    // call below; a caller learns whether the swap happened by comparing the answer with the
    // expected value.
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 39), 40);
    EXPECT_EQ(value, 40);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 40), 40);
    EXPECT_EQ(value, 1);
    // The increment wraps round to the lowest value.
    value = INT32_MAX;
    EXPECT_EQ(InterlockedIncrement(&value), INT32_MIN);
}

TEST(Interlocked, CountsExactlyUnderContention)
{
    int32_t volatile counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&counter, t] {
            for (int i = 0; i < 50000; ++i) {
                // Threads 1 and 3 add 1 and threads 0 and 2 add 2, mixing both operations on one
                // counter: 100000 + 200000 = 300000.
                if (t % 2)
                    InterlockedIncrement(&counter);
                else
                    InterlockedExchangeAdd(&counter, 2);
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 2 * 50000 + 2 * 100000);
}
