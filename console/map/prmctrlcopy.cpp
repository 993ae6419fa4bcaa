// Copy rules of a parameter map: a part's voice selection fills the part's copies of the
// voice's parameters; a part left on a bank without rules is set to the first bank.
#include "console/map/prmctrl.h"

#include "console/messages/midictrl.h"
#include "console/voices/prmcopier.h"

#include <vector>

// The copier lives for this call only and works on this map's rules, calling back into the map; a
// map without rules answers 0.
int CPrmCtrl::ApplyPrmCopy(int type, const uint8_t* address, int length, int size, const uint8_t* value)
{
    if (!m_c->copyPrmInfo.HasRules())
        return 0;
    CPrmCopier copier(m_c->copyPrmInfo, *this);
    return copier.ApplyPrmCopy(type, address, length, size, value);
}

// Feeds each part's present trigger value through the bank check, skipping parts whose trigger
// cannot be read. True when at least one part was moved to the first bank.
bool CPrmCtrl::ApplyAllPrmCopies()
{
    const CCopyPrmInfo& rules = m_c->copyPrmInfo;
    bool repaired = false;
    for (int k = 0; k < rules.PartCount(); ++k) {
        const uint8_t* trigger = rules.TriggerAddress(k);
        uint8_t* data = nullptr;
        int size = 0;
        if (!trigger || !m_c->editorBlk.GetParamData(rules.Type(), trigger, &data, &size))
            continue;
        // Copied because the call below may write zero into the trigger's bytes in place.
        const std::vector<uint8_t> value(data, data + size);
        repaired |= SendVoiceSelect(rules.Type(), trigger, rules.AddressLength(), size, value.data());
    }
    return repaired;
}

// Acts only on a part whose bank matches no rule: a known bank gives false with nothing sent or
// copied. The passed value is ignored, since the stored bytes decide.
bool CPrmCtrl::SendVoiceSelect(int type, const uint8_t* trigger, int length, int size, const uint8_t*)
{
    const CCopyPrmInfo& rules = m_c->copyPrmInfo;
    const int k = rules.FindTrigger(type, trigger, length);
    if (k < 0 || rules.Banks().empty())
        return false;
    // This is also the sending order: both bank bytes go out before the trigger.
    const uint8_t* addresses[3] = {rules.BankMsbAddress(k), rules.BankLsbAddress(k), rules.TriggerAddress(k)};
    uint8_t* bytes[3] = {nullptr, nullptr, nullptr};
    int sizes[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // All three are resolved before the first write, so a failure here leaves the part
        // unchanged. Each needs at least one byte because byte 0 is read and written below.
        if (!addresses[i] || !m_c->editorBlk.GetParamData(rules.Type(), addresses[i], &bytes[i], &sizes[i]) ||
            sizes[i] < 1)
            return false;
    }
    if (rules.FindBankCategory(bytes[0][0], bytes[1][0]) != -1)
        return false;
    const BANK_INFO& first = rules.Banks().front();
    // These writes go straight through the pointers from the edit blocks, so the sends below carry
    // the new bytes.
    bytes[0][0] = first.msb;
    bytes[1][0] = first.lsb;
    bytes[2][0] = 0;
    for (int i = 0; i < 3; ++i)
        SendParam(rules.Type(), addresses[i], bytes[i], sizes[i]);
    // A separate copy keeps the value steady while the copy rules are applied to the map.
    const std::vector<uint8_t> voice(bytes[2], bytes[2] + sizes[2]);
    ApplyPrmCopy(type, trigger, length, size, voice.data());
    return true;
}

// Searches the voice memory of the linked voice map, not of this one; without a link, or when
// nothing is found, the data pointer is not set.
bool CPrmCtrl::FindVoiceParam(int category, int voice, int, const uint8_t* address, int length,
                              const uint8_t** data, int* size)
{
    if (!m_voiceMap)
        return false;
    uint8_t* found = nullptr;
    int record = 0;
    if (!m_voiceMap->m_c->vceMem.FindVoiceParam(category, voice, address, &found, size, &record, false, length))
        return false;
    *data = found;
    return true;
}

// The flags turn off links, sending and the surface notice, so a write made by a copy rule does
// not set off further ones.
bool CPrmCtrl::WriteParamQuiet(int type, const uint8_t* address, const uint8_t* value)
{
    return WriteParam(type, address, value, nullptr, false, false, true);
}

void CPrmCtrl::SendParam(int type, const uint8_t* address, const uint8_t* data, int size)
{
    CMidiCtrl ctrl(*this, 0);
    ctrl.Send(type, address, data, size);
}
