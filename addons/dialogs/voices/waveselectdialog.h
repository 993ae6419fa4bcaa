#pragma once
// Picks the wave of the current drum key, or of one element of a normal voice, from the
// names of the wave numbers. Every highlighted wave is written at once; OK keeps it,
// Cancel writes the starting wave back. The parameter comes from namedAddress(), which the
// bare form answers with nothing.
#include "addons/dialogs/voices/listform.h"
#include "addons/dialogs/voices/parameteraddress.h"

#include <QDialog>

class CompanionWatch;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class ZListBox;

class WaveSelectDialog : public QDialog {
    Q_OBJECT
public:
    WaveSelectDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);

    virtual IMemAPI* memAPI() { return nullptr; }
    virtual QString namedAddress() { return {}; }
    // Elements 1 to 4; any other number is ignored. Without one the dialog works on the
    // drum key.
    virtual void setElement(int element);

    int element() const { return element_; }
    int instance() const { return instance_; }

    QLabel* textLabel1;
    QComboBox* BankCombo;
    ZListBox* WaveListBox;
    QCheckBox* MonitorCheck;
    QPushButton* OKButton;
    QPushButton* CancelButton;

public slots:
    void execute();
    void updateList(int value);
    void selectVoice(int);
    void setWaveValue(int value);
    void getWaveValue(int& value, int& minVal, int& maxVal);
    void accept() override;
    void reject() override;
    void updateFromList();
    void languageChange();

private:
    void init();
    ParameterAddress address();

    CompanionWatch* watch_;
    ListForm form_;
    int startValue_ = 0;
    int minValue_ = 0;
    int maxValue_ = -1;
    int instance_ = -1;
    int element_ = 0;
};
