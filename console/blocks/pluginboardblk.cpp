/*
 * Keeps the list of plug-in boards: loads their definition and voice files, swaps a current
 * board's blocks in for the map's, and turns all board images into one byte run and back.
 * m_current is an index into m_boards and selects what SubstituteBlock and BoardDispStyle use;
 * with no such board, blocks pass through unchanged and no style is found. The load order fixes
 * both the board indices and the layout of the packed data.
 */
#include "console/blocks/pluginboardblk.h"

#include "console/blocks/blocklist.h"
#include "console/blocks/boardvoicefile.h"
#include "console/definitions/definitionrow.h"
#include "console/blocks/editorblk.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace {

bool ReadIdentity(CIniFileJob& job, PLUGIN_BOARD_DATA* board)
{
    char text[kDefinitionRowSize];
    int msb = 0, lsb = 0, product = 0;
    if (!job.SelectSection("PlugInBorad") || !job.GetString("Name", text))
        return false;
    // The name is copied out now because the same buffer receives the voice file's name below.
    board->Name = QString::fromLatin1(text);
    if (!job.GetInt("MSB", &msb) || !job.GetInt("LSB", &lsb) || !job.GetInt("ProductNo", &product)
        || !job.GetString("VoiceFile", text))
        return false;
    board->MSB = uint8_t(msb);
    board->LSB = uint8_t(lsb);
    board->ProductNo = uint8_t(product);
    board->VoiceFile = QString::fromLatin1(text);
    return true;
}

// The voice file's path, only ever inside the board folder; empty for a name that
// would leave it or that is no plain file name.
QString VoiceFilePath(const QString& folder, const QString& name)
{
    // Such names give an empty path, which makes LoadBoard turn the whole board down.
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/') || name.contains('\\'))
        return QString();
    const QString path = folder + "/" + name;
    if (QFileInfo::exists(path))
        return path;
    // Names from the device's own tools may differ in case from what is on disk.
    const QStringList entries = QDir(folder).entryList(QDir::Files);
    // The entry's own spelling is returned, since a case-sensitive file system would not open the
    // name as given.
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + "/" + entry;
    }
    return QString();
}

bool LoadBoard(const QString& path, const QString& folder, const CMidiFormat& formats, PLUGIN_BOARD_DATA* board)
{
    CIniFileJob job(path);
    board->path = path;
    if (!job.IsOpen() || !ReadIdentity(job, board)
        || !LoadBlockList(job, formats, MissingRanges::Skip, &board->blocks, nullptr)
        || !LoadDispStyleTables(job, nullptr, RepeatedKeys::FirstRowWins, nullptr, &board->dispStyles)
        || !LoadAssignStyleTables(job, nullptr, nullptr, &board->assignStyles, &board->assignData))
        return false;
    const QString voices = VoiceFilePath(folder, board->VoiceFile);
    return !voices.isEmpty() && LoadBoardVoiceFile(voices, &board->voiceNames);
}

}  // namespace

CPlugInBoardBlk::~CPlugInBoardBlk() = default;

int CPlugInBoardBlk::LoadPlugInBoards(const QString& folder, CEditorBlk* blocks)
{
    m_blocks = blocks;
    m_folder = folder + "PlugIn";
    m_boards.clear();
    m_current = -1;
    if (!blocks || !blocks->Formats())
        return 1;
    // QDir::Size lists the largest file first, so a board file that grows or shrinks can change
    // the index of other boards.
    const QDir dir(m_folder, "*.tpm", QDir::Size, QDir::AllEntries);
    for (const QString& entry : dir.entryList()) {
        PLUGIN_BOARD_DATA board;
        if (LoadBoard(m_folder + "/" + entry, m_folder, *blocks->Formats(), &board))
            m_boards.push_back(std::move(board));
    }
    return 1;
}

void CPlugInBoardBlk::AddBoard(PLUGIN_BOARD_DATA board)
{
    // Growing the vector can move the boards, so pointers from Board or BoardBlocks must not be
    // kept across this call.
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

int CPlugInBoardBlk::GetBoardInfo(int i, PLUGIN_BOARD_INFO* info) const
{
    const PLUGIN_BOARD_DATA* board = Board(i);
    if (!board)
        return 0;
    info->Name = board->Name;
    info->MSB = board->MSB;
    info->LSB = board->LSB;
    info->ProductNo = board->ProductNo;
    info->path = board->path;
    info->VoiceFile = board->VoiceFile;
    return 1;
}

const PLUGIN_BOARD_DATA* CPlugInBoardBlk::Current() const
{
    // SetCurrentBoardIndex stores its index unchecked; the range check in Board makes -1 or an
    // index past the end mean no current board.
    return Board(m_current);
}

BLK* CPlugInBoardBlk::SubstituteBlock(BLK* blk)
{
    if (!Current() || !blk)
        return blk;
    // The result is the board's own block, so what a caller writes through it lands in the board's
    // image and not the map's.
    for (BLK& own : m_boards[size_t(m_current)].blocks) {
        if (own.Name == blk->Name)
            return &own;
    }
    return blk;
}

const DSOBJ* CPlugInBoardBlk::BoardDispStyle(int i) const
{
    const PLUGIN_BOARD_DATA* board = Current();
    if (!board || i < 0 || i >= int(board->dispStyles.size()))
        return nullptr;
    return &board->dispStyles[size_t(i)];
}

int CPlugInBoardBlk::BoardDataSize() const
{
    int size = 0;
    for (const PLUGIN_BOARD_DATA& board : m_boards) {
        for (const BLK& blk : board.blocks)
            size += blk.MemSize;
    }
    return size;
}

bool CPlugInBoardBlk::PackBoardData(QByteArray* data) const
{
    if (BoardDataSize() == 0)
        return false;
    data->clear();
    data->reserve(BoardDataSize());
    for (const PLUGIN_BOARD_DATA& board : m_boards) {
        for (const BLK& blk : board.blocks)
            data->append(blk.current);
    }
    return true;
}

bool CPlugInBoardBlk::UnpackBoardData(const QByteArray& data)
{
    // Only the total is compared, so the boards and blocks must be the same ones in the same order
    // as when packed. Block sizes 4, 2 and 3 need 9 bytes and are filled from offsets 0, 4 and 6.
    const int size = BoardDataSize();
    if (size == 0 || data.size() != size)
        return false;
    int at = 0;
    for (PLUGIN_BOARD_DATA& board : m_boards) {
        for (BLK& blk : board.blocks) {
            std::memcpy(blk.current.data(), data.constData() + at, size_t(blk.MemSize));
            at += blk.MemSize;
        }
    }
    return true;
}
