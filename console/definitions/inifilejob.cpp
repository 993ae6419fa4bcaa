/*
 * Reads one definition file for a caller, who selects a section, reads its keys as text or numbers
 * and cuts rows into tokens. The parse comes from the shared cache; the job's own state is the
 * selected section and one token cursor. A First call restarts that cursor on new text and Next
 * calls move it on, so two rows cannot be cut in turns with one job.
 */
#include "console/definitions/inifilejob.h"

#include "console/definitions/inificache.h"

#include <QVarLengthArray>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

QByteArray SectionKey(const char* name)
{
    return '[' + QByteArray(name) + ']';
}

// "%d" and "%x" semantics: leading blanks, optional sign, digits up to the first other character.
int ScanInt(QByteArrayView token, int base)
{
    // The token alone, NUL-ended: the bytes after it in the row must not be read as digits.
    QVarLengthArray<char, 64> text(token.data(), token.data() + token.size());
    text.append('\0');
    // The cast keeps the low 32 bits as they are, so "FFFFFFFF" gives -1.
    if (base == 16)
        return int(static_cast<unsigned int>(std::strtoul(text.constData(), nullptr, 16)));
    const long value = std::strtol(text.constData(), nullptr, 10);
    // long can be wider than int, so large numbers are clamped: "3000000000" gives INT_MAX instead
    // of a wrapped value.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return int(value);
}

}  // namespace

CIniFileJob::CIniFileJob(const QString& path) : m_path(path), m_file(OpenCachedFile(path)) {}

CIniFileJob::~CIniFileJob() = default;

int CIniFileJob::SelectSection(const char* name, const char* parent)
{
    // Cleared first, so after a failed selection reads answer 0 instead of values from the section
    // selected before.
    m_section = QByteArray();
    if (!m_file || !name)
        return 0;
    const QByteArray key = SectionKey(name);
    if (!parent || !*parent) {
        if (!m_file->Find(key))
            return 0;
        m_section = key;
        return 1;
    }
    const IniEntry* parentEntry = m_file->Find(SectionKey(parent));
    if (!parentEntry)
        return 0;
    for (int n = 0;; ++n) {
        const QByteArray candidate = n == 0 ? key : '[' + QByteArray::number(n) + ']' + key;
        const IniEntry* entry = m_file->Find(candidate);
        if (!entry)
            return 0;
        if (entry->line >= parentEntry->line) {
            m_section = candidate;
            return 1;
        }
    }
}

const IniEntry* CIniFileJob::Lookup(const char* key, int index) const
{
    // No key line has an empty key; an empty one would name the section's own entry.
    if (!m_file || !key || !*key)
        return nullptr;
    return FindKey(*m_file, m_section, QByteArray::fromRawData(key, int(std::strlen(key))), index);
}

int CIniFileJob::GetString(const char* key, char* dst, int dstSize, int index) const
{
    const IniEntry* entry = Lookup(key, index);
    if (!entry || !dst)
        return 0;
    const QByteArray& value = entry->value;
    // An equal size is refused too, because the NUL needs a byte. A value that does not fit is
    // never cut, and dst stays as it was.
    if (value.size() >= dstSize)
        return 0;
    // The extra byte is the NUL that QByteArray keeps behind its data.
    std::memcpy(dst, value.constData(), size_t(value.size()) + 1);
    return 1;
}

int CIniFileJob::GetInt(const char* key, int* out, int index) const
{
    const IniEntry* entry = Lookup(key, index);
    if (!entry || !out)
        return 0;
    // Text that is not a number still counts as found and gives 0; the answer 0 means that the key
    // is missing or out is null.
    bool ok = false;
    const int value = entry->value.toInt(&ok, 10);
    *out = ok ? value : 0;
    return 1;
}

void CIniFileJob::StartTokens(const char* text, const char* delimiters)
{
    // Rows are cut one after another: the copy reuses its buffer.
    m_work.truncate(0);
    // The job cuts its own copy, so the caller may reuse the text's buffer between tokens.
    m_work.append(text ? text : "");
    m_delimiters.reset();
    for (const char* d = delimiters; d && *d; ++d)
        m_delimiters.set(uint8_t(*d));
    m_cursor = 0;
}

bool CIniFileJob::TakeToken(QByteArrayView* token)
{
    const auto isDelimiter = [this](char c) { return m_delimiters.test(uint8_t(c)); };
    // A run of delimiters is skipped as one: with ',' as delimiter, "a,,b" gives two tokens and no
    // empty one between them.
    while (m_cursor < m_work.size() && isDelimiter(m_work.at(m_cursor)))
        ++m_cursor;
    if (m_cursor >= m_work.size())
        return false;
    // The token is a view into the work buffer and holds only until the next StartTokens.
    const int start = m_cursor;
    while (m_cursor < m_work.size() && !isDelimiter(m_work.at(m_cursor)))
        ++m_cursor;
    *token = QByteArrayView(m_work.constData() + start, m_cursor - start);
    return true;
}

int CIniFileJob::CopyToken(QByteArrayView token, bool found, char* dst, int dstSize) const
{
    if (!dst || dstSize <= 0)
        return 0;
    // The cursor is already past a token that does not fit, so the next call goes on with the
    // token after it. dst becomes an empty string, as it does at the end of the row.
    if (!found || token.size() >= dstSize) {
        dst[0] = '\0';
        return 0;
    }
    std::memcpy(dst, token.data(), size_t(token.size()));
    dst[token.size()] = '\0';
    return 1;
}

int CIniFileJob::FirstToken(const char* text, const char* delimiters, char* dst, int dstSize)
{
    StartTokens(text, delimiters);
    return NextToken(dst, dstSize);
}

void CIniFileJob::FirstTokenString(const char* text, const char* delimiters, QString& out)
{
    StartTokens(text, delimiters);
    QByteArrayView token;
    out = TakeToken(&token) ? QString::fromLatin1(token.data(), token.size()) : QString();
}

int CIniFileJob::FirstTokenInt(const char* text, const char* delimiters)
{
    StartTokens(text, delimiters);
    return NextTokenInt();
}

int CIniFileJob::FirstTokenHex(const char* text, const char* delimiters)
{
    StartTokens(text, delimiters);
    return NextTokenHex();
}

int CIniFileJob::NextToken(char* dst, int dstSize)
{
    QByteArrayView token;
    const bool found = TakeToken(&token);
    return CopyToken(token, found, dst, dstSize);
}

int CIniFileJob::NextTokenInt()
{
    QByteArrayView token;
    // The result 0 stands for a missing token as well as for "0", so a caller cannot find the end
    // of a row by it.
    return TakeToken(&token) ? ScanInt(token, 10) : 0;
}

int CIniFileJob::NextTokenHex()
{
    QByteArrayView token;
    return TakeToken(&token) ? ScanInt(token, 16) : 0;
}
