#pragma once
// The form that the arpeggio and wave dialogs derive from: a bank label and combo over a
// list box, and a "Monitor" check box beside OK (the default button) and Cancel, on one
// parameter. Every highlighted entry is written at once; OK keeps it, Cancel writes the
// starting value back.
#include "addons/dialogs/voices/parameteraddress.h"

#include <QDialog>

class CompanionWatch;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ZListBox;

class ListForm : public QDialog {
    Q_OBJECT
public:
    virtual IMemAPI* memAPI() { return nullptr; }
    virtual QString namedAddress() { return {}; }

    QLabel* textLabel1;
    QComboBox* BankCombo;
    QCheckBox* MonitorCheck;
    QPushButton* OKButton;
    QPushButton* CancelButton;

public slots:
    // Writes the highlighted entry's value.
    virtual void updateFromList() = 0;
    void selectVoice(int);
    void accept() override;
    void reject() override;

protected:
    // An empty name gives the dialog `defaultName`; its layout is `defaultName` "Layout".
    ListForm(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags, const QString& defaultName,
             const QSize& minimumSize, const QString& listName);

    // The parameter the dialog reads and writes.
    virtual ParameterAddress address() = 0;

    // "Bank:", "Preset" and "User", "Monitor", "OK", "Cancel", translated.
    void setTexts() const;
    // Takes the bank out and runs the dialog modally; then deletes it, unless it went during
    // the run.
    void run();

    ZListBox* list;
    CompanionWatch* watch_;
    int startValue_ = 0;

private:
    QVBoxLayout* listLayout_;
};
