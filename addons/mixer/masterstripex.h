#pragma once
// The master strip's behaviour: the document name announced again and the choice labels of
// its selectors taken from the memory API.
#include "addons/mixer/masterstrip.h"

class MasterStripEx : public MasterStrip {
    Q_OBJECT
public:
    MasterStripEx(QWidget* parent, const char* name);

public slots:
    void setMemAPI(IMemAPI* api) override;
    void initComboBoxesFromMemAPI() override;
};
