/*
 * Parses a definition file line by line into one flat map whose keys are the bracketed section
 * followed by the key name. Repeated sections and keys are kept under numbered prefixes, and
 * FindKey tries those of repeated keys from a wanted index downwards. Each section also gets an
 * entry under its own name, written when the next header or the end of the file closes it.
 */
#include "console/inifiledata.h"

#include <QFile>

namespace {

// A read stops after 511 bytes, so a longer line goes on as a further line.
constexpr int kLineBufferSize = 512;

QString FirstFreeKey(const CIniFileData& data, const QString& key, const QString& prefixFormat)
{
    if (!data.Find(key))
        return key;
    for (int n = 1;; ++n) {
        // A second [A] becomes [1][A]; a second x in [A] becomes 1[A]x, the form FindKey looks up.
        QString candidate = prefixFormat.arg(n) + key;
        if (!data.Find(candidate))
            return candidate;
    }
}

bool IsSectionHeader(const QByteArray& line)
{
    const int open = line.indexOf('[');
    const int close = line.indexOf(']');
    if (open < 0 || close < open)
        return false;
    const int semicolon = line.indexOf(';');
    // A semicolon ahead of the closing bracket makes the line a comment, one behind it does not.
    return semicolon < 0 || semicolon > close;
}

QByteArray ValueAfter(const QByteArray& line, int equals)
{
    const int start = equals + 1;
    for (int i = start; i < line.size(); ++i) {
        const char c = line.at(i);
        // Stopping at the carriage return also drops the newline behind it; leading blanks are
        // kept.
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
            m_data->entries[m_section] = IniEntry{number, QString()};
    }

    void Header(const QByteArray& line, int number)
    {
        // Closing comes first because it stores the old section's name; otherwise an equal header
        // right after it would find that name free and merge with it.
        CloseSection(number);
        const int open = line.indexOf('[');
        const int close = line.indexOf(']');
        const QString key = QString::fromLatin1(line.mid(open, close - open + 1));
        m_section = FirstFreeKey(*m_data, key, QStringLiteral("[%1]"));
    }

    void KeyLine(const QByteArray& line, int number)
    {
        const int equals = line.indexOf('=');
        if (equals <= 0)
            return;  // no '=', or an empty key that would collide with the section's own entry
        const int semicolon = line.indexOf(';');
        if (semicolon >= 0 && semicolon < equals)
            return;
        const QString key = m_section + QString::fromLatin1(line.left(equals));
        const QString stored = FirstFreeKey(*m_data, key, QStringLiteral("%1"));
        m_data->entries[stored] = IniEntry{number, QString::fromLatin1(ValueAfter(line, equals))};
    }

    CIniFileData* m_data;
    QString m_section;
};

}  // namespace

const IniEntry* CIniFileData::Find(const QString& key) const
{
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

void ParseIniFile(const QString& path, CIniFileData* data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    data->opened = true;
    Parser parser(data);
    char buffer[kLineBufferSize];
    int number = 0;
    for (;;) {
        const qint64 read = file.readLine(buffer, sizeof buffer);
        if (read <= 0)
            break;
        // Counts reads, so a line of 600 bytes takes two numbers.
        ++number;
        parser.Line(QByteArray(buffer, int(read)), number);
    }
    parser.End(number);
}

const IniEntry* FindKey(const CIniFileData& data, const QString& section, const QString& key, int index)
{
    if (section.isNull())
        return nullptr;
    const QString plain = section + key;
    // For index 2 the order is 2[A]x, 1[A]x, [A]x, so the last duplicate not beyond the index
    // wins; a negative index counts as 0.
    for (int k = index > 0 ? index : 0; k > 0; --k) {
        if (const IniEntry* entry = data.Find(QString::number(k) + plain))
            return entry;
    }
    return data.Find(plain);
}
