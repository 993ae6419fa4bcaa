#pragma once
// Offered after start-up while the device's preset voices have not been received: explains
// that ports must be set up first, opens the setup dialog, and requests the preset voices.
#include "addons/dialogs/transfer/companionlinks.h"
#include "addons/dialogs/transfer/progressrelay.h"

#include <QDialog>
#include <QPushButton>

class IMemAPI;
class QLabel;
class QProgressBar;
class QTimer;

class PresetReceiveDialog : public QDialog {
    Q_OBJECT
public:
    PresetReceiveDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);
    ~PresetReceiveDialog() override;

    virtual IMemAPI* memAPI() { return nullptr; }

    QWidget* layout9;
    QLabel* textLabel1;
    QPushButton* CloseButton;
    QPushButton* SetupButton;
    QProgressBar* ReceiveProgressBar;
    QLabel* Status;
    QPushButton* StartButton;
    QPushButton* StopButton;

    QTimer* timer() const { return timer_; }

public slots:
    virtual void execute();
    virtual void StartTransfer();
    virtual void stopTransfer();
    // Any thread.
    virtual void setProgress(int percent);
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

private:
    void showProgress(int percent);
    void showError(int code);
    bool running() const { return !CloseButton->isEnabled(); }

    QTimer* timer_ = nullptr;
    ProgressRelayPtr relay_;
    CompanionLinks links_;
};
