/*
 * Owns a multi map and a voice map and answers requests for parameter values, limits, names and
 * texts, which it directs to the multi map. The constructor loads the multi map, then the voice
 * map, links the two and finishes with the steps that need loaded definitions. Parameters are
 * addressed by a high, middle and low number. For setting and getting values, the high numbers 1
 * and 2 are diverted to the part and switch functions of the map. Other writes are range-checked
 * and encoded, then stored, then followed by their links and copy rules.
 */
#include "console/memory/synthmemory.h"

#include "console/definitions/texttrim.h"
#include "host/hostinterfaces.h"
#include "utilities/dialogs.h"

#include <vector>

namespace {

constexpr int kParamType = 0;
constexpr int kPseudoPart = 1;
constexpr int kPseudoSwitch = 2;
constexpr uint8_t kPartElement = 0x37;
// Drum keys whose key-off switch is set show no names for their first eight parameters.
constexpr uint8_t kDrumKeyElement = 0x4A;
constexpr uint8_t kDrumKeyAssignElement = 0x47;
constexpr uint8_t kKeyOffParam = 0x01;
constexpr int kDrumKeyNamedParams = 8;
// The sustain switch bit answers for the parameter that guards it.
constexpr int kSustainBit = 11;
constexpr uint8_t kSustainGuard = 0x27;
// Header template of plug-in voices, re-initialised after a load.
constexpr int kPluginTemplate = 2;

const char kCaption[] = "TERLA-RACK Layer Desk";
const char kMultiFailed[] = "Failed creating memory map!\n - Check your QREditor folder is installed correctly";
const char kVoiceFailed[] = "Failed creating voice memory map!\n - Check your QREditor folder is installed correctly";

void ShowFailure(const char* text)
{
    NS_Utilities::showMessageBox(NS_Utilities::DialogKind::Critical, nullptr, QString::fromLatin1(kCaption),
                                 QString::fromLatin1(text));
}

}  // namespace

// Copies the current data of the blocks that make up one category from one map to another. Each
// address row is resolved to a block in the source, and that block is then matched in the target.
// A block that is missing on either side or differs in size is passed over, and the target keeps
// its data.
void CopyCategoryBlocks(CPrmCtrl& from, CPrmCtrl& to, const VCEMEM_INFO& category)
{
    for (const VCEMEM_ADRS& row : category.blocks) {
        const auto* address = reinterpret_cast<const uint8_t*>(row.address.constData());
        const BLK* blk = from.EditorBlk().FindBaseBlock(row.type, address);
        BLK* same = blk ? to.EditorBlk().FindSameBlock(*blk) : nullptr;
        if (same && same->current.size() == blk->current.size())
            same->current = blk->current;
    }
}

CSynthMemory::CSynthMemory(IMemAPI* owner, MapSetup setup)
    : m_banks(std::make_unique<CVoiceBanks>()), m_owner(owner), m_setup(std::move(setup))
{
    CreateMemoryMaps();
}

CSynthMemory::~CSynthMemory() = default;

// The first call creates both maps, the multi map first because LoadVoiceMap links to it. Later
// calls open the definition again in the existing multi map object, so the pointer the voice map
// holds to it stays valid. If a first load fails, FinishMaps is not reached and the sending map is
// not set.
void CSynthMemory::CreateMemoryMaps()
{
    if (m_multiMap) {
        m_multiMap->OpenDefinition(CPrmCtrl::kMultiMode);
    } else {
        if (!LoadMultiMap())
            return;
        if (!m_voiceMap && !LoadVoiceMap())
            return;
    }
    FinishMaps();
}

// A map that fails to load is kept: a later reload (File New) runs its definition again.
bool CSynthMemory::LoadMultiMap()
{
    m_multiMap = std::make_unique<CPrmCtrl>(m_owner);
    // The setup function is optional. It runs before OpenDefinition so that whatever it attaches
    // to the map is there while the definition loads.
    if (m_setup)
        m_setup(*m_multiMap);
    if (!m_multiMap->OpenDefinition(CPrmCtrl::kMultiMode)) {
        ShowFailure(kMultiFailed);
        return false;
    }
    return true;
}

bool CSynthMemory::LoadVoiceMap()
{
    m_voiceMap = std::make_unique<CPrmCtrl>(m_owner);
    if (m_setup)
        m_setup(*m_voiceMap);
    if (!m_voiceMap->OpenDefinition(CPrmCtrl::kVoiceMode)) {
        ShowFailure(kVoiceFailed);
        return false;
    }
    // The maps are linked only once both have loaded. The link back to the multi map is what lets
    // the voice map fall back on the multi map's display styles. m_multiMap must exist at this
    // point.
    m_multiMap->SetVoiceMap(m_voiceMap.get());
    m_voiceMap->SetFullMap(false);
    m_voiceMap->SetMultiMap(m_multiMap.get());
    return true;
}

