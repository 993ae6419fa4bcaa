/*
 * Shows the progress of one send and goes away when it is over. execute() starts the multi send by
 * a signal, transmit() whatever startTransmit() does; both link the progress first and share
 * beginSend() and runUntilSent(). completed_ says that further values no longer count, mayClose_
 * that a close is accepted. A finished run or a missing memory API ends in deleteLater(), so the
 * dialog must live on the heap.
 */
#include "addons/dialogs/transfer/transmittingdialog.h"

#include "utilities/dialogs.h"
#include "utilities/systemhelpers.h"

#include <QCloseEvent>
#include <QPointer>
#include <QProgressBar>

TransmittingDialog::TransmittingDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : BulkDialog(parent, name, "TransmittingDialog", modal, flags, ProgressRelay::EveryValue)
{
    setMinimumSize(340, 77);
    TransmitProgressBar = new QProgressBar(this);
    TransmitProgressBar->setObjectName(QStringLiteral("TransmitProgressBar"));
    TransmitProgressBar->setGeometry(30, 30, 300, 31);
    TransmitProgressBar->setValue(0);
    languageChange();
    resize(minimumSize());
}

TransmittingDialog::~TransmittingDialog()
{
    // A dialog that never ran has no links made and stops nothing, although completed_ is still
    // false.
    if (links_.made() && !completed_)
        stopLinkedSend();
}

void TransmittingDialog::languageChange()
{
    setWindowTitle(tr("Transmitting bulk data....."));
}

void TransmittingDialog::execute()
{
    setFixedSize(size());
    if (IMemAPI* api = memAPI()) {
        links_.make(api, this,
                    {{CompanionLink::ToCompanion, "2startBulkTransfer()", "1sendMultiBulk()"},
                     {CompanionLink::FromCompanion, "2bulkProgressChanged(int)", "1setProgress(int)"}});
        // Must come before the start: a send may complete inside the emit, and resetting
        // completed_ afterwards would leave the window waiting for a value that has already
        // passed.
        beginSend();
        emit startBulkTransfer();
        runUntilSent();
        return;
    }
    deleteLater();
}

void TransmittingDialog::transmit()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    setFixedSize(size());
    if (IMemAPI* api = memAPI()) {
        links_.make(api, this, {{CompanionLink::FromCompanion, "2bulkProgressChanged(int)", "1setProgress(int)"}});
        beginSend();
        startTransmit();
        runUntilSent();
        return;
    }
    deleteLater();
}

void TransmittingDialog::beginSend()
{
    completed_ = false;
    mayClose_ = false;
    relay_->reopen();
    showProgress(0);
}

void TransmittingDialog::runUntilSent()
{
    // The dialog can be deleted while its event loop runs, for example with its parent. The
    // pointer is null then, and no member may be touched.
    QPointer<TransmittingDialog> self(this);
    if (!completed_)
        NS_Utilities::execDialog(this);
    if (!self)
        return;
    // Ended because the editor closes: the send does not run on without the window.
    if (!completed_ && links_.closingDown())
        stopLinkedSend();
    // Also keeps the destructor from stopping the send again when the deferred delete comes.
    completed_ = true;
    endLinks();
    deleteLater();
}

void TransmittingDialog::showProgress(int percent)
{
    if (completed_)
        return;
    TransmitProgressBar->setValue(percent);
    if (percent != 100)
        return;
    // Both flags change before close(), because closeEvent() passes !mayClose_ on as the reason to
    // refuse.
    completed_ = true;
    mayClose_ = true;
    close();
}

void TransmittingDialog::closeEvent(QCloseEvent* event)
{
    if (refuseClose(event, !mayClose_))
        return;
    mayClose_ = true;
    acceptClose(event);
}
