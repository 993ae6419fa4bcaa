// The voice data interface's single-voice sends: a library voice, a stored voice and the
// edit buffer of a category, each paced like every bulk send.
#include "console/api/terlaimemapiqobject.h"

#include "console/memory/synthmemory.h"

void TerlaIMemAPIQObject::sendLibraryVoice(ILibraryDocument* library, int category, int voice)
{
    sendPaced([=](CSynthMemory& facade) { return facade.SendLibraryVoiceBulk(library, category, voice, this); });
}

void TerlaIMemAPIQObject::sendBlockBulk(int category, int part)
{
    sendPaced([=](CSynthMemory& facade) { return facade.SendBlockBulk(category, part, this); });
}

// While a current voice is recorded the edit buffer is the device's already.
void TerlaIMemAPIQObject::sendCategoryBulk(int category)
{
    if (currentVoice(nullptr, nullptr, nullptr))
        return;
    sendPaced([=](CSynthMemory& facade) { return facade.SendCategoryBulk(this, category); });
}
