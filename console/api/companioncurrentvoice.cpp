// The voice data interface's current voice: what the voice map's bulk engine recorded as
// loaded into the edit blocks: the category, and the voice when it is known.
#include "console/api/terlaimemapiqobject.h"

#include "console/memory/synthmemory.h"

bool TerlaIMemAPIQObject::currentVoice(short* category, short* voice, bool* found)
{
    int result = -1, kind = 0, position = 0, number = 0;
    withFacade([&](CSynthMemory& facade) {
        if (CPrmCtrl* map = facade.VoiceMap())
            result = map->GetCurrentVoice(&kind, &position, &number);
    });
    if (category)
        *category = short(position);
    if (voice)
        *voice = short(number);
    if (found)
        *found = result == 0;
    return result != -1;
}
