/*
 * Runs a single request that starts by itself and takes its window down when it ends. Two flags
 * keep the request and the window apart: finished_ says that the request is over, mayClose_ that
 * the window may go. Between the two the window still shows the full bar or a message box, and
 * closeEvent() refuses an ordinary close until mayClose_ is set.
 */
#include "addons/dialogs/transfer/receivingdialog.h"

#include "addons/dialogs/transfer/bulkerrortext.h"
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
    : BulkDialog(parent, name, "ReceivingDialog", modal, flags, ProgressRelay::Coalescing)
{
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
}

ReceivingDialog::~ReceivingDialog()
{
    // finished_ is also false in a dialog that was never executed, so the links must be checked as
    // well.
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
    makeTimeout(&ReceivingDialog::timeout);
    IMemAPI* api = memAPI();
    if (api) {
        links_.make(api, this,
                    {{CompanionLink::ToCompanion, "2startBulkTransfer()", "1requestMultiBulk()"},
                     {CompanionLink::ToCompanion, "2stopBulkTransfer()", "1stopBulkRequest()"},
                     {CompanionLink::FromCompanion, "2bulkProgressChanged(int)", "1setProgress(int)"},
                     {CompanionLink::FromCompanion, "2bulkRcvErrorOccurred(int)", "1getBulkRcvError(int)"}});
        // All state is set before the request goes out, because an answer may come while the
        // signal is still being emitted. finished_ comes first: showProgress(0) would otherwise
        // return without touching the bar.
        finished_ = false;
        mayClose_ = false;
        relay_->reopen();
        showProgress(0);
        startTimeout(TransferTimes::FirstProgressMs);
        // The slots run inside the emit and may delete the dialog, so no member is read afterwards
        // until self is checked.
        QPointer<ReceivingDialog> self(this);
        emit startBulkTransfer();
        // A request that ended while it was made (an error at once) leaves nothing to run.
        if (!self || !runLinked(!finished_))
            return;
    }
    deleteLater();
}

void ReceivingDialog::showProgress(int percent)
{
    if (finished_)
        return;
    if (!showReceived(ReceiveProgressBar, percent))
        return;
    // The full bar stays a moment before the window goes.
    finish();
    // finish() has stopped the time-out, so it cannot cut into this pause. mayClose_ stays false
    // until closeNow() runs.
    closeTimer_->start(TransferTimes::CompletedCloseDelayMs);
}

void ReceivingDialog::getBulkRcvError(int code)
{
    relayError(code);
}

void ReceivingDialog::showError(int code)
{
    if (code == 0 || finished_)
        return;
    // Comes before the message box, whose event loop can deliver further reports; with finished_
    // set they return at once.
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
    // The dialog can be deleted while the box is up, and then neither the signal nor the close may
    // follow.
    if (!self)
        return;
    emit stopBulkTransfer();
    closeNow();
}

void ReceivingDialog::finish()
{
    finished_ = true;
    stopTimeout();
    // Values still queued from other threads are dropped here, before they reach showProgress() or
    // showError().
    relay_->close();
}

void ReceivingDialog::closeNow()
{
    // Must be set before close(), or closeEvent() would treat this as an attempt by the user and
    // could refuse it.
    mayClose_ = true;
    close();
}

void ReceivingDialog::closeEvent(QCloseEvent* event)
{
    if (refuseClose(event, !mayClose_))
        return;
    if (!mayClose_) {
        // The editor closes: the request stops and the window ends.
        finish();
        emit stopBulkTransfer();
        // The destructor sends no second stop after this, since finish() has set finished_.
        mayClose_ = true;
    }
    acceptClose(event);
}

void ReceivingDialog::reject()
{
    // Escape arrives as reject(). Sending it through close() lets closeEvent() decide about it
    // like any other attempt to close.
    if (NS_Utilities::mainThreadRunning())
        close();
}
