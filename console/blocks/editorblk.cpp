/*
 * Turns message addresses into bytes of the blocks' images, and reads, writes and sends parameters
 * through that lookup. IndexRanges files the ranges by type and first address byte, LocateBlock
 * picks the range that holds an address and reduces it to its instance-0 form, and Resolve finds
 * the parameter, instance and image offset from there. The accessors below Resolve work on its
 * result, so a change to it reaches them all. Attach must come first, because without formats
 * every address length is 0 and no lookup succeeds. The index must be rebuilt whenever the block
 * list changes.
 */
#include "console/blocks/editorblk.h"

#include "console/messages/midictrl.h"
#include "console/messages/midiformat.h"
#include "console/blocks/pluginboardblk.h"

#include <cstring>

CEditorBlk::CEditorBlk() = default;

CEditorBlk::~CEditorBlk()
{
    FreeBlocks();
}

// Owner, formats and boards stay attached, so a reload needs no second Attach. BLK and BLKPRM
// pointers handed out earlier are dead after this call.
void CEditorBlk::FreeBlocks()
{
    // A reload starts from the defaults of every optional key.
    m_editMode = m_voiceMode = m_partMode = m_storeMode = m_saveMode = 0;
    m_libMode[0] = m_libMode[1] = 0;
    m_initialEdit[0] = m_initialEdit[1] = -1;
    m_initFile.clear();
    m_customMode = false;
    m_voiceModeTemplate.clear();
    m_terminator = ' ';
    m_invalidNum.clear();
    m_invalidHeadNum.clear();
    m_automaticMidiCh = 0;
    m_soloMode = m_muteMode = false;
    m_blocks.clear();
    m_rangesByLead.clear();
    m_paramNames.clear();
    m_assignRules.clear();
    m_partAssigns.clear();
    m_disableCmd.clear();
    m_soloFlags.clear();
    m_muteFlags.clear();
    m_soloMuteAddresses.clear();
}

// Both pointers are kept but not owned, so the objects must outlive their use here.
void CEditorBlk::Attach(IEditorBlkOwner* owner, const CMidiFormat* formats)
{
    m_owner = owner;
    m_formats = formats;
}

// Callers take 0 as "unknown type" and refuse the address.
int CEditorBlk::AddressLength(int type) const
{
    return m_formats ? m_formats->AddressLength(type) : 0;
}

BLK* CEditorBlk::Block(int i)
{
    return i >= 0 && i < BlockCount() ? &m_blocks[size_t(i)] : nullptr;
}

namespace {

// The shift leaves the low eight bits to the lead byte, so type 2 with lead 0x43 gives 0x243 and
// no two pairs share a key.
int LeadKey(int type, uint8_t lead) { return type << 8 | lead; }

}  // namespace

// A range is entered once for each first byte it can have: low 0x10 and high 0x1F make sixteen
// entries. The entries are positions in the block and range lists, so reordering either list makes
// them wrong until the next call.
void CEditorBlk::IndexRanges()
{
    m_rangesByLead.clear();
    for (size_t b = 0; b < m_blocks.size(); ++b) {
        const BLK& blk = m_blocks[b];
        for (size_t r = 0; r < blk.ranges.size(); ++r) {
            const BLKADRINFO& range = blk.ranges[r];
            // The counter is an int because a byte would wrap at a high of 0xFF and the loop would
            // not end.
            for (int lead = uint8_t(range.low[0]); lead <= uint8_t(range.high[0]); ++lead)
                m_rangesByLead[LeadKey(blk.midi, uint8_t(lead))].emplace_back(int(b), int(r));
        }
    }
}

