// The transfer features of the dialogs add-on: setup, bulk receive and transmit, preset
// receive and the monitor sends, each built as a DialogsIEditorExtensions window.
#include "addons/dialogs/dialogsaddon.h"

#include "utilities/dialogfeatures.h"

// Seam: the transfer dialogs are not built yet, so each of their ids has no window (null,
// as for an id without one). Ids: DF_Setup, DF_ReceiveVoiceBulk, DF_ReceiveMultiBulk,
// DF_TransmitVoiceBulk, DF_TransmitMultiBulk, DF_PresetReceive, DF_MonitorEditVoice and
// DF_MonitorVoice.
QWidget* DialogsAddOn::createTransferFeature(int, QWidget*)
{
    return nullptr;
}
