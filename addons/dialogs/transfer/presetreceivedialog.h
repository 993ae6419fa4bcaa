#pragma once
// Offered after start-up while the device's preset voices have not been received: explains
// that ports must be set up first, opens the setup dialog, and requests the preset voices.
#include "addons/dialogs/transfer/bulkdialog.h"

#include <QPushButton>

class QLabel;
class QProgressBar;

class PresetReceiveDialog : public BulkDialog {
    Q_OBJECT
public:
    PresetReceiveDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);
    ~PresetReceiveDialog() override;

    QWidget* layout9;
    QLabel* textLabel1;
    QPushButton* CloseButton;
    QPushButton* SetupButton;
    QProgressBar* ReceiveProgressBar;
    QLabel* Status;
    QPushButton* StartButton;
    QPushButton* StopButton;

public slots:
    virtual void execute();
    virtual void StartTransfer();
    virtual void stopTransfer();
    // Any thread.
    virtual void getBulkRcvError(int code);
    virtual void timeout();
    // Empty here: the window template opens the setup dialog.
    virtual void setupDialog() {}
    virtual void launchSetup();
    virtual void languageChange();

signals:
    void startBulkTransfer();
    void stopBulkTransfer();

protected:
    virtual void init();
    void showProgress(int percent) override;
    void showError(int code) override;

private:
    // Back to idle: close and setup allowed, "Start" shown.
    void becomeIdle();
    bool running() const { return !CloseButton->isEnabled(); }
};
