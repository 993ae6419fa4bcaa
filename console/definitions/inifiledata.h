#pragma once
// One definition file, parsed once: every section and key as an ordered map.
#include "rack_xdk21_console_export.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <map>

struct RACK_XDK21_CONSOLE_EXPORT IniEntry {
    int line = 0;      // a key's own line; for a section, the line that ended it
    QByteArray value;  // Latin-1 as read; null for a section
};

// Keys, Latin-1 as read (byte order is the order of Qt strings over Latin-1):
// "[Name]" for a section, "[n][Name]" for its (n+1)-th copy in the file,
// section + key for a key, "n" + section + key for its (n+1)-th occurrence.
class RACK_XDK21_CONSOLE_EXPORT CIniFileData {
public:
    bool opened = false;
    std::map<QByteArray, IniEntry> entries;

    // Answers from the index that the parse made of `entries`.
    const IniEntry* Find(const QByteArray& key) const;
    // Makes the index after `entries` changed.
    void Index();

private:
    // A lookup in the ordered map compares many keys of the same section byte by byte.
    // The entries share their bytes with the map's, and a copy of the data stays whole.
    QHash<QByteArray, IniEntry> m_index;
};

// Fills `data` from the file; a file that cannot be opened leaves `opened` false.
RACK_XDK21_CONSOLE_EXPORT void ParseIniFile(const QString& path, CIniFileData* data);
// The same for a file's bytes already in memory.
RACK_XDK21_CONSOLE_EXPORT void ParseIniText(const QByteArray& text, CIniFileData* data);

// The value of `key` in `section` (a section key such as "[Name]"), occurrence
// `index` (-1 or 0 the first); an occurrence beyond the last gives the last.
RACK_XDK21_CONSOLE_EXPORT const IniEntry* FindKey(const CIniFileData& data, const QByteArray& section,
                                                  const QByteArray& key, int index);
