/*
 * Both actions look up the voice interface through the memory API's companion object at the time
 * they run, ask it for the current voice and send through it; without that interface they send
 * nothing.
 */
#include "addons/dialogs/transfer/transmitactions.h"

#include "memapi/imemapi.h"

#include <QObject>
#include "utilities/iterlavoicedata.h"

namespace {

// The voice data interface, and the current voice as it answers it; null without one.
ITerlaVoiceData* CurrentVoice(IMemAPI* api, short* category, short* voice, bool* found)
{
    auto* voices = api ? dynamic_cast<ITerlaVoiceData*>(api->MAPI_qself()) : nullptr;
    if (voices)
        voices->currentVoice(category, voice, found);
    return voices;
}

} // namespace

void MonitorVoiceAction::run(IMemAPI* api)
{
    // The zeros matter: found is not tested here, so category 0, voice 0 is sent if currentVoice
    // leaves both alone.
    short category = 0, voice = 0;
    bool found = false;
    if (ITerlaVoiceData* voices = CurrentVoice(api, &category, &voice, &found))
        voices->sendBlockBulk(category, voice);
}

void MonitorEditVoiceAction::run(IMemAPI* api)
{
    short category = 0, voice = 0;
    bool found = false;
    ITerlaVoiceData* voices = CurrentVoice(api, &category, &voice, &found);
    if (voices && found)
        voices->sendCategoryBulk(category);
}
