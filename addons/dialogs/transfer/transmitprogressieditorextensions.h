#pragma once
// The monitor windows: the transmitting window running a send action (the current voice,
// or the edit buffer) and showing its progress until 100 %.
#include "addons/dialogs/dialogsieditorextensions.h"
#include "addons/dialogs/transfer/transmitactions.h"
#include "addons/dialogs/transfer/transmittingdialog.h"

#include <memory>

class TransmitProgressIEditorExtensions : public DialogsIEditorExtensions<TransmittingDialog> {
public:
    // Takes the action; it goes with the window.
    TransmitProgressIEditorExtensions(DialogsAddOn* owner, IClientServices* services, QWidget* parent,
                                      std::unique_ptr<ITransmitAction> action);

    // Runs transmit(), which starts the action, instead of the multi send.
    HRESULT Execute() override;
    void startTransmit() override;

private:
    std::unique_ptr<ITransmitAction> action_;
};
