/*
 * Applies initial-data links again after the edit blocks changed, on the voice map first and then
 * on the multi map, skipping a map that is null. One entry point runs all links of a map. The
 * other picks out the wave-bank parameters, reads the present bytes of each and hands them back to
 * the map with the link number.
 */
#include "console/api/editbufferlinks.h"

#include "console/memory/synthmemory.h"

#include <QByteArray>

#include <cstdint>

namespace {

constexpr int kParamType = 0;
// The wave-bank parameters that trigger the links: 44 e 00 of element e, 4A k 00 of key k.
constexpr uint8_t kNormalElement = 0x44;
constexpr int kNormalElements = 4;
constexpr uint8_t kDrumKey = 0x4A;
constexpr int kHighestNote = 127;

void ApplyLinkOf(CPrmCtrl& map, uint8_t high, uint8_t middle)
{
    const uint8_t address[3] = {high, middle, 0x00};
    PRM_INFO info;
    // A negative initLink marks a parameter without a link, and an address the map has no
    // information for is skipped likewise.
    if (!map.GetParamInfo(kParamType, address, &info) || info.initLink < 0)
        return;
    QByteArray value(info.size, '\0');
    const int size = map.ReadParamBytes(kParamType, address, reinterpret_cast<uint8_t*>(value.data()));
    map.ApplyInitLink(kParamType, address, reinterpret_cast<const uint8_t*>(value.constData()), size, info.initLink);
}

} // namespace

void ApplyEditBufferLinks(CSynthMemory& facade)
{
    for (CPrmCtrl* map : {facade.VoiceMap(), facade.MultiMap()}) {
        if (map)
            map->ApplyAllInitLinks();
    }
}

// A note outside 0 to 127 leaves out only the drum key's link; note 36 gives the address 4A 24 00.
void ApplyWaveBankLinks(CSynthMemory& facade, int drumKeyNote)
{
    for (CPrmCtrl* map : {facade.VoiceMap(), facade.MultiMap()}) {
        if (!map)
            continue;
        for (int element = 0; element < kNormalElements; ++element)
            ApplyLinkOf(*map, kNormalElement, uint8_t(element));
        // An instance byte holds no more than a note.
        if (drumKeyNote >= 0 && drumKeyNote <= kHighestNote)
            ApplyLinkOf(*map, kDrumKey, uint8_t(drumKeyNote));
    }
}
