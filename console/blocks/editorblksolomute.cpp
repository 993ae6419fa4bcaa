// Part solo and mute: which parameter messages reach the device.
#include "console/blocks/editorblk.h"

#include "console/messages/midictrl.h"

#include <algorithm>

namespace {

bool InList(const std::vector<uint8_t>& flags, int part)
{
    return part >= 0 && part < int(flags.size());
}

}  // namespace

bool CEditorBlk::SetSolo(int part, bool flag)
{
    // Without the mode, or for a part outside the flag list, the flags stay as they are and the
    // caller gets false.
    if (!m_soloMode || !InList(m_soloFlags, part))
        return false;
    m_soloFlags[size_t(part)] = flag ? 1 : 0;
    return true;
}

bool CEditorBlk::SetMute(int part, bool flag)
{
    if (!m_muteMode || !InList(m_muteFlags, part))
        return false;
    m_muteFlags[size_t(part)] = flag ? 1 : 0;
    return true;
}

bool CEditorBlk::IsSoloed(int part) const
{
    return InList(m_soloFlags, part) && m_soloFlags[size_t(part)] != 0;
}

bool CEditorBlk::IsMuted(int part) const
{
    return InList(m_muteFlags, part) && m_muteFlags[size_t(part)] != 0;
}

bool CEditorBlk::AnySolo() const
{
    return std::any_of(m_soloFlags.begin(), m_soloFlags.end(), [](uint8_t f) { return f != 0; });
}

bool CEditorBlk::AnyMute() const
{
    return std::any_of(m_muteFlags.begin(), m_muteFlags.end(), [](uint8_t f) { return f != 0; });
}

const uint8_t* CEditorBlk::SoloMuteAddress(int part, int* type) const
{
    // *type is written only when an address is returned; the pointer leads into this object's own
    // address list.
    if (part < 0 || part >= SoloMuteCount() || m_soloMuteAddresses[size_t(part)].isEmpty())
        return nullptr;
    if (type)
        *type = m_soloMuteType;
    return reinterpret_cast<const uint8_t*>(m_soloMuteAddresses[size_t(part)].constData());
}

bool CEditorBlk::PassesSoloMute(int /*type*/, const uint8_t* address, int length) const
{
    // The first part whose address equals the whole written address decides, and solo outranks
    // mute. With only part 1 soloed, part 1 passes even when muted, and part 0 is held back even
    // when not. With no solo anywhere, the part's own mute flag decides.
    for (int p = 0; p < SoloMuteCount(); ++p) {
        const QByteArray& own = m_soloMuteAddresses[size_t(p)];
        if (own.size() != length || !std::equal(own.begin(), own.end(), reinterpret_cast<const char*>(address)))
            continue;
        if (IsSoloed(p))
            return true;
        return !AnySolo() && !IsMuted(p);
    }
    // An address that belongs to no part is never held back.
    return true;
}

void CEditorBlk::SendPartMute(int part, bool muted)
{
    int type = 0;
    const uint8_t* address = SoloMuteAddress(part, &type);
    if (!address || !m_owner)
        return;
    const PARAM_REF ref = Resolve(type, address);
    if (!ref.IsValid())
        return;
    const int size = ref.prm->size;
    // Muting sends zeros of the parameter's size and leaves the image alone, so unmuting can send
    // the value still held there.
    const QByteArray silence(size, '\0');
    const char* data = muted ? silence.constData() : ref.blk->current.constData() + ref.at;
    CMidiCtrl ctrl(*m_owner, 0);
    ctrl.Send(ref.blk->midiformat, address, reinterpret_cast<const uint8_t*>(data), size, -1);
}
