#pragma once
// "Receive Voice Bulk": the user picks a user voice bank or the preset voices, starts the
// request and watches it; the window stays for the next request.
#include "addons/dialogs/transfer/bulkdialog.h"

#include <QPushButton>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;

class ReceiveDialog : public BulkDialog {
    Q_OBJECT
public:
    ReceiveDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);
    ~ReceiveDialog() override;

    QLabel* ReceiveTypeLabel;
    QComboBox* ReceiveTypeComboBox;
    QGroupBox* GroupBox;
    QProgressBar* ReceiveProgressBar;
    QPushButton* StartButton;
    QPushButton* StopButton;
    QPushButton* CloseButton;

public slots:
    virtual void execute();
    virtual void StartTransfer();
    virtual void stopTransfer();
    // Any thread.
    virtual void getBulkRcvError(int code);
    virtual void timeout();
    virtual void languageChange();
    void reject() override;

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

private:
    // Back to idle: selection and close allowed, "Start" shown.
    void becomeIdle();
    bool running() const { return !CloseButton->isEnabled(); }
};
