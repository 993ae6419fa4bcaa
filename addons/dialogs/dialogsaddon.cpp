// The dialogs add-on object: attaching, the shell's state codes, descriptors and the
// creation of its features.
#include "addons/dialogs/dialogsaddon.h"

#include "addons/dialogs/dialogsfeaturetable.h"
#include "memapi/imemapi.h"
#include "utilities/configkeys.h"
#include "utilities/dialogfeatures.h"
#include "utilities/iclientservices.h"
#include "utilities/settings.h"
#include "utilities/windowkinds.h"
#include "widgets/knob.h"

#include <QSettings>
#include <QTimer>

// The timer is a child of the helper and goes with it. The helper itself has no parent: it ends in
// performAction() or, if the add-on goes first, in the add-on's destructor, which keeps addOn_
// valid for as long as the helper can fire.
DialogsAddOnHelper::DialogsAddOnHelper(DialogsAddOn* addOn)
    : addOn_(addOn)
    , timer_(new QTimer(this))
{
    timer_->setObjectName(QStringLiteral("presetReceiveDelay"));
    timer_->setSingleShot(true);
    timer_->setInterval(PresetReceiveDelayMs);
    connect(timer_, &QTimer::timeout, this, &DialogsAddOnHelper::performAction);
    timer_->start();
}

void DialogsAddOnHelper::performAction()
{
    addOn_->openOwnFeature(DF_PresetReceive);
    // Deferred, because this slot is still running on the object. The add-on's helper_ is a
    // QPointer and turns null by itself once the helper is gone.
    deleteLater();
}

DialogsAddOn::~DialogsAddOn()
{
    // The pointer is null when the helper has already deleted itself, and deleting null does
    // nothing.
    delete helper_.data();
}

HRESULT DialogsAddOn::AttachHost(IMemAPI* api, IClientServices* services)
{
    ViewAddOn::AttachHost(api, services);
    memApi_ = api;
    const std::unique_ptr<QSettings> settings = NS_Utilities::openSettings();
    // Only the stored value 1 turns vertical dragging on. A missing setting reads as 0, and so
    // does text that is not a number.
    CDial::setVerticalMode(settings->value(ConfigKeys::key(ConfigKeys::VerticalDials), 0).toInt() == 1);
    // Applying the preferences opens the MIDI ports the settings name.
    if (api && services) {
        services->UI_refreshMidiPorts();
        api->MAPI_applyPreferences();
    }
    return S_OK;
}

HRESULT DialogsAddOn::Notify(int code)
{
    switch (code) {
    case EditorUIBuilt:
        openOwnFeature(DF_Toolbar);
        break;
    case EditorUIRemoved:
        if (memApi_ && clientServices()) {
            // Starts as null so that a toolbar that was not found can be told from one that was;
            // the filter is removed only when both windows exist.
            QWidget* window = nullptr;
            clientServices()->UI_findWindow(&DialogsWindowKind, DF_Toolbar, &window);
            if (QWidget* main = mainWindow(); main && window)
                main->removeEventFilter(window);
        }
        break;
    case EditorWindowsRestored:
        helper_ = new DialogsAddOnHelper(this);
        break;
    default:
        break;
    }
    return S_OK;
}

void DialogsAddOn::openOwnFeature(int id)
{
    if (!clientServices())
        return;
    QWidget* window = nullptr;
    // The window pointer only serves as the call's output and is not used afterwards.
    clientServices()->UI_openFeature(&DialogsWindowKind, id, &window, nullptr, true);
}

int DialogsAddOn::GetFeatureCount(HRESULT* out)
{
    if (out)
        *out = S_OK;
    return DF_FeatureCount;
}

FeatureDescriptor* DialogsAddOn::GetFeatureDescriptor(int id, HRESULT* out)
{
    FeatureDescriptor* descriptor = newDialogsFeatureDescriptor(id);
    if (out)
        *out = descriptor ? S_OK : E_FAIL;
    return descriptor;
}

// Worked out afresh on each call, so the result follows the workspace and is null while there is
// no memory API or no workspace.
QWidget* DialogsAddOn::mainWindow() const
{
    QWidget* workspace = memApi_ ? memApi_->MAPI_workspace() : nullptr;
    return workspace ? workspace->parentWidget() : nullptr;
}

// The window index is used directly as the feature id. Since out is set to S_OK before the id is
// looked at, a caller has to test the returned pointer to learn whether there is a window.
QWidget* DialogsAddOn::CreateFeature(int windowIndex, HRESULT* out)
{
    QWidget* parent = mainWindow();
    if (out)
        *out = S_OK;
    const int id = windowIndex;
    switch (id) {
    case DF_Close:
        // Closing is carried out right here and leaves no window to return.
        if (clientServices())
            clientServices()->UI_closeTopLevel();
        return nullptr;
    case DF_Setup:
    case DF_ReceiveVoiceBulk:
    case DF_ReceiveMultiBulk:
    case DF_TransmitVoiceBulk:
    case DF_TransmitMultiBulk:
    case DF_PresetReceive:
    case DF_MonitorEditVoice:
    case DF_MonitorVoice:
        return createTransferFeature(id, parent);
    case DF_VoiceList:
    case DF_ArpSelect:
    case DF_Store:
    case DF_DrumKeyWaveSelect:
    case DF_NormalPhraseSelect:
    case DF_DrumPhraseSelect:
    case DF_PluginPhraseSelect:
        return createVoiceFeature(id, parent);
    default:
        break;
    }
    // Two runs of consecutive ids, 16 for the parts and 4 for the elements. The upper bounds are
    // exclusive, so DF_PartVoice + 15 is the last part; the feature table states the same ranges
    // with inclusive ends.
    if ((id >= DF_PartVoice && id < DF_PartVoice + 16) || (id >= DF_ElementWaveSelect && id < DF_ElementWaveSelect + 4))
        return createVoiceFeature(id, parent);
    return nullptr;
}

IEditorExtensions* DialogsAddOn::QueryExtension(QWidget* window, HRESULT* out)
{
    if (out)
        *out = S_OK;
    // A cross cast from the widget to an interface that need not be related to QWidget, so it
    // depends on the window's real type. A null window gives null, still with S_OK.
    return dynamic_cast<IEditorExtensions*>(window);
}
