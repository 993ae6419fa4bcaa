#include "addons/dialogs/transfer/transmitdialog.h"

#include "addons/dialogs/transfer/labelfit.h"
#include "addons/dialogs/transfer/transfertypes.h"
#include "addons/dialogs/transfer/typepanel.h"
#include "memapi/imemapi.h"
#include "utilities/iterlavoicedata.h"
#include "utilities/systemhelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

TransmitDialog::TransmitDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : BulkDialog(parent, name, "TransmitDialog", modal, flags, ProgressRelay::EveryValue)
{
    setMinimumSize(313, 214);

    const TypePanel panel
        = buildTypePanel(this, {"TransmitTypeLabel", "TransmitTypeComboBox", "TransmitProgressBar", 65, 90});
    TransmitTypeLabel = panel.label;
    TransmitTypeComboBox = panel.combo;
    TransmitTypeComboBox->setMaxVisibleItems(TransferTypes::MaxCount);
    TransmitTypeComboBox->setMaxCount(TransferTypes::MaxCount);
    GroupBox = panel.group;
    TransmitProgressBar = panel.bar;
    StartButton = panel.start;
    StopButton = panel.stop;
    CloseButton = panel.close;
    languageChange();
    resize(minimumSize());

    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    connect(StartButton, &QPushButton::clicked, this, &TransmitDialog::StartTransfer);
    connect(StopButton, &QPushButton::clicked, this, &TransmitDialog::stopTransfer);
}

TransmitDialog::~TransmitDialog()
{
    // Gone while sending (the editor closes): the send does not run on without it.
    if (!links_.made() || !sending())
        return;
    if (auto* voices = dynamic_cast<ITerlaVoiceData*>(links_.api()->MAPI_qself()))
        voices->stopBulk();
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
    if (IMemAPI* api = memAPI()) {
        TransmitProgressBar->setTextVisible(true);
        links_.make(api, this,
                    {{CompanionLink::ToCompanion, "2startBulkTransfer(int)", "1sendUserVoiceBulk(int)"},
                     {CompanionLink::ToCompanion, "2stopBulkTransfer()", "1stopBulkRequest()"},
                     {CompanionLink::FromCompanion, "2bulkProgressChanged(int)", "1setProgress(int)"}});
        TransferTypes::offer(TransmitTypeComboBox, api, TransferTypes::TransmitKind);
        StopButton->hide();
        if (!runLinked())
            return;
    }
    deleteLater();
}

void TransmitDialog::StartTransfer()
{
    if (!NS_Utilities::mainThreadRunning() || TransmitTypeComboBox->count() == 0)
        return;
    TransmitProgressBar->setValue(0);
    // Sending before the buttons change would lose a completion that the send reports at once.
    showRunning(true, StartButton, StopButton, {CloseButton, TransmitTypeComboBox});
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
    becomeIdle();
    TransmitProgressBar->setValue(0);
    emit stopBulkTransfer();
}

void TransmitDialog::showProgress(int percent)
{
    if (!sending())
        return;
    TransmitProgressBar->setValue(percent);
    if (percent != 100)
        return;
    GroupBox->setTitle(tr("Transmit completed successfully"));
    becomeIdle();
}

void TransmitDialog::becomeIdle()
{
    showRunning(false, StartButton, StopButton, {CloseButton, TransmitTypeComboBox});
}

void TransmitDialog::closeEvent(QCloseEvent* event)
{
    if (refuseClose(event, sending()))
        return;
    // The editor closes: the send stops and the window ends.
    if (sending())
        stopTransfer();
    acceptClose(event);
}

void TransmitDialog::reject()
{
    if (NS_Utilities::mainThreadRunning())
        close();
}
