/*
 * Reads templates of items from a definition file and turns an item, a category and a voice number
 * into display text or value bytes. An item takes one of three routes: text is copied straight
 * from the stored voice, a value item without address encodes the voice number itself, and one
 * with an address is found in the voice and decoded by the source. Lengths are checked at loading,
 * and the later calls size their buffers by them without testing again.
 */
#include "console/messages/hdr.h"

#include "console/definitions/buffers.h"
#include "console/definitions/definitionlist.h"
#include "console/definitions/texttrim.h"

#include <climits>

namespace {

// A voice number is an int: at most four bytes of it are written.
constexpr int kMaxNumberBytes = 4;

bool ReadItem(CIniFileJob& job, const char* row, LIBHDRDATA* item)
{
    char hex[kDefinitionRowSize];
    char hex2[kDefinitionRowSize];
    char caption[kDefinitionRowSize];
    item->kind = job.FirstTokenInt(row, kRowDelimiters);
    const int addressLength = job.NextTokenInt();
    const int type = job.NextTokenInt();
    job.NextToken(hex);
    job.NextToken(hex2);
    const int length = job.NextTokenInt();
    const int style = job.NextTokenInt();
    job.NextToken(caption);
    // These values are narrowed to short below, so larger ones are refused here instead of
    // wrapping. The lower bound of length follows in the next test, for the items that use it.
    if (addressLength < 0 || addressLength > SHRT_MAX || type < 0 || type > SHRT_MAX || style < SHRT_MIN
        || style > SHRT_MAX || length > SHRT_MAX)
        return false;
    const bool isNumber = !item->IsText() && addressLength == 0;
    if ((isNumber && (length < 1 || length > kMaxNumberBytes)) || (item->IsText() && length < 1))
        return false;
    if (!HexBytes(hex, addressLength, &item->address) || !HexBytes(hex2, addressLength, &item->address2))
        return false;
    item->addressLength = short(addressLength);
    item->type = short(type);
    item->length = short(length);
    item->displayStyle = short(style);
    item->caption = QString::fromLatin1(caption);
    return true;
}

bool ReadTemplate(CIniFileJob& job, const QByteArray& name, std::vector<LIBHDRDATA>* items)
{
    int count = 0;
    if (!SelectList(job, name.constData(), &count))
        return false;
    for (int i = 0; i < count; ++i) {
        char row[kDefinitionRowSize];
        LIBHDRDATA item;
        if (!ReadRow(job, i, row) || !ReadItem(job, row, &item))
            return false;
        items->push_back(item);
    }
    return true;
}

// Fills from the last byte backwards, so a value too wide for length loses its high bytes: 300
// gives 01 2C in two bytes and 2C in one.
QByteArray BigEndian(unsigned value, int length)
{
    QByteArray bytes(length, '\0');
    for (int b = length - 1; b >= 0; --b, value >>= 8)
        bytes[b] = char(value & 0xFF);
    return bytes;
}

// False for more than four bytes: no number holds them.
bool FromBigEndian(const QByteArray& bytes, unsigned* value)
{
    if (bytes.size() > 4)
        return false;
    *value = 0;
    // The cast keeps bytes above 7F from sign-extending over the higher ones. 01 2C gives 300, and
    // an empty array gives 0.
    for (char b : bytes)
        *value = *value << 8 | uint8_t(b);
    return true;
}

bool DecodedValue(const IHeaderItemSource& source, const LIBHDRDATA& item, int k, int n, QByteArray* value)
{
    VOICE_PARAM_VIEW view;
    if (!source.FindVoiceParam(k, n, item.type, item.address, &view) || !view.bytes || view.size <= 0)
        return false;
    // A parameter may run past the end of the voice's image: size 4 with 3 bytes available copies
    // 3.
    const QByteArray device(reinterpret_cast<const char*>(view.bytes), qMin(view.size, view.available));
    return source.DecodeParam(item.type, item.address, device, value);
}

}  // namespace

CHdr::~CHdr() = default;

bool CHdr::LoadHeaderTemplates(const QString& path)
{
    m_path = path;
    m_templates.clear();
    CIniFileJob job(path);
    std::vector<QByteArray> names;
    if (!job.IsOpen() || !ReadNameList(job, "LibHdrTplList", &names))
        return CIniFileJob::Fail();
    for (const QByteArray& name : names) {
        std::vector<LIBHDRDATA> items;
        if (!ReadTemplate(job, name, &items)) {
            m_templates.clear();
            return CIniFileJob::Fail();
        }
        m_templates.push_back(std::move(items));
    }
    return true;
}

// Null stands for either index out of range. The pointer leads into m_templates, so it holds only
// until the next load.
const LIBHDRDATA* CHdr::Item(int t, int i) const
{
    if (t < 0 || t >= TemplateCount() || i < 0 || i >= int(m_templates[size_t(t)].size()))
        return nullptr;
    return &m_templates[size_t(t)][size_t(i)];
}

int CHdr::ItemCount(int t) const
{
    return t >= 0 && t < TemplateCount() ? int(m_templates[size_t(t)].size()) : 0;
}

LIBHDRDATA CHdr::GetItem(int t, int i) const
{
    const LIBHDRDATA* item = Item(t, i);
    return item ? *item : LIBHDRDATA{};
}

QString CHdr::ItemText(const IHeaderItemSource& source, int t, int k, int i, int n) const
{
    const LIBHDRDATA* item = Item(t, i);
    if (!item)
        return QString();
    if (item->IsText()) {
        VOICE_PARAM_VIEW view;
        if (!source.FindVoiceParam(k, n, item->type, item->address, &view) || !view.bytes)
            return QString();
        // A name spans several parameters, so it is bounded by the voice's image.
        QString text = QString::fromLatin1(reinterpret_cast<const char*>(view.bytes),
                                           qMax(0, qMin<int>(item->length, view.available)));
        // Only names padded with blanks are trimmed; with another terminator the text keeps what
        // was copied.
        if (source.NameTerminator() == ' ')
            TrimTrailingBlanks(text);
        return text;
    }
    // Here n itself is the value, and the stored voice is not read.
    if (item->addressLength == 0)
        return source.FormatWithStyle(item->displayStyle, BigEndian(unsigned(n), item->length));
    QByteArray value;
    if (!DecodedValue(source, *item, k, n, &value))
        return QString();
    QString text;
    if (source.GetValueText(0, item->address, value, &text))
        return text;
    unsigned bigEndian = 0;
    if (!FromBigEndian(value, &bigEndian))
        return QString();
    // The signed, wider type lets the subtraction go below zero: 2 with an offset of 5 shows -3.
    // The template index t also serves as the memory entry.
    long long number = bigEndian;
    if (source.IsEntryAddress(t, item->address))
        number -= source.MemoryOffset(t);
    return QString::number(number);
}

bool CHdr::ItemValue(const IHeaderItemSource& source, int t, int k, int i, int n, QByteArray* out) const
{
    const LIBHDRDATA* item = Item(t, i);
    // Unlike ItemText, this route applies no display style and subtracts no memory offset.
    if (!item || item->IsText())
        return false;
    if (item->addressLength == 0) {
        *out = BigEndian(unsigned(n), item->length);
        return true;
    }
    return DecodedValue(source, *item, k, n, out);
}
