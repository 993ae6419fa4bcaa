/*
 * Checks the API lock through MAPI_lock and MAPI_tryLock: holds nest on one thread, and a second
 * thread can neither take nor release the lock meanwhile.
 */
#include "fakedevice.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

HRESULT tryLockElsewhere(IMemAPI* api)
{
    HRESULT result = E_UNEXPECTED;
    // The lock is recursive, so a try on the caller's own thread would succeed even while the
    // caller holds it.
    std::thread other([&] {
        result = api->MAPI_tryLock();
        if (result == S_OK)
            api->MAPI_lock(false);
    });
    other.join();
    return result;
}

TEST(ApiLock, IsRecursiveAndTryLockNeverBlocksAnotherThread)
{
    ApiPtr<FakeDevice> api(new FakeDevice);
    EXPECT_EQ(tryLockElsewhere(api.get()), S_OK);

    ASSERT_EQ(api->MAPI_lock(true), S_OK);
    ASSERT_EQ(api->MAPI_lock(true), S_OK);
    // The try counts as a third hold, so three releases follow before another thread gets the
    // lock.
    EXPECT_EQ(api->MAPI_tryLock(), S_OK) << "the holder may take it again";
    EXPECT_NE(tryLockElsewhere(api.get()), S_OK);

    EXPECT_EQ(api->MAPI_lock(false), S_OK);
    EXPECT_EQ(api->MAPI_lock(false), S_OK);
    EXPECT_NE(tryLockElsewhere(api.get()), S_OK) << "one hold is left";
    EXPECT_EQ(api->MAPI_lock(false), S_OK);
    EXPECT_EQ(tryLockElsewhere(api.get()), S_OK);
}

TEST(ApiLock, ReleasingWhatTheThreadDoesNotHoldIsRefused)
{
    ApiPtr<FakeDevice> api(new FakeDevice);
    EXPECT_EQ(api->MAPI_lock(false), E_FAIL);

    ASSERT_EQ(api->MAPI_lock(true), S_OK);
    HRESULT elsewhere = S_OK;
    std::thread other([&] { elsewhere = api->MAPI_lock(false); });
    other.join();
    EXPECT_EQ(elsewhere, E_FAIL);
    EXPECT_NE(tryLockElsewhere(api.get()), S_OK) << "the holder still holds it";
    EXPECT_EQ(api->MAPI_lock(false), S_OK);
}

} // namespace
