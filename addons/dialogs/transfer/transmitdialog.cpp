#include "addons/dialogs/transfer/transmitdialog.h"

#include "addons/dialogs/transfer/labelfit.h"
#include "addons/dialogs/transfer/transfertypes.h"
#include "addons/dialogs/transfer/typepanel.h"
#include "memapi/imemapi.h"

#include <QObject>
#include "utilities/dialogs.h"
#include "utilities/iterlavoicedata.h"
#include "utilities/systemhelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

TransmitDialog::TransmitDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , relay_(new ProgressRelay(ProgressRelay::EveryValue))
{
    setObjectName(name.isEmpty() ? QStringLiteral("TransmitDialog") : name);
    setModal(modal);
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
    connect(relay_.get(), &ProgressRelay::progress, this, &TransmitDialog::showProgress);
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
        TransmitTypeComboBox->clear();
        TransmitTypeComboBox->addItems(TransferTypes::texts(api, TransferTypes::TransmitKind));
        TransmitTypeComboBox->setCurrentIndex(0);
        StopButton->hide();
        QPointer<TransmitDialog> self(this);
        NS_Utilities::execDialog(this);
        if (!self)
            return;
        links_.undo();
        relay_->close();
    }
    deleteLater();
}

void TransmitDialog::StartTransfer()
{
    if (!NS_Utilities::mainThreadRunning() || TransmitTypeComboBox->count() == 0)
        return;
    TransmitProgressBar->setValue(0);
    // Sending before the buttons change would lose a completion that the send reports at once.
    StartButton->hide();
    StopButton->show();
    CloseButton->setEnabled(false);
    TransmitTypeComboBox->setEnabled(false);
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

void TransmitDialog::setProgress(int percent)
{
    relay_->reportProgress(percent);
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
    CloseButton->setEnabled(true);
    TransmitTypeComboBox->setEnabled(true);
    StartButton->show();
    StopButton->hide();
}

void TransmitDialog::closeEvent(QCloseEvent* event)
{
    if (sending()) {
        if (!links_.closingDown()) {
            event->ignore();
            return;
        }
        // The editor closes: the send stops and the window ends.
        stopTransfer();
    }
    event->accept();
    QDialog::done(QDialog::Rejected);
}

void TransmitDialog::reject()
{
    if (NS_Utilities::mainThreadRunning())
        close();
}
