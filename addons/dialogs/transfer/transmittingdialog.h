#pragma once
// "Transmit Multi Bulk": sends the whole multi at once and closes by itself at 100 %. The
// monitor windows reuse it for the sends that the voice compare mode starts.
#include "addons/dialogs/transfer/bulkdialog.h"

class QProgressBar;

class TransmittingDialog : public BulkDialog {
    Q_OBJECT
public:
    TransmittingDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);
    ~TransmittingDialog() override;

    QProgressBar* TransmitProgressBar;

public slots:
    virtual void execute();
    // Runs startTransmit() and shows its progress until 100 %.
    virtual void transmit();
    // Empty here: the monitor windows start their send.
    virtual void startTransmit() {}
    virtual void languageChange();

signals:
    void startBulkTransfer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showProgress(int percent) override;

private:
    // A send starts: the bar at 0 and the window held open until it completes.
    void beginSend();
    // Runs the window once the send started; the send may have completed already.
    void runUntilSent();

    bool mayClose_ = true;
    bool completed_ = false;
};
