#include "addons/dialogs/transfer/receivingdialog.h"

#include "addons/dialogs/transfer/bulkerrortext.h"
#include "addons/dialogs/transfer/transfertimes.h"
#include "utilities/dialogs.h"
#include "utilities/systemhelpers.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

namespace {

QString messageCaption()
{
    return QCoreApplication::translate("ReceivingDialog", "TERLA-RACK Editor");
}

} // namespace

ReceivingDialog::ReceivingDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , relay_(new ProgressRelay(ProgressRelay::Coalescing))
{
    setObjectName(name.isEmpty() ? QStringLiteral("ReceivingDialog") : name);
    setModal(modal);
    setAcceptDrops(false);
    setMinimumSize(332, 108);
    groupBox6 = new QGroupBox(this);
    groupBox6->setObjectName(QStringLiteral("groupBox6"));
    groupBox6->setGeometry(10, 10, 311, 81);
    groupBox6->setAlignment(Qt::AlignHCenter);
    ReceiveProgressBar = new QProgressBar(groupBox6);
    ReceiveProgressBar->setObjectName(QStringLiteral("ReceiveProgressBar"));
    ReceiveProgressBar->setGeometry(10, 30, 290, 31);
    ReceiveProgressBar->setValue(0);
    languageChange();
    resize(minimumSize());

    closeTimer_ = new QTimer(this);
    closeTimer_->setObjectName(QStringLiteral("completedClose"));
    closeTimer_->setSingleShot(true);
    connect(closeTimer_, &QTimer::timeout, this, &ReceivingDialog::closeNow);
    connect(relay_.get(), &ProgressRelay::progress, this, &ReceivingDialog::showProgress);
    connect(relay_.get(), &ProgressRelay::error, this, &ReceivingDialog::showError);
}

ReceivingDialog::~ReceivingDialog()
{
    if (links_.made() && !finished_)
        emit stopBulkTransfer();
}

void ReceivingDialog::languageChange()
{
    setWindowTitle(tr("Receiving Bulk Data"));
    groupBox6->setTitle(tr("Receive"));
}

void ReceivingDialog::execute()
{
    setFixedSize(size());
    if (!timer_) {
        timer_ = TransferTimes::makeRequestTimeout(this);
        connect(timer_, &QTimer::timeout, this, &ReceivingDialog::timeout);
    }
    IMemAPI* api = memAPI();
    if (api) {
        links_.make(api, this,
                    {{CompanionLink::ToCompanion, "2startBulkTransfer()", "1requestMultiBulk()"},
                     {CompanionLink::ToCompanion, "2stopBulkTransfer()", "1stopBulkRequest()"},
                     {CompanionLink::FromCompanion, "2bulkProgressChanged(int)", "1setProgress(int)"},
                     {CompanionLink::FromCompanion, "2bulkRcvErrorOccurred(int)", "1getBulkRcvError(int)"}});
        finished_ = false;
        mayClose_ = false;
        relay_->reopen();
        showProgress(0);
        timer_->start(TransferTimes::FirstProgressMs);
        QPointer<ReceivingDialog> self(this);
        emit startBulkTransfer();
        // A request that ended while it was made (an error at once) leaves nothing to run.
        if (self && !finished_)
            NS_Utilities::execDialog(this);
        if (!self)
            return;
        links_.undo();
        relay_->close();
    }
    deleteLater();
}

void ReceivingDialog::setProgress(int percent)
{
    relay_->reportProgress(percent);
}

void ReceivingDialog::showProgress(int percent)
{
    if (finished_)
        return;
    if (timer_)
        timer_->stop();
    ReceiveProgressBar->setValue(percent);
    if (percent < 100) {
        if (timer_)
            timer_->start(TransferTimes::NextProgressMs);
        return;
    }
    // The full bar stays a moment before the window goes.
    finish();
    closeTimer_->start(TransferTimes::CompletedCloseDelayMs);
}

void ReceivingDialog::getBulkRcvError(int code)
{
    if (code == 0)
        return;
    relay_->reportError(code);
}

void ReceivingDialog::showError(int code)
{
    if (code == 0 || finished_)
        return;
    finish();
    emit stopBulkTransfer();
    const QString text = BulkErrorText::of(code);
    if (!text.isEmpty())
        NS_Utilities::showMessageBox(NS_Utilities::DialogKind::Information, this, messageCaption(), text);
    closeNow();
}

void ReceivingDialog::timeout()
{
    if (!NS_Utilities::mainThreadRunning() || finished_)
        return;
    // Reports that come while the box is up are late: they neither restart the time-out
    // nor show a second box.
    finish();
    QPointer<ReceivingDialog> self(this);
    NS_Utilities::showMessageBox(NS_Utilities::DialogKind::Information, this, messageCaption(),
                                 BulkErrorText::timeout());
    if (!self)
        return;
    emit stopBulkTransfer();
    closeNow();
}

void ReceivingDialog::finish()
{
    finished_ = true;
    if (timer_)
        timer_->stop();
    relay_->close();
}

void ReceivingDialog::closeNow()
{
    mayClose_ = true;
    close();
}

void ReceivingDialog::closeEvent(QCloseEvent* event)
{
    if (!mayClose_) {
        if (!links_.closingDown()) {
            event->ignore();
            return;
        }
        // The editor closes: the request stops and the window ends.
        finish();
        emit stopBulkTransfer();
        mayClose_ = true;
    }
    event->accept();
    QDialog::done(QDialog::Rejected);
}

void ReceivingDialog::reject()
{
    if (NS_Utilities::mainThreadRunning())
        close();
}
