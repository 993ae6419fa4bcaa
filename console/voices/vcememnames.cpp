// Names of stored voices.
#include "console/voices/vcemem.h"

#include "console/blocks/editorblk.h"
#include "console/definitions/texttrim.h"

#include <algorithm>
#include <cstring>

namespace {

// The two constants belong together: a number above 999 would need a fourth column and could push
// a name past its maximum length.
constexpr int kNumberWidth = 3;
constexpr int kMaxNumber = 999;

}  // namespace

bool CVceMem::BlankTerminator() const
{
    return m_blocks->NameTerminator() == ' ';
}

QString CVceMem::TrimmedName(const QString& name) const
{
    QString text = name;
    if (BlankTerminator())
        TrimTrailingBlanks(text);
    return text;
}

// The name spans its parameter or, for names spelt as one-byte parameters in a row, the
// category's name length; never past its instance record.
bool CVceMem::NamePlace(const VCEMEM_INFO& info, Location* location)
{
    if (!Locate(info, reinterpret_cast<const uint8_t*>(info.nameAdrs.constData()), location))
        return false;
    VCEMEM_PARAM& name = location->param;
    // A one-byte parameter with a name length of 10 and a room of 16 gives 10; a parameter of 12
    // with a room of 8 is cut to 8.
    name.size = std::min(std::max(name.size, int(info.nameLength)), name.room);
    return true;
}

bool CVceMem::LocateName(int cat, int n, VCEMEM_PARAM* name)
{
    Location location;
    if (!ValidVoice(cat, n) || !NamePlace(m_categories[size_t(cat)], &location))
        return false;
    *name = location.param;
    // Points straight into the stored image, so writing through it changes the voice. It holds
    // only until that image is replaced or resized.
    name->bytes = reinterpret_cast<uint8_t*>(m_categories[size_t(cat)].images[size_t(n)].data()) + location.offset;
    return true;
}

QByteArray CVceMem::ImageName(int cat, const QByteArray& image)
{
    Location location;
    // The image comes from the caller and may be shorter than the category's; it then yields an
    // empty array, not part of a name.
    if (!ValidCategory(cat) || !NamePlace(m_categories[size_t(cat)], &location) ||
        location.offset + location.param.size > image.size())
        return QByteArray();
    return image.mid(location.offset, location.param.size);
}

QString CVceMem::GetVoiceName(int cat, int n)
{
    VCEMEM_PARAM name;
    if (!LocateName(cat, n, &name))
        return QString();
    const auto* bytes = reinterpret_cast<const char*>(name.bytes);
    // Without a zero byte the search ends at name.size, so a name that fills its whole place is
    // read in full.
    const int length = int(std::find(bytes, bytes + name.size, '\0') - bytes);
    return TrimmedName(QString::fromLatin1(bytes, length));
}

int CVceMem::SetVoiceName(int cat, int n, const QString& text)
{
    VCEMEM_PARAM name;
    if (!LocateName(cat, n, &name))
        return 0;
    // The room is checked again: a current board's block may stand in with a shorter record.
    const int length = std::min(int(m_categories[size_t(cat)].nameLength), name.room);
    const QByteArray chars = TrimmedName(text.left(length)).toLatin1();
    // Blanks go in first so that nothing of a longer old name remains. With a length of 10 and a
    // zero terminator, "Piano" becomes five letters, the zero and four blanks; a name of full
    // length gets no terminator.
    std::memset(name.bytes, ' ', size_t(length));
    std::memcpy(name.bytes, chars.constData(), size_t(chars.size()));
    if (chars.size() < length)
        name.bytes[chars.size()] = uint8_t(m_blocks->NameTerminator());
    return 1;
}

// Ignores case. `except` leaves out the voice being renamed, and -1 leaves out none. A category
// that allows duplicates reports none.
bool CVceMem::IsDuplicateName(int cat, const QString& text, int except)
{
    if (!ValidCategory(cat) || m_categories[size_t(cat)].nameDuplicate != 0)
        return false;
    const VCEMEM_INFO& info = m_categories[size_t(cat)];
    const QString wanted = text.toUpper();
    for (int n = 0; n < int(info.images.size()); ++n) {
        if (n != except && TrimmedName(GetVoiceName(cat, n).left(info.nameLength)).toUpper() == wanted)
            return true;
    }
    return false;
}

// Appends a number padded with blanks to three columns, shortening the text to make room. With a
// maximum of 10, "Grand Piano" is cut to "Grand P" and becomes "Grand P  1". If all 999 numbers
// are taken it returns 0 and leaves the text as it was.
int CVceMem::MakeUniqueName(int cat, QString* text, int maximumLength)
{
    const QString base = text->size() + kNumberWidth > maximumLength
        ? text->left(std::max(0, maximumLength - kNumberWidth))
        : *text;
    for (int k = 1; k <= kMaxNumber; ++k) {
        const QString candidate = base + QStringLiteral("%1").arg(k, kNumberWidth);
        if (!IsDuplicateName(cat, candidate, -1)) {
            *text = candidate;
            return 1;
        }
    }
    return 0;
}

// The voice is not compared with itself. When no number is free it keeps its duplicate name.
void CVceMem::MakeNameUnique(int cat, int n)
{
    QString name = GetVoiceName(cat, n);
    if (!IsDuplicateName(cat, name, n))
        return;
    if (MakeUniqueName(cat, &name, m_categories[size_t(cat)].nameLength))
        SetVoiceName(cat, n, name);
}
