#include "addons/dialogs/transfer/transmitactions.h"

#include "memapi/imemapi.h"

#include <QObject>
#include "utilities/iterlavoicedata.h"

namespace {

ITerlaVoiceData* VoiceData(IMemAPI* api)
{
    return api ? dynamic_cast<ITerlaVoiceData*>(api->MAPI_qself()) : nullptr;
}

} // namespace

void MonitorVoiceAction::run(IMemAPI* api)
{
    ITerlaVoiceData* voices = VoiceData(api);
    if (!voices)
        return;
    short category = 0, voice = 0;
    bool found = false;
    voices->currentVoice(&category, &voice, &found);
    voices->sendBlockBulk(category, voice);
}

void MonitorEditVoiceAction::run(IMemAPI* api)
{
    ITerlaVoiceData* voices = VoiceData(api);
    if (!voices)
        return;
    short category = 0, voice = 0;
    bool found = false;
    voices->currentVoice(&category, &voice, &found);
    if (found)
        voices->sendCategoryBulk(category);
}
