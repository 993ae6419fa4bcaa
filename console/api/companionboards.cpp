// The voice data interface's plug-in boards: the voice map's current board, and the slots
// in which the board editors leave their objects.
#include "console/api/terlaimemapiqobject.h"

#include "console/memory/synthmemory.h"

// Forwards board selection, reset and copy direction to the voice map, reached through withFacade,
// and leaves the board slots to boardSlots_, which needs no facade. Without a voice map the map
// commands do nothing, and setCurrentBoard answers -1.
int TerlaIMemAPIQObject::setCurrentBoard(int board, bool value)
{
    int current = -1;
    withFacade([&](CSynthMemory& facade) {
        if (CPrmCtrl* map = facade.VoiceMap()) {
            map->SetCurrentBoard(board, value ? 1 : 0);
            // Read back from the map after the change, so the caller learns the board actually in
            // force even if it is not the one passed in.
            current = map->Boards().CurrentBoard();
        }
    });
    return current;
}

void TerlaIMemAPIQObject::resetBoards()
{
    withFacade([](CSynthMemory& facade) {
        if (CPrmCtrl* map = facade.VoiceMap()) {
            // The blocks are initialised first, then the selection is set to -1.
            map->InitBoardBlocks();
            map->SetCurrentBoard(-1, 1);
        }
    });
}

void TerlaIMemAPIQObject::setBoardImageDirection(bool direction)
{
    withFacade([direction](CSynthMemory& facade) {
        if (CPrmCtrl* map = facade.VoiceMap())
            map->SetBoardCopyDirection(direction ? 1 : 0);
    });
}

void TerlaIMemAPIQObject::clearBoardSlot(const QString& model)
{
    boardSlots_.Clear(model);
}

void TerlaIMemAPIQObject::setBoardSlot(const QString& model, QObject* object)
{
    boardSlots_.Set(model, object);
}

bool TerlaIMemAPIQObject::hasBoardSlots()
{
    return boardSlots_.AnySet();
}

QObject* TerlaIMemAPIQObject::takeBoardSlot(const QString& model, int releaseAll, IBoardSlotOwner* owner)
{
    return boardSlots_.Take(model, releaseAll != 0, owner);
}
