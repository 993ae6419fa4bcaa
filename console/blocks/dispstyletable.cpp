/*
 * Builds lookup tables from hexadecimal value keys to texts, and looks values up in them.
 * LoadDispStyleTables reads the list of names first and then each named section in list order,
 * through ReadTable. Two section names take all rows but row 0 from the plug-in boards when boards
 * are given. Lookups compare whole keys, so DSOBJ::Text and AddBoardRows both form theirs with
 * HexKey.
 */
#include "console/blocks/dispstyletable.h"

#include "console/definitions/definitionrow.h"
#include "console/blocks/pluginboardblk.h"

namespace {

constexpr char kBoardNameSection[] = "PlugInBoardName";
constexpr char kVoiceFileSection[] = "PlugInVoiceFileName";

void Put(DSOBJ* table, const QString& key, const QString& text, RepeatedKeys repeated)
{
    if (repeated == RepeatedKeys::FirstRowWins && table->texts.contains(key))
        return;
    table->texts.insert(key, text);
}

bool ReadRows(CIniFileJob& job, int rows, RepeatedKeys repeated, DSOBJ* table)
{
    for (int i = 0; i < rows; ++i) {
        std::vector<QByteArray> f;
        if (!ReadRowFields(job, i, &f))
            return false;
        // A row without fields is stored under the empty key, which a value of length 0 finds.
        const QString key = f.empty() ? QString("") : QString::fromLatin1(f[0]);
        Put(table, key, f.size() > 1 ? QString::fromLatin1(f[1]) : QString(""), repeated);
    }
    return true;
}

void AddBoardRows(const CPlugInBoardBlk& boards, bool voiceFiles, DSOBJ* table)
{
    for (int b = 0; b < boards.BoardCount(); ++b) {
        const PLUGIN_BOARD_DATA& board = *boards.Board(b);
        // Bytes 3F, 01 and 0A give the key 3F010A; of boards that share all three bytes, the last
        // one's text stays.
        const uint8_t id[3] = {board.MSB, board.LSB, board.ProductNo};
        Put(table, HexKey(id, 3), voiceFiles ? board.VoiceFile : board.Name, RepeatedKeys::LastRowWins);
    }
}

bool ReadTable(CIniFileJob& job, const QByteArray& name, const char* parent, RepeatedKeys repeated,
               const CPlugInBoardBlk* boards, DSOBJ* table)
{
    int keyBytes = 0, rows = 0;
    if (!job.SelectSection(name.constData(), parent) || !job.GetInt("szPrm", &keyBytes) || !job.GetInt("size", &rows)
        || rows < 0)
        return false;
    const bool boardRows = boards && (name == kBoardNameSection || name == kVoiceFileSection);
    const int generated = boardRows ? boards->BoardCount() : 0;
    // An empty section still succeeds and its blank table is added to the list, so the tables
    // after it keep their positions, from which style numbers are counted.
    if (rows + generated == 0)
        return true;
    table->name = name;
    table->keyBytes = keyBytes;
    // Only row 0 of a generated table comes from the file.
    if (!ReadRows(job, boardRows ? std::min(rows, 1) : rows, repeated, table))
        return false;
    if (boardRows)
        AddBoardRows(*boards, name == kVoiceFileSection, table);
    return true;
}

}  // namespace

QString HexKey(const uint8_t* bytes, int length)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), length).toHex().toUpper());
}

QString DSOBJ::Text(const uint8_t* value, int length) const
{
    // Only the last keyBytes bytes count: with keyBytes 1 the value 01 02 is looked up as 02. The
    // digits are upper case, so a file key written 0a does not match the byte 0A.
    QString key = HexKey(value, length & 0xFF);
    // A key longer than the value keeps the whole value.
    if ((keyBytes & 0xFF) != 0)
        key = key.right(2 * (keyBytes & 0xFF));
    const auto found = texts.constFind(key);
    return found == texts.constEnd() ? QString() : found.value();
}

bool LoadDispStyleTables(CIniFileJob& job, const char* parent, RepeatedKeys repeated, const CPlugInBoardBlk* boards,
                         std::vector<DSOBJ>* tables)
{
    std::vector<QByteArray> names;
    if (!ReadNameList(job, "DispStyleList", &names))
        return false;
    // Tables read before a failure stay in the output.
    for (const QByteArray& name : names) {
        DSOBJ table;
        if (!ReadTable(job, name, parent, repeated, boards, &table))
            return false;
        tables->push_back(std::move(table));
    }
    return true;
}
