#pragma once
// The widgets that the arpeggio and wave dialogs share: a bank label and combo over a list
// box, and a "Monitor" check box beside OK (the default button) and Cancel.
#include <QString>

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ZListBox;

struct ListForm {
    QVBoxLayout* listLayout = nullptr;
    QLabel* textLabel1 = nullptr;
    QComboBox* BankCombo = nullptr;
    ZListBox* list = nullptr;
    QCheckBox* MonitorCheck = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // Lays the widgets out on the dialog; the dialog's layout and the list get these names.
    static ListForm build(QDialog* dialog, const QString& layoutName, const QString& listName);
    // "Bank:", "Preset" and "User", "Monitor", "OK", "Cancel", translated.
    void setTexts() const;
    // Hides the bank label and combo and takes them out of the layout.
    void takeOutBank() const;
};
