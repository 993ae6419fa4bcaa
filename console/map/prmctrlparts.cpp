// The pseudo parameters of the multi map: part mute, solo and assign, and the per-part
// switch bits.
#include "console/map/prmctrl.h"

#include <vector>

namespace {

constexpr uint8_t kMuteElement = 1;
constexpr uint8_t kSwitchElement = 2;
constexpr uint8_t kMuteParam = 0;
constexpr uint8_t kSoloParam = 1;
constexpr uint8_t kAssignParam = 2;
constexpr int kParamType = 0;

// Accepts 0 to 15, 96 and 97; a part such as 16 or 95 is refused.
bool IsAssignablePart(int part)
{
    return (part >= 0 && part <= 15) || part == 96 || part == 97;
}

}  // namespace

// The change is queued before the flag is set, so a notice goes out even when the editor block
// refuses the part.
bool CPrmCtrl::SetPartMute(int part, bool mute, bool send)
{
    QueueChange(kMuteElement, uint8_t(part), kMuteParam);
    CEditorBlk& blk = m_c->editorBlk;
    const bool set = blk.SetMute(part, mute);
    // While a part is soloed, the solo state decides what sounds, so the new mute is only stored.
    // It takes effect when the last solo ends, through the branch of SetPartSolo that applies the
    // stored mutes again.
    if (set && !blk.AnySolo() && send)
        ApplyPartMute(part, mute);
    if (IsMultiMap() && m_remote)
        m_remote->UpdateMuteLed(part, mute);
    return set;
}

// Applies only the mutes that change. Take three parts with part 1 muted. Soloing 0 opens 0 and
// mutes 1 and 2; soloing 2 as well opens only 2. Ending the solo of 0 mutes 0, and ending that of
// 2 brings back the stored mutes: 0 and 2 open, 1 muted.
bool CPrmCtrl::SetPartSolo(int part, bool solo, bool send)
{
    CEditorBlk& blk = m_c->editorBlk;
    // Must be read before SetSolo. Afterwards the first solo, which has to silence the other
    // parts, would look the same as a further one.
    const bool anyBefore = blk.AnySolo();
    const bool set = blk.SetSolo(part, solo);
    if (set && send) {
        const int parts = blk.SoloMuteCount();
        if (solo && !anyBefore) {
            for (int i = 0; i < parts; ++i)
                ApplyPartMute(i, !blk.IsSoloed(i));
        } else if (solo) {
            ApplyPartMute(part, false);
        } else if (!blk.AnySolo()) {
            for (int i = 0; i < parts; ++i)
                ApplyPartMute(i, blk.IsMuted(i));
        } else {
            // Other parts are still soloed, so the part that leaves the solo group falls silent
            // whatever its own mute flag says.
            ApplyPartMute(part, true);
        }
    }
    if (IsMultiMap() && m_remote)
        m_remote->UpdateSoloLed(part, solo);
    QueueChange(kMuteElement, uint8_t(part), kSoloParam);
    return set;
}

// Stores the flags first and applies the outcome in one pass at the end, so no part is judged
// while the flags are half changed.
void CPrmCtrl::SetAllMute(bool flag)
{
    CEditorBlk& blk = m_c->editorBlk;
    for (int i = 0; i < blk.SoloMuteCount(); ++i) {
        blk.SetMute(i, flag);
        QueueChange(kMuteElement, uint8_t(i), kMuteParam);
    }
    UpdateEffectiveMute();
}

void CPrmCtrl::SetAllSolo(bool flag)
{
    CEditorBlk& blk = m_c->editorBlk;
    for (int i = 0; i < blk.SoloMuteCount(); ++i) {
        blk.SetSolo(i, flag);
        QueueChange(kMuteElement, uint8_t(i), kSoloParam);
    }
    UpdateEffectiveMute();
}

// Works out the state of each part afresh from the stored flags, without relying on what was
// applied before.
void CPrmCtrl::UpdateEffectiveMute()
{
    CEditorBlk& blk = m_c->editorBlk;
    const bool anySolo = blk.AnySolo();
    for (int i = 0; i < blk.SoloMuteCount(); ++i) {
        // Solo wins over mute: a part with both flags set is audible. Without any solo, the mute
        // flag alone decides.
        const bool audible = blk.IsSoloed(i) || (!blk.IsMuted(i) && !anySolo);
        ApplyPartMute(i, !audible);
    }
}

void CPrmCtrl::ClearMuteSolo()
{
    CEditorBlk& blk = m_c->editorBlk;
    // Taken before the loop clears the flags. When nothing was muted or soloed, the parts are
    // already open and the final pass is skipped.
    const bool anyBefore = blk.AnySolo() || blk.AnyMute();
    for (int i = 0; i < blk.SoloMuteCount(); ++i) {
        blk.SetSolo(i, false);
        blk.SetMute(i, false);
        if (IsMultiMap() && m_remote) {
            m_remote->UpdateMuteLed(i, false);
            m_remote->UpdateSoloLed(i, false);
        }
    }
    if (anyBefore)
        UpdateEffectiveMute();
}

