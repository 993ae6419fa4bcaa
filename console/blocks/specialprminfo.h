#pragma once
// Groups of parameters tied together so that writing one member changes others.
#include "console/blocks/paramimage.h"
#include "console/map/prmaddress.h"
#include "rack_xdk21_console_export.h"

#include <QString>

#include <cstdint>
#include <vector>

class CMidiFormat;

// Function types a group can name; only the exclusive group does anything.
inline constexpr int kExclusiveGroup = 100;

struct SPECIAL_PRM_DATA {
    int funcType = 0;
    std::vector<PRM_ADDRESS> switches;  // member k's switch
    std::vector<PRM_ADDRESS> partners;  // member k's partner
};

class RACK_XDK21_CONSOLE_EXPORT CSpecialPrmInfo {
public:
    CSpecialPrmInfo() = default;
    virtual ~CSpecialPrmInfo();

    CSpecialPrmInfo(const CSpecialPrmInfo&) = delete;
    CSpecialPrmInfo& operator=(const CSpecialPrmInfo&) = delete;

    void SetContext(const CMidiFormat* formats, IParamImage* owner);

    // 0 when the file is not open, no context is set, a group's steps or addresses do not
    // fit its message types, or the groups hold too many members; 1 otherwise, with or
    // without groups.
    int LoadSpecialParams(const QString& path);

    // After a write: runs the first group that has the address as a member's switch or
    // partner. 1 when the group's function changed something.
    int RunSpecialFunctions(int type, const uint8_t* address, int length);

    int GroupCount() const { return int(m_groups.size()); }
    // Null for an index out of range.
    const SPECIAL_PRM_DATA* Group(int i) const;

private:
    enum class LoadResult { Added, Skipped, Broken };
    // Broken too when the group would hold more members than room.
    LoadResult LoadGroup(class CIniFileJob& job, const char* section, size_t room, SPECIAL_PRM_DATA* group) const;
    bool AddressFits(int type, int length) const;
    int ApplyExclusiveGroup(const SPECIAL_PRM_DATA& group, int member, bool partnerWritten);
    bool FirstByte(const PRM_ADDRESS& parameter, uint8_t** byte);
    bool SwitchOn(const PRM_ADDRESS& parameter, bool* on);
    void SwitchOff(uint8_t* byte, const PRM_ADDRESS& parameter);

    const CMidiFormat* m_formats = nullptr;
    IParamImage* m_owner = nullptr;
    QString m_path;
    std::vector<SPECIAL_PRM_DATA> m_groups;
};
