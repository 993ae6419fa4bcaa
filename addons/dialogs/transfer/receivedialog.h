#pragma once
// "Receive Voice Bulk": the user picks a user voice bank or the preset voices, starts the
// request and watches it; the window stays for the next request.
#include "addons/dialogs/transfer/typedialog.h"

class QComboBox;
class QLabel;
class QProgressBar;

class ReceiveDialog : public TypeDialog {
    Q_OBJECT
public:
    ReceiveDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);
    ~ReceiveDialog() override;

    QLabel* ReceiveTypeLabel;
    QComboBox* ReceiveTypeComboBox;
    QProgressBar* ReceiveProgressBar;

public slots:
    virtual void execute();
    void StartTransfer() override;
    void stopTransfer() override;
    // Any thread.
    virtual void getBulkRcvError(int code);
    virtual void timeout();
    virtual void languageChange();

signals:
    void startBulkTransfer(int bank);
    void stopBulkTransfer();
    void startPresetTransfer();
    void timeoutBulkReceive();
    void updateBulk();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showProgress(int percent) override;
    void showError(int code) override;
};
