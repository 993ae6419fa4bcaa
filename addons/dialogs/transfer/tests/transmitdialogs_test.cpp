// The bulk transmit dialogs: progress from the pacing thread, completion at exactly 100,
// closing refused while sending, and the monitor windows' sends.
#include "addons/dialogs/tests/dialogsservices.h"
#include "addons/dialogs/transfer/tests/dialogshot.h"
#include "addons/dialogs/transfer/tests/transferfixture.h"
#include "addons/dialogs/transfer/transmitdialog.h"
#include "addons/dialogs/transfer/transmitprogressieditorextensions.h"
#include "addons/dialogs/transfer/transmittingdialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

#include <thread>

namespace {

// Adds the transmit types and a sending thread to the shared fixture. Progress emitted in the
// test's own thread reaches a dialog at once, while progress from fromTimerThread() waits until
// deliverPosted() is called.
class TransmitTest : public TransferTest {
protected:
    void SetUp() override
    {
        // The base creates api, which the next line fills.
        TransferTest::SetUp();
        // The position is the type's number: value 1 reads "User Normal 1", and from 3 on the text
        // is empty, which leaves the combo box with three entries.
        api->transmitTypes = {"Multi", "User Normal 1", "User Normal 2"};
    }
    // Sends the values from a thread of its own, as the bulk timer thread does.
    void fromTimerThread(std::initializer_list<int> values)
    {
        std::thread pacing([&] {
            for (int value : values)
                emit companion->bulkProgressChanged(value);
        });
        // After the join every value has been emitted, so a test can first check that nothing has
        // changed and then deliver them, with no race between the two.
        pacing.join();
    }
};

TEST_F(TransmitTest, TransmitDialogShowsEveryValueInOrderAndCompletesAtExactly100)
{
    auto* dialog = make<TransmitDialog>();
    // Records the type number sent with the start; choosing index 1 below must give a single
    // signal carrying 1.
    QSignalSpy sends(dialog, &TransmitDialog::startBulkTransfer);
    std::vector<int> shown;
    QObject::connect(dialog->TransmitProgressBar, &QProgressBar::valueChanged, [&](int v) { shown.push_back(v); });
    whileRunning([&](QDialog*) {
        EXPECT_EQ(dialog->TransmitTypeComboBox->count(), 3);
        dialog->TransmitTypeComboBox->setCurrentIndex(1);
        QTest::mouseClick(dialog->StartButton, Qt::LeftButton);
        EXPECT_EQ(dialog->GroupBox->title(), "Transmitting...");
        // Drops whatever the start itself did to the bar, so that only the thread's values are
        // compared.
        shown.clear();
        fromTimerThread({40, 101, 100});
        EXPECT_TRUE(shown.empty()) << "nothing is touched off the GUI thread";
        deliverPosted();
    });
    dialog->execute();
    ASSERT_EQ(sends.size(), 1);
    EXPECT_EQ(sends.at(0).at(0).toInt(), 1);
    EXPECT_EQ(shown, (std::vector<int>{40, 100})) << "101 is out of the bar's range and completes nothing";
    EXPECT_EQ(dialog->GroupBox->title(), "Transmit completed successfully");
    EXPECT_TRUE(dialog->CloseButton->isEnabled());
    dialog->show();
    expectReadableAndSave(dialog, QStringLiteral("transmit-dialog-completed.png"));
}

TEST_F(TransmitTest, AValueOf101CompletesNeitherDialog)
{
    auto* transmit = make<TransmitDialog>();
    whileRunning([&](QDialog*) {
        QTest::mouseClick(transmit->StartButton, Qt::LeftButton);
        // Emitted in the GUI thread, so the dialog has handled it before the next line.
        emit companion->bulkProgressChanged(101);
        EXPECT_FALSE(transmit->CloseButton->isEnabled());
        EXPECT_EQ(transmit->GroupBox->title(), "Transmitting...");
        QTest::mouseClick(transmit->StopButton, Qt::LeftButton);
    });
    transmit->execute();

    auto* transmitting = make<TransmittingDialog>();
    whileRunning([&](QDialog*) { emit companion->bulkProgressChanged(101); });
    transmitting->execute();
    // Each run overwrites this flag, so it speaks of the second dialog; the first was checked
    // inside its scenario.
    EXPECT_FALSE(finishedInScenario);
}

TEST_F(TransmitTest, TransmitDialogCannotBeClosedWhileSendingExceptThroughStop)
{
    auto* dialog = make<TransmitDialog>();
    QSignalSpy stops(dialog, &TransmitDialog::stopBulkTransfer);
    whileRunning([&](QDialog* run) {
        QTest::mouseClick(dialog->StartButton, Qt::LeftButton);
        QTest::keyClick(run, Qt::Key_Escape);
        // close() returns false when the dialog refuses the close event. After Stop the same call
        // has to succeed.
        EXPECT_FALSE(dialog->close());
        QTest::mouseClick(dialog->StopButton, Qt::LeftButton);
        EXPECT_EQ(dialog->GroupBox->title(), "Transmit");
        EXPECT_EQ(dialog->TransmitProgressBar->value(), 0);
        EXPECT_TRUE(dialog->close());
    });
    dialog->execute();
    EXPECT_TRUE(finishedInScenario);
    EXPECT_EQ(stops.size(), 1);
    // Escape, the refused close and the final close add no stop of their own: only the click on
    // Stop counts.
    EXPECT_EQ(companion->stops, 1);
}

TEST_F(TransmitTest, ADialogDeletedWhileItSendsStopsTheSend)
{
    for (bool multi : {false, true}) {
        // Both passes share one companion, so the count starts again for each dialog.
        companion->stops = 0;
        QDialog* dialog = multi ? static_cast<QDialog*>(make<TransmittingDialog>()) : make<TransmitDialog>();
        whileRunning([&](QDialog* run) {
            // The voice bulk dialog sends only after Start; the multi's window is already sending
            // when its run begins.
            if (!multi)
                QTest::mouseClick(run->findChild<QPushButton*>("StartButton"), Qt::LeftButton);
            // The editor goes while the window runs.
            delete run;
        });
        // The pointer's type is QDialog, which has no execute(), so the method is called by name.
        // The dialog is gone when this returns, and the pointer must not be used again.
        QMetaObject::invokeMethod(dialog, "execute");
        EXPECT_EQ(companion->stops, 1) << (multi ? "multi" : "voice bulk");
    }
}

TEST_F(TransmitTest, TransmittingDialogSendsAtOnceAndClosesAt100)
{
    auto* dialog = make<TransmittingDialog>();
    QSignalSpy sends(dialog, &TransmittingDialog::startBulkTransfer);
    whileRunning([&](QDialog*) {
        // The send has started before the modal run begins, without a click.
        EXPECT_EQ(sends.size(), 1);
        EXPECT_FALSE(dialog->close()) << "refused while sending";
        fromTimerThread({40, 100});
        // The 100 is handled during this call, so the window finishes while the scenario is still
        // running.
        deliverPosted();
    });
    dialog->execute();
    EXPECT_TRUE(finishedInScenario);
    EXPECT_EQ(dialog->TransmitProgressBar->value(), 100);
}

TEST_F(TransmitTest, ACompletionThatComesWithTheStartEndsTheWindowWithoutRunningIt)
{
    auto* dialog = make<TransmittingDialog>();
    // Signal and lambda run in one thread, so the 100 arrives while startBulkTransfer is still
    // being emitted, before any modal run is asked for.
    QObject::connect(dialog, &TransmittingDialog::startBulkTransfer, companion.get(),
                     [this] { emit companion->bulkProgressChanged(100); });
    // Nothing is left for the user to do; the script is there to count the runs, of which there
    // must be none.
    whileRunning([](QDialog*) {});
    dialog->execute();
    EXPECT_EQ(runs, 0);
}

TEST_F(TransmitTest, MonitorWindowsWithoutACurrentVoice)
{
    DialogsServices services;
    const struct {
        const char* name;
        bool editVoice;
        std::vector<std::pair<int, int>> blockSends;
        std::vector<int> categorySends;
    } cases[] = {
        {"36 sends what currentVoice answered", false, {{2, 5}}, {}},
        {"34 sends nothing", true, {}, {}},
    };
    for (const auto& c : cases) {
        companion->blockSends.clear();
        companion->categorySends.clear();
        // Category 2 and voice 5 are written although currentVoice answers false. The first case
        // sends this pair all the same, the second sends nothing.
        companion->current = {2, 5, false, false};
        std::unique_ptr<ITransmitAction> action;
        if (c.editVoice)
            action = std::make_unique<MonitorEditVoiceAction>();
        else
            action = std::make_unique<MonitorVoiceAction>();
        auto* window = new TransmitProgressIEditorExtensions(nullptr, &services, nullptr, std::move(action));
        // The window needs its memory API before Execute(), as the sends go to that API's
        // companion.
        window->SetContext(api);
        whileRunning([&](QDialog*) {
            // The send reports its progress through the companion; 34's window waits for Escape.
            if (!c.editVoice)
                emit companion->bulkProgressChanged(100);
        });
        window->Execute();
        EXPECT_EQ(companion->blockSends, c.blockSends) << c.name;
        EXPECT_EQ(companion->categorySends, c.categorySends) << c.name;
        // Only the first case is given a 100, so only its window ends within the scenario.
        EXPECT_EQ(finishedInScenario, !c.editVoice) << c.name;
        deliverPosted();
    }
}

TEST_F(TransmitTest, MonitorEditVoiceSendsTheEditBufferOfAKnownVoicesCategory)
{
    DialogsServices services;
    // A voice that is both recorded and found: category 1 must be sent once, and voice number 9
    // appears in no send.
    companion->current = {1, 9, true, true};
    auto* window
        = new TransmitProgressIEditorExtensions(nullptr, &services, nullptr, std::make_unique<MonitorEditVoiceAction>());
    window->SetContext(api);
    // The scenario does nothing, so the send has to come from Execute() itself.
    whileRunning([](QDialog*) {});
    window->Execute();
    EXPECT_EQ(companion->categorySends, std::vector<int>{1});
    EXPECT_TRUE(companion->blockSends.empty());
}

} // namespace
