/*
 * Parses definition text into an ordered map of sections and keys and answers lookups from a hash
 * made from it. The text is cut into lines for a parser that remembers the current section and
 * puts it in front of each key. Repeats get numbered names, which FindKey rebuilds to reach a
 * given occurrence. The hash knows only what the map held at the last Index call.
 */
#include "console/definitions/inifiledata.h"

#include <QByteArrayView>
#include <QFile>
#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// A read stops after 511 bytes, so a longer line goes on as a further line.
constexpr int kLineBufferSize = 512;

// How often each key and each section header was stored: the next copy goes straight to its
// number instead of trying every number before it (a file of many repeats parses in linear time).
using RepeatCounts = QHash<QByteArray, int>;

// Stores `entry` under `key`, or under the first free of "1" + key, "2" + key, ...
void StoreFirstFree(CIniFileData* data, RepeatCounts* repeats, const QByteArray& key, const IniEntry& entry)
{
    if (data->entries.try_emplace(key, entry).second)
        return;
    // Counted only once a key repeats: most keys never do.
    int& stored = (*repeats)[key];
    // The count holds the next number to try: the first repeat finds 0, starts at 1 and leaves 2.
    // A third "size" in [A] is thus stored as "2[A]size".
    for (int n = std::max(stored, 1);; ++n) {
        if (data->entries.try_emplace(QByteArray::number(n) + key, entry).second) {
            stored = n + 1;
            return;
        }
    }
}

// Only picks the name and stores nothing; the section's entry appears when the section is closed.
// A third [A] becomes "[2][A]".
QByteArray FirstFreeSection(const CIniFileData& data, RepeatCounts* repeats, const QByteArray& key)
{
    int& seen = (*repeats)[key];
    if (!data.entries.count(key)) {
        seen = std::max(seen, 1);
        return key;
    }
    for (int n = std::max(seen, 1);; ++n) {
        QByteArray candidate = '[' + QByteArray::number(n) + ']' + key;
        if (!data.entries.count(candidate)) {
            seen = n + 1;
            return candidate;
        }
    }
}

// The brackets may stand anywhere in the line, so "key=[x]" opens section [x] too. A ';' before
// the ']' rules a header out.
bool IsSectionHeader(QByteArrayView line)
{
    const qsizetype open = line.indexOf('[');
    const qsizetype close = line.indexOf(']');
    if (open < 0 || close < open)
        return false;
    const qsizetype semicolon = line.indexOf(';');
    return semicolon < 0 || semicolon > close;
}

// The value ends before the first ';', TAB or CR, and blanks stay: "size= 4 ;x" gives " 4 ".
QByteArray ValueAfter(QByteArrayView line, qsizetype equals)
{
    const qsizetype start = equals + 1;
    for (qsizetype i = start; i < line.size(); ++i) {
        const char c = line.at(i);
        if (c == ';' || c == '\t' || c == '\r')
            return line.sliced(start, i - start).toByteArray();
    }
    return line.sliced(start).toByteArray();
}

// Holds the section that incoming lines belong to. It is null until the first header, so key lines
// before that are dropped.
class Parser {
public:
    explicit Parser(CIniFileData* data) : m_data(data) {}

    void Line(QByteArrayView line, int number)
    {
        if (IsSectionHeader(line))
            Header(line, number);
        else if (!m_section.isNull())
            KeyLine(line, number);
    }

    void End(int lines) { CloseSection(lines); }

private:
    // The entry is written at the end of a section, with the line of the next header or the last
    // line of the text. SelectSection compares these end lines.
    void CloseSection(int number)
    {
        if (!m_section.isNull())
            m_data->entries[m_section] = IniEntry{number, QByteArray()};
    }

    void Header(QByteArrayView line, int number)
    {
        // The open section must be stored before a name is chosen: with two [A] headers in a row,
        // the second would otherwise find "[A]" still free.
        CloseSection(number);
        const qsizetype open = line.indexOf('[');
        const qsizetype close = line.indexOf(']');
        m_section = FirstFreeSection(*m_data, &m_sectionRepeats, line.sliced(open, close - open + 1).toByteArray());
    }

    void KeyLine(QByteArrayView line, int number)
    {
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            return;  // no '=', or an empty key that would collide with the section's own entry
        const qsizetype semicolon = line.indexOf(';');
        // The '=' is part of a comment here: ";size=4" stores nothing.
        if (semicolon >= 0 && semicolon < equals)
            return;
        QByteArray key;
        key.reserve(m_section.size() + equals);
        // The name keeps its blanks: "size =4" in [A] is stored as "[A]size ", which a lookup of
        // "size" does not find.
        key.append(m_section).append(line.first(equals));
        StoreFirstFree(m_data, &m_keyRepeats, key, IniEntry{number, ValueAfter(line, equals)});
    }

    CIniFileData* m_data;
    QByteArray m_section;
    RepeatCounts m_keyRepeats;
    RepeatCounts m_sectionRepeats;
};

}  // namespace

const IniEntry* CIniFileData::Find(const QByteArray& key) const
{
    const auto it = m_index.constFind(key);
    return it == m_index.cend() ? nullptr : &it.value();
}

void CIniFileData::Index()
{
    m_index.clear();
    m_index.reserve(qsizetype(entries.size()));
    for (const auto& [key, entry] : entries)
        m_index.insert(key, entry);
}

void ParseIniFile(const QString& path, CIniFileData* data)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        ParseIniText(file.readAll(), data);
}

void ParseIniText(const QByteArray& text, CIniFileData* data)
{
    data->opened = true;
    Parser parser(data);
    const char* const begin = text.constData();
    const qsizetype size = text.size();
    int number = 0;
    for (qsizetype at = 0; at < size;) {
        // A line of 600 bytes is passed on as pieces of 511 and 89, each with its own number, so
        // line numbers count pieces. The newline stays in its piece.
        const qsizetype room = std::min<qsizetype>(size - at, kLineBufferSize - 1);
        const void* newline = std::memchr(begin + at, '\n', size_t(room));
        const qsizetype length = newline ? static_cast<const char*>(newline) - (begin + at) + 1 : room;
        ++number;
        parser.Line(QByteArrayView(begin + at, length), number);
        at += length;
    }
    parser.End(number);
    // Must follow End, which stores the last section's entry; indexed earlier, that section could
    // not be found.
    data->Index();
}

const IniEntry* FindKey(const CIniFileData& data, const QByteArray& section, const QByteArray& key, int index)
{
    if (section.isNull())
        return nullptr;
    // Looked up very often: the candidate keys are built without allocating.
    QVarLengthArray<char, 256> candidate;
    // Steps down from the wanted occurrence to the plain key. With two copies of "size" in [A],
    // index 5 tries "5[A]size" and so on until "1[A]size", the second copy, answers.
    for (int k = index > 0 ? index : 0; k >= 0; --k) {
        candidate.clear();
        if (k > 0) {
            char number[16];
            const auto end = std::to_chars(number, number + sizeof number, k).ptr;
            candidate.append(number, int(end - number));
        }
        candidate.append(section.constData(), section.size());
        candidate.append(key.constData(), key.size());
        // fromRawData does not copy, so the key is valid only while the candidate buffer is
        // unchanged, which holds for this one lookup.
        if (const IniEntry* entry = data.Find(QByteArray::fromRawData(candidate.constData(), candidate.size())))
            return entry;
    }
    return nullptr;
}
