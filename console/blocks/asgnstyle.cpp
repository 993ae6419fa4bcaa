/*
 * Loads a map's style rows and entry tables, then answers conversions and bounds from them. A
 * style number picks the path: built-in styles go to the fixed conversions after a length check,
 * the others to a row, whose dataIndex picks a table by its position in the name list. Encoding
 * uses the value as an index into that table, and decoding searches the table for the device bytes
 * and returns the index. Loading fills the vectors that the lookups read without a lock, so it
 * must be finished before another thread converts anything.
 */
#include "console/blocks/asgnstyle.h"

#include "console/blocks/builtinencoding.h"
#include "console/definitions/buffers.h"
#include "console/definitions/definitionrow.h"
#include "console/blocks/pluginboardblk.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr int kFirstTableStyle = 100;
constexpr char kBoardTypeSection[] = "PlugInBoardType";

bool IsBuiltIn(int style)
{
    // The style is cut to 16 bits and compared as signed, so negative numbers count as built in:
    // 65535 reads as -1.
    return int16_t(style) < kFirstTableStyle;
}

// The fixed built-in styles read and write whole groups of bytes: on a shorter parameter
// they would run past its bytes and the caller's buffers.
bool FitsBuiltIn(int style, int length)
{
    return BuiltInByteCount(style, length) <= (length & 0xFF);
}

// Big-endian over `length` bytes, sign-extended however long the value.
void PutSigned(int number, uint8_t* value, int length)
{
    length &= 0xFF;
    for (int i = length - 1; i >= 0; --i) {
        value[i] = uint8_t(number & 0xFF);
        // The shift keeps feeding sign bits into the front bytes, so -2 over three bytes becomes
        // FF FF FE.
        number >>= 8;
    }
}

bool FitsInt16(int value)
{
    return value >= SHRT_MIN && value <= SHRT_MAX;
}

bool ReadStyleRows(CIniFileJob& job, std::vector<AS_INFO>* rows)
{
    int count = 0;
    if (!SelectList(job, "AssignStyleList", &count))
        return false;
    for (int i = 0; i < count; ++i) {
        std::vector<QByteArray> f;
        int min = 0, max = 0, index = 0;
        // Fields after the third are ignored. A number outside 16 bits fails the load here,
        // because the casts below would silently change it.
        if (!ReadRowFields(job, i, &f) || f.size() < 3 || !FieldInt(f[0], &min) || !FieldInt(f[1], &max)
            || !FieldInt(f[2], &index) || !FitsInt16(min) || !FitsInt16(max) || !FitsInt16(index))
            return false;
        rows->push_back(AS_INFO{int16_t(min), int16_t(max), int16_t(index)});
    }
    return true;
}

// The board's identification bytes as the row text that `size` bytes are read from.
QByteArray BoardRow(const PLUGIN_BOARD_DATA& board)
{
    // Bytes 0x01, 0x10 and 0x05 give "011005", the same hex form as a row read from the
    // definition. That is six digits, so a section size above 3 fails once there is a board.
    return QString::asprintf("%02x%02x%02x", board.MSB, board.LSB, board.ProductNo).toLatin1();
}

bool AppendEntry(const QByteArray& text, int size, QByteArray* entries)
{
    // The entry's text must hold every byte the section's size asks for.
    QByteArray entry;
    if (text.size() < 2 * size || !HexBytes(text.constData(), size, &entry))
        return false;
    entries->append(entry);
    return true;
}

bool ReadTable(CIniFileJob& job, const QByteArray& name, const char* parent, const CPlugInBoardBlk* boards,
               AS_DATA* table)
{
    int size = 0, rows = 0;
    // A size up to 255 fits the low byte that EntrySize reads back.
    if (!job.SelectSection(name.constData(), parent) || !job.GetInt("prmSize", &size) || !job.GetInt("size", &rows)
        || size < 0 || size > 255 || rows < 0)
        return false;
    const bool boardRows = boards && name == kBoardTypeSection;
    // Boards add to the declared rows. With 4 rows and 2 boards the count is 6: row 0 is read, two
    // entries come from the boards and three are zero.
    const int count = boardRows ? rows + boards->BoardCount() : rows;
    if (!FitsInt16(count))
        return false;
    table->count = int16_t(count);
    table->entrySize = int16_t(size);
    // Of the board section only row 0 is read from the definition; its later rows just add to the
    // count.
    for (int i = 0; i < (boardRows ? std::min(rows, 1) : rows); ++i) {
        std::vector<QByteArray> f;
        if (!ReadRowFields(job, i, &f) || f.empty() || !AppendEntry(f[0], size, &table->entries))
            return false;
    }
    if (!boardRows)
        return true;
    for (int b = 0; b < boards->BoardCount(); ++b) {
        if (!AppendEntry(BoardRow(*boards->Board(b)), size, &table->entries))
            return false;
    }
    // Entries after the boards' have nothing to come from: they stay zero.
    table->entries.append(QByteArray(count * size - table->entries.size(), '\0'));
    return true;
}

}  // namespace

const uint8_t* AS_DATA::Entry(int i) const
{
    // There is no range check: i must lie between 0 and count - 1. Entries are packed without
    // gaps, so with size 3 entry 2 starts at byte 6.
    return reinterpret_cast<const uint8_t*>(entries.constData()) + i * EntrySize();
}

