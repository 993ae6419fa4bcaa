/*
 * Puts a send action behind the transmitting window: Execute() enters transmit(), which links the
 * progress and then calls startTransmit(), and that runs the action on the memory API.
 */
#include "addons/dialogs/transfer/transmitprogressieditorextensions.h"

TransmitProgressIEditorExtensions::TransmitProgressIEditorExtensions(DialogsAddOn* owner, IClientServices* services,
                                                                     QWidget* parent,
                                                                     std::unique_ptr<ITransmitAction> action)
    : DialogsIEditorExtensions<TransmittingDialog>(owner, services, parent)
    , action_(std::move(action))
{
}

HRESULT TransmitProgressIEditorExtensions::Execute()
{
    transmit();
    return 0;
}

void TransmitProgressIEditorExtensions::startTransmit()
{
    if (action_)
        action_->run(memAPI());
}
