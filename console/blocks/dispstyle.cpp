/*
 * Turns value bytes into display text according to a style number. ValueText sends styles below
 * 100 to fixed formulas and the others to lookup tables, trying the loaded list first and then the
 * board tables reached through the context. LoadDispStyles has to run before the map's own tables
 * can be found; it appends, so a second load leaves earlier style numbers as they are and puts its
 * tables after them. A return of 0 means no text, and the caller's string is then untouched.
 */
#include "console/blocks/dispstyle.h"

#include "console/blocks/editorblk.h"
#include "console/definitions/inifilejob.h"
#include "console/blocks/pluginboardblk.h"

#include <cmath>

namespace {

constexpr int kFirstTableStyle = 100;
constexpr int kFirstBoardStyle = 500;

// Byte k of the value, 0 beyond its end.
int ByteAt(const uint8_t* value, int length, int k)
{
    return k < length ? value[k] : 0;
}

uint32_t ValueOfBytes(const uint8_t* value, int length)
{
    uint32_t n = 0;
    for (int i = 0; i < std::min(length, 4); ++i)
        n = n << 8 | value[i];
    return n;
}

QString Distance(int s, int centre)
{
    return QString::number(s >= centre ? s - centre : centre - s);
}

QString Width3(int n)
{
    return QString("%1").arg(n, 3);
}

// Results of the plain formulas; false for a style without one.
bool Formula(int style, qint64 n, qint64* result)
{
    static const qint64 kOffsets[] = {-512, -1024, -2048, -4096, -8192, -16384, -32768, -65536};
    switch (style) {
    case 8: *result = n - 64; return true;
    case 9: *result = n - 128; return true;
    case 10: *result = n - 256; return true;
    case 11: *result = 3 * n - 192; return true;
    case 12: *result = n - 100; return true;
    case 13: *result = n - 200; return true;
    case 14: *result = 2 * n; return true;
    case 15: *result = 3 * n; return true;
    case 16: *result = n + 64; return true;
    case 17: *result = n + 128; return true;
    case 18: *result = n + 256; return true;
    case 19: *result = 3 * n + 192; return true;
    case 20: *result = n + 100; return true;
    case 21: *result = n + 200; return true;
    case 22: *result = n + 1; return true;
    case 23: *result = -n; return true;
    case 33: *result = n - 262144; return true;
    case 34: *result = n - 524288; return true;
    case 35: *result = n - 1048576; return true;
    case 36: *result = 10 * n; return true;
    case 37: *result = 100 * n; return true;
    default:
        // Styles 24 to 31 index kOffsets, so style 24 subtracts 512 and style 31 subtracts 65536;
        // style 32 has no result.
        if (style >= 24 && style <= 31) {
            *result = n + kOffsets[style - 24];
            return true;
        }
        return false;
    }
}

}  // namespace

CDispStyle::~CDispStyle() = default;

int CDispStyle::LoadDispStyles(const QString& path, const CPlugInBoardBlk* boards)
{
    CIniFileJob job(path);
    if (!job.IsOpen())
        return CIniFileJob::Fail();
    return LoadDispStyleTables(job, "DispStyleList", RepeatedKeys::LastRowWins, boards, &m_tables) ? 1 : 0;
}

const DSOBJ* CDispStyle::Entry(int i) const
{
    return i >= 0 && i < StyleCount() ? &m_tables[size_t(i)] : nullptr;
}

int CDispStyle::ValueText(int style, const uint8_t* value, int length, QString* text, const CEditorBlk* context) const
{
    length &= 0xFF;
    // The comparison sees the low 16 bits as signed, so style 40000 counts as negative and goes to
    // the formulas, which have no text for it.
    if (int16_t(style) < kFirstTableStyle)
        return BuiltInText(int16_t(style), value, length, text);
    return TableText(style, value, length, text, context);
}

int CDispStyle::BuiltInText(int style, const uint8_t* value, int length, QString* text)
{
    const auto b = [&](int k) { return ByteAt(value, length, k); };
    const uint32_t raw = ValueOfBytes(value, length);
    switch (style) {
    // Each byte is one base-16 digit: 0, 4, 0, 10 gives 1034, shown as 10. The side of the centre
    // is lost, so 1014 shows as 10 too.
    case 1:
        *text = Distance(((b(0) * 16 + b(1)) * 16 + b(2)) * 16 + b(3), 1024);
        return 1;
    case 2:
        *text = Distance(b(0) * 16 + b(1), 128);
        return 1;
    case 3:
        *text = Width3(b(0) + 1);
        return 1;
    case 4:
    case 5:
        *text = Width3(b(0));
        return 1;
    // A raw value of 125 shows as 12.5.
    case 6:
        *text = QString::number(double(raw) * double(0.1f), 'f', 1);
        return 1;
    case 7:
        *text = QString::number(double(raw) * double(0.01f), 'f', 2);
        return 1;
    default:
        break;
    }
    qint64 result = 0;
    // The formulas see a negative number only when four bytes are read: FF FF FF FF is -1 and
    // style 8 shows -65, while a single FF stays 255 and shows 191.
    if (!Formula(style, qint64(int32_t(raw)), &result))
        return 0;
    *text = QString::number(result);
    return 1;
}

int CDispStyle::TableText(int style, const uint8_t* value, int length, QString* text, const CEditorBlk* context) const
{
    const DSOBJ* table = Entry(style - kFirstTableStyle);
    // The board's list is used only where the map's own list has no entry: style 503 is entry 403
    // if that exists, else the board's entry 3.
    if (!table && style >= kFirstBoardStyle && context && context->Boards())
        table = context->Boards()->BoardDispStyle(style - kFirstBoardStyle);
    if (!table)
        return 0;
    const QString found = table->Text(value, length);
    // A null string marks a missing key; an empty text that is not null counts as found.
    if (found.isNull())
        return 0;
    *text = found;
    return 1;
}
