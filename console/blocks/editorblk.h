#pragma once
// The memory of one parameter map: its blocks with their images and parameters, the
// map's common settings, assign rules and part solo and mute. Read once from the map's
// definition file.
#include "console/messages/assignrule.h"
#include "console/blocks/blk.h"
#include "console/blocks/editorblkowner.h"
#include "console/blocks/initlink.h"
#include "rack_xdk21_console_export.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

class CIniFileJob;
class CMidiFormat;
class CPlugInBoardBlk;

// Where an address's bytes are: its block, parameter, instance and image offset.
struct PARAM_REF {
    BLK* blk = nullptr;
    BLKPRM* prm = nullptr;
    int position = 0;  // of the parameter in its block's list
    int index = 0;     // instance
    int at = 0;        // first byte in the block's images

    bool IsValid() const { return prm != nullptr; }
};

struct PARTASSIGN_DATA {
    short value = -1;  // -1 when the row gives none
    short type = 0;
    QByteArray address;
    QByteArray data;
};

class RACK_XDK21_CONSOLE_EXPORT CEditorBlk : public IInitLinkTargets {
public:
    CEditorBlk();
    virtual ~CEditorBlk();

    CEditorBlk(const CEditorBlk&) = delete;
    CEditorBlk& operator=(const CEditorBlk&) = delete;

    void Attach(IEditorBlkOwner* owner, const CMidiFormat* formats);
    // Every section of the map's block definition; false on anything missing or not
    // fitting. Needs Attach first.
    bool LoadEditorBlock(const QString& path);

    // --- lookup; `type` is a message type index, addresses have its address length
    int BlockCount() const { return int(m_blocks.size()); }
    BLK* Block(int i);
    // The block holding the address, substituted by the current board's block of the same
    // name; `base` gets the instance-0 address. Null when no block holds it.
    BLK* FindBlock(int type, const uint8_t* address, QByteArray* base = nullptr);
    BLK* FindBaseBlock(int type, const uint8_t* address, QByteArray* base = nullptr);
    // Block, parameter, instance and offset of a parameter's address.
    PARAM_REF Resolve(int type, const uint8_t* address);
    bool FindAddress(int type, const uint8_t* address, BLK** blk, BLKPRM** prm);
    bool FindParamIndex(int type, const uint8_t* address, BLK** blk, BLKPRM** prm, int* position);
    bool IsValidParam(int type, const uint8_t* address);
    bool GetParamInfo(int type, const uint8_t* address, PRM_INFO* info);
    // Pointer to the parameter's bytes in the current (or initial) image.
    bool GetParamData(int type, const uint8_t* address, uint8_t** data, int* size);
    bool GetInitialParamData(int type, const uint8_t* address, uint8_t** data, int* size);
    // The parameter's bytes from the current image, `skip` bytes further; the size copied.
    int ReadParamBytes(int type, const uint8_t* address, uint8_t* destination);
    int ReadParamBytesAt(int type, const uint8_t* address, uint8_t* destination, int skip);
    // The address of the parameter n places further in the block's list, same instance.
    bool GetLinkedAddress(int type, const uint8_t* address, int n, QByteArray* linked);
    // Parameter n mod P of instance n div P of block `block` (P parameters).
    bool GetParamAddress(int block, int n, uint8_t address[3]);
    BLK* FindSameBlock(const BLK& blk);
    char NameTerminator() const { return m_terminator; }
    const ASSIGN_RULE_DATA* AssignRule(int index) const;

    // --- writing
    bool WriteParam(int type, const uint8_t* address, const uint8_t* value, int* linked, bool applyLinks, bool send,
                    bool noSurfaceNotice);
    // A received dump over the block holding the address; refused when shorter than the block.
    bool StoreBlockData(int type, const uint8_t* address, const uint8_t* data, int length);
    // Replaces the parameter's record; refused when its tables do not fit the parameter's.
    bool UpdateParamRecord(int type, const uint8_t* address, const BLKPRM& record);

    // --- initial-data links
    // After a write of `address`: the targets of its link get the definitions and
    // initial data that the new value chooses.
    bool ApplyLinksOnWrite(int type, const uint8_t* address, const uint8_t* value, int size, int link);
    // The same for a parameter's current value, without touching the current image or
    // sending; the initial image takes the initial data when the owner's flag says so.
    bool ApplyInitLink(int type, const uint8_t* address, const uint8_t* value, int size, int link);
    // ApplyInitLink for every instance of every linked parameter, with its current value.
    void ApplyAllInitLinks();
    // The target instance gets the item's size (for the whole parameter), range, styles
    // and name; false when the item is larger than the parameter's defined size.
    bool ApplyLinkDefinition(const PARAM_REF& target, const INITDATAITEM& item);
    const CinitLink& InitLinks() const { return m_links; }
    int TargetParamSize(int16_t type, const QByteArray& base, const QByteArray& mask) const override;

    // --- part solo and mute; `part` indexes the solo/mute address list
    bool SetSolo(int part, bool flag);
    bool SetMute(int part, bool flag);
    bool IsSoloed(int part) const;
    bool IsMuted(int part) const;
    bool AnySolo() const;
    bool AnyMute() const;
    int SoloMuteCount() const { return int(m_soloMuteAddresses.size()); }
    const uint8_t* SoloMuteAddress(int part, int* type) const;
    void SendPartMute(int part, bool muted);
    bool PassesSoloMute(int type, const uint8_t* address, int length) const;