// One slot that cannot be read fails the whole call, and the entries before it are then already
// filled. Callers must not use values after a false result.
bool CPrmCtrl::ReadAssignSlots(uint8_t values[kAssignSlots])
{
    for (int i = 0; i < kAssignSlots; ++i) {
        const uint8_t address[3] = {kAssignElement, 0x00, uint8_t(kAssignFirst + i)};
        uint8_t* data = nullptr;
        int size = 0;
        if (!m_c->editorBlk.GetParamData(kParamType, address, &data, &size) || size < 1)
            return false;
        values[i] = data[0];
    }
    return true;
}

bool CPrmCtrl::IsPartAssigned(int part)
{
    uint8_t values[kAssignSlots];
    if (!IsAssignablePart(part) || !ReadAssignSlots(values))
        return false;
    for (uint8_t slot : values)
        if (slot == part)
            return true;
    return false;
}

// Two results are reported. The return value is false only when the linked step after a successful
// write fails. A refused write returns true with *written false, so callers have to look at both.
bool CPrmCtrl::WriteWithLink(int type, const uint8_t* address, const uint8_t* value, int size, bool* written)
{
    int linked = 0;
    *written = WriteParam(type, address, value, &linked, true, true, false);
    if (!*written || !linked)
        return true;
    PRM_INFO info;
    return GetParamInfo(type, address, &info) && ApplyInitLink(type, address, value, size, info.initLink);
}

// Switching on puts the part into the first free slot, and switching off puts the free marker into
// the slot that holds the part. With part 0 in the first slot and the second free, switching part
// 3 on writes 3 at kAssignFirst + 1.
bool CPrmCtrl::SetPartAssign(int part, bool on)
{
    uint8_t values[kAssignSlots];
    if ((!IsAssignablePart(part) && part != kAssignFree) || !ReadAssignSlots(values))
        return false;
    const uint8_t wanted = on ? uint8_t(kAssignFree) : uint8_t(part);
    // A part that already has a slot is refused, so that it does not take up a second one.
    if (on) {
        for (uint8_t slot : values)
            if (slot == part)
                return false;
    }
    int slot = 0;
    while (slot < kAssignSlots && values[slot] != wanted)
        ++slot;
    // When switching on, no slot is free; when switching off, the part holds none.
    if (slot == kAssignSlots)
        return false;
    const uint8_t address[3] = {kAssignElement, 0x00, uint8_t(kAssignFirst + slot)};
    PRM_INFO info;
    if (!GetParamInfo(kParamType, address, &info) || info.size < 1)
        return false;
    // Only the first byte carries the part. A longer parameter is written with zeros after it.
    std::vector<uint8_t> value(info.size, 0);
    value[0] = on ? uint8_t(part) : uint8_t(kAssignFree);
    bool written = false;
    if (!WriteWithLink(kParamType, address, value.data(), info.size, &written))
        return false;
    QueueChange(kMuteElement, uint8_t(part), kAssignParam);
    return written;
}

// Each switch byte holds eight bits, the lowest first. Bit 11 is bit 3 of the byte at kSwitchFirst
// + 1, since 11 / 8 is 1 and 11 % 8 is 3. An unreadable byte answers false, like a cleared bit.
bool CPrmCtrl::GetSwitchBit(int part, int bit)
{
    if (bit < 0 || bit >= kSwitchBytes * 8)
        return false;
    const uint8_t address[3] = {kPartElement, uint8_t(part), uint8_t(kSwitchFirst + bit / 8)};
    PRM_INFO info;
    uint8_t* data = nullptr;
    int size = 0;
    if (bit < 0 || !GetParamInfo(kParamType, address, &info) || !m_c->editorBlk.GetParamData(kParamType, address, &data, &size))
        return false;
    std::vector<uint8_t> value(size_t(ValueSize(kParamType, address)), 0);
    if (!DecodeParam(kParamType, address, data, value.data()))
        return false;
    return (BytesToValue(int(value.size()), value.data()) >> (bit % 8)) & 1;
}

bool CPrmCtrl::SetSwitchBit(int part, int bit, bool on)
{
    // Beyond the three switch bytes lie other parameters of the part.
    if (bit < 0 || bit >= kSwitchBytes * 8)
        return false;
    const uint8_t address[3] = {kPartElement, uint8_t(part), uint8_t(kSwitchFirst + bit / 8)};
    uint8_t* data = nullptr;
    int size = 0;
    if (bit < 0 || !m_c->editorBlk.GetParamData(kParamType, address, &data, &size))
        return false;
    std::vector<uint8_t> value(size_t(ValueSize(kParamType, address)), 0);
    std::vector<uint8_t> device(size_t(size), 0);
    if (!DecodeParam(kParamType, address, data, value.data()))
        return false;
    // The byte is read, changed in one bit and written back whole, so that the other switches in
    // it keep their state. For bit 11 the mask is 8: 0x41 becomes 0x49 when switched on and 0x41
    // again when switched off.
    int number = BytesToValue(int(value.size()), value.data());
    const int mask = 1 << (bit % 8);
    number = on ? number | mask : number & ~mask;
    // A combination outside the limits of the parameter stops here, before anything is written.
    if (!EncodeWritableValue(kParamType, address, number, device.data()))
        return false;
    bool written = false;
    if (!WriteWithLink(kParamType, address, device.data(), size, &written))
        return false;
    QueueChange(kSwitchElement, uint8_t(part), uint8_t(bit));
    return written;
}