// Rows and tables are appended to what the vectors hold, and a failure leaves those read so far,
// so pass empty vectors and discard them on false.
bool LoadAssignStyleTables(CIniFileJob& job, const char* parent, const CPlugInBoardBlk* boards,
                           std::vector<AS_INFO>* rows, std::vector<AS_DATA>* tables)
{
    std::vector<QByteArray> names;
    if (!ReadStyleRows(job, rows) || !ReadNameList(job, "AssignStyleDataList", &names))
        return false;
    // Tables keep the order of the names, because a row's dataIndex counts positions in this list.
    for (const QByteArray& name : names) {
        AS_DATA table;
        if (!ReadTable(job, name, parent, boards, &table))
            return false;
        tables->push_back(std::move(table));
    }
    return true;
}

uint32_t BytesToNumber(const uint8_t* bytes, int length)
{
    uint32_t n = 0;
    for (int i = 0; i < length; ++i)
        n = n << 8 | bytes[i];
    // Bytes 01 2C give 300; a length of 0 gives 0.
    return n;
}

CAsgnStyle::~CAsgnStyle() = default;

int CAsgnStyle::LoadAssignStyles(const QString& path, const CPlugInBoardBlk* boards)
{
    CIniFileJob job(path);
    if (!job.IsOpen())
        return CIniFileJob::Fail();
    return LoadAssignStyleTables(job, "AssignStyleDataList", boards, &m_rows, &m_tables) ? 1 : 0;
}

const AS_DATA* CAsgnStyle::Table(int row) const
{
    if (row < 0 || row >= StyleCount())
        return nullptr;
    const int index = m_rows[size_t(row)].dataIndex;
    // The load does not check dataIndex against the tables, so it is checked here and callers must
    // handle null.
    return index >= 0 && index < TableCount() ? &m_tables[size_t(index)] : nullptr;
}

int CAsgnStyle::ValueSize(int style, int length) const
{
    // Table styles use as many value bytes as device bytes; built-in styles may differ.
    return IsBuiltIn(style) ? BuiltInValueCount(style, length) : (length & 0xFF);
}

int CAsgnStyle::Decode(int style, const uint8_t* device, uint8_t* value, int length) const
{
    // The length check comes first, so DecodeValue never runs on a parameter that is too short for
    // its style.
    if (IsBuiltIn(style))
        return FitsBuiltIn(style, length) && DecodeValue(style, device, value, length) ? 1 : 0;
    return DecodeTable(style - kFirstTableStyle, device, value, length);
}

int CAsgnStyle::Encode(int style, const uint8_t* value, uint8_t* device, int length) const
{
    if (IsBuiltIn(style))
        return FitsBuiltIn(style, length) && EncodeValue(style, value, device, length) ? 1 : 0;
    return EncodeTable(style - kFirstTableStyle, value, device, length);
}

int CAsgnStyle::EncodeTable(int row, const uint8_t* value, uint8_t* device, int length) const
{
    const AS_DATA* table = Table(row);
    length &= 0xFF;
    if (!table)
        return 0;
    // Only the last four value bytes form the index, so for length 6 the first two are skipped.
    const uint32_t i = BytesToNumber(value + std::max(0, length - 4), std::min(length, 4));
    // The index is unsigned, so -1 in two bytes reads as 65535 and is refused. A negative count is
    // raised to 0 first, since the cast would make it a huge bound.
    if (i >= uint32_t(std::max<int16_t>(table->count, 0)))
        return 0;
    const int n = table->EntrySize();
    const uint8_t* entry = table->Entry(int(i));
    // Right-aligned: a short entry is padded with zeros in front, a long one loses its front.
    if (n < length) {
        // With length 3, the entry 01 10 is sent as 00 01 10.
        std::memset(device, 0, size_t(length - n));
        std::memcpy(device + length - n, entry, size_t(n));
    } else {
        std::memcpy(device, entry + n - length, size_t(length));
    }
    return 1;
}

int CAsgnStyle::DecodeTable(int row, const uint8_t* device, uint8_t* value, int length) const
{
    const AS_DATA* table = Table(row);
    length &= 0xFF;
    if (!table)
        return 0;
    const int n = table->EntrySize();
    // Each entry is compared aligned as encoding aligns it, so the two stay inverse.
    const int pad = std::max(0, length - n);
    // Only the bytes both sides have are compared. For entry 00 01 10 and length 2, the comparison
    // starts at the entry's second byte.
    const int common = std::min(n, length);
    // The first match wins, so of two equal entries the lower index is returned, even if the
    // higher one was encoded.
    for (int i = 0; i < table->count; ++i) {
        const uint8_t* entry = table->Entry(i) + (n - common);
        if (std::any_of(device, device + pad, [](uint8_t b) { return b != 0; })
            || std::memcmp(device + pad, entry, size_t(common)) != 0)
            continue;
        PutSigned(i, value, length);
        return 1;
    }
    return 0;
}

int CAsgnStyle::MinValue(int style, const uint8_t* bytes, uint8_t* value, int length) const
{
    if (IsBuiltIn(style))
        return FitsBuiltIn(style, length) && DecodeValue(style, bytes, value, length) ? 1 : 0;
    // The bound comes from the row alone, so it is available even when the row's dataIndex leads
    // to no table.
    const int row = style - kFirstTableStyle;
    if (row < 0 || row >= StyleCount())
        return 0;
    PutSigned(m_rows[size_t(row)].min, value, length);
    return 1;
}

int CAsgnStyle::MaxValue(int style, const uint8_t* bytes, uint8_t* value, int length) const
{
    if (IsBuiltIn(style))
        return FitsBuiltIn(style, length) && DecodeValue(style, bytes, value, length) ? 1 : 0;
    const int row = style - kFirstTableStyle;
    if (row < 0 || row >= StyleCount())
        return 0;
    PutSigned(m_rows[size_t(row)].max, value, length);
    return 1;
}
