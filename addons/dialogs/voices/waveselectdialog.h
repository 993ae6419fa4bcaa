#pragma once
// Picks the wave of the current drum key, or of one element of a normal voice, from the
// names of the wave numbers. The parameter comes from namedAddress(), which the bare form
// answers with nothing.
#include "addons/dialogs/voices/listform.h"

class WaveSelectDialog : public ListForm {
    Q_OBJECT
public:
    WaveSelectDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);

    // Elements 1 to 4; any other number is ignored. Without one the dialog works on the
    // drum key.
    virtual void setElement(int element);

    int element() const { return element_; }
    int instance() const { return instance_; }

    ZListBox* WaveListBox;

public slots:
    void execute();
    void updateList(int value);
    void setWaveValue(int value);
    void getWaveValue(int& value, int& minVal, int& maxVal);
    void updateFromList() override;
    void languageChange();

private:
    void init();
    ParameterAddress address() override;

    int minValue_ = 0;
    int maxValue_ = -1;
    int instance_ = -1;
    int element_ = 0;
};
