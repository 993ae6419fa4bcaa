/*
 * Loads lists of typed addresses from a definition file and hands out copies of their rows by list
 * and row index. A name list gives the sections, and each section becomes one list in the same
 * order, so a list's index is its position among the names. The formats must be set first, and one
 * bad row empties the whole set.
 */
#include "console/messages/blkadrs.h"

#include "console/definitions/buffers.h"
#include "console/definitions/definitionlist.h"
#include "console/messages/midiformat.h"

CBlkAdrs::~CBlkAdrs() = default;

bool CBlkAdrs::LoadBankBlockAddresses(const QString& path)
{
    m_path = path;
    m_lists.clear();
    CIniFileJob job(path);
    std::vector<QByteArray> names;
    if (!m_formats || !job.IsOpen() || !ReadNameList(job, "bank_block_adrs_list", &names))
        return CIniFileJob::Fail();
    for (const QByteArray& name : names) {
        std::vector<LIBVCEDATA_ADRS> rows;
        if (!ReadList(job, name, &rows)) {
            m_lists.clear();
            return CIniFileJob::Fail();
        }
        m_lists.push_back(std::move(rows));
    }
    return true;
}

bool CBlkAdrs::ReadList(CIniFileJob& job, const QByteArray& name, std::vector<LIBVCEDATA_ADRS>* rows) const
{
    int count = 0;
    if (!SelectList(job, name.constData(), &count))
        return false;
    for (int j = 0; j < count; ++j) {
        char row[kDefinitionRowSize];
        char hex[kDefinitionRowSize];
        if (!ReadRow(job, j, row))
            return false;
        LIBVCEDATA_ADRS entry;
        const int type = job.FirstTokenInt(row, kRowDelimiters);
        job.NextToken(hex);
        const short length = m_formats->AddressLength(type);
        // The row's type decides how many address bytes are parsed; 0 covers both an unknown type
        // and a format without an address.
        if (length == 0 || !HexBytes(hex, length, &entry.address))
            return false;
        entry.type = short(type);
        rows->push_back(entry);
    }
    return true;
}

int CBlkAdrs::GetAdrsCount(int list) const
{
    return list >= 0 && list < ListCount() ? int(m_lists[size_t(list)].size()) : 0;
}

LIBVCEDATA_ADRS CBlkAdrs::GetAdrs(int list, int j) const
{
    if (j < 0 || j >= GetAdrsCount(list))
        return LIBVCEDATA_ADRS{};
    return m_lists[size_t(list)][size_t(j)];
}
