#pragma once
// "Receive Multi Bulk": requests the whole multi at once, shows its progress and closes by
// itself when it is complete, timed out or failed; the user cannot close it meanwhile.
#include "addons/dialogs/transfer/bulkdialog.h"

class QGroupBox;
class QProgressBar;

class ReceivingDialog : public BulkDialog {
    Q_OBJECT
public:
    ReceivingDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);
    ~ReceivingDialog() override;

    QGroupBox* groupBox6;
    QProgressBar* ReceiveProgressBar;

    // The pause before a complete receive closes the window.
    QTimer* closeTimer() const { return closeTimer_; }

public slots:
    virtual void execute();
    // Any thread.
    virtual void getBulkRcvError(int code);
    virtual void timeout();
    virtual void languageChange();
    void reject() override;

signals:
    void startBulkTransfer();
    void stopBulkTransfer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showProgress(int percent) override;
    void showError(int code) override;

private:
    // The request ended one way or another: later reports change nothing.
    void finish();
    void closeNow();

    QTimer* closeTimer_ = nullptr;
    bool mayClose_ = true;
    bool finished_ = false;
};
