#pragma once
// "Receive Voice Bulk": the user picks a user voice bank or the preset voices, starts the
// request and watches it; the window stays for the next request.
#include <QDialog>
#include <QPushButton>

#include <memory>

#include "addons/dialogs/transfer/companionlinks.h"
#include "addons/dialogs/transfer/progressrelay.h"

class IMemAPI;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QTimer;

class ReceiveDialog : public QDialog {
    Q_OBJECT
public:
    ReceiveDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);
    ~ReceiveDialog() override;

    // Null in the bare form; the window template answers its memory API.
    virtual IMemAPI* memAPI() { return nullptr; }

    QLabel* ReceiveTypeLabel;
    QComboBox* ReceiveTypeComboBox;
    QGroupBox* GroupBox;
    QProgressBar* ReceiveProgressBar;
    QPushButton* StartButton;
    QPushButton* StopButton;
    QPushButton* CloseButton;

    // The time-out of the running request; made by execute().
    QTimer* timer() const { return timer_; }

public slots:
    virtual void execute();
    virtual void StartTransfer();
    virtual void stopTransfer();
    // Any thread.
    virtual void setProgress(int percent);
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

private:
    void showProgress(int percent);
    void showError(int code);
    // Back to idle: selection and close allowed, "Start" shown.
    void becomeIdle();
    bool running() const { return !CloseButton->isEnabled(); }

    QTimer* timer_ = nullptr;
    ProgressRelayPtr relay_;
    CompanionLinks links_;
};
