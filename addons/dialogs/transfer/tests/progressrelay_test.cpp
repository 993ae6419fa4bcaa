// Progress from other threads: at most one coalesced update queued, the newest value (100
// included) always delivered; every value in order where each counts; nothing once closed.
#include "addons/dialogs/transfer/progressrelay.h"
#include "addons/dialogs/transfer/tests/transferfixture.h"

#include <QSignalSpy>

#include <thread>

namespace {

using ProgressRelayTest = TransferTest;

// Takes the first argument of each recorded emission, so that one comparison checks the values,
// their number and their order.
std::vector<int> values(const QSignalSpy& spy)
{
    std::vector<int> taken;
    for (const QList<QVariant>& call : spy)
        taken.push_back(call.at(0).toInt());
    return taken;
}

// The join means that all reports have been made when this returns, while the GUI thread has
// handled no events meanwhile. What the relay posted is therefore still queued, and the caller
// decides when to deliver it.
void fromAnotherThread(ProgressRelay& relay, const std::vector<int>& sent)
{
    std::thread input([&] {
        for (int value : sent)
            relay.reportProgress(value);
    });
    input.join();
}

TEST_F(ProgressRelayTest, ABurstQueuesOneUpdateThatShowsTheNewestValue)
{
    ProgressRelay relay(ProgressRelay::Coalescing);
    QSignalSpy delivered(&relay, &ProgressRelay::progress);
    std::vector<int> burst;
    // Sends 2, 4, ... 100, which makes 50 reports; only the last of them may come out.
    for (int p = 2; p <= 100; p += 2)
        burst.push_back(p);
    fromAnotherThread(relay, burst);
    EXPECT_TRUE(delivered.isEmpty()) << "nothing is delivered off the GUI thread";
    deliverPosted();
    EXPECT_EQ(values(delivered), std::vector<int>{100});

    // Once it was handled, the next value queues again.
    fromAnotherThread(relay, {7});
    deliverPosted();
    EXPECT_EQ(values(delivered), (std::vector<int>{100, 7}));
}

TEST_F(ProgressRelayTest, EveryValueModeDeliversEachValueInOrder)
{
    ProgressRelay relay(ProgressRelay::EveryValue);
    QSignalSpy delivered(&relay, &ProgressRelay::progress);
    // In coalescing mode these two reports would come out as 100 alone; here 40 must not be lost.
    fromAnotherThread(relay, {40, 100});
    deliverPosted();
    EXPECT_EQ(values(delivered), (std::vector<int>{40, 100}));
}

TEST_F(ProgressRelayTest, OnTheGuiThreadAValueIsDeliveredAtOnce)
{
    ProgressRelay relay(ProgressRelay::Coalescing);
    QSignalSpy delivered(&relay, &ProgressRelay::progress);
    // No deliverPosted() follows, so the value has to be emitted inside the call itself.
    relay.reportProgress(30);
    EXPECT_EQ(values(delivered), std::vector<int>{30});
}

TEST_F(ProgressRelayTest, NothingReachesTheDialogOnceClosed)
{
    for (ProgressRelay::Mode mode : {ProgressRelay::Coalescing, ProgressRelay::EveryValue}) {
        ProgressRelay relay(mode);
        QSignalSpy progress(&relay, &ProgressRelay::progress);
        QSignalSpy errors(&relay, &ProgressRelay::error);
        fromAnotherThread(relay, {50});
        std::thread([&] { relay.reportError(1); }).join();
        // The close falls between two kinds of report: 50 and error 1 are already queued, 100 is
        // sent only afterwards. Both have to be dropped.
        relay.close();
        fromAnotherThread(relay, {100});
        deliverPosted();
        EXPECT_TRUE(progress.isEmpty()) << "queued before the close, delivered after it";
        EXPECT_TRUE(errors.isEmpty());
    }
}

} // namespace