void CSynthMemory::FinishMaps()
{
    m_multiMap->ApplyAllInitLinks();
    // The voice map can be absent here: if the very first load stopped at the multi map, a later
    // call reopens that map and comes straight to this step.
    if (m_voiceMap)
        m_banks->LoadBankList(m_voiceMap.get());
    if (IPrmSurface* surface = m_multiMap->Surface())
        surface->SetBankList(m_banks.get());
    for (int i = 0; i < m_multiMap->GetCategoryCount(); ++i) {
        if (GetCategoryTemplate(i) != kPluginTemplate)
            continue;
        const VCEMEM_INFO* category = m_multiMap->GetCategoryRecord(i);
        // The category record may be null, which the loop condition tests before it reads the
        // voice count. All voices of the category are initialised, from 0 to voiceNum - 1.
        for (int n = 0; category && n < category->voiceNum; ++n)
            InitVoice(i, n);
    }
    m_sendingMap = m_multiMap.get();
}

// --- values

bool CSynthMemory::SetValue(int high, int middle, int low, int value, const void*)
{
    if (!m_multiMap)
        return false;
    // The middle number is the part and the low number picks mute, solo or assign: 1, 4, 1 with a
    // non-zero value solos part 4. Other low numbers are refused.
    if (high == kPseudoPart) {
        switch (low) {
        case 0:
            return m_multiMap->SetPartMute(middle, value != 0, true);
        case 1:
            return m_multiMap->SetPartSolo(middle, value != 0, true);
        case 2:
            return m_multiMap->SetPartAssign(middle, value != 0);
        default:
            return false;
        }
    }
    // Here the low number is the bit: 2, 4, 11 stands for switch bit 11 of part 4.
    if (high == kPseudoSwitch)
        return m_multiMap->SetSwitchBit(middle, low, value != 0);
    return WriteAndSend(high, middle, low, value);
}

// The value is checked and encoded before anything is stored, so an out-of-range value changes
// nothing. If the linked step fails, the result is false although the parameter itself has been
// written, and the copy rules are not run.
bool CSynthMemory::WriteAndSend(int high, int middle, int low, int value)
{
    // Each number is cut to its low eight bits, so 0x137 would address the same element as 0x37.
    const uint8_t address[3] = {uint8_t(high), uint8_t(middle), uint8_t(low)};
    PRM_INFO info;
    if (!m_multiMap || !m_multiMap->GetParamInfo(kParamType, address, &info))
        return false;
    std::vector<uint8_t> device(info.size);
    if (!m_multiMap->EncodeWritableValue(kParamType, address, value, device.data()))
        return false;
    int linked = 0;
    if (!m_multiMap->WriteParam(kParamType, address, device.data(), &linked, true, true, false))
        return false;
    if (linked && !m_multiMap->ApplyInitLink(kParamType, address, device.data(), info.size, info.initLink))
        return false;
    m_multiMap->ApplyPrmCopy(kParamType, address, 3, info.size, device.data());
    return true;
}

// Returns the decoded number. Failures also give 0, so a caller that must tell them from a real
// zero asks IsValidAddress first.
int CSynthMemory::GetValue(int high, int middle, int low)
{
    if (!m_multiMap)
        return 0;
    if (high == kPseudoPart) {
        switch (low) {
        case 0:
            return m_multiMap->IsPartMuted(middle) ? 1 : 0;
        case 1:
            return m_multiMap->IsPartSoloed(middle) ? 1 : 0;
        case 2:
            return m_multiMap->IsPartAssigned(middle) ? 1 : 0;
        default:
            return 0;
        }
    }
    if (high == kPseudoSwitch)
        return m_multiMap->GetSwitchBit(middle, low) ? 1 : 0;
    const uint8_t address[3] = {uint8_t(high), uint8_t(middle), uint8_t(low)};
    uint8_t* data = nullptr;
    int size = 0;
    // Reads from the editor block rather than through CPrmCtrl::GetParamData, which may run the
    // copy rules as a side effect.
    if (!m_multiMap->EditorBlk().GetParamData(kParamType, address, &data, &size))
        return 0;
    std::vector<uint8_t> value(size_t(m_multiMap->ValueSize(kParamType, address)), 0);
    if (!m_multiMap->DecodeParam(kParamType, address, data, value.data()))
        return 0;
    return BytesToValue(int(value.size()), value.data());
}

// Pseudo parameters are on or off, so their range is 0 to 1. An unknown parameter gives 0 here and
// in GetMaxValue, which makes its range look like 0 to 0.
int CSynthMemory::GetMinValue(int high, int middle, int low)
{
    if (high == kPseudoPart || high == kPseudoSwitch)
        return 0;
    const uint8_t address[3] = {uint8_t(high), uint8_t(middle), uint8_t(low)};
    PRM_INFO info;
    if (!m_multiMap || !m_multiMap->GetParamInfo(kParamType, address, &info))
        return 0;
    std::vector<uint8_t> value(size_t(m_multiMap->ValueSize(kParamType, address)), 0);
    if (!m_multiMap->GetParamMin(kParamType, address, info.minimum, value.data()))
        return 0;
    return BytesToValue(int(value.size()), value.data());
}

