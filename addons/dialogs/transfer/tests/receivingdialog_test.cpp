// The multi bulk receive window: it requests at once, cannot be closed while it receives,
// and closes by itself when the receive completed, timed out or failed.
#include "addons/dialogs/transfer/receivingdialog.h"
#include "addons/dialogs/transfer/tests/transferfixture.h"

#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <thread>

namespace {

using ReceivingDialogTest = TransferTest;

TEST_F(ReceivingDialogTest, ClosesByItselfAShortWhileAfter100)
{
    auto* dialog = make<ReceivingDialog>();
    // The request goes out inside execute(), so the spy has to be connected before it.
    QSignalSpy requests(dialog, &ReceivingDialog::startBulkTransfer);
    whileRunning([&](QDialog* run) {
        EXPECT_EQ(requests.size(), 1) << "requested as the window opens";
        EXPECT_EQ(dialog->timer()->interval(), 8000);
        EXPECT_TRUE(dialog->timer()->isActive());
        emit companion->bulkProgressChanged(60);
        // The window starts with 8000 ms for the first answer and allows 4000 ms after a value
        // such as 60.
        EXPECT_EQ(dialog->timer()->interval(), 4000);
        // Neither Escape nor the window's close button ends a running receive.
        QTest::keyClick(run, Qt::Key_Escape);
        EXPECT_FALSE(dialog->close());
        emit companion->bulkProgressChanged(100);
        EXPECT_EQ(dialog->ReceiveProgressBar->value(), 100);
        EXPECT_FALSE(dialog->timer()->isActive());
        // Completion does not close the window directly but starts a second timer of 100 ms. The
        // window is therefore still open here and goes when that timer fires.
        EXPECT_EQ(dialog->closeTimer()->interval(), 100);
        fire(dialog->closeTimer());
    });
    dialog->execute();
    EXPECT_TRUE(finishedInScenario);
    EXPECT_EQ(companion->stops, 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ReceivingDialogTest, ATimeOutShowsOneBoxStopsOnceAndCloses)
{
    auto* dialog = make<ReceivingDialog>();
    whileRunning([&](QDialog*) {
        fire(dialog->timer());
        // Reports that come late change nothing.
        emit companion->bulkProgressChanged(30);
        emit companion->bulkRcvErrorOccurred(1);
        EXPECT_FALSE(dialog->timer()->isActive());
    });
    dialog->execute();
    EXPECT_TRUE(finishedInScenario);
    // The late error 1 would have added the checksum text as a second box had it still been
    // handled.
    EXPECT_EQ(boxes, std::vector<QString>{"Bulk Data Timeout Error!"});
    EXPECT_EQ(companion->stops, 1);
}

TEST_F(ReceivingDialogTest, DeviceErrorsStopTheReceiveAndClose)
{
    // Code 7 closes the window without a box, as there is no text to show; code 0 leaves it open
    // and the receive running.
    const struct {
        const char* name;
        int code;
        bool closes;
        std::vector<QString> boxes;
    } cases[] = {
        {"0 is ignored", 0, false, {}},
        {"checksum", 1, true, {"Bulk Data Checksum Error!"}},
        {"7 has no text", 7, true, {}},
    };
    for (const auto& c : cases) {
        companion->stops = 0;
        boxes.clear();
        auto* dialog = make<ReceivingDialog>();
        whileRunning([&](QDialog*) { emit companion->bulkRcvErrorOccurred(c.code); });
        dialog->execute();
        EXPECT_EQ(finishedInScenario, c.closes) << c.name;
        EXPECT_EQ(boxes, c.boxes) << c.name;
        EXPECT_EQ(companion->stops, c.closes ? 1 : 0) << c.name;
        deliverPosted();
    }
}

TEST_F(ReceivingDialogTest, AnErrorWhileTheRequestIsMadeEndsItWithoutAWindow)
{
    auto* dialog = make<ReceivingDialog>();
    // The error is emitted from within the request signal, on the same thread, so it arrives
    // before execute() has opened the window. The dialog has to notice that the receive is already
    // over: the box appears and the stop is made, but the scenario never runs.
    QObject::connect(dialog, &ReceivingDialog::startBulkTransfer, companion.get(),
                     [this] { emit companion->bulkRcvErrorOccurred(2); });
    whileRunning([](QDialog*) {});
    dialog->execute();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(boxes, std::vector<QString>{"Bulk Data Byte Count Error!"});
    EXPECT_EQ(companion->stops, 1);
}

TEST_F(ReceivingDialogTest, ProgressFromTheInputThreadReachesTheBarOnTheGuiThread)
{
    auto* dialog = make<ReceivingDialog>();
    whileRunning([&](QDialog*) {
        // A value of 100 sent off the GUI thread has to arrive whole: first the bar moves, then
        // the close timer takes its usual course.
        std::thread input([&] { emit companion->bulkProgressChanged(100); });
        input.join();
        EXPECT_EQ(dialog->ReceiveProgressBar->value(), 0) << "not touched off the GUI thread";
        deliverPosted();
        EXPECT_EQ(dialog->ReceiveProgressBar->value(), 100);
        fire(dialog->closeTimer());
    });
    dialog->execute();
    EXPECT_TRUE(finishedInScenario);
}

// The input thread goes on reporting while the window closes and is deleted.
TEST_F(ReceivingDialogTest, ReportsThatComeWhileTheWindowGoesReachNothingOfIt)
{
    // Both are atomic because the input thread and the test use them at the same time: reporting
    // ends the loop, sent counts the reports made.
    std::atomic<bool> reporting{true};
    std::atomic<int> sent{0};
    std::thread input([&] {
        while (reporting) {
            // The remainder runs from 0 to 99 and never reaches 100, so the receive cannot
            // complete by itself; only the error below ends it.
            emit companion->bulkProgressChanged(sent++ % 100);
            std::this_thread::yield();
        }
    });
    QPointer<ReceivingDialog> dialog = make<ReceivingDialog>();
    whileRunning([&](QDialog*) {
        // Waits until at least 200 reports were made with the window open, so that updates are
        // really queued when it closes.
        while (sent < 200)
            std::this_thread::yield();
        deliverPosted();
        // Closes the window while the other thread goes on emitting.
        emit companion->bulkRcvErrorOccurred(1);
    });
    dialog->execute();
    EXPECT_TRUE(finishedInScenario);
    // Deletes the dialog with the input thread still running, which is the moment the test is
    // after.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    // Another 200 reports from here on make certain that some were sent after the dialog was gone,
    // not just before.
    const int afterDeletion = sent;
    while (sent < afterDeletion + 200)
        std::this_thread::yield();
    // Has to precede the join, which would otherwise wait for a loop that never ends.
    reporting = false;
    input.join();
    deliverPosted();
    EXPECT_EQ(companion->stops, 1);
}

TEST_F(ReceivingDialogTest, TheEditorClosingEndsARunningReceive)
{
    auto* dialog = make<ReceivingDialog>();
    whileRunning([&](QDialog*) {
        // With this flag raised, reject() closes the window in the middle of a receive, where
        // Escape alone is refused; the request is still stopped once.
        api->MAPI_closingDown(true);
        dialog->reject();
    });
    dialog->execute();
    EXPECT_TRUE(finishedInScenario);
    EXPECT_EQ(companion->stops, 1);
}

} // namespace
