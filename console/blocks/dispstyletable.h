#pragma once
// Text tables of display styles: value bytes, as hex text, to the text shown.
#include "rack_xdk21_console_export.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <vector>

class CIniFileJob;
class CPlugInBoardBlk;

struct DSOBJ {
    QByteArray name;   // null for an empty table
    int keyBytes = 0;  // low byte: trailing value bytes that form the key, 0 all
    QMap<QString, QString> texts;

    // The text of `length` value bytes, or a null text.
    QString Text(const uint8_t* value, int length) const;
};

enum class RepeatedKeys { LastRowWins, FirstRowWins };

// "DispStyleList" and the entry sections it names: found after the list when `parent`
// is given, else the first of that name. With `boards`, "PlugInBoardName" and
// "PlugInVoiceFileName" take one row per board after their row 0.
RACK_XDK21_CONSOLE_EXPORT bool LoadDispStyleTables(CIniFileJob& job, const char* parent, RepeatedKeys repeated,
                                                   const CPlugInBoardBlk* boards, std::vector<DSOBJ>* tables);

// Two upper-case hex digits per byte, first byte first.
RACK_XDK21_CONSOLE_EXPORT QString HexKey(const uint8_t* bytes, int length);
