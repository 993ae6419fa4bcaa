#pragma once
// "Transmit Voice Bulk...": the user picks what to send to the device, starts the send and
// watches it; the window stays for the next send.
#include "addons/dialogs/transfer/typedialog.h"

class QComboBox;
class QLabel;
class QProgressBar;

class TransmitDialog : public TypeDialog {
    Q_OBJECT
public:
    TransmitDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);
    ~TransmitDialog() override;

    QLabel* TransmitTypeLabel;
    QComboBox* TransmitTypeComboBox;
    QProgressBar* TransmitProgressBar;

public slots:
    virtual void execute();
    void stopTransfer() override;
    void StartTransfer() override;
    virtual void languageChange();

signals:
    void startBulkTransfer(int kind);
    void stopBulkTransfer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showProgress(int percent) override;
};