BLK* CEditorBlk::LocateBlock(int type, const uint8_t* address, QByteArray* base, bool substitute)
{
    const int length = AddressLength(type);
    if (!address || length == 0)
        return nullptr;
    const auto candidates = m_rangesByLead.constFind(LeadKey(type, address[0]));
    if (candidates == m_rangesByLead.constEnd())
        return nullptr;
    // Ranges may share a first byte, so each candidate is checked against the full address. The
    // first that holds it wins, which makes block order the tie-break.
    for (const auto& [b, r] : *candidates) {
        BLK& blk = m_blocks[size_t(b)];
        const BLKADRINFO& range = blk.ranges[size_t(r)];
        if (!range.Holds(address))
            continue;
        // The base is the key of paramRows. If only the second byte varies and its low is 00,
        // address 08 05 07 becomes 08 00 07.
        if (base) {
            *base = QByteArray(reinterpret_cast<const char*>(address), length);
            for (int k = 0; k < length; ++k) {
                if (range.Varies(k))
                    (*base)[k] = range.low[k];
            }
        }
        // Substitution comes after the base is made, so the base follows this map's range even
        // when a board's block is returned.
        BLK* found = &blk;
        if (substitute && m_boards)
            found = m_boards->SubstituteBlock(found);
        return found;
    }
    return nullptr;
}

BLK* CEditorBlk::FindBlock(int type, const uint8_t* address, QByteArray* base)
{
    return LocateBlock(type, address, base, true);
}

BLK* CEditorBlk::FindBaseBlock(int type, const uint8_t* address, QByteArray* base)
{
    return LocateBlock(type, address, base, false);
}

// Each failure returns an invalid reference, which callers must test before using its pointers.
PARAM_REF CEditorBlk::Resolve(int type, const uint8_t* address)
{
    PARAM_REF ref;
    QByteArray base;
    BLK* blk = FindBlock(type, address, &base);
    if (!blk)
        return ref;
    // A range can cover addresses that no parameter has; these end here.
    const auto row = blk->paramRows.constFind(base);
    if (row == blk->paramRows.constEnd())
        return ref;
    BLKPRM& prm = blk->params[size_t(*row)];
    const BLKADRINFO& range = blk->ranges[prm.range];
    // Each byte's distance from its low is scaled by the number of values the next byte takes.
    // With low 08 00 00, a second byte running from 00 to 0F and a fixed last byte whose from and
    // to are 0, address 08 05 07 gives 0 * 16 + 5 * 1 = 5.
    int index = 0;
    // The last byte is the parameter number; it never counts towards the instance.
    for (int k = 0; k + 1 < int(base.size()); ++k)
        index += (address[k] - uint8_t(range.low[k])) * (uint8_t(range.to[k + 1]) - uint8_t(range.from[k + 1]) + 1);
    // Instances lie a stride apart: offset 7, stride 32 and instance 5 give 7 + 5 * 32 = 167.
    const int at = prm.offset + index * range.stride;
    // An address of the block's range need not be one of the parameter's instances.
    if (index < 0 || index >= range.InstanceCount() || at + prm.size > blk->MemSize)
        return ref;
    ref.blk = blk;
    ref.prm = &prm;
    ref.position = *row;
    ref.index = index;
    ref.at = at;
    return ref;
}

bool CEditorBlk::FindAddress(int type, const uint8_t* address, BLK** blk, BLKPRM** prm)
{
    int position = 0;
    return FindParamIndex(type, address, blk, prm, &position);
}

// The outputs are left untouched when the address does not resolve.
bool CEditorBlk::FindParamIndex(int type, const uint8_t* address, BLK** blk, BLKPRM** prm, int* position)
{
    const PARAM_REF ref = Resolve(type, address);
    if (!ref.IsValid())
        return false;
    *blk = ref.blk;
    *prm = ref.prm;
    *position = ref.position;
    return true;
}

bool CEditorBlk::IsValidParam(int type, const uint8_t* address)
{
    return Resolve(type, address).IsValid();
}

// Size and link belong to the whole parameter, while styles, name and limits are taken for the
// instance. The limit pointers lead into the parameter's own tables, so a later link or record
// update changes or invalidates what they show.
bool CEditorBlk::GetParamInfo(int type, const uint8_t* address, PRM_INFO* info)
{
    const PARAM_REF ref = Resolve(type, address);
    if (!ref.IsValid())
        return false;
    const BLKPRM& prm = *ref.prm;
    // The limit tables are spaced by slot, not by size, because a link can make the size smaller
    // without moving the entries. With slot 2, instance 3 starts at byte 6.
    const int at = ref.index * prm.slot;
    info->size = prm.size;
    info->initLink = prm.initLink;
    info->assignStyle = prm.assignStyles[size_t(ref.index)];
    info->dispStyle = prm.dispStyles[size_t(ref.index)];
    info->name = prm.names.At(ref.index);
    info->minimum = reinterpret_cast<const uint8_t*>(prm.minimum.constData()) + at;
    info->maximum = reinterpret_cast<const uint8_t*>(prm.maximum.constData()) + at;
    return true;
}

