#pragma once
// Assign styles of one map: how a parameter's device bytes become its big-endian
// value bytes and back. Styles below 100 are built in; style n from 100 up is row
// n - 100 of the map's "AssignStyleList", whose values number the entries of a table.
#include "rack_xdk21_console_export.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class CIniFileJob;
class CPlugInBoardBlk;

struct AS_INFO {
    int16_t min = 0;
    int16_t max = 0;
    int16_t dataIndex = 0;
};

struct AS_DATA {
    int16_t count = 0;
    int16_t entrySize = 0;  // only the low byte counts
    QByteArray entries;     // count x entry size bytes

    int EntrySize() const { return entrySize & 0xFF; }
    const uint8_t* Entry(int i) const;
};

// "AssignStyleList" and "AssignStyleDataList" with the entry sections the latter names:
// found after the list when `parent` is given, else the first of that name. With
// `boards`, the section "PlugInBoardType" takes one entry per board after its row 0.
// False on anything missing, and on an entry shorter than its section's "prmSize".
RACK_XDK21_CONSOLE_EXPORT bool LoadAssignStyleTables(CIniFileJob& job, const char* parent,
                                                     const CPlugInBoardBlk* boards, std::vector<AS_INFO>* rows,
                                                     std::vector<AS_DATA>* tables);

class RACK_XDK21_CONSOLE_EXPORT CAsgnStyle {
public:
    CAsgnStyle() = default;
    virtual ~CAsgnStyle();

    CAsgnStyle(const CAsgnStyle&) = delete;
    CAsgnStyle& operator=(const CAsgnStyle&) = delete;

    // 1 when both lists were read, else 0.
    int LoadAssignStyles(const QString& path, const CPlugInBoardBlk* boards);

    // 1 on success, 0 (nothing written) when a table style has no entry for the bytes.
    int Decode(int style, const uint8_t* device, uint8_t* value, int length) const;
    int Encode(int style, const uint8_t* value, uint8_t* device, int length) const;
    // Built-in styles decode the parameter's range bytes; table styles give their row's bound.
    int MinValue(int style, const uint8_t* bytes, uint8_t* value, int length) const;
    int MaxValue(int style, const uint8_t* bytes, uint8_t* value, int length) const;

    // Bytes of the value form of a parameter of `length` device bytes: what Decode, MinValue
    // and MaxValue write and Encode reads.
    int ValueSize(int style, int length) const;

    int StyleCount() const { return int(m_rows.size()); }
    int TableCount() const { return int(m_tables.size()); }

private:
    int DecodeTable(int row, const uint8_t* device, uint8_t* value, int length) const;
    int EncodeTable(int row, const uint8_t* value, uint8_t* device, int length) const;
    const AS_DATA* Table(int row) const;

    std::vector<AS_INFO> m_rows;
    std::vector<AS_DATA> m_tables;
};

// Value bytes as a big-endian unsigned number; of more than four bytes the last four count.
RACK_XDK21_CONSOLE_EXPORT uint32_t BytesToNumber(const uint8_t* bytes, int length);