    // --- boards
    void SetBoards(CPlugInBoardBlk* boards) { m_boards = boards; }
    CPlugInBoardBlk* Boards() const { return m_boards; }
    const CMidiFormat* Formats() const { return m_formats; }

    // --- common settings as read
    const QString& Path() const { return m_path; }
    int EditMode() const { return m_editMode; }
    int VoiceMode() const { return m_voiceMode; }
    int PartMode() const { return m_partMode; }
    const int* LibMode() const { return m_libMode; }
    const int* InitialEdit() const { return m_initialEdit; }
    int StoreMode() const { return m_storeMode; }
    const QString& InitFile() const { return m_initFile; }
    bool CustomMode() const { return m_customMode; }
    int SaveMode() const { return m_saveMode; }
    const CStrArray* ParamNames(int block) const;
    const std::vector<uint32_t>& DisabledCommands() const { return m_disableCmd; }
    const std::vector<PARTASSIGN_DATA>& PartAssigns() const { return m_partAssigns; }
    const QByteArray& VoiceModeTemplate() const { return m_voiceModeTemplate; }
    int VoiceModeDataPos() const { return m_voiceDataPos; }
    uint8_t VoiceModeOn() const { return m_modeOn; }
    uint8_t VoiceModeOff() const { return m_modeOff; }
    uint8_t PartMax() const { return m_partMax; }
    uint8_t BoardMax() const { return m_boardMax; }
    int AutomaticMidiChannel() const { return m_automaticMidiCh; }
    int PartDataPos() const { return m_partDataPos; }
    int PartDataStatus() const { return m_partDataStatus; }
    int PartWaitTime() const { return m_waitTime; }
    const QByteArray& InvalidNumbers() const { return m_invalidNum; }
    const QByteArray& InvalidHeadNumbers() const { return m_invalidHeadNum; }
    bool SoloMode() const { return m_soloMode; }
    bool MuteMode() const { return m_muteMode; }

private:
    bool LoadCommonInfo(CIniFileJob& job);
    bool LoadVoiceMode(CIniFileJob& job);
    bool LoadVoiceNameInfo(CIniFileJob& job);
    bool LoadPartMode(CIniFileJob& job);
    bool LoadDisableCmd(CIniFileJob& job);
    bool LoadAssignRules(CIniFileJob& job);
    bool LoadSaveInfo(CIniFileJob& job);
    bool LoadSoloMuteInfo(CIniFileJob& job);
    void FreeBlocks();
    void IndexRanges();

    BLK* LocateBlock(int type, const uint8_t* address, QByteArray* base, bool substitute);
    // Sends a parameter message of `blk` through port 0; the caller asks solo and mute first.
    void SendParam(const BLK& blk, const uint8_t* address, const uint8_t* data, int size);
    void NotifySurface(int type, const uint8_t* address, const uint8_t* value, int size);
    int AddressLength(int type) const;
    // The link's address list and chosen data for a trigger's new value.
    bool LookupLink(int type, const uint8_t* address, const uint8_t* value, int size, int link,
                    const std::vector<INITADRS_DATA>** targets, const INITDATA** data);
    // A kept one-byte value clamped into the instance's new range.
    void KeepValueInRange(const PARAM_REF& target);

    QString m_path;
    CinitLink m_links;
    IEditorBlkOwner* m_owner = nullptr;
    int m_editMode = 0;
    int m_voiceMode = 0;
    int m_partMode = 0;
    int m_libMode[2] = {0, 0};
    int m_initialEdit[2] = {-1, -1};
    int m_storeMode = 0;
    QString m_initFile;
    bool m_customMode = false;
    int m_saveMode = 0;
    std::vector<BLK> m_blocks;
    // By message type and first address byte: the blocks' ranges that may hold such an
    // address, as (block, range) in block order.
    QHash<int, std::vector<std::pair<int, int>>> m_rangesByLead;
    std::vector<CStrArray> m_paramNames;
    const CMidiFormat* m_formats = nullptr;
    CPlugInBoardBlk* m_boards = nullptr;

    // voice-mode message
    int m_voiceDataPos = 0;
    uint8_t m_modeOn = 0;
    uint8_t m_modeOff = 0;
    QByteArray m_voiceModeTemplate;

    std::vector<uint32_t> m_disableCmd;
    std::vector<ASSIGN_RULE_DATA> m_assignRules;

    // part mode
    uint8_t m_partMax = 0;
    uint8_t m_boardMax = 0;
    int m_automaticMidiCh = 0;
    int m_partDataPos = 0;
    int m_partDataStatus = 0;
    int m_waitTime = 0;
    std::vector<PARTASSIGN_DATA> m_partAssigns;

    // voice names
    char m_terminator = ' ';
    QByteArray m_invalidNum;
    QByteArray m_invalidHeadNum;

    // part solo and mute
    bool m_soloMode = false;
    bool m_muteMode = false;
    short m_soloMuteType = 0;
    std::vector<uint8_t> m_soloFlags;
    std::vector<uint8_t> m_muteFlags;
    std::vector<QByteArray> m_soloMuteAddresses;
};
