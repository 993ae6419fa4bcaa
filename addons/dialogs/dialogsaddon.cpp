// The dialogs add-on object: attaching, the shell's state codes, descriptors and the
// creation of its features.
#include "addons/dialogs/dialogsaddon.h"

#include "addons/dialogs/about/aboutdialog.h"
#include "addons/dialogs/dialogsfeaturetable.h"
#include "addons/dialogs/dialogsieditorextensions.h"
#include "addons/dialogs/files/fileieditorextensions.h"
#include "addons/dialogs/toolbar/toolbarieditorextensions.h"
#include "addons/framework/imagecollection.h"
#include "memapi/imemapi.h"
#include "utilities/configkeys.h"
#include "utilities/dialogfeatures.h"
#include "utilities/helpdocument.h"
#include "utilities/iclientservices.h"
#include "utilities/settings.h"
#include "utilities/windowkinds.h"
#include "widgets/knob.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QSettings>
#include <QTimer>

namespace {

// An address inside this library, by which the manual is found beside it.
const char ModuleAnchor = 0;

const TImageCollection Images(QStringLiteral("MimeSourceFactory_rack_xdk21_editor_dialogs_addon"),
                              dialogsImageNames() + dialogsImageAliases());

} // namespace

QStringList dialogsImageNames()
{
    return {"terla_knob1states.png",
            "terla_OFF_TRX.png",
            "terla_Kvb.png",
            "terla_Kvb2.png",
            "terla_ToolbarOpen.png",
            "terla_ToolbarReceiveMulti.png",
            "terla_ToolbarSave.png",
            "terla_ToolbarSetup.png",
            "terla_ToolbarTransmitMulti.png",
            "terla_ToolbarMixerIcon.png",
            "terla_ToolbarEdit.png",
            "terla_ToolbarStore.png",
            "terla_ToolbarCompare.png",
            "terla_ToolbarMonitor.png",
            "terla_ToolbarLibrary.png",
            "terla_ToolbarImport.png",
            "terla_RLRecall.png",
            "terla_T-R_XDK_apri__win16-256_icon.png",
            "terla_T-R_XDK_apri__win32-256_icon.png"};
}

QStringList dialogsImageAliases()
{
    return {"terla_Opt.png", "terla_Opt2.png"};
}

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
    deleteLater();
}

DialogsAddOn::~DialogsAddOn()
{
    delete helper_.data();
    delete toolbar_.data();
}

HRESULT DialogsAddOn::AttachHost(IMemAPI* api, IClientServices* services)
{
    ViewAddOn::AttachHost(api, services);
    memApi_ = api;
    const std::unique_ptr<QSettings> settings = NS_Utilities::openSettings();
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

QWidget* DialogsAddOn::mainWindow() const
{
    QWidget* workspace = memApi_ ? memApi_->MAPI_workspace() : nullptr;
    return workspace ? workspace->parentWidget() : nullptr;
}

QWidget* DialogsAddOn::CreateFeature(int windowIndex, HRESULT* out)
{
    QWidget* parent = mainWindow();
    if (out)
        *out = S_OK;
    const int id = windowIndex;
    switch (id) {
    case DF_Manual:
        NS_Utilities::ShowHelpDocumentation(QCoreApplication::translate("DialogsAddOn", "TERLA-RACK Layer Desk"),
                                            nullptr, QStringLiteral("Manual.pdf"), &ModuleAnchor);
        return nullptr;
    case DF_About:
        return new DialogsIEditorExtensions<AboutDialog>(this, clientServices(), parent, QStringLiteral("About box"));
    case DF_Toolbar:
        return createToolbar(parent);
    case DF_FileNew:
        return startFileCommand(FileIEditorExtensions::New, parent);
    case DF_FileOpen:
        return startFileCommand(FileIEditorExtensions::Open, parent);
    case DF_ImportVoice:
        return startFileCommand(FileIEditorExtensions::Import, parent);
    case DF_FileSave:
        return startFileCommand(FileIEditorExtensions::Save, parent);
    case DF_FileSaveAs:
        return startFileCommand(FileIEditorExtensions::SaveAs, parent);
    case DF_Close:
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
    if ((id >= DF_PartVoice && id < DF_PartVoice + 16) || (id >= DF_ElementWaveSelect && id < DF_ElementWaveSelect + 4))
        return createVoiceFeature(id, parent);
    return nullptr;
}

QWidget* DialogsAddOn::startFileCommand(int kind, QWidget* parent)
{
    auto* command = new FileIEditorExtensions(FileIEditorExtensions::Kind(kind), this, parent);
    command->SetContext(memApi_);
    command->scheduleExecute();
    return nullptr;
}

QWidget* DialogsAddOn::createToolbar(QWidget* parent)
{
    if (toolbar_)
        return nullptr;
    auto* toolbar = new ToolbarIEditorExtensions(this, clientServices(), qobject_cast<QMainWindow*>(parent));
    toolbar_ = toolbar;
    if (memApi_) {
        memApi_->MAPI_signalSlot(SIGNAL(currentFileNameChanged(const QString&)), toolbar,
                                 SLOT(SetDisplayString(const QString&)), true);
        memApi_->MAPI_signalSlot(SIGNAL(onDirty(bool)), toolbar, SLOT(OnDirty(bool)), true);
        memApi_->MAPI_signalSlot(SIGNAL(enterCompareMode(bool)), toolbar, SLOT(OnEnterCompareMode(bool)), true);
    }
    return toolbar;
}

IEditorExtensions* DialogsAddOn::QueryExtension(QWidget* window, HRESULT* out)
{
    if (out)
        *out = S_OK;
    return dynamic_cast<IEditorExtensions*>(window);
}
