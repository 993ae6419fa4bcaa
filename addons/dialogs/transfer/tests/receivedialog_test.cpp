// The voice bulk receive dialog: what it offers and requests, its time-outs, the device's
// errors, and that a running request keeps the window open.
#include "addons/dialogs/transfer/receivedialog.h"
#include "addons/dialogs/transfer/tests/dialogshot.h"
#include "addons/dialogs/transfer/tests/transferfixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Runs the voice bulk receive dialog through scenarios that whileRunning holds ready and execute()
// runs while the dialog is open. Clicks on Start and Stop play the user, signals emitted by
// companion play the device, and fire() lets a time-out elapse without waiting. The state of the
// receive is read from the group box title, the enabled buttons and the timer, and
// companion->stops tells how often a request was broken off. A scenario that leaves a receive
// running has to reckon with the dialog refusing to close.
class ReceiveDialogTest : public TransferTest {
protected:
    // The base set-up goes first, so that api is ready to take the list. The dialog fills its
    // combo from these three names, and the last of them stands for the presets.
    void SetUp() override
    {
        TransferTest::SetUp();
        api->receiveTypes = {"User Normal 1", "User Normal 2", "Preset Voices"};
    }
};

TEST_F(ReceiveDialogTest, OffersTheReceiveTypesAndRequestsTheOneChosen)
{
    // The combo index is the bank number, except for the last item: index 2 of 3 sends
    // startPresetTransfer and no bank at all.
    const struct {
        const char* name;
        int selected;
        int bank;  // -1: the preset voices
    } cases[] = {{"first bank", 0, 0}, {"second bank", 1, 1}, {"last item: presets", 2, -1}};
    for (const auto& c : cases) {
        auto* dialog = make<ReceiveDialog>();
        QSignalSpy banks(dialog, &ReceiveDialog::startBulkTransfer);
        QSignalSpy presets(dialog, &ReceiveDialog::startPresetTransfer);
        whileRunning([&](QDialog*) {
            EXPECT_EQ(dialog->ReceiveTypeComboBox->count(), 3) << c.name;
            EXPECT_EQ(dialog->ReceiveTypeComboBox->itemText(2), "Preset Voices") << c.name;
            EXPECT_FALSE(dialog->StopButton->isVisibleTo(dialog)) << c.name;
            dialog->ReceiveTypeComboBox->setCurrentIndex(c.selected);
            QTest::mouseClick(dialog->StartButton, Qt::LeftButton);
            EXPECT_EQ(dialog->GroupBox->title(), "Receiving...") << c.name;
            EXPECT_FALSE(dialog->CloseButton->isEnabled()) << c.name;
            EXPECT_FALSE(dialog->ReceiveTypeComboBox->isEnabled()) << c.name;
            EXPECT_EQ(dialog->timer()->interval(), 8000) << c.name;
        });
        dialog->execute();
        // An assertion and not an expectation, because at(0) below would reach into an empty list
        // if no request was recorded.
        ASSERT_EQ(banks.size(), c.bank < 0 ? 0 : 1) << c.name;
        if (c.bank >= 0)
            EXPECT_EQ(banks.at(0).at(0).toInt(), c.bank) << c.name;
        EXPECT_EQ(presets.size(), c.bank < 0 ? 1 : 0) << c.name;
        // Handles what this case left queued before the next dialog is made.
        deliverPosted();
    }
}

TEST_F(ReceiveDialogTest, NoProgressWithin8000msTimesOutAndStopsTheRequestOnce)
{
    auto* dialog = make<ReceiveDialog>();
    whileRunning([&](QDialog*) {
        QTest::mouseClick(dialog->StartButton, Qt::LeftButton);
        // Lets the time-out elapse at once; no progress has come since Start, so this is the
        // device that never answers.
        fire(dialog->timer());
        EXPECT_EQ(dialog->GroupBox->title(), "Bulk Data Timeout Error!");
        EXPECT_TRUE(dialog->CloseButton->isEnabled());
        EXPECT_TRUE(dialog->StartButton->isVisibleTo(dialog));
        EXPECT_FALSE(dialog->StopButton->isVisibleTo(dialog));
        // A late report neither restarts the time-out nor stops again.
        emit companion->bulkProgressChanged(10);
        EXPECT_FALSE(dialog->timer()->isActive());
    });
    dialog->execute();
    // The time-out made the only stop; the late 10 found no receive to end.
    EXPECT_EQ(companion->stops, 1);
}

