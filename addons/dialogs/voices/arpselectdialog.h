#pragma once
// Picks the value of one parameter from the names of its values: the arpeggio type, or an
// audition phrase. The parameter, its range and the caption come from the hooks, which the
// bare form answers with nothing.
#include "addons/dialogs/voices/listform.h"

class ArpSelectDialog : public ListForm {
    Q_OBJECT
public:
    // The value that stands for no arpeggio type.
    static constexpr int kNoType = 16383;
    enum ListMode { PresetMode = 0, NoTypeMode = 2 };

    ArpSelectDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);

    virtual bool useParameterRange() { return false; }
    virtual QString caption() { return {}; }

    int presetMin();
    int presetMax();
    int userMin();
    int userMax();

    ZListBox* ArpListBox;

public slots:
    void execute();
    void selectBank(int bank);
    void updateList(int value);
    void setArpValue(int value);
    void getArpValue(int& value, int& minVal, int& maxVal);
    void updateFromList() override;
    void languageChange();

private:
    ParameterAddress address() override;

    int mode_ = PresetMode;
};
