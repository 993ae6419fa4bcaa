/*
 * Tests two back ends: one that answers for a simulated rack, and one that joins several back ends
 * under a single port numbering. The rack's replies come on another thread, so they are collected
 * under a lock and waited for. The combined back end is driven through scripted parts on the
 * test's own thread and needs neither.
 */
#include "host/app/combinedbackend.h"
#include "host/app/simulatedrackbackend.h"

#include "host/tests/hosttestobjects.h"
#include "simdevice/simulatedrack.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Reached only when replies fail to come; a passing run goes on as soon as they are there.
constexpr auto ReplyLimit = std::chrono::seconds(10);

struct Inputs {
    void add(int index, const QByteArray& bytes)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            received.push_back({index, bytes});
            threads.push_back(std::this_thread::get_id());
        }
        // Notifies after the lock is released, so the woken waiter can take it at once.
        arrived.notify_all();
    }
    bool waitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate also counts what arrived before the wait began; after the limit the result
        // is false.
        return arrived.wait_for(lock, ReplyLimit, [&] { return received.size() >= count; });
    }
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::pair<int, QByteArray>> received;
    std::vector<std::thread::id> threads;
};

// The rack's bulk request for the whole multi (DEVICE.md): header, 22 dumps, footer.
const QByteArray MultiRequest = QByteArray::fromHex("F07D205A0E7F0073F7");

TEST(SimulatedRackBackend, TheRacksRepliesComeInOnItsInputFromTheBackendsThread)
{
    SimulatedRack rack;
    Inputs inputs;
    {
        // This scope ends the back end before the checks below read the collected input without
        // the lock. The rack and the collector are declared outside it because the back end uses
        // them until then.
        SimulatedRackBackend backend(rack);
        EXPECT_EQ(backend.portNames(false), QStringList{QStringLiteral("Simulated TERLA-RACK")});
        EXPECT_EQ(backend.portNames(true), QStringList{QStringLiteral("Simulated TERLA-RACK")});
        backend.setInputHandler([&](int index, const QByteArray& bytes) { inputs.add(index, bytes); });
        EXPECT_FALSE(backend.send(1, MultiRequest)) << "it has one port";
        ASSERT_TRUE(backend.send(0, MultiRequest));
        // One header, 22 dumps and one footer.
        ASSERT_TRUE(inputs.waitFor(24));
    }
    // A fresh rack, asked directly, supplies the expected replies.
    const std::vector<QByteArray> expected = SimulatedRack().receive(MultiRequest);
    ASSERT_EQ(inputs.received.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(inputs.received[i].first, 0);
        EXPECT_EQ(inputs.received[i].second, expected[i]);
        EXPECT_NE(inputs.threads[i], std::this_thread::get_id());
    }
}

TEST(CombinedBackend, OffersThePartsPortsOneAfterTheOther)
{
    auto first = std::make_unique<ScriptedBackend>();
    first->inputs = {QStringLiteral("In A"), QStringLiteral("In B")};
    first->outputs = {QStringLiteral("Out A")};
    auto second = std::make_unique<ScriptedBackend>();
    second->inputs = {QStringLiteral("In C")};
    second->outputs = {QStringLiteral("Out C"), QStringLiteral("Out D")};
    // The parts move into the combined back end, so these pointers are good only while it lives.
    ScriptedBackend* a = first.get();
    ScriptedBackend* b = second.get();
    std::vector<std::unique_ptr<HostMidiBackend>> parts;
    parts.push_back(std::move(first));
    parts.push_back(std::move(second));
    CombinedBackend combined(std::move(parts));

    EXPECT_EQ(combined.portNames(false), (QStringList{"In A", "In B", "In C"}));
    EXPECT_EQ(combined.portNames(true), (QStringList{"Out A", "Out C", "Out D"}));
    EXPECT_TRUE(combined.send(0, "x"));
    // The first part has one output, so output 2 is the second part's output 2 - 1 = 1.
    EXPECT_TRUE(combined.send(2, "y"));
    EXPECT_FALSE(combined.send(3, "z"));
    EXPECT_FALSE(combined.send(-1, "z"));
    EXPECT_EQ(a->sent, (std::vector<std::pair<int, QByteArray>>{{0, "x"}}));
    EXPECT_EQ(b->sent, (std::vector<std::pair<int, QByteArray>>{{1, "y"}}));

    std::vector<int> indexes;
    combined.setInputHandler([&](int index, const QByteArray&) { indexes.push_back(index); });
    a->input(1, "1");
    b->input(0, "2");
    // Inputs are offset by the first part's two inputs, so the second part's input 0 arrives as 2.
    EXPECT_EQ(indexes, (std::vector<int>{1, 2}));
}

} // namespace