TEST_F(ReceiveDialogTest, ProgressRestartsTheTimeoutAndCompletesAt100)
{
    auto* dialog = make<ReceiveDialog>();
    whileRunning([&](QDialog*) {
        QTest::mouseClick(dialog->StartButton, Qt::LeftButton);
        emit companion->bulkProgressChanged(50);
        EXPECT_EQ(dialog->ReceiveProgressBar->value(), 50);
        // The first answer may take 8000 ms, but once a value has arrived the next one is due
        // within 4000 ms.
        EXPECT_EQ(dialog->timer()->interval(), 4000);
        EXPECT_TRUE(dialog->timer()->isActive());
        emit companion->bulkProgressChanged(100);
        EXPECT_FALSE(dialog->timer()->isActive());
        EXPECT_EQ(dialog->GroupBox->title(), "Receive completed successfully");
        EXPECT_TRUE(dialog->CloseButton->isEnabled());
        EXPECT_TRUE(dialog->ReceiveTypeComboBox->isEnabled());
    });
    dialog->execute();
    // A receive that completed at 100 has nothing left to stop.
    EXPECT_EQ(companion->stops, 0);
}

TEST_F(ReceiveDialogTest, DeviceErrorsStopTheRequestAndShowTheirText)
{
    // Code 7 separates the two effects of an error: it ends the request like the others, yet the
    // title stays as it was because there is no text for it. Code 0 has neither effect.
    const struct {
        const char* name;
        int code;
        int stops;
        const char* title;
    } cases[] = {
        {"0 is ignored", 0, 0, "Receiving..."},
        {"checksum", 1, 1, "Bulk Data Checksum Error!"},
        {"byte count", 2, 1, "Bulk Data Byte Count Error!"},
        {"number", 3, 1, "Bulk Data Number Error!"},
        {"7 has no text", 7, 1, "Receiving..."},
    };
    for (const auto& c : cases) {
        // The companion is shared by the cases, so its count starts again for each.
        companion->stops = 0;
        auto* dialog = make<ReceiveDialog>();
        whileRunning([&](QDialog*) {
            QTest::mouseClick(dialog->StartButton, Qt::LeftButton);
            emit companion->bulkRcvErrorOccurred(c.code);
            EXPECT_EQ(dialog->GroupBox->title(), c.title) << c.name;
            EXPECT_EQ(dialog->CloseButton->isEnabled(), c.stops == 1) << c.name;
            EXPECT_EQ(dialog->timer()->isActive(), c.stops == 0) << c.name;
            EXPECT_EQ(companion->stops, c.stops) << c.name;
            // After code 0 the receive still runs and would refuse to let the dialog close. The
            // count was checked above, so this extra stop does not disturb it.
            if (c.stops == 0)
                QTest::mouseClick(dialog->StopButton, Qt::LeftButton);
        });
        dialog->execute();
        deliverPosted();
    }
}

