/*
 * Runs one receive request after another in a window that stays open. execute() links the dialog's
 * signals to the companion, StartTransfer() arms the time-out and sends the request, and the
 * answers come back to showProgress() and showError(). Completion, stop, error and time-out each
 * end in showRunning(false), and running() is the gate that keeps late reports from touching an
 * ended request.
 */
#include "addons/dialogs/transfer/receivedialog.h"

#include "addons/dialogs/transfer/bulkerrortext.h"
#include "addons/dialogs/transfer/labelfit.h"
#include "addons/dialogs/transfer/transfertypes.h"
#include "utilities/systemhelpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>

ReceiveDialog::ReceiveDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : TypeDialog(parent, name, "ReceiveDialog", modal, flags, ProgressRelay::Coalescing,
                 {"ReceiveTypeLabel", "ReceiveTypeComboBox", "ReceiveProgressBar", 70, 89})
    , ReceiveTypeLabel(panel_.label)
    , ReceiveTypeComboBox(panel_.combo)
    , ReceiveProgressBar(panel_.bar)
{
    setMinimumSize(313, 212);
    languageChange();
    resize(minimumSize());
}

ReceiveDialog::~ReceiveDialog()
{
    // Gone while receiving (the editor closes): the request does not run on without it.
    if (links_.made() && running())
        emit stopBulkTransfer();
}

void ReceiveDialog::languageChange()
{
    setWindowTitle(tr("Receive"));
    ReceiveTypeLabel->setText(tr("ReceiveType"));
    fitLabelBeside(ReceiveTypeLabel, ReceiveTypeComboBox);
    GroupBox->setTitle(tr("Receive"));
    StartButton->setText(tr("Start"));
    StopButton->setText(tr("Stop"));
    CloseButton->setText(tr("Close"));
}

void ReceiveDialog::execute()
{
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    setFixedSize(size());
    makeTimeout(&ReceiveDialog::timeout);
    // The strings have the form that Qt's SIGNAL() and SLOT() produce, "2" before a signal and "1"
    // before a slot. The compiler does not check them, so a renamed signal or slot must be changed
    // here too.
    runChoosing(TransferTypes::ReceiveKind,
                {{CompanionLink::ToCompanion, "2startBulkTransfer(int)", "1requestUserVoiceBulk(int)"},
                 {CompanionLink::ToCompanion, "2stopBulkTransfer()", "1cancelBulkReceive()"},
                 {CompanionLink::ToCompanion, "2startPresetTransfer()", "1requestPresetVoiceBulk()"},
                 {CompanionLink::ToCompanion, "2timeoutBulkReceive()", "1stopBulkRequest()"},
                 {CompanionLink::ToCompanion, "2updateBulk()", "1updateRemote()"},
                 {CompanionLink::FromCompanion, "2bulkProgressChanged(int)", "1setProgress(int)"},
                 {CompanionLink::FromCompanion, "2bulkRcvErrorOccurred(int)", "1getBulkRcvError(int)"}});
}

void ReceiveDialog::StartTransfer()
{
    // An empty combo has the current index -1, which equals count() - 1 and would pass for the
    // preset entry below.
    if (!NS_Utilities::mainThreadRunning() || ReceiveTypeComboBox->count() == 0)
        return;
    showRunning(true);
    GroupBox->setTitle(tr("Receiving..."));
    // The relay drops posted reports while it is closed, so it opens before the request that
    // causes them goes out.
    relay_->reopen();
    startTimeout(TransferTimes::FirstProgressMs);
    const int selected = ReceiveTypeComboBox->currentIndex();
    // The last entry stands for the preset voices, the ones before it for banks. With five
    // entries, index 4 requests the presets and index 2 requests bank 2.
    if (selected == ReceiveTypeComboBox->count() - 1)
        emit startPresetTransfer();
    else
        emit startBulkTransfer(selected);
}

void ReceiveDialog::stopTransfer()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    // Before the first value the device may not have answered at all.
    if (ReceiveProgressBar->value() < 1)
        emit timeoutBulkReceive();
    else
        emit stopBulkTransfer();
    stopTimeout();
    // Cleared only now, because the choice of signal above depends on the value the bar had
    // reached.
    ReceiveProgressBar->setValue(0);
    showRunning(false);
}

void ReceiveDialog::showProgress(int percent)
{
    // A value that comes after the request ended (time-out, stop, error) changes nothing.
    if (!running())
        return;
    // False means that more values are to come; the request stays running and the title stays as
    // it is.
    if (!showReceived(ReceiveProgressBar, percent))
        return;
    GroupBox->setTitle(tr("Receive completed successfully"));
    showRunning(false);
}

void ReceiveDialog::getBulkRcvError(int code)
{
    relayError(code);
}

void ReceiveDialog::showError(int code)
{
    // Code 0 is no error. A second error for the same request finds it ended, so the stop goes out
    // once.
    if (code == 0 || !running())
        return;
    stopTimeout();
    emit stopBulkTransfer();
    const QString text = BulkErrorText::of(code);
    if (!text.isEmpty())
        GroupBox->setTitle(text);
    showRunning(false);
}

void ReceiveDialog::timeout()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    emit timeoutBulkReceive();
    GroupBox->setTitle(BulkErrorText::timeout());
    showRunning(false);
}

void ReceiveDialog::closeEvent(QCloseEvent* event)
{
    // A refused close ends here. A close that passes while a request runs still has to end that
    // request first.
    if (refuseClose(event, running()))
        return;
    if (running()) {
        // The editor closes: the request stops and the window ends.
        stopTimeout();
        emit stopBulkTransfer();
        showRunning(false);
    }
    emit updateBulk();
    acceptClose(event);
}
