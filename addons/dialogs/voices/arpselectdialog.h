#pragma once
// Picks the value of one parameter from the names of its values: the arpeggio type, or an
// audition phrase. Every highlighted entry is written at once; OK keeps it, Cancel writes
// the starting value back. The parameter, its range and the caption come from the hooks,
// which the bare form answers with nothing.
#include "addons/dialogs/voices/listform.h"
#include "addons/dialogs/voices/parameteraddress.h"

#include <QDialog>

class CompanionWatch;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class ZListBox;

class ArpSelectDialog : public QDialog {
    Q_OBJECT
public:
    // The value that stands for no arpeggio type.
    static constexpr int kNoType = 16383;
    enum ListMode { PresetMode = 0, NoTypeMode = 2 };

    ArpSelectDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);

    virtual IMemAPI* memAPI() { return nullptr; }
    virtual QString namedAddress() { return {}; }
    virtual bool useParameterRange() { return false; }
    virtual QString caption() { return {}; }

    int presetMin();
    int presetMax();
    int userMin();
    int userMax();

    QLabel* textLabel1;
    QComboBox* BankCombo;
    ZListBox* ArpListBox;
    QCheckBox* MonitorCheck;
    QPushButton* OKButton;
    QPushButton* CancelButton;

public slots:
    void execute();
    void selectBank(int bank);
    void updateList(int value);
    void selectVoice(int);
    void setArpValue(int value);
    void getArpValue(int& value, int& minVal, int& maxVal);
    void accept() override;
    void reject() override;
    void updateFromList();
    void languageChange();

private:
    ParameterAddress address();

    CompanionWatch* watch_;
    ListForm form_;
    int startValue_ = 0;
    int mode_ = PresetMode;
};
