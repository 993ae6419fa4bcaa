#pragma once
// A bulk dialog around a type panel: the user picks what to transfer, starts it, may stop
// it, and closes the window once it is idle again.
#include "addons/dialogs/transfer/bulkdialog.h"
#include "addons/dialogs/transfer/typepanel.h"

#include <QPushButton>

#include <initializer_list>

class QGroupBox;

class TypeDialog : public BulkDialog {
    Q_OBJECT
public:
    QGroupBox* GroupBox;
    QPushButton* StartButton;
    QPushButton* StopButton;
    QPushButton* CloseButton;

public slots:
    virtual void StartTransfer() = 0;
    virtual void stopTransfer() = 0;
    void reject() override;

protected:
    TypeDialog(QWidget* parent, const QString& name, const char* defaultName, bool modal, Qt::WindowFlags flags,
               ProgressRelay::Mode mode, const TypePanelShape& shape);

    // Once the memory API answers: the choices of that kind offered, the links made and the
    // window run; then it is deleted (unless it went meanwhile).
    void runChoosing(int kind, std::initializer_list<CompanionLink> links);
    // Running: Stop shown, the choice and Close locked; idle the other way.
    void showRunning(bool running);
    // A transfer runs while the window cannot be closed.
    bool running() const { return !CloseButton->isEnabled(); }

    const TypePanel panel_;
};
