// The transfer features of the dialogs add-on: setup, bulk receive and transmit, preset
// receive and the monitor sends, each built as a DialogsIEditorExtensions window.
#include "addons/dialogs/dialogsaddon.h"

#include "addons/dialogs/dialogsieditorextensions.h"
#include "addons/dialogs/transfer/presetreceivedialog.h"
#include "addons/dialogs/transfer/receivedialog.h"
#include "addons/dialogs/transfer/receivingdialog.h"
#include "addons/dialogs/transfer/setupdialog.h"
#include "addons/dialogs/transfer/transmitdialog.h"
#include "addons/dialogs/transfer/transmitprogressieditorextensions.h"
#include "utilities/dialogfeatures.h"

#include <new>

namespace {

// Builds the window for the dialog class T. A failed allocation of the window gives null instead
// of an exception, though one thrown by its constructor still passes through.
template <class T>
QWidget* dialog(DialogsAddOn* owner, IClientServices* services, QWidget* parent)
{
    return new (std::nothrow) DialogsIEditorExtensions<T>(owner, services, parent);
}

// The action moves into the window, which owns it from then on. If the allocation fails, no window
// is constructed and the action is released with this call.
QWidget* monitor(DialogsAddOn* owner, IClientServices* services, QWidget* parent,
                 std::unique_ptr<ITransmitAction> action)
{
    return new (std::nothrow) TransmitProgressIEditorExtensions(owner, services, parent, std::move(action));
}

} // namespace

// Constructs a new window at each call and runs none. DF_TransmitVoiceBulk, for example, gives the
// window where the user picks a type, DF_TransmitMultiBulk the one that sends as soon as it is
// executed.
QWidget* DialogsAddOn::createTransferFeature(int id, QWidget* parent)
{
    IClientServices* services = clientServices();
    switch (id) {
    case DF_Setup:
        return dialog<SetupDialog>(this, services, parent);
    case DF_ReceiveVoiceBulk:
        return dialog<ReceiveDialog>(this, services, parent);
    case DF_ReceiveMultiBulk:
        return dialog<ReceivingDialog>(this, services, parent);
    case DF_TransmitVoiceBulk:
        return dialog<TransmitDialog>(this, services, parent);
    case DF_TransmitMultiBulk:
        return dialog<TransmittingDialog>(this, services, parent);
    case DF_PresetReceive:
        return dialog<PresetReceiveDialog>(this, services, parent);
    // The two monitor ids share one window class and differ in the action alone.
    case DF_MonitorEditVoice:
        return monitor(this, services, parent, std::make_unique<MonitorEditVoiceAction>());
    case DF_MonitorVoice:
        return monitor(this, services, parent, std::make_unique<MonitorVoiceAction>());
    // Null also comes from a failed allocation, so a caller cannot tell the two cases apart.
    default:
        return nullptr;
    }
}
