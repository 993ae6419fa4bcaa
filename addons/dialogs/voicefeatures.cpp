// The voice features of the dialogs add-on: voice lists, arpeggio, phrase and wave
// selection and the store dialog, each built as a DialogsIEditorExtensions window.
#include "addons/dialogs/dialogsaddon.h"

#include "addons/dialogs/dialogsieditorextensions.h"
#include "addons/dialogs/voices/listselectieditorextensions.h"
#include "addons/dialogs/voices/storedialog.h"
#include "addons/dialogs/voices/voicelist.h"
#include "addons/dialogs/voices/voicelistcategory.h"
#include "addons/dialogs/voices/wavelistieditorextensions.h"
#include "utilities/dialogfeatures.h"

#include <QCoreApplication>

namespace {

constexpr bool kUseParameterRange = true;

const char* phraseAddress(int id)
{
    switch (id) {
    case DF_NormalPhraseSelect:
        return "00kNormalAudition/kNrmAudPhraseNumber";
    case DF_DrumPhraseSelect:
        return "00kDrumAudition/kDrmAudPhraseNumber";
    default:
        return "00kPluginAudition/kPlgAudPhraseNumber";
    }
}

QString translated(const char* text)
{
    return QCoreApplication::translate("DialogsAddOn", text);
}

} // namespace

QWidget* DialogsAddOn::createVoiceFeature(int id, QWidget* parent)
{
    IClientServices* services = clientServices();
    if (id >= DF_PartVoice && id < DF_PartVoice + 16) {
        auto* list = new DialogsIEditorExtensions<VoiceList>(this, services, parent);
        list->setChannel(id - DF_PartVoice);
        return list;
    }
    if (id >= DF_ElementWaveSelect && id < DF_ElementWaveSelect + 4) {
        auto* waves = new WaveListIEditorExtensions(this, services,
                                                    QStringLiteral("FEkNormalElement/kNrmElmWaveNumber"), parent);
        waves->setElement(id - DF_ElementWaveSelect + 1);
        return waves;
    }
    switch (id) {
    case DF_VoiceList:
        return new DialogsIEditorExtensions<VoiceListCategory>(this, services, parent);
    case DF_ArpSelect:
        return new ListSelectIEditorExtensions(this, services, QStringLiteral("00kCommon/kCommARPType"),
                                               kUseParameterRange, parent, QString(),
                                               translated("Arp Select Dialog"));
    case DF_Store:
        return new DialogsIEditorExtensions<StoreDialog>(this, services, parent);
    case DF_DrumKeyWaveSelect:
        return new WaveListIEditorExtensions(this, services, QStringLiteral("FEkDrumKey/kDrmKeyWaveNumber"),
                                             parent);
    case DF_NormalPhraseSelect:
    case DF_DrumPhraseSelect:
    case DF_PluginPhraseSelect:
        return new ListSelectIEditorExtensions(this, services, QString::fromLatin1(phraseAddress(id)),
                                               kUseParameterRange, parent, QString(),
                                               translated("Audition Phrase List"));
    default:
        return nullptr;
    }
}
