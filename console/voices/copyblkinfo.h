#pragma once
// Block copy rules: a numbered series of sections, of which the system uses the memory
// offset that voice header items subtract.
#include "rack_xdk21_console_export.h"

#include <QString>

#include <vector>

class CMidiFormat;
class CIniFileJob;

struct COPY_BLK_INFO {
    int memoryOffset = 0;  // "MemoryOffsetSize"
};

class RACK_XDK21_CONSOLE_EXPORT CCopyBlkInfo {
public:
    CCopyBlkInfo() = default;
    virtual ~CCopyBlkInfo();

    CCopyBlkInfo(const CCopyBlkInfo&) = delete;
    CCopyBlkInfo& operator=(const CCopyBlkInfo&) = delete;

    void SetFormats(const CMidiFormat* formats) { m_formats = formats; }

    // "PrmCopyInfo0", "PrmCopyInfo1", ... up to the first that is missing or broken. Always 1.
    int LoadBlockCopyRules(const QString& path);

    int Count() const { return int(m_sections.size()); }
    // 0 when there are not that many sections.
    int MemoryOffset(int n) const;

private:
    bool LoadSection(CIniFileJob& job, int n, COPY_BLK_INFO* info) const;
    bool TriggerRowsFit(CIniFileJob& job, int triggers, int rows) const;

    const CMidiFormat* m_formats = nullptr;
    QString m_path;
    std::vector<COPY_BLK_INFO> m_sections;
};
