#pragma once
// What the bulk receive and transmit dialogs share: the memory API that their window
// template answers, the relay that brings progress values and error codes to the GUI
// thread, the companion links made while they run, and a receive request's time-out.
#include "addons/dialogs/transfer/companionlinks.h"
#include "addons/dialogs/transfer/progressrelay.h"
#include "addons/dialogs/transfer/transfertimes.h"

#include <QDialog>
#include <QTimer>

#include <initializer_list>

class IMemAPI;
class QCloseEvent;
class QProgressBar;
class QPushButton;

class BulkDialog : public QDialog {
    Q_OBJECT
public:
    // Null in the bare form; the window template answers its memory API.
    virtual IMemAPI* memAPI() { return nullptr; }

    // The time-out of the running request; null until a receive first runs.
    QTimer* timer() const { return timer_; }

public slots:
    // Any thread.
    virtual void setProgress(int percent);

protected:
    // The window is named defaultName unless a name is given.
    BulkDialog(QWidget* parent, const QString& name, const char* defaultName, bool modal, Qt::WindowFlags flags,
               ProgressRelay::Mode mode);

    // GUI thread: what the relay delivers.
    virtual void showProgress(int percent) = 0;
    virtual void showError(int) {}

    // Any thread: a code other than 0 goes to showError() on the GUI thread.
    void relayError(int code);

    // Makes the request's time-out once, running the dialog's slot when it fires.
    template <class D>
    void makeTimeout(void (D::*slot)())
    {
        if (timer_)
            return;
        timer_ = TransferTimes::makeRequestTimeout(this);
        connect(timer_, &QTimer::timeout, static_cast<D*>(this), slot);
    }
    void startTimeout(int ms)
    {
        if (timer_)
            timer_->start(ms);
    }
    void stopTimeout()
    {
        if (timer_)
            timer_->stop();
    }

    // Shows a receive's progress value: true once it is complete, otherwise the time-out runs
    // again for the next value.
    bool showReceived(QProgressBar* bar, int percent);

    // Runs the window (when run is set) until it closes, then ends the links; false when the
    // window was deleted meanwhile.
    bool runLinked(bool run = true);
    // Undoes the companion links; nothing that is still on its way reaches the dialog.
    void endLinks();
    // Stops the send that runs on the memory API the links were made on.
    void stopLinkedSend();

    // While a transfer runs only the editor's shutdown closes the window: true when this
    // close was refused.
    bool refuseClose(QCloseEvent* event, bool running) const;
    // Accepts the close and ends the modal run.
    void acceptClose(QCloseEvent* event);

    // Running: Stop instead of Start, and the locked widgets disabled; idle the other way.
    static void showRunning(bool running, QPushButton* start, QPushButton* stop,
                            std::initializer_list<QWidget*> locked);

    ProgressRelayPtr relay_;
    CompanionLinks links_;

private:
    QTimer* timer_ = nullptr;
};
