/*
 * Performs the layout save and load on the GUI thread, going from the call's record to its root
 * and on to that root's user-interface server.
 */
#include "shell/layoutcalls.h"

#include "shell/compihxinitialise.h"
#include "shell/cuserinterfaceserver.h"

namespace {

template <typename Record> CUserInterfaceServer* serverOf(Record* record)
{
    auto* root = record ? dynamic_cast<CompIHXInitialise*>(record->target()) : nullptr;
    return root ? root->userInterfaceServer() : nullptr;
}

} // namespace

void IClientServices_saveLayout_dispatch(QObject* target)
{
    auto* record = dynamic_cast<IClientServices_saveLayout_params*>(target);
    if (!record)
        return;
    CUserInterfaceServer* server = serverOf(record);
    if (!server) {
        // The record is completed on failure too, so the caller gets a result.
        record->complete(E_FAIL);
        return;
    }
    *record->layout = server->gatherLayout();
    // Completed only after the layout is written, since the waiting thread reads it from then on.
    record->complete(S_OK);
}

void IClientServices_loadLayout_dispatch(QObject* target)
{
    auto* record = dynamic_cast<IClientServices_loadLayout_params*>(target);
    if (!record)
        return;
    CUserInterfaceServer* server = serverOf(record);
    if (server)
        server->takeLayoutRecords(record->records);
    record->complete(server ? S_OK : E_FAIL);
}
