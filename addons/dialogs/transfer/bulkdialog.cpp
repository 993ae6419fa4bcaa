/*
 * Holds the steps common to transfer dialogs. Progress and error codes enter through the relay,
 * which hands them to showProgress() and showError() of the derived dialog. A derived dialog makes
 * its links first, then calls runLinked(), which runs the window and takes the links down again.
 */
#include "addons/dialogs/transfer/bulkdialog.h"

#include "memapi/imemapi.h"
#include "utilities/dialogs.h"
#include "utilities/iterlavoicedata.h"

#include <QCloseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

BulkDialog::BulkDialog(QWidget* parent, const QString& name, const char* defaultName, bool modal,
                       Qt::WindowFlags flags, ProgressRelay::Mode mode)
    : QDialog(parent, flags)
    , relay_(new ProgressRelay(mode))
{
    setObjectName(name.isEmpty() ? QString::fromLatin1(defaultName) : name);
    setModal(modal);
    connect(relay_.get(), &ProgressRelay::progress, this, &BulkDialog::showProgress);
    connect(relay_.get(), &ProgressRelay::error, this, &BulkDialog::showError);
}

void BulkDialog::setProgress(int percent)
{
    relay_->reportProgress(percent);
}

void BulkDialog::relayError(int code)
{
    if (code != 0)
        relay_->reportError(code);
}

bool BulkDialog::showReceived(QProgressBar* bar, int percent)
{
    // Each value restarts the wait: 99 arms the timer again, while 100 or more leaves it stopped.
    stopTimeout();
    bar->setValue(percent);
    if (percent >= 100)
        return true;
    startTimeout(TransferTimes::NextProgressMs);
    return false;
}

bool BulkDialog::runLinked(bool run)
{
    // The dialog can be deleted while its event loop runs. The guard is checked before any member
    // is touched again.
    QPointer<BulkDialog> self(this);
    if (run)
        NS_Utilities::execDialog(this);
    if (!self)
        return false;
    endLinks();
    return true;
}

void BulkDialog::endLinks()
{
    // The companion is disconnected before the relay closes, so no new values arrive from it in
    // between.
    links_.undo();
    relay_->close();
}

void BulkDialog::stopLinkedSend()
{
    IMemAPI* api = links_.api();
    if (auto* voices = api ? dynamic_cast<ITerlaVoiceData*>(api->MAPI_qself()) : nullptr)
        voices->stopBulk();
}

bool BulkDialog::refuseClose(QCloseEvent* event, bool running) const
{
    // The shutdown state is read through the links, so it counts only while they are made.
    if (!running || links_.closingDown())
        return false;
    event->ignore();
    return true;
}

void BulkDialog::acceptClose(QCloseEvent* event)
{
    event->accept();
    // Accepting the event alone would not set the result; done() does, and it ends the modal loop.
    QDialog::done(QDialog::Rejected);
}

void BulkDialog::showRunning(bool running, QPushButton* start, QPushButton* stop,
                             std::initializer_list<QWidget*> locked)
{
    for (QWidget* widget : locked)
        widget->setEnabled(!running);
    start->setVisible(!running);
    stop->setVisible(running);
}