TEST_F(ReceiveDialogTest, EscapeAndCloseAreRefusedWhileReceiving)
{
    auto* dialog = make<ReceiveDialog>();
    // Connected before execute() so that a refresh sent too early, while the window is still open,
    // would be noticed as well.
    QSignalSpy refreshes(dialog, &ReceiveDialog::updateBulk);
    whileRunning([&](QDialog* run) {
        QTest::mouseClick(dialog->StartButton, Qt::LeftButton);
        QTest::keyClick(run, Qt::Key_Escape);
        // QWidget::close() returns false when the close event was refused, which tells a refusal
        // from a window that merely has not gone yet.
        EXPECT_FALSE(dialog->close());
        EXPECT_EQ(refreshes.size(), 0);
        // Stop before any value: the device may not have answered, so it counts as a time-out.
        QSignalSpy timeouts(dialog, &ReceiveDialog::timeoutBulkReceive);
        QTest::mouseClick(dialog->StopButton, Qt::LeftButton);
        EXPECT_EQ(timeouts.size(), 1);
        // The same call is accepted now, because Stop ended the request just before.
        EXPECT_TRUE(dialog->close());
    });
    dialog->execute();
    EXPECT_TRUE(finishedInScenario);
    EXPECT_EQ(refreshes.size(), 1) << "the surface refreshes once the window closed";
    EXPECT_EQ(companion->stops, 1);
}

TEST_F(ReceiveDialogTest, TheEditorClosingEndsARunningRequest)
{
    auto* dialog = make<ReceiveDialog>();
    whileRunning([&](QDialog*) {
        QTest::mouseClick(dialog->StartButton, Qt::LeftButton);
        // With this flag raised, the reject() below goes through although the receive is running
        // and Escape would be refused. The request still has to be stopped once.
        api->MAPI_closingDown(true);
        dialog->reject();
    });
    dialog->execute();
    EXPECT_TRUE(finishedInScenario);
    EXPECT_EQ(companion->stops, 1);
}

TEST_F(ReceiveDialogTest, WithoutMemoryApiNothingIsShown)
{
    // The QPointer turns null when the dialog is destroyed, which is how the test sees the
    // deletion at the end.
    QPointer<Tested<ReceiveDialog>> dialog = make<ReceiveDialog>();
    dialog->api = nullptr;
    whileRunning([](QDialog*) {});
    dialog->execute();
    EXPECT_EQ(runs, 0);
    deliverPosted();
    // Qt holds back a deleteLater() until control returns to a suitable event loop; sending the
    // deferred deletions by hand makes it happen here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(ReceiveDialogTest, ABurstFromTheInputThreadQueuesOneUpdateAndEndsAt100)
{
    auto* dialog = make<ReceiveDialog>();
    std::vector<int> shown;
    // Records what the bar really showed and not what was sent. The bar signals only changes of
    // its value.
    QObject::connect(dialog->ReceiveProgressBar, &QProgressBar::valueChanged,
                     [&](int value) { shown.push_back(value); });
    whileRunning([&](QDialog*) {
        QTest::mouseClick(dialog->StartButton, Qt::LeftButton);
        // Sends 50 values, from 2 to 100, from a thread of its own. It is joined before shown is
        // read, so the two threads never use the vector together.
        std::thread input([&] {
            for (int p = 2; p <= 100; p += 2)
                emit companion->bulkProgressChanged(p);
        });
        input.join();
        EXPECT_TRUE(shown.empty()) << "nothing is touched off the GUI thread";
        // Handles the queued update on the GUI thread, with the scenario still running and the
        // dialog open.
        deliverPosted();
    });
    dialog->execute();
    EXPECT_EQ(shown, std::vector<int>{100}) << "one update was queued, showing the newest value";
    EXPECT_EQ(dialog->GroupBox->title(), "Receive completed successfully");
}

TEST_F(ReceiveDialogTest, HalfWayThroughAReceiveEveryTextIsReadable)
{
    auto* dialog = make<ReceiveDialog>();
    whileRunning([&](QDialog*) {
        QTest::mouseClick(dialog->StartButton, Qt::LeftButton);
        emit companion->bulkProgressChanged(50);
        dialog->show();
        EXPECT_EQ(dialog->ReceiveProgressBar->text(), "50%");
        expectReadableAndSave(dialog, QStringLiteral("receive-dialog-half-way.png"));
        // Ends the receive, since a running one would keep the dialog from closing.
        QTest::mouseClick(dialog->StopButton, Qt::LeftButton);
    });
    dialog->execute();
}

} // namespace
