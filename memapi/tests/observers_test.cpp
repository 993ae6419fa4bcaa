/*
 * Exercises how an API turns an address into an observer key and which proxies it alerts when a
 * value at that address changes. A proxy gets an API and an address, registers under the packed
 * key, and MAPI_setValue then leads to its process call, which the test proxies count or use to
 * start a race. The tests cover registration from several threads, duplicate and refused
 * registration, blocked notifications, and proxies destroyed before or during an alert. In the
 * race test two threads move in lock step through RaceSteps, so its order of steps matters.
 */
#include "fakedevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

struct KeyCase {
    const char* name;
    int element, parameter, instance;
    uint32_t key;
};

TEST(ObserverKey, PacksElementParameterInstanceWithTheirSigns)
{
    // The element is shifted left by 22 bits, the parameter by 11, and the instance fills the low
    // bits. For 0x37, 1, 5 that is 0x0DC00000 + 0x800 + 5 = 0x0DC00805. A negative part sets the
    // bits above it too, so element 1 vanishes under parameter -1: 0x00400000 | 0xFFFFF800 is
    // 0xFFFFF800.
    const KeyCase cases[] = {
        {"part parameter", 0x37, 1, 5, 0x0DC00805u},
        {"switch bit of a plug-in part", 2, 9, 96, 0x00804860u},
        {"unresolved address", -1, -1, -1, 0xFFFFFFFFu},
        {"relative instance fills the upper bits", 0, 0, -2, 0xFFFFFFFEu},
        {"negative parameter fills above it", 1, -1, 0, 0xFFFFF800u},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(IMemAPI::ObserverKey(c.element, c.parameter, c.instance)), c.key) << c.name;
}

TEST(Observers, RegisteredFromSeveralThreadsAreAlertedOnEveryChangeOfTheirAddress)
{
    ApiPtr<FakeDevice> api(new FakeDevice);
    constexpr int kThreads = 8;
    constexpr int kProxiesPerThread = 40;
    constexpr int kAddresses = 10;
    // Sized up front, so the threads below never cause a reallocation while others index into it.
    std::vector<std::unique_ptr<RecordingProxy>> proxies(kThreads * kProxiesPerThread);
    for (auto& proxy : proxies)
        proxy = std::make_unique<RecordingProxy>();

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kProxiesPerThread; ++i) {
                // Gives every thread its own 40 slots, so no proxy is bound by two threads. The
                // 320 proxies spread over 10 addresses, 32 on each.
                const int n = t * kProxiesPerThread + i;
                proxies[n]->bind(api.get(), 0x37, n % kAddresses, 3);
            }
        });
    for (auto& thread : threads)
        thread.join();
    // The joined threads must leave the vector, because the second loop of joins would otherwise
    // throw on a thread that is no longer joinable.
    threads.clear();

    // Address a changes a + 1 times, from as many threads at once as there are addresses.
    for (int a = 0; a < kAddresses; ++a)
        threads.emplace_back([&, a] {
            // Address 0 is written once and address 9 ten times, so a lost or doubled alert shows
            // up in the count of the proxies there.
            for (int change = 0; change <= a; ++change)
                api->MAPI_setValue(0x37, static_cast<int16_t>(a), 3, change, -1, 1);
        });
    for (auto& thread : threads)
        thread.join();

    for (size_t n = 0; n < proxies.size(); ++n)
        EXPECT_EQ(proxies[n]->calls.load(), static_cast<int>(n % kAddresses) + 1) << "proxy " << n;
}

TEST(Observers, OnlyTheChangedAddressIsAlerted)
{
    ApiPtr<FakeDevice> api(new FakeDevice);
    RecordingProxy changed, otherInstance, otherParameter, otherElement;
    // The other three proxies differ from this one in exactly one part of the address, so a key
    // that dropped a part would alert one of them.
    changed.bind(api.get(), 0x37, 1, 5);
    otherInstance.bind(api.get(), 0x37, 1, 6);
    otherParameter.bind(api.get(), 0x37, 2, 5);
    otherElement.bind(api.get(), 0x36, 1, 5);

    api->MAPI_setValue(0x37, 1, 5, 10, -1, 1);

    EXPECT_EQ(changed.calls, 1);
    EXPECT_EQ(otherInstance.calls + otherParameter.calls + otherElement.calls, 0);
}

