/*
 * Loads numbered sections until the first that fails and keeps one memory offset from each.
 * SetFormats must come before LoadBlockCopyRules, because rows are checked against the address
 * length of their type; without formats nothing loads.
 */
#include "console/voices/copyblkinfo.h"

#include "console/definitions/inifilejob.h"
#include "console/messages/midiformat.h"
#include "console/map/prmaddress.h"

namespace {

constexpr int kRowSize = 512;

}  // namespace

CCopyBlkInfo::~CCopyBlkInfo() = default;

int CCopyBlkInfo::LoadBlockCopyRules(const QString& path)
{
    m_path = path;
    m_sections.clear();
    CIniFileJob job(path);
    for (int n = 0; job.IsOpen() && m_formats != nullptr; ++n) {
        COPY_BLK_INFO info;
        // If section 2 is broken, sections 0 and 1 stay and section 3 is not read.
        if (!LoadSection(job, n, &info))
            break;
        m_sections.push_back(info);
    }
    return 1;
}

// Only the keys that decide whether a section loads, and its memory offset, are read:
// nothing else of a section is used.
bool CCopyBlkInfo::LoadSection(CIniFileJob& job, int n, COPY_BLK_INFO* info) const
{
    const QByteArray section = "PrmCopyInfo" + QByteArray::number(n);
    int triggers = 0;
    int rows = 0;
    if (!job.SelectSection(section.constData()) || !job.GetInt("trigger_size", &triggers)
        || !job.GetInt("blk_size", &rows) || triggers < 0 || rows < 0 || !TriggerRowsFit(job, triggers, rows))
        return false;
    int maxSize = 0;
    // The offset is read only where MemoryMaxSize exists; otherwise it stays 0.
    if (job.GetInt("MemoryMaxSize", &maxSize))
        job.GetInt("MemoryOffsetSize", &info->memoryOffset);
    return true;
}

// Checks the rows without keeping them: trigger_size 2 and blk_size 3 require the keys trigger0,
// trigger1, 0, 1 and 2.
bool CCopyBlkInfo::TriggerRowsFit(CIniFileJob& job, int triggers, int rows) const
{
    for (int t = 0; t < triggers; ++t) {
        int value = 0;
        if (!job.GetInt(("trigger" + QByteArray::number(t)).constData(), &value))
            return false;
    }
    for (int r = 0; r < rows; ++r) {
        char row[kRowSize];
        char token[kRowSize];
        QByteArray address;
        if (!job.GetString(QByteArray::number(r).constData(), row))
            return false;
        const int type = job.FirstTokenInt(row, kRowDelimiters);
        job.NextToken(token);
        if (type < 0 || type >= m_formats->MidiTypeCount()
            || !ReadHexAddress(token, m_formats->AddressLength(type), &address))
            return false;
    }
    return true;
}

int CCopyBlkInfo::MemoryOffset(int n) const
{
    return n >= 0 && n < Count() ? m_sections[size_t(n)].memoryOffset : 0;
}
