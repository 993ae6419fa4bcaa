/*
 * Keeps the plug-in boards in load order and swaps in the current board's blocks by name. Lookups
 * return pointers into m_boards, so a later AddBoard can invalidate them.
 */
#include "console/pluginboardblk.h"

CPlugInBoardBlk::~CPlugInBoardBlk() = default;

void CPlugInBoardBlk::AddBoard(PLUGIN_BOARD_DATA board)
{
    m_boards.push_back(std::move(board));
}

const PLUGIN_BOARD_DATA* CPlugInBoardBlk::Board(int i) const
{
    return i >= 0 && i < BoardCount() ? &m_boards[size_t(i)] : nullptr;
}

std::vector<BLK>* CPlugInBoardBlk::BoardBlocks(int i)
{
    return i >= 0 && i < BoardCount() ? &m_boards[size_t(i)].blocks : nullptr;
}

PLUGIN_BOARD_DATA* CPlugInBoardBlk::Current()
{
    return m_current >= 0 && m_current < BoardCount() ? &m_boards[size_t(m_current)] : nullptr;
}

// With the index at -1 or past the end, Current gives null and the map's block passes through.
BLK* CPlugInBoardBlk::SubstituteBlock(BLK* blk)
{
    PLUGIN_BOARD_DATA* board = Current();
    if (!board || !blk)
        return blk;
    for (BLK& own : board->blocks) {
        if (own.Name == blk->Name)
            return &own;
    }
    return blk;
}