TEST(Observers, RegistrationIsOncePerKeyAndUnregisteringEndsAlerts)
{
    ApiPtr<FakeDevice> api(new FakeDevice);
    RecordingProxy proxy;
    proxy.bind(api.get(), 5, 6, 7);
    const int32_t key = proxy.observerKey();

    // bind has already registered this key. A repeated registration answers S_FALSE and must not
    // add a second entry, which the single call after the next write confirms.
    EXPECT_EQ(api->MAPI_registerObserver(&proxy, key, nullptr), S_FALSE);
    EXPECT_EQ(api->MAPI_findObserver(&proxy, key), S_OK);
    api->MAPI_setValue(5, 6, 7, 1, -1, 1);
    EXPECT_EQ(proxy.calls, 1);

    proxy.disconnectMemAPI();
    EXPECT_FALSE(proxy.isConnected());
    EXPECT_EQ(api->MAPI_findObserver(&proxy, key), S_FALSE);
    api->MAPI_setValue(5, 6, 7, 2, -1, 1);
    EXPECT_EQ(proxy.calls, 1);
    // Disconnecting has already removed the entry, so there is nothing left to unregister and the
    // answer is S_FALSE, not an error.
    EXPECT_EQ(api->MAPI_unregisterObserver(&proxy, key), S_FALSE);
}

TEST(Observers, AProxyOfAnotherApiIsRefused)
{
    ApiPtr<FakeDevice> api(new FakeDevice);
    ApiPtr<FakeDevice> other(new FakeDevice);
    RecordingProxy proxy;
    // A proxy belongs to the API it was given, and registering it elsewhere must fail with
    // E_INVALIDARG.
    proxy.setMemAPI(other.get());
    EXPECT_EQ(api->MAPI_registerObserver(&proxy, 1, nullptr), E_INVALIDARG);
    EXPECT_EQ(api->MAPI_registerObserver(nullptr, 1, nullptr), E_POINTER);
}

TEST(Observers, ADestroyedProxyIsNeverAlertedAgain)
{
    ApiPtr<FakeDevice> api(new FakeDevice);
    RecordingProxy survivor;
    survivor.bind(api.get(), 1, 2, 3);
    {
        RecordingProxy gone;
        gone.bind(api.get(), 1, 2, 3);
        api->MAPI_setValue(1, 2, 3, 1, -1, 1);
        EXPECT_EQ(gone.calls, 1);
    }
    // The sanitizer build turns a call into the destroyed proxy into a failure.
    api->MAPI_setValue(1, 2, 3, 2, -1, 1);
    // One call from the write while both proxies lived and one from the write after the other had
    // gone: removing a proxy must not disturb its neighbour under the same key.
    EXPECT_EQ(survivor.calls, 2);
}

// A bound proxy with a part of its own that its alerts use, as a control's widget state is;
// it counts any alert that arrives once it has left.
class OwnPartProxy : public TMemProxy {
public:
    static std::atomic<int> lateAlerts;
    static std::atomic<int> alerts;

    ~OwnPartProxy() override
    {
        // Leaving has to come first and in this destructor. By the time the base destructor runs,
        // ownPart_ is deleted and a virtual call no longer reaches this class's process.
        leaveMemAPI();
        left_ = true;
        delete[] ownPart_;
    }

    void process(const uint8_t*, int, uint32_t) override
    {
        if (left_)
            ++lateAlerts;
        ++ownPart_[0];
        ++alerts;
    }

private:
    // Atomic because the destroying thread sets it while an alerting thread may read it.
    std::atomic<bool> left_{false};
    int* ownPart_ = new int[1]{0};
};
std::atomic<int> OwnPartProxy::lateAlerts{0};
std::atomic<int> OwnPartProxy::alerts{0};

// Steps of a race between a thread that alerts and one that destroys proxies; each waits
// for the other's step, so that the race does not depend on how loaded the machine is.
struct RaceSteps {
    static constexpr auto kPatience = std::chrono::seconds(20);

    void reach(int RaceSteps::*step, int value)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // The step is written under the mutex, so a waiter cannot check the old value and then
            // fall asleep after the notification has passed.
            this->*step = value;
        }
        changed.notify_all();
    }
    bool waitFor(int RaceSteps::*step, int value)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Steps only grow and are compared with >=, so a thread that arrives after the step was
        // reached goes on at once. False means the step was not reached within kPatience.
        return changed.wait_for(lock, kPatience, [&] { return this->*step >= value; });
    }

    std::mutex mutex;
    std::condition_variable changed;
    int roundsBegun = 0;
    int destroying = 0;
    int destroyed = 0;
};

