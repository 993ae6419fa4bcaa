// Initial-data links: a trigger's new value re-defines the parameters its link names.
#include "console/blocks/editorblk.h"

#include <algorithm>
#include <cstring>

namespace {

// The one parameter whose kept value goes back to the device after a re-definition.
constexpr uint8_t kResentElement = 0x47;
constexpr uint8_t kResentParameter = 0x06;

// The pointer is good only while the array lives unchanged, so callers keep the array in a
// variable across the call.
const uint8_t* Bytes(const QByteArray& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

}  // namespace

// Only a result of 1 with both pointers set counts as found; the callers rely on that and do not
// test the pointers again.
bool CEditorBlk::LookupLink(int type, const uint8_t* address, const uint8_t* value, int size, int link,
                            const std::vector<INITADRS_DATA>** targets, const INITDATA** data)
{
    const PARAM_REF trigger = Resolve(type, address);
    // The choice of data can also depend on the image byte just before the trigger. It is -1 when
    // the trigger does not resolve or starts the image.
    const int byteBefore = trigger.IsValid() && trigger.at > 0 ? uint8_t(trigger.blk->current.at(trigger.at - 1)) : -1;
    return m_links.ApplyInitData(link, value, size, byteBefore, targets, data) == 1 && *targets && *data;
}

bool CEditorBlk::ApplyLinkDefinition(const PARAM_REF& target, const INITDATAITEM& item)
{
    BLKPRM& prm = *target.prm;
    // All checks come before the first write, so a refused item leaves the parameter as it was.
    if (item.size == 0 || item.size > prm.slot || item.minimum.size() < item.size || item.maximum.size() < item.size)
        return false;
    // With slot 2, instance 3 owns limit bytes 6 and 7; a 1-byte item fills byte 6 and leaves 7
    // alone.
    const int at = target.index * prm.slot;
    // The size is shared, so this changes it for the other instances too, while the lines below
    // touch the target instance alone.
    prm.size = item.size;
    std::copy_n(item.minimum.constData(), item.size, prm.minimum.data() + at);
    std::copy_n(item.maximum.constData(), item.size, prm.maximum.data() + at);
    prm.assignStyles[size_t(target.index)] = item.assignStyle;
    prm.dispStyles[size_t(target.index)] = item.displayStyle;
    prm.names.SetAt(target.index, item.name);
    return true;
}

void CEditorBlk::KeepValueInRange(const PARAM_REF& target)
{
    const BLKPRM& prm = *target.prm;
    // Limits are compared as single bytes, so longer values are kept unchanged.
    if (prm.size != 1)
        return;
    const int at = target.index * prm.slot;
    const auto low = uint8_t(prm.minimum.at(at)), high = uint8_t(prm.maximum.at(at));
    auto& byte = reinterpret_cast<uint8_t&>(target.blk->current[target.at]);
    // std::clamp is undefined when high is below low, hence the max. A kept 90 in the range 0 to
    // 63 becomes 63; with low 5 and high 3 the result is 5.
    byte = std::clamp(byte, low, std::max(low, high));
}

bool CEditorBlk::ApplyLinksOnWrite(int type, const uint8_t* address, const uint8_t* value, int size, int link)
{
    const std::vector<INITADRS_DATA>* targets = nullptr;
    const INITDATA* data = nullptr;
    if (!LookupLink(type, address, value, size, link, &targets, &data))
        return false;
    // Target i takes item i, and the shorter list ends the loop. Values are copied straight into
    // the images, so a target's own link is not followed.
    for (size_t i = 0; i < targets->size() && i < data->items.size(); ++i) {
        const INITADRS_DATA& row = (*targets)[i];
        const INITDATAITEM& item = data->items[i];
        const QByteArray targetAddress = row.Target(address, AddressLength(type));
        const PARAM_REF target = Resolve(row.type, Bytes(targetAddress));
        // A target that does not resolve or cannot take the item is passed over; the rest still
        // get theirs.
        if (!target.IsValid() || !ApplyLinkDefinition(target, item))
            continue;
        // An initial value replaces the kept one in both images, so nothing remains to be clamped
        // or resent.
        if (item.HasInitialValue()) {
            std::memcpy(target.blk->current.data() + target.at, item.initial.constData(), item.size);
            std::memcpy(target.blk->initial.data() + target.at, item.initial.constData(), item.size);
            if (data->sendFlag)
                SendParam(*target.blk, Bytes(targetAddress), Bytes(item.initial), item.size);
            continue;
        }
        // Clamping precedes the resend so that the device gets a value within the new range. The
        // size sent is the one the definition has just set.
        KeepValueInRange(target);
        if (data->sendFlag && targetAddress.size() == 3 && uint8_t(targetAddress[0]) == kResentElement
            && uint8_t(targetAddress[2]) == kResentParameter)
            SendParam(*target.blk, Bytes(targetAddress), Bytes(target.blk->current) + target.at, target.prm->size);
    }
    return true;
}

bool CEditorBlk::ApplyInitLink(int type, const uint8_t* address, const uint8_t* value, int size, int link)
{
    const std::vector<INITADRS_DATA>* targets = nullptr;
    const INITDATA* data = nullptr;
    if (!LookupLink(type, address, value, size, link, &targets, &data))
        return false;
    // Without an owner the initial image is left alone and only the definitions change.
    const bool toInitialImage = m_owner && m_owner->InitialImageFlag();
    for (size_t i = 0; i < targets->size() && i < data->items.size(); ++i) {
        const INITDATAITEM& item = data->items[i];
        const QByteArray target = (*targets)[i].Target(address, AddressLength(type));
        const PARAM_REF ref = Resolve((*targets)[i].type, Bytes(target));
        if (!ref.IsValid() || !ApplyLinkDefinition(ref, item))
            continue;
        if (toInitialImage && item.HasInitialValue())
            std::memcpy(ref.blk->initial.data() + ref.at, item.initial.constData(), item.size);
    }
    return true;
}

void CEditorBlk::ApplyAllInitLinks()
{
    for (BLK& blk : m_blocks) {
        for (const BLKPRM& prm : blk.params) {
            if (prm.initLink == -1 || prm.range >= blk.ranges.size())
                continue;
            const BLKADRINFO& range = blk.ranges[prm.range];
            QByteArray address = prm.address;
            // The lambda holds `address` by reference, so each call sees the instance bytes set by
            // the loop below.
            const auto applyAt = [&] {
                const PARAM_REF ref = Resolve(blk.midi, Bytes(address));
                if (!ref.IsValid())
                    return;
                // The size is read afresh for each instance, because a link applied earlier in
                // this walk may have changed it.
                const QByteArray value = ref.blk->current.mid(ref.at, ref.prm->size);
                ApplyInitLink(blk.midi, Bytes(address), Bytes(value), int(value.size()), prm.initLink);
            };
            // With a single instance there may be no varying byte, and the loop below would then
            // never apply the link.
            if (range.InstanceCount() == 1) {
                applyAt();
                continue;
            }
            // Each varying byte runs through its instances in turn; the bytes after it keep
            // the last value they were given.
            for (int k = int(address.size()) - 1; k >= 0; --k) {
                if (!range.Varies(k))
                    continue;
                // With a second byte from 00 to 0F, base 08 00 07 is applied as 08 00 07 up to 08
                // 0F 07. The int counter also ends properly at a `to` of 0xFF.
                for (int v = uint8_t(range.from[k]); v <= uint8_t(range.to[k]); ++v) {
                    address[k] = char(v);
                    applyAt();
                }
            }
        }
    }
}

// Works on the loaded block list, so blocks must be read before links ask for sizes. It returns 0
// when no parameter matches.
int CEditorBlk::TargetParamSize(int16_t type, const QByteArray& base, const QByteArray& mask) const
{
    int size = 0;
    for (const BLK& blk : m_blocks) {
        if (blk.midi != type)
            continue;
        for (const BLKPRM& prm : blk.params) {
            if (prm.address.size() != base.size() || mask.size() != base.size())
                continue;
            bool same = true;
            // A nonzero mask byte accepts any value: base 08 00 07 with mask 00 01 00 matches 08
            // 03 07 as well. Slot is compared rather than size because links do not alter it.
            for (int k = 0; k < base.size() && same; ++k)
                same = mask[k] != 0 || prm.address[k] == base[k];
            // With several candidates the smallest decides, so that every target fits.
            if (same && (size == 0 || prm.slot < size))
                size = prm.slot;
        }
    }
    return size;
}