// Bytes written through the pointer change the image alone: no message is sent and no link is
// applied.
bool CEditorBlk::GetParamData(int type, const uint8_t* address, uint8_t** data, int* size)
{
    const PARAM_REF ref = Resolve(type, address);
    if (!ref.IsValid())
        return false;
    *data = reinterpret_cast<uint8_t*>(ref.blk->current.data()) + ref.at;
    *size = ref.prm->size;
    return true;
}

bool CEditorBlk::GetInitialParamData(int type, const uint8_t* address, uint8_t** data, int* size)
{
    const PARAM_REF ref = Resolve(type, address);
    if (!ref.IsValid())
        return false;
    *data = reinterpret_cast<uint8_t*>(ref.blk->initial.data()) + ref.at;
    *size = ref.prm->size;
    return true;
}

int CEditorBlk::ReadParamBytes(int type, const uint8_t* address, uint8_t* destination)
{
    return ReadParamBytesAt(type, address, destination, 0);
}

// The window slides forward and may take in the next parameter's bytes. For a 2-byte parameter at
// 10 with skip 2 it copies bytes 12 and 13, or just byte 12 when the image has 13 bytes. The
// destination needs room for the parameter's full size.
int CEditorBlk::ReadParamBytesAt(int type, const uint8_t* address, uint8_t* destination, int skip)
{
    const PARAM_REF ref = Resolve(type, address);
    if (!ref.IsValid() || skip < 0)
        return 0;
    // Reads further on stay inside the block's image.
    const int size = std::min<int>(ref.prm->size, ref.blk->MemSize - ref.at - skip);
    if (size <= 0)
        return 0;
    std::memcpy(destination, ref.blk->current.constData() + ref.at + skip, size_t(size));
    return size;
}

bool CEditorBlk::GetLinkedAddress(int type, const uint8_t* address, int n, QByteArray* linked)
{
    const PARAM_REF ref = Resolve(type, address);
    if (!ref.IsValid())
        return false;
    // A negative n steps backwards; leaving the list at either end fails.
    const int target = ref.position + n;
    if (target < 0 || target >= int(ref.blk->params.size()))
        return false;
    const BLKPRM& prm = ref.blk->params[size_t(target)];
    QByteArray result = prm.address;
    if (prm.range < ref.blk->ranges.size()) {
        const BLKADRINFO& range = ref.blk->ranges[prm.range];
        // Varying bytes are taken from the given address to stay in its instance: from 08 05 07, a
        // neighbour stored as 08 00 08 becomes 08 05 08.
        for (int k = 0; k < result.size(); ++k) {
            if (range.Varies(k))
                result[k] = char(address[k]);
        }
    }
    *linked = result;
    return true;
}

// Counts through the map's own block, without board substitution, and by its first range. With 4
// parameters and 3 instances, n = 9 is parameter 1 of instance 2, and 12 is refused.
bool CEditorBlk::GetParamAddress(int block, int n, uint8_t address[3])
{
    const BLK* blk = Block(block);
    if (!blk || blk->params.empty() || blk->ranges.empty() || n < 0)
        return false;
    const BLKADRINFO& range = blk->ranges.front();
    const int count = int(blk->params.size());
    if (n >= count * range.InstanceCount())
        return false;
    const BLKPRM& prm = blk->params[size_t(n % count)];
    if (prm.address.size() != 3)
        return false;
    std::memcpy(address, prm.address.constData(), 3);
    const int instance = n / count;
    if (instance == 0)
        return true;
    // The whole instance number goes into the first byte whose `to` is not zero; the break keeps
    // later bytes at their base value.
    for (int k = 0; k < 3; ++k) {
        if (range.to[k] != 0) {
            address[k] = uint8_t(uint8_t(range.from[k]) + instance);
            break;
        }
    }
    return true;
}

// Compares size, types and name but not the contents, so it can match a block that belongs to
// another map.
BLK* CEditorBlk::FindSameBlock(const BLK& blk)
{
    for (BLK& own : m_blocks) {
        if (own.MemSize == blk.MemSize && own.midi == blk.midi && own.midiformat == blk.midiformat
            && own.Name == blk.Name)
            return &own;
    }
    return nullptr;
}

