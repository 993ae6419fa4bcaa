#pragma once
// The arpeggio-type and audition-phrase window: the list form on one named parameter, with
// its range and a caption of its own.
#include "addons/dialogs/dialogsieditorextensions.h"
#include "addons/dialogs/voices/arpselectdialog.h"

class ListSelectIEditorExtensions : public DialogsIEditorExtensions<ArpSelectDialog> {
public:
    ListSelectIEditorExtensions(DialogsAddOn* owner, IClientServices* services, const QString& namedAddress,
                                bool useParameterRange, QWidget* parent, const QString& name,
                                const QString& caption);

    QString namedAddress() override { return namedAddress_; }
    bool useParameterRange() override { return useParameterRange_; }
    QString caption() override { return caption_; }

private:
    QString namedAddress_;
    bool useParameterRange_;
    QString caption_;
};
