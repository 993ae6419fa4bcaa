#pragma once
// This editor's toolbar: the family's buttons, the mixer button and the document name.
#include "addons/dialogs/toolbar/terlatoolbar.h"

class CXDKToolbar : public CTerlaToolbar {
    Q_OBJECT
public:
    using CTerlaToolbar::CTerlaToolbar;

    // The common buttons, a separator, "MixerButton" and "DocumentNameLabel"; then the
    // toolbar takes its size hint, at least MinimumSize.
    void createButtons() override;
    // The common buttons and the mixer button's clicked() to the receiver's launchMixer().
    void connectButtons(QObject* receiver) override;

    static constexpr QSize MinimumSize {300, 34};

public slots:
    void languageChange() override {}

protected:
    QToolButton* mixer_ = nullptr;
};
