#pragma once
// Display styles of one map: the text that value bytes show. Styles 1 to 37 are
// formulas; style n from 100 is entry n - 100 of "DispStyleList"; from 500 on, beyond
// that list, entry n - 500 of the current plug-in board's own list.
#include "console/blocks/dispstyletable.h"
#include "rack_xdk21_console_export.h"

#include <QString>

#include <cstdint>
#include <vector>

class CEditorBlk;
class CPlugInBoardBlk;

class RACK_XDK21_CONSOLE_EXPORT CDispStyle {
public:
    CDispStyle() = default;
    virtual ~CDispStyle();

    CDispStyle(const CDispStyle&) = delete;
    CDispStyle& operator=(const CDispStyle&) = delete;

    // 1 when the list and all its entries were read, else 0.
    int LoadDispStyles(const QString& path, const CPlugInBoardBlk* boards);

    // 1 and the text when the style gives one; `context` reaches the map's boards.
    int ValueText(int style, const uint8_t* value, int length, QString* text, const CEditorBlk* context) const;

    int StyleCount() const { return int(m_tables.size()); }
    // Null when out of range.
    const DSOBJ* Entry(int i) const;

    static int BuiltInText(int style, const uint8_t* value, int length, QString* text);

private:
    int TableText(int style, const uint8_t* value, int length, QString* text, const CEditorBlk* context) const;

    std::vector<DSOBJ> m_tables;
};
