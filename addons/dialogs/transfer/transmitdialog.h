#pragma once
// "Transmit Voice Bulk...": the user picks what to send to the device, starts the send and
// watches it; the window stays for the next send.
#include "addons/dialogs/transfer/bulkdialog.h"

#include <QPushButton>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;

class TransmitDialog : public BulkDialog {
    Q_OBJECT
public:
    TransmitDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);
    ~TransmitDialog() override;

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
    virtual void languageChange();
    void reject() override;

signals:
    void startBulkTransfer(int kind);
    void stopBulkTransfer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showProgress(int percent) override;

private:
    void becomeIdle();
    bool sending() const { return !CloseButton->isEnabled(); }
};