int CSynthMemory::GetMaxValue(int high, int middle, int low)
{
    if (high == kPseudoPart || high == kPseudoSwitch)
        return 1;
    const uint8_t address[3] = {uint8_t(high), uint8_t(middle), uint8_t(low)};
    PRM_INFO info;
    if (!m_multiMap || !m_multiMap->GetParamInfo(kParamType, address, &info))
        return 0;
    std::vector<uint8_t> value(size_t(m_multiMap->ValueSize(kParamType, address)), 0);
    if (!m_multiMap->GetParamMax(kParamType, address, info.maximum, value.data()))
        return 0;
    return BytesToValue(int(value.size()), value.data());
}

// Pseudo addresses pass without a look at the middle and low numbers. SetValue can therefore still
// refuse one that was called valid here, such as 1, 0, 5.
bool CSynthMemory::IsValidAddress(int high, int middle, int low, const void*)
{
    if (high == kPseudoPart || high == kPseudoSwitch)
        return true;
    const uint8_t address[3] = {uint8_t(high), uint8_t(middle), uint8_t(low)};
    return m_multiMap && m_multiMap->IsValidParam(kParamType, address);
}

bool CSynthMemory::GetValueText(int high, int middle, int low, QString* text, int value)
{
    const uint8_t address[3] = {uint8_t(high), uint8_t(middle), uint8_t(low)};
    PRM_INFO info;
    if (!m_multiMap || !m_multiMap->GetParamInfo(kParamType, address, &info))
        return false;
    std::vector<uint8_t> bytes(info.size, 0);
    // The number is laid out in the size of the parameter, highest byte first: 300 in two bytes is
    // 01 2C. In a one-byte parameter only 2C would remain, and the text would be that of 44.
    ValueToBytes(info.size, value, bytes.data());
    return m_multiMap->GetValueText(kParamType, address, bytes.data(), text);
}

// False means that the parameter is unknown. A known parameter whose name is not to be shown
// returns true with an empty text.
bool CSynthMemory::GetParamName(int high, int middle, int low, QString* text)
{
    const uint8_t address[3] = {uint8_t(high), uint8_t(middle), uint8_t(low)};
    PRM_INFO info;
    if (!m_multiMap || !m_multiMap->GetParamInfo(kParamType, address, &info))
        return false;
    QString name;
    // The middle number is the key and is the same in both elements. With the key-off value of key
    // 60 at 1, parameters 0 to 7 of that key lose their names, while parameter 8 keeps its own.
    // The order of the tests saves the extra read for other elements.
    const bool keyOff = high == kDrumKeyElement && low < kDrumKeyNamedParams &&
                        GetValue(kDrumKeyAssignElement, middle, kKeyOffParam) == 1;
    if (info.dispStyle != -1 && !keyOff)
        name = info.name;
    *text = name.trimmed();
    return true;
}

// The compare flag is set before the lookup and is valid even when the result is false; has is
// then left untouched.
bool CSynthMemory::HasValueText(int high, int middle, int low, bool* has, bool* compare)
{
    *compare = m_compareMode;
    // The address is replaced before the lookup: 2, part, 11 becomes 0x37, part, 0x27. The middle
    // number stays, so the answer is for the same part.
    if (high == kPseudoSwitch && low == kSustainBit) {
        high = kPartElement;
        low = kSustainGuard;
    }
    const uint8_t address[3] = {uint8_t(high), uint8_t(middle), uint8_t(low)};
    PRM_INFO info;
    if (!m_multiMap || !m_multiMap->GetParamInfo(kParamType, address, &info))
        return false;
    *has = info.dispStyle != -1;
    return true;
}

// --- blocks

int CSynthMemory::GetBlockCount() const
{
    return m_multiMap ? m_multiMap->GetBlockCount() : 0;
}

int CSynthMemory::GetBlockDataByte(int block, int position)
{
    // The numbers 1 and 2 stand for pseudo elements, which have no stored bytes. The answer -1
    // cannot be mistaken for data, because a real byte lies between 0 and 255.
    if (block == kPseudoPart || block == kPseudoSwitch)
        return -1;
    return m_multiMap ? m_multiMap->GetBlockDataByte(block, position) : 0;
}

int CSynthMemory::GetBlockAttribute(int block)
{
    return m_multiMap ? m_multiMap->GetBlockAttribute(block) : 0;
}

int CSynthMemory::GetBlockInfo(int block)
{
    return m_multiMap ? m_multiMap->GetBlockInfo(block) : 0;
}

// Without a multi map the result is false and address is not written.
bool CSynthMemory::GetParamAddress(int block, int n, uint8_t address[3])
{
    return m_multiMap && m_multiMap->GetParamAddress(block, n, address);
}