const ASSIGN_RULE_DATA* CEditorBlk::AssignRule(int index) const
{
    return index >= 0 && index < int(m_assignRules.size()) ? &m_assignRules[size_t(index)] : nullptr;
}

const CStrArray* CEditorBlk::ParamNames(int block) const
{
    return block >= 0 && block < int(m_paramNames.size()) ? &m_paramNames[size_t(block)] : nullptr;
}

// `value` must hold as many bytes as the parameter's current size. `linked` becomes 1 when the
// link was tried, whether or not it had data for the value.
bool CEditorBlk::WriteParam(int type, const uint8_t* address, const uint8_t* value, int* linked, bool applyLinks,
                            bool send, bool noSurfaceNotice)
{
    if (linked)
        *linked = 0;
    const PARAM_REF ref = Resolve(type, address);
    if (!ref.IsValid() || !value)
        return false;
    const int size = ref.prm->size;
    // Storing comes before the solo and mute test, so a silenced part still keeps its new value.
    std::memcpy(ref.blk->current.data() + ref.at, value, size_t(size));
    if (send) {
        // Only the written parameter's own message is held back by solo and mute.
        if (PassesSoloMute(ref.blk->midi, address, AddressLength(ref.blk->midi)))
            SendParam(*ref.blk, address, value, size);
        if (m_owner && m_owner->IsMultiMap() && !noSurfaceNotice && IsValidParam(type, address))
            NotifySurface(type, address, value, size);
    }
    // Links run last, so the trigger's own message goes out before those of its targets.
    if (applyLinks && ref.prm->initLink != -1) {
        ApplyLinksOnWrite(type, address, value, size, ref.prm->initLink);
        if (linked)
            *linked = 1;
    }
    return true;
}

// The message format is the block's `midiformat`, not the type used for lookup. Without an owner
// nothing is sent.
void CEditorBlk::SendParam(const BLK& blk, const uint8_t* address, const uint8_t* data, int size)
{
    if (!m_owner)
        return;
    CMidiCtrl ctrl(*m_owner, 0);
    ctrl.Send(blk.midiformat, address, data, size, -1);
}

// Uses the owner unchecked, so the caller must have tested it, as WriteParam does.
void CEditorBlk::NotifySurface(int type, const uint8_t* address, const uint8_t* value, int size)
{
    REMOTE_CHANGE change;
    change.type = short(type);
    std::memcpy(change.address, address, size_t(std::min(AddressLength(type), 3)));
    // The first byte is the most significant: 01 02 becomes 0x0102, which is 258. Beyond four
    // bytes the last four remain.
    uint32_t number = 0;
    for (int i = 0; i < size; ++i)
        number = number << 8 | value[i];
    change.value = int(number);
    m_owner->NotifyRemote(change);
}

// Any address in the block will do, since the copy starts at the image's first byte whatever the
// instance. Surplus data is ignored, links are not applied and the initial image stays as it was.
bool CEditorBlk::StoreBlockData(int type, const uint8_t* address, const uint8_t* data, int length)
{
    BLK* blk = FindBlock(type, address);
    if (!blk || !data || length < blk->MemSize)
        return false;
    std::memcpy(blk->current.data(), data, size_t(blk->MemSize));
    return true;
}

bool CEditorBlk::UpdateParamRecord(int type, const uint8_t* address, const BLKPRM& record)
{
    const PARAM_REF ref = Resolve(type, address);
    if (!ref.IsValid())
        return false;
    // Resolve and GetParamInfo index by slot, range, offset and table lengths, so these must not
    // change. The size may differ within the slot: with slot 2, both 1 and 2 are accepted.
    const BLKPRM& own = *ref.prm;
    if (record.slot != own.slot || record.range != own.range || record.offset != own.offset
        || record.size > own.slot || record.size == 0 || record.minimum.size() != own.minimum.size()
        || record.maximum.size() != own.maximum.size() || record.assignStyles.size() != own.assignStyles.size()
        || record.dispStyles.size() != own.dispStyles.size())
        return false;
    *ref.prm = record;
    return true;
}
