#pragma once
// The plug-in boards the multi map knows, each from a definition file of its own in
// the "PlugIn" folder with a voice file beside it. While a board is current its blocks
// stand in for the map's blocks of the same name and its display styles answer 500 up.
#include "console/blocks/asgnstyle.h"
#include "console/blocks/blk.h"
#include "console/blocks/dispstyletable.h"
#include "rack_xdk21_console_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class CEditorBlk;

inline constexpr int kBoardVoiceNames = 128;

struct BOARD_VOICE_NAMES {
    int key = 0;
    struct Bank {
        int key = 0;
        QStringList names;  // kBoardVoiceNames of them
    };
    std::vector<Bank> banks;
};

struct PLUGIN_BOARD_DATA {
    QString Name;
    uint8_t MSB = 0, LSB = 0, ProductNo = 0;
    QString path;  // of the board's definition file
    QString VoiceFile;
    std::vector<BLK> blocks;
    std::vector<DSOBJ> dispStyles;
    std::vector<AS_INFO> assignStyles;
    std::vector<AS_DATA> assignData;
    std::vector<BOARD_VOICE_NAMES> voiceNames;
};

struct PLUGIN_BOARD_INFO {
    QString Name;
    uint8_t MSB = 0, LSB = 0, ProductNo = 0;
    QString path;
    QString VoiceFile;
};

class RACK_XDK21_CONSOLE_EXPORT CPlugInBoardBlk {
public:
    CPlugInBoardBlk() = default;
    virtual ~CPlugInBoardBlk();

    CPlugInBoardBlk(const CPlugInBoardBlk&) = delete;
    CPlugInBoardBlk& operator=(const CPlugInBoardBlk&) = delete;

    // Every "*.tpm" of `folder` + "PlugIn" whose board file and voice file are whole, in
    // the folder's size order; the others are left out. Always 1.
    int LoadPlugInBoards(const QString& folder, CEditorBlk* blocks);
    // Adds a board at the end of the load order.
    void AddBoard(PLUGIN_BOARD_DATA board);

    int BoardCount() const { return int(m_boards.size()); }
    // Null when out of range.
    const PLUGIN_BOARD_DATA* Board(int i) const;
    std::vector<BLK>* BoardBlocks(int i);
    int GetBoardInfo(int i, PLUGIN_BOARD_INFO* info) const;
    const QString& BoardFolder() const { return m_folder; }

    int CurrentBoard() const { return m_current; }
    void SetCurrentBoardIndex(int i) { m_current = i; }
    // The current board's first block of the same name as `blk`; `blk` itself otherwise.
    BLK* SubstituteBlock(BLK* blk);
    // Table i of the current board's display styles; null without one.
    const DSOBJ* BoardDispStyle(int i) const;

    // The current images of every block of every board, board after board.
    int BoardDataSize() const;
    bool PackBoardData(QByteArray* data) const;
    bool UnpackBoardData(const QByteArray& data);

private:
    const PLUGIN_BOARD_DATA* Current() const;

    int m_current = -1;
    CEditorBlk* m_blocks = nullptr;
    std::vector<PLUGIN_BOARD_DATA> m_boards;
    QString m_folder;
};
