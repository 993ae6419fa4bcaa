#pragma once
// The plug-in boards the multi map knows: each with its own blocks, texts and voices.
// While a board is current its blocks stand in for the map's blocks of the same name.
#include "console/blk.h"
#include "rack_xdk21_console_export.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

class CEditorBlk;

struct PLUGIN_BOARD_DATA {
    QString Name;
    uint8_t MSB = 0, LSB = 0, ProductNo = 0;
    QString path;  // of the board's definition file
    QString VoiceFile;
    std::vector<BLK> blocks;
};

class RACK_XDK21_CONSOLE_EXPORT CPlugInBoardBlk {
public:
    CPlugInBoardBlk() = default;
    virtual ~CPlugInBoardBlk();

    CPlugInBoardBlk(const CPlugInBoardBlk&) = delete;
    CPlugInBoardBlk& operator=(const CPlugInBoardBlk&) = delete;

    // Adds a board at the end of the load order.
    void AddBoard(PLUGIN_BOARD_DATA board);

    int BoardCount() const { return int(m_boards.size()); }
    // Null when out of range.
    const PLUGIN_BOARD_DATA* Board(int i) const;
    std::vector<BLK>* BoardBlocks(int i);

    int CurrentBoard() const { return m_current; }
    void SetCurrentBoardIndex(int i) { m_current = i; }
    // The current board's first block of the same name as `blk`; `blk` itself otherwise.
    BLK* SubstituteBlock(BLK* blk);

private:
    PLUGIN_BOARD_DATA* Current();

    int m_current = -1;
    std::vector<PLUGIN_BOARD_DATA> m_boards;
};
