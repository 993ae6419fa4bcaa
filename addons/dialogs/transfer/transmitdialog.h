#pragma once
// "Transmit Voice Bulk...": the user picks what to send to the device, starts the send and
// watches it; the window stays for the next send.
#include "addons/dialogs/transfer/companionlinks.h"
#include "addons/dialogs/transfer/progressrelay.h"

#include <QDialog>
#include <QPushButton>

class IMemAPI;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;

class TransmitDialog : public QDialog {
    Q_OBJECT
public:
    TransmitDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);
    ~TransmitDialog() override;

    virtual IMemAPI* memAPI() { return nullptr; }

    QLabel* TransmitTypeLabel;
    QComboBox* TransmitTypeComboBox;
    QGroupBox* GroupBox;
    QProgressBar* TransmitProgressBar;
    QPushButton* StartButton;
    QPushButton* StopButton;
    QPushButton* CloseButton;

public slots:
    virtual void execute();
    virtual void stopTransfer();
    virtual void StartTransfer();
    // Any thread.
    virtual void setProgress(int percent);
    virtual void languageChange();
    void reject() override;

signals:
    void startBulkTransfer(int kind);
    void stopBulkTransfer();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showProgress(int percent);
    void becomeIdle();
    bool sending() const { return !CloseButton->isEnabled(); }

    ProgressRelayPtr relay_;
    CompanionLinks links_;
};
