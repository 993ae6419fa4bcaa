#include "console/definitions/inifiledata.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>

namespace {

// A read stops after 511 bytes, so a longer line goes on as a further line.
constexpr int kLineBufferSize = 512;

// How often each key and each section header was stored: the next copy goes straight to its
// number instead of trying every number before it (a file of many repeats parses in linear time).
using RepeatCounts = QHash<QByteArray, int>;

// Stores `entry` under `key`, or under the first free of "1" + key, "2" + key, ...
void StoreFirstFree(CIniFileData* data, RepeatCounts* repeats, const QByteArray& key, const IniEntry& entry)
{
    int& stored = (*repeats)[key];
    if (data->entries.try_emplace(key, entry).second) {
        stored = std::max(stored, 1);
        return;
    }
    for (int n = std::max(stored, 1);; ++n) {
        if (data->entries.try_emplace(QByteArray::number(n) + key, entry).second) {
            stored = n + 1;
            return;
        }
    }
}

QByteArray FirstFreeSection(const CIniFileData& data, RepeatCounts* repeats, const QByteArray& key)
{
    int& seen = (*repeats)[key];
    if (!data.Find(key)) {
        seen = std::max(seen, 1);
        return key;
    }
    for (int n = std::max(seen, 1);; ++n) {
        QByteArray candidate = '[' + QByteArray::number(n) + ']' + key;
        if (!data.Find(candidate)) {
            seen = n + 1;
            return candidate;
        }
    }
}

bool IsSectionHeader(const QByteArray& line)
{
    const int open = line.indexOf('[');
    const int close = line.indexOf(']');
    if (open < 0 || close < open)
        return false;
    const int semicolon = line.indexOf(';');
    return semicolon < 0 || semicolon > close;
}

QByteArray ValueAfter(const QByteArray& line, int equals)
{
    const int start = equals + 1;
    for (int i = start; i < line.size(); ++i) {
        const char c = line.at(i);
        if (c == ';' || c == '\t' || c == '\r')
            return line.mid(start, i - start);
    }
    return line.mid(start);
}

class Parser {
public:
    explicit Parser(CIniFileData* data) : m_data(data) {}

    void Line(const QByteArray& line, int number)
    {
        if (IsSectionHeader(line))
            Header(line, number);
        else if (!m_section.isNull())
            KeyLine(line, number);
    }

    void End(int lines) { CloseSection(lines); }

private:
    void CloseSection(int number)
    {
        if (!m_section.isNull())
            m_data->entries[m_section] = IniEntry{number, QByteArray()};
    }

    void Header(const QByteArray& line, int number)
    {
        CloseSection(number);
        const int open = line.indexOf('[');
        const int close = line.indexOf(']');
        m_section = FirstFreeSection(*m_data, &m_sectionRepeats, line.mid(open, close - open + 1));
    }

    void KeyLine(const QByteArray& line, int number)
    {
        const int equals = line.indexOf('=');
        if (equals <= 0)
            return;  // no '=', or an empty key that would collide with the section's own entry
        const int semicolon = line.indexOf(';');
        if (semicolon >= 0 && semicolon < equals)
            return;
        StoreFirstFree(m_data, &m_keyRepeats, m_section + line.left(equals), IniEntry{number, ValueAfter(line, equals)});
    }

    CIniFileData* m_data;
    QByteArray m_section;
    RepeatCounts m_keyRepeats;
    RepeatCounts m_sectionRepeats;
};

}  // namespace

const IniEntry* CIniFileData::Find(const QByteArray& key) const
{
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

namespace {

void ParseDevice(QIODevice& device, CIniFileData* data)
{
    data->opened = true;
    Parser parser(data);
    char buffer[kLineBufferSize];
    int number = 0;
    for (;;) {
        const qint64 read = device.readLine(buffer, sizeof buffer);
        if (read <= 0)
            break;
        ++number;
        parser.Line(QByteArray(buffer, int(read)), number);
    }
    parser.End(number);
}

}  // namespace

void ParseIniFile(const QString& path, CIniFileData* data)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        ParseDevice(file, data);
}

void ParseIniText(const QByteArray& text, CIniFileData* data)
{
    QBuffer buffer;
    buffer.setData(text);
    if (buffer.open(QIODevice::ReadOnly))
        ParseDevice(buffer, data);
}

const IniEntry* FindKey(const CIniFileData& data, const QByteArray& section, const QByteArray& key, int index)
{
    if (section.isNull())
        return nullptr;
    // Looked up very often: the candidate keys are built without allocating.
    QVarLengthArray<char, 256> candidate;
    for (int k = index > 0 ? index : 0; k >= 0; --k) {
        candidate.clear();
        if (k > 0) {
            char number[16];
            const auto end = std::to_chars(number, number + sizeof number, k).ptr;
            candidate.append(number, int(end - number));
        }
        candidate.append(section.constData(), section.size());
        candidate.append(key.constData(), key.size());
        if (const IniEntry* entry = data.Find(QByteArray::fromRawData(candidate.constData(), candidate.size())))
            return entry;
    }
    return nullptr;
}