// The first proxy each round of alerts calls: it holds the round until the other thread
// has begun to destroy a proxy that the round is yet to call.
class RoundLeadProxy : public TMemProxy {
public:
    explicit RoundLeadProxy(RaceSteps& steps) : steps_(steps) {}
    ~RoundLeadProxy() override { leaveMemAPI(); }

    void process(const uint8_t*, int, uint32_t) override
    {
        const int round = ++rounds_;
        steps_.reach(&RaceSteps::roundsBegun, round);
        // The result is ignored on purpose of the flow: after a time-out the round simply goes on,
        // so the alerting thread cannot hang here.
        steps_.waitFor(&RaceSteps::destroying, round);
    }

private:
    RaceSteps& steps_;
    int rounds_ = 0;
};

TEST(Observers, ProxiesDestroyedWhileAnotherThreadAlertsThemAreNeverCalledOnceTheyLeave)
{
    constexpr int kProxies = 300;
    const int32_t key = IMemAPI::ObserverKey(4, 5, 6);
    // The counters are static and outlive a test run, so they start from zero here in case the
    // test is repeated in one process.
    OwnPartProxy::alerts = 0;
    OwnPartProxy::lateAlerts = 0;
    ApiPtr<FakeDevice> api(new FakeDevice);
    RaceSteps steps;
    RoundLeadProxy lead(steps);
    lead.setMemAPI(api.get());
    // The lead is registered before the others so that it is called first and can hold the round
    // while the rest are still to come.
    ASSERT_EQ(api->MAPI_registerObserver(&lead, key, nullptr), S_OK);
    std::vector<std::unique_ptr<OwnPartProxy>> proxies;
    for (int n = 0; n < kProxies; ++n) {
        proxies.push_back(std::make_unique<OwnPartProxy>());
        proxies.back()->setMemAPI(api.get());
        ASSERT_EQ(api->MAPI_registerObserver(proxies.back().get(), key, nullptr), S_OK);
    }

    // Round n of alerts runs while the n-th proxy from the end, the last ones it calls, is
    // destroyed; the sanitizer build turns a call into a destroyed part into a failure.
    std::thread alerter([&] {
        for (int round = 1; round <= kProxies; ++round) {
            api->alertObservers(key);
            // The next round waits until the proxy of this round is gone, so at most one proxy is
            // being destroyed in any round. Giving up on a time-out lets the join below return.
            if (!steps.waitFor(&RaceSteps::destroyed, round))
                return;
        }
    });
    for (int n = 1; n <= kProxies; ++n) {
        if (!steps.waitFor(&RaceSteps::roundsBegun, n)) {
            // A fatal assertion would return from the test with alerter still joinable, and
            // destroying a joinable std::thread terminates the program.
            ADD_FAILURE() << "round " << n << " of alerts never began";
            break;
        }
        steps.reach(&RaceSteps::destroying, n);
        // Round 1 destroys index 299, round 300 index 0. Taking the last registered proxy leaves
        // the round the longest stretch of calls before it gets there.
        proxies[size_t(kProxies - n)].reset();
        steps.reach(&RaceSteps::destroyed, n);
    }
    alerter.join();
    EXPECT_EQ(OwnPartProxy::lateAlerts, 0);
    // Round n is expected to call 301 - n proxies, including the one whose destruction begins
    // during it, so leaving from another thread has to let the running round finish with it. The
    // sum 300 + 299 + ... + 1 is 45150; the lead is not counted.
    EXPECT_EQ(OwnPartProxy::alerts, kProxies * (kProxies + 1) / 2)
        << "each round calls every proxy whose destruction had not begun before it";
}

// An observer whose alert destroys another observer of the same address.
class DestroyingProxy : public TMemProxy {
public:
    ~DestroyingProxy() override { leaveMemAPI(); }
    std::function<void()> onProcess;
    void process(const uint8_t*, int, uint32_t) override { onProcess(); }
};

TEST(Observers, AnObserverDestroyedDuringAnAlertIsNotCalledByIt)
{
    ApiPtr<FakeDevice> api(new FakeDevice);
    auto victim = std::make_unique<RecordingProxy>();
    DestroyingProxy destroyer;
    // Here the destruction happens on the alerting thread itself, inside the round. Waiting for
    // the round to end would therefore never return, and the victim has to be dropped from it
    // instead.
    destroyer.onProcess = [&] { victim.reset(); };
    auto bind = [&](TMemProxy& proxy) {
        proxy.setMemAPI(api.get());
        IMemAPI::TSingleAddress address;
        address.element = 9;
        address.parameter = 9;
        address.instance = 9;
        proxy.setAddress(address);
        proxy.setConnected(true);
        // Registers under the address held at this moment, so the address has to be set before.
        proxy.connectMemAPI();
    };
    // The destroyer registered first, so the victim is gone when its turn would come; the
    // sanitizer build turns a call into it into a failure.
    bind(destroyer);
    bind(*victim);
    api->MAPI_setValue(9, 9, 9, 1, -1, 1);
    EXPECT_EQ(victim, nullptr);
}

