#pragma once
// The wave window: the wave form on the drum key's or an element's wave number.
#include "addons/dialogs/dialogsieditorextensions.h"
#include "addons/dialogs/voices/waveselectdialog.h"

class WaveListIEditorExtensions : public DialogsIEditorExtensions<WaveSelectDialog> {
public:
    WaveListIEditorExtensions(DialogsAddOn* owner, IClientServices* services, const QString& namedAddress,
                              QWidget* parent, const QString& name = QString());

    QString namedAddress() override { return namedAddress_; }

private:
    QString namedAddress_;
};
