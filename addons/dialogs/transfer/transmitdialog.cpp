/*
 * Runs sends that the user starts and stops by hand. execute() links the start and stop signals to
 * the companion and its progress back to the dialog, then runs the window. StartTransfer() locks
 * the controls before it emits the start, and showProgress() unlocks them at 100. The Close
 * button's enabled state tells whether a send runs, so changing that button also changes what the
 * methods here do.
 */
#include "addons/dialogs/transfer/transmitdialog.h"

#include "addons/dialogs/transfer/labelfit.h"
#include "addons/dialogs/transfer/transfertypes.h"
#include "utilities/systemhelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// The base has built panel_ by now, and the public pointers are copies of its members. In the
// shape, 65 is the label's width and 90 puts Stop exactly over Start.
TransmitDialog::TransmitDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : TypeDialog(parent, name, "TransmitDialog", modal, flags, ProgressRelay::EveryValue,
                 {"TransmitTypeLabel", "TransmitTypeComboBox", "TransmitProgressBar", 65, 90})
    , TransmitTypeLabel(panel_.label)
    , TransmitTypeComboBox(panel_.combo)
    , TransmitProgressBar(panel_.bar)
{
    setMinimumSize(313, 214);
    TransmitTypeComboBox->setMaxVisibleItems(TransferTypes::MaxCount);
    TransmitTypeComboBox->setMaxCount(TransferTypes::MaxCount);
    languageChange();
    resize(minimumSize());
}

TransmitDialog::~TransmitDialog()
{
    // Gone while sending (the editor closes): the send does not run on without it.
    if (links_.made() && running())
        stopLinkedSend();
}

void TransmitDialog::languageChange()
{
    setWindowTitle(tr("Transmit"));
    TransmitTypeLabel->setText(tr("TransmitType"));
    fitLabelBeside(TransmitTypeLabel, TransmitTypeComboBox);
    GroupBox->setTitle(tr("Transmit"));
    StartButton->setText(tr("Start"));
    StopButton->setText(tr("Stop"));
    CloseButton->setText(tr("Close"));
}

void TransmitDialog::execute()
{
    setFixedSize(size());
    // The leading digits are the codes that Qt's SIGNAL() and SLOT() macros put before a
    // signature: 2 for a signal, 1 for a slot.
    runChoosing(TransferTypes::TransmitKind,
                {{CompanionLink::ToCompanion, "2startBulkTransfer(int)", "1sendUserVoiceBulk(int)"},
                 {CompanionLink::ToCompanion, "2stopBulkTransfer()", "1stopBulkRequest()"},
                 {CompanionLink::FromCompanion, "2bulkProgressChanged(int)", "1setProgress(int)"}});
}

void TransmitDialog::StartTransfer()
{
    // An empty combo has the index -1, which must not go out as a kind.
    if (!NS_Utilities::mainThreadRunning() || TransmitTypeComboBox->count() == 0)
        return;
    TransmitProgressBar->setValue(0);
    // Sending before the buttons change would lose a completion that the send reports at once.
    showRunning(true);
    // Set before the emit, so that a completion reported during it keeps its own title.
    GroupBox->setTitle(tr("Transmitting..."));
    relay_->reopen();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emit startBulkTransfer(TransmitTypeComboBox->currentIndex());
    QApplication::restoreOverrideCursor();
}

void TransmitDialog::stopTransfer()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    GroupBox->setTitle(tr("Transmit"));
    // Idle before the emit: progress that still arrives while the companion stops is then dropped
    // by showProgress(), and the bar stays at 0.
    showRunning(false);
    TransmitProgressBar->setValue(0);
    emit stopBulkTransfer();
}

void TransmitDialog::showProgress(int percent)
{
    if (!running())
        return;
    TransmitProgressBar->setValue(percent);
    // A value of 40 only moves the bar; 100 also ends the send and makes the window ready for the
    // next one.
    if (percent != 100)
        return;
    GroupBox->setTitle(tr("Transmit completed successfully"));
    showRunning(false);
}

void TransmitDialog::closeEvent(QCloseEvent* event)
{
    if (refuseClose(event, running()))
        return;
    // The editor closes: the send stops and the window ends.
    if (running())
        stopTransfer();
    // A stopTransfer() that went through has left the window idle, so the destructor does not stop
    // the send a second time.
    acceptClose(event);
}
