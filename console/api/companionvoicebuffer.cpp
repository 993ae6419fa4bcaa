// The voice data interface's voice buffer: stored voices as voice clipboard bytes and
// back, checked by the memory facade against the category before anything is written.
#include "console/api/terlaimemapiqobject.h"

#include "console/memory/synthmemory.h"

bool TerlaIMemAPIQObject::copyVoicesToBuffer(int category, int first, int last, QByteArray* bytes)
{
    bool copied = false;
    if (bytes)
        withFacade([&](CSynthMemory& facade) { copied = facade.CopyVoices(category, first, last, bytes); });
    return copied;
}

int TerlaIMemAPIQObject::pasteVoicesFromBuffer(int category, int voice, QByteArray* bytes)
{
    bool pasted = false;
    if (bytes)
        withFacade([&](CSynthMemory& facade) { pasted = facade.PasteVoices(category, voice, *bytes); });
    return pasted ? 1 : 0;
}
