/*
 * Makes a set of connections through the memory API and remembers those that succeeded, so that
 * undo() can reverse exactly these on the same API and dialog. Both must outlive the links.
 */
#include "addons/dialogs/transfer/companionlinks.h"

#include "memapi/imemapi.h"

void CompanionLinks::make(IMemAPI* api, QObject* dialog, std::initializer_list<CompanionLink> links)
{
    undo();
    if (!api || !dialog)
        return;
    api_ = api;
    dialog_ = dialog;
    for (const CompanionLink& link : links) {
        const HRESULT done = link.direction == CompanionLink::ToCompanion
            ? api->MAPI_slotSignal(link.slot, dialog, link.signal, true)
            : api->MAPI_signalSlot(link.signal, dialog, link.slot, true);
        // A link that was refused is not recorded, so undo() never disconnects something that was
        // not connected.
        if (done == S_OK)
            links_.push_back(link);
    }
}

void CompanionLinks::undo()
{
    if (!api_)
        return;
    for (const CompanionLink& link : links_) {
        if (link.direction == CompanionLink::ToCompanion)
            api_->MAPI_slotSignal(link.slot, dialog_, link.signal, false);
        else
            api_->MAPI_signalSlot(link.signal, dialog_, link.slot, false);
    }
    links_.clear();
    // Clearing the pointer makes a second undo() harmless, such as the destructor's after an
    // explicit one.
    api_ = nullptr;
    dialog_ = nullptr;
}

bool CompanionLinks::closingDown() const
{
    return api_ && api_->MAPI_closingDown(false) == S_OK;
}