struct BlockCase {
    const char* name;
    // block puts a fresh API into the blocked state and resume undoes it completely, checking any
    // state in between by itself.
    std::function<void(IMemAPI*)> block;
    std::function<void(IMemAPI*)> resume;
};

TEST(Observers, BlockedNotificationsAreHeldBackAndAlertedOnceOnResume)
{
    const BlockCase cases[] = {
        {"suspended", [](IMemAPI* api) { api->MAPI_suspendNotifications(true); },
         [](IMemAPI* api) { api->MAPI_suspendNotifications(false); }},
        {"suspended twice", [](IMemAPI* api) {
             api->MAPI_suspendNotifications(true);
             api->MAPI_suspendNotifications(true);
         },
         [](IMemAPI* api) {
             api->MAPI_suspendNotifications(false);
             // Suspensions are counted: after two, the first resume must leave the API blocked and
             // release no alerts.
             EXPECT_EQ(api->MAPI_blocked(), S_OK) << "one suspension still holds";
             api->MAPI_suspendNotifications(false);
         }},
        {"ignoring intermediate changes", [](IMemAPI* api) { api->MAPI_setIgnoreIntermediateChanges(true); },
         [](IMemAPI* api) { api->MAPI_setIgnoreIntermediateChanges(false); }},
    };
    for (const BlockCase& c : cases) {
        // A new API for each case keeps blocking state and held-back alerts from leaking into the
        // next one.
        ApiPtr<FakeDevice> api(new FakeDevice);
        RecordingProxy first, second, quiet;
        first.bind(api.get(), 1, 1, 1);
        second.bind(api.get(), 1, 2, 1);
        quiet.bind(api.get(), 1, 3, 1);
        EXPECT_EQ(api->MAPI_blocked(), S_FALSE) << c.name;

        c.block(api.get());
        EXPECT_EQ(api->MAPI_blocked(), S_OK) << c.name;
        // Three changes at each of two addresses make six held-back notifications, which must
        // shrink to one alert per address on resume.
        for (int value = 0; value < 3; ++value) {
            api->MAPI_setValue(1, 1, 1, value, -1, 1);
            api->MAPI_setValue(1, 2, 1, value, -1, 1);
        }
        EXPECT_EQ(first.calls + second.calls, 0) << c.name;

        c.resume(api.get());
        EXPECT_EQ(api->MAPI_blocked(), S_FALSE) << c.name;
        EXPECT_EQ(first.calls, 1) << c.name;
        EXPECT_EQ(second.calls, 1) << c.name;
        EXPECT_EQ(quiet.calls, 0) << c.name;
    }
}

TEST(Observers, SuspensionReportsAndRefusesAnUnbalancedResume)
{
    ApiPtr<FakeDevice> api(new FakeDevice);
    EXPECT_EQ(api->MAPI_suspended(), S_FALSE);
    // With no suspension in force a resume is refused with E_FAIL, so the count cannot drop below
    // zero.
    EXPECT_EQ(api->MAPI_suspendNotifications(false), E_FAIL);
    api->MAPI_suspendNotifications(true);
    EXPECT_EQ(api->MAPI_suspended(), S_OK);
    // Suspending and ignoring intermediate changes are separate states: the first alone does not
    // report the second, though either one blocks notifications.
    EXPECT_EQ(api->MAPI_ignoreIntermediateChanges(), S_FALSE);
    api->MAPI_setIgnoreIntermediateChanges(true);
    EXPECT_EQ(api->MAPI_ignoreIntermediateChanges(), S_OK);
}

TEST(Observers, RefreshAllCallsEveryObserverOnce)
{
    ApiPtr<FakeDevice> api(new FakeDevice);
    RecordingProxy a, b, unbound;
    a.bind(api.get(), 1, 1, 1);
    b.bind(api.get(), 2, 2, 2);
    b.setAddress(a.address());
    b.connectMemAPI(); // b now observes two keys
    // The refresh goes by observer, not by key, so b is called once in spite of its two
    // registrations.
    api->refreshAllObservers();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(unbound.calls, 0);
}

} // namespace
