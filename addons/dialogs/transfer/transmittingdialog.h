#pragma once
// "Transmit Multi Bulk": sends the whole multi at once and closes by itself at 100 %. The
// monitor windows reuse it for the sends that the voice compare mode starts.
#include "addons/dialogs/transfer/companionlinks.h"
#include "addons/dialogs/transfer/progressrelay.h"

#include <QDialog>

class IMemAPI;
class QProgressBar;

class TransmittingDialog : public QDialog {
    Q_OBJECT
public:
    TransmittingDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);
    ~TransmittingDialog() override;

    virtual IMemAPI* memAPI() { return nullptr; }

    QProgressBar* TransmitProgressBar;

public slots:
    virtual void execute();
    // Runs startTransmit() and shows its progress until 100 %.
    virtual void transmit();
    // Empty here: the monitor windows start their send.
    virtual void startTransmit() {}
    // Any thread.
    virtual void setProgress(int percent);
    virtual void languageChange();

signals:
    void startBulkTransfer();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs the window once the send started; the send may have completed already.
    void runUntilSent();
    void showProgress(int percent);

    bool mayClose_ = true;
    bool completed_ = false;
    ProgressRelayPtr relay_;
    CompanionLinks links_;
};
