// The preset-receive dialog: offered only while the preset voices are missing; its
// request, time-out, errors and the way to the setup dialog.
#include "addons/dialogs/transfer/presetreceivedialog.h"
#include "addons/dialogs/transfer/tests/dialogshot.h"
#include "addons/dialogs/transfer/tests/transferfixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Runs the preset-receive dialog without a device. A test sets PrefPresetVoicesLoaded first,
// because a nonzero value keeps the dialog from opening, then hands a scenario to whileRunning,
// and execute() runs it while the dialog is open. Inside the scenario, signals emitted by
// companion play the device's progress and errors, and fire() plays an elapsed time-out, so no
// test waits out the 8000 ms. What the dialog did is read from its widgets, from signal spies and
// from companion->stops, which counts the requests it broke off.
class PresetReceiveTest : public TransferTest {
protected:
    // Counts what the window template would open.
    class Form : public Tested<PresetReceiveDialog> {
    public:
        // Counts instead of opening anything, so the click on SetupButton returns at once and the
        // scenario can go on in the same dialog.
        void setupDialog() override { ++setups; }
        int setups = 0;
    };

    // Returns the derived Form, not the plain dialog, so that a test can read setups. The api has
    // to be set before execute().
    Form* makeForm()
    {
        auto* form = new Form();
        form->api = api;
        return form;
    }
};

TEST_F(PresetReceiveTest, ShownOnlyWhileThePresetVoicesAreMissing)
{
    const struct {
        const char* name;
        QVariant loaded;
        // The preference is tested against zero and not against 1: 7 hides the dialog just as 1
        // does.
        int runs;
    } cases[] = {{"0: missing", 0, 1}, {"1: received", 1, 0}, {"nonzero", 7, 0}};
    for (const auto& c : cases) {
        // Cleared for each case, so that the count judged below belongs to this case alone.
        runs = 0;
        prefs.values[PrefPresetVoicesLoaded] = c.loaded;
        whileRunning([](QDialog*) {});
        makeForm()->execute();
        EXPECT_EQ(runs, c.runs) << c.name;
    }
}

TEST_F(PresetReceiveTest, StartsTimesOutAndOffersTheSetupAgain)
{
    prefs.values[PrefPresetVoicesLoaded] = 0;
    Form* dialog = makeForm();
    QSignalSpy requests(dialog, &PresetReceiveDialog::startBulkTransfer);
    whileRunning([&](QDialog*) {
        EXPECT_FALSE(dialog->Status->isVisibleTo(dialog));
        EXPECT_TRUE(dialog->textLabel1->text().startsWith("Preset Voice data must be loaded.\n"));
        QTest::mouseClick(dialog->SetupButton, Qt::LeftButton);
        EXPECT_EQ(dialog->setups, 1);
        QTest::mouseClick(dialog->StartButton, Qt::LeftButton);
        EXPECT_EQ(requests.size(), 1);
        EXPECT_FALSE(dialog->SetupButton->isEnabled());
        // Unlike the voice bulk receive dialog, whose time-out drops to 4000 ms once values
        // arrive, this one keeps 8000 ms throughout.
        emit companion->bulkProgressChanged(40);
        EXPECT_EQ(dialog->timer()->interval(), 8000) << "8000 ms after every value";
        fire(dialog->timer());
        EXPECT_TRUE(dialog->Status->isVisibleTo(dialog));
        EXPECT_EQ(dialog->Status->text(), "Bulk Data Timeout Error!");
        EXPECT_FALSE(dialog->ReceiveProgressBar->isVisibleTo(dialog));
        EXPECT_TRUE(dialog->SetupButton->isEnabled());
        EXPECT_TRUE(dialog->CloseButton->isEnabled());
    });
    dialog->execute();
    // The time-out made this one stop; closing the dialog afterwards must not add a second.
    EXPECT_EQ(companion->stops, 1);
}

TEST_F(PresetReceiveTest, OnlyExactly100CompletesAndErrorsShowTheirText)
{
    prefs.values[PrefPresetVoicesLoaded] = 0;
    Form* dialog = makeForm();
    whileRunning([&](QDialog*) {
        QTest::mouseClick(dialog->StartButton, Qt::LeftButton);
        // Completion compares for equality: 101 leaves the receive running and Close disabled, and
        // the 100 that follows ends it.
        emit companion->bulkProgressChanged(101);
        EXPECT_FALSE(dialog->CloseButton->isEnabled());
        emit companion->bulkProgressChanged(100);
        EXPECT_TRUE(dialog->CloseButton->isEnabled());
        EXPECT_FALSE(dialog->timer()->isActive());
        // A second request in the same dialog shows that a completed receive leaves Start usable.
        // The error below then has something to end.
        QTest::mouseClick(dialog->StartButton, Qt::LeftButton);
        emit companion->bulkRcvErrorOccurred(0);
        EXPECT_FALSE(dialog->CloseButton->isEnabled()) << "0 is ignored";
        emit companion->bulkRcvErrorOccurred(2);
        EXPECT_EQ(dialog->Status->text(), "Bulk Data Byte Count Error!");
        EXPECT_TRUE(dialog->CloseButton->isEnabled());
    });
    dialog->execute();
    // Two requests but one stop: the first completed at 100 and needs none, the second was ended
    // by error 2.
    EXPECT_EQ(companion->stops, 1);
}

TEST_F(PresetReceiveTest, ClosedWhileReceivingStopsTheRequest)
{
    prefs.values[PrefPresetVoicesLoaded] = 0;
    Form* dialog = makeForm();
    whileRunning([&](QDialog* run) {
        QTest::mouseClick(dialog->StartButton, Qt::LeftButton);
        // No time-out and no error comes before Escape, so the stop counted below can only come
        // from the dialog being closed.
        QTest::keyClick(run, Qt::Key_Escape);
    });
    dialog->execute();
    EXPECT_EQ(companion->stops, 1);
}

TEST_F(PresetReceiveTest, EveryTextIsReadable)
{
    prefs.values[PrefPresetVoicesLoaded] = 0;
    Form* dialog = makeForm();
    whileRunning([&](QDialog*) {
        // Shown first so that the layout has given the widgets their final sizes before they are
        // measured.
        dialog->show();
        // The explanation's three lines fit its label.
        EXPECT_LE(dialog->textLabel1->heightForWidth(dialog->textLabel1->width()), dialog->textLabel1->height());
        expectReadableAndSave(dialog, QStringLiteral("preset-receive-dialog.png"));
    });
    dialog->execute();
}

} // namespace
