#pragma once
// "Receive Multi Bulk": requests the whole multi at once, shows its progress and closes by
// itself when it is complete, timed out or failed; the user cannot close it meanwhile.
#include "addons/dialogs/transfer/companionlinks.h"
#include "addons/dialogs/transfer/progressrelay.h"

#include <QDialog>

class IMemAPI;
class QGroupBox;
class QProgressBar;
class QTimer;

class ReceivingDialog : public QDialog {
    Q_OBJECT
public:
    ReceivingDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);
    ~ReceivingDialog() override;

    virtual IMemAPI* memAPI() { return nullptr; }

    QGroupBox* groupBox6;
    QProgressBar* ReceiveProgressBar;

    // The request's time-out, and the pause before a complete receive closes the window.
    QTimer* timer() const { return timer_; }
    QTimer* closeTimer() const { return closeTimer_; }

public slots:
    virtual void execute();
    // Any thread.
    virtual void setProgress(int percent);
    virtual void getBulkRcvError(int code);
    virtual void timeout();
    virtual void languageChange();
    void reject() override;

signals:
    void startBulkTransfer();
    void stopBulkTransfer();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showProgress(int percent);
    void showError(int code);
    // The request ended one way or another: later reports change nothing.
    void finish();
    void closeNow();

    QTimer* timer_ = nullptr;
    QTimer* closeTimer_ = nullptr;
    bool mayClose_ = true;
    bool finished_ = false;
    ProgressRelayPtr relay_;
    CompanionLinks links_;
};
