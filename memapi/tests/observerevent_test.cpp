/*
 * Checks that MAPI_postObserverEvent carries a refresh from any thread to the proxy's process on
 * the GUI thread. Threads that post are joined first, and each test then runs processEvents
 * itself, so deliveries happen at a known point and the counts need no waiting. Several tests end
 * the proxy or the API between post and delivery, after which no call may arrive.
 */
#include "fakedevice.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <thread>

namespace {

class ObserverEvent : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QCoreApplication keeps referring to argc and argv, so they must outlive this function.
        static int argc = 1;
        static char name[] = "memapi_tests";
        static char* argv[] = {name, nullptr};
        // If an application already exists it is used as it is; app_ stays null and the teardown
        // deletes nothing.
        if (!QCoreApplication::instance())
            app_ = new QCoreApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        delete app_;
        app_ = nullptr;
    }

    static void postFromThreads(IMemAPI* api, TMemProxyBasic* proxy, int threads, int posts)
    {
        std::vector<std::thread> posters;
        for (int t = 0; t < threads; ++t)
            posters.emplace_back([=] {
                for (int i = 0; i < posts; ++i)
                    MAPI_postObserverEvent(api, proxy);
            });
        for (auto& poster : posters)
            poster.join();
    }

    ApiPtr<FakeDevice> api{new FakeDevice};
    static inline QCoreApplication* app_ = nullptr;
};

TEST_F(ObserverEvent, DeliversOnTheGuiThreadOncePerProxy)
{
    RecordingProxy first, second;
    first.bind(api.get(), 1, 1, 1);
    second.bind(api.get(), 1, 2, 1);
    // The 100 posts from four threads collapse into one pending event, hence one call.
    postFromThreads(api.get(), &first, 4, 25);
    postFromThreads(api.get(), &second, 2, 10);
    EXPECT_EQ(first.calls + second.calls, 0) << "nothing runs before the GUI thread's events";

    QCoreApplication::processEvents();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    for (RecordingProxy* proxy : {&first, &second})
        for (std::thread::id id : proxy->threads())
            EXPECT_EQ(id, std::this_thread::get_id()) << "called on the GUI thread";

    // Delivered events make room for the next.
    EXPECT_EQ(MAPI_postObserverEvent(api.get(), &first), S_OK);
    // S_FALSE reports that an event for this proxy is already waiting, so two posts add one call.
    EXPECT_EQ(MAPI_postObserverEvent(api.get(), &first), S_FALSE);
    QCoreApplication::processEvents();
    EXPECT_EQ(first.calls, 2);
}

TEST_F(ObserverEvent, AProxyDestroyedWhileAnEventIsPendingIsNeverCalled)
{
    RecordingProxy survivor;
    survivor.bind(api.get(), 1, 1, 1);
    auto gone = std::make_unique<RecordingProxy>();
    gone->bind(api.get(), 1, 1, 1);

    // Alerts from the task's side reach both proxies; each posts its refresh.
    std::thread alerter([&] {
        // Both proxies share the key, so this one alert calls each directly on the alerting
        // thread. The survivor's posted event brings its total to 2.
        api->alertObservers(survivor.observerKey());
        MAPI_postObserverEvent(api.get(), &survivor);
        MAPI_postObserverEvent(api.get(), gone.get());
    });
    alerter.join();
    // Read now, because the counter goes with the proxy.
    const int alertedDirectly = gone->calls;
    gone.reset();

    // The sanitizer build turns a call into the destroyed proxy into a failure.
    QCoreApplication::processEvents();
    EXPECT_EQ(alertedDirectly, 1);
    EXPECT_EQ(survivor.calls, 2);
}

TEST_F(ObserverEvent, EventsOfATerminatedApiAreDropped)
{
    RecordingProxy proxy;
    proxy.bind(api.get(), 1, 1, 1);
    ASSERT_EQ(MAPI_postObserverEvent(api.get(), &proxy), S_OK);
    api->terminate();
    QCoreApplication::processEvents();
    EXPECT_EQ(proxy.calls, 0);
}

TEST_F(ObserverEvent, AnEventPendingWhenTheApiGoesIsDropped)
{
    // Taken out of the fixture so that the Release below is the only one and the device goes
    // before the event is delivered.
    auto* device = api.release();
    RecordingProxy proxy;
    proxy.bind(device, 1, 1, 1);
    ASSERT_EQ(MAPI_postObserverEvent(device, &proxy), S_OK);
    device->Release();
    QCoreApplication::processEvents();
    EXPECT_EQ(proxy.calls, 0);
}

TEST_F(ObserverEvent, RefusesAProxyOfAnotherApi)
{
    ApiPtr<FakeDevice> other(new FakeDevice);
    RecordingProxy proxy;
    proxy.bind(other.get(), 1, 1, 1);
    EXPECT_EQ(MAPI_postObserverEvent(api.get(), &proxy), E_INVALIDARG);
    EXPECT_EQ(MAPI_postObserverEvent(api.get(), nullptr), E_POINTER);
    QCoreApplication::processEvents();
    EXPECT_EQ(proxy.calls, 0);
}

} // namespace
