#pragma once
// Bank block address lists: the blocks, by address and message type, that make up one
// stored voice of a kind.
#include "rack_xdk21_console_export.h"

#include <QByteArray>
#include <QString>

#include <vector>

class CIniFileJob;
class CMidiFormat;

struct LIBVCEDATA_ADRS {
    QByteArray address;  // the address length of its message type
    short type = 0;
};

class RACK_XDK21_CONSOLE_EXPORT CBlkAdrs {
public:
    CBlkAdrs() = default;
    virtual ~CBlkAdrs();

    // The map's formats give the address length of each row; set before loading.
    void SetFormats(const CMidiFormat* formats) { m_formats = formats; }
    // "bank_block_adrs_list" and the list sections it names; false, with no lists, on a
    // missing entry or a row whose type has no address length.
    bool LoadBankBlockAddresses(const QString& path);

    int ListCount() const { return int(m_lists.size()); }
    // 0 for a list out of range.
    int GetAdrsCount(int list) const;
    // An empty record out of range.
    LIBVCEDATA_ADRS GetAdrs(int list, int j) const;

private:
    bool ReadList(CIniFileJob& job, const QByteArray& name, std::vector<LIBVCEDATA_ADRS>* rows) const;

    std::vector<std::vector<LIBVCEDATA_ADRS>> m_lists;
    QString m_path;
    const CMidiFormat* m_formats = nullptr;
};
