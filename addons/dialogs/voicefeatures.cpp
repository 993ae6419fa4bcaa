// The voice features of the dialogs add-on: voice lists, arpeggio, phrase and wave
// selection and the store dialog, each built as a DialogsIEditorExtensions window.
#include "addons/dialogs/dialogsaddon.h"

#include "utilities/dialogfeatures.h"

// Seam: the voice dialogs are not built yet, so each of their ids has no window (null, as
// for an id without one). Ids: DF_VoiceList, DF_ArpSelect, DF_PartVoice to DF_PartVoice + 15
// (part id - DF_PartVoice), DF_Store, DF_DrumKeyWaveSelect, DF_NormalPhraseSelect,
// DF_DrumPhraseSelect, DF_PluginPhraseSelect and DF_ElementWaveSelect to
// DF_ElementWaveSelect + 3 (element id - DF_ElementWaveSelect + 1).
QWidget* DialogsAddOn::createVoiceFeature(int, QWidget*)
{
    return nullptr;
}
