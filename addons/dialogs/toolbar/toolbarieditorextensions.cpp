// The dialogs add-on's toolbar window.
#include "addons/dialogs/toolbar/toolbarieditorextensions.h"

#include "addons/dialogs/dialogsaddon.h"
#include "memapi/imemapi.h"
#include "utilities/dialogfeatures.h"
#include "utilities/iclientservices.h"
#include "utilities/iterlavoicedata.h"
#include "utilities/windowkinds.h"

#include <QToolButton>

namespace {

// Features of the voice editor beside this one.
constexpr int ToneDeskLibraryWindow = 1;
constexpr int ToneDeskImport = 2;
constexpr int ToneDeskEditWindow = 8;
// The mixer add-on's one feature.
constexpr int MixerView = 1;

} // namespace

ToolbarIEditorExtensions::ToolbarIEditorExtensions(DialogsAddOn* owner, IClientServices* services,
                                                   QMainWindow* mainWindow)
    : CXDKToolbar(mainWindow)
    , owner_(owner)
    , services_(services)
{
    // Buttons come first, because connectButtons() uses the pointers that createButtons() fills
    // in. This object is its own receiver, so the launch slots named in the toolbar classes are
    // found here.
    createButtons();
    connectButtons(this);
}

HRESULT ToolbarIEditorExtensions::SetContext(IMemAPI* api)
{
    memAPI_ = api;
    // The empty string is only a trigger: the override ignores its argument and reads the name
    // from the document behind the new memory API.
    SetDisplayString(QString());
    return 0;
}

HRESULT ToolbarIEditorExtensions::GetAddOn(IGenericEditorPluginInterface** out)
{
    // On failure the caller's pointer is left as it was.
    if (!out || !owner_)
        return E_FAIL;
    *out = owner_;
    return S_OK;
}

ITerlaVoiceData* ToolbarIEditorExtensions::voiceData() const
{
    IMemAPI* api = memAPI();
    // The cast goes from the companion object to an interface it may not implement, so callers
    // must expect null both without a memory API and with another kind of companion.
    return api ? dynamic_cast<ITerlaVoiceData*>(api->MAPI_qself()) : nullptr;
}

void ToolbarIEditorExtensions::SetDisplayString(const QString&)
{
    ITerlaVoiceData* data = voiceData();
    if (!data)
        return;
    QString text = data->currentFileName();
    if (text.isEmpty())
        text = tr("Untitled");
    // The mark is added after the fallback name, so a modified document without a file name shows
    // as "Untitled*", and a modified "Lead" as "Lead*".
    if (data->isModified())
        text += QLatin1Char('*');
    // The base version writes to the label; calling the virtual one unqualified would recurse.
    CXDKToolbar::SetDisplayString(text);
}

void ToolbarIEditorExtensions::OnDirty(bool)
{
    // The flag is not used; isModified() is asked again, so the label follows the document and not
    // the caller's value.
    SetDisplayString(QString());
}

void ToolbarIEditorExtensions::open(const QUuid& kind, int id)
{
    // All the launch slots end here, so without the client services each of them does nothing. The
    // window handed back is not used.
    if (!services_)
        return;
    QWidget* window = nullptr;
    services_->UI_openFeature(&kind, id, &window, nullptr, true);
}

void ToolbarIEditorExtensions::launchSetup()
{
    open(DialogsWindowKind, DF_Setup);
}

void ToolbarIEditorExtensions::launchSave()
{
    open(DialogsWindowKind, DF_FileSave);
}

void ToolbarIEditorExtensions::launchOpen()
{
    open(DialogsWindowKind, DF_FileOpen);
}

void ToolbarIEditorExtensions::launchTransmit()
{
    open(DialogsWindowKind, DF_TransmitMultiBulk);
}

void ToolbarIEditorExtensions::launchReceive()
{
    open(DialogsWindowKind, DF_ReceiveMultiBulk);
}

void ToolbarIEditorExtensions::launchMixer()
{
    open(MixerWindowKind, MixerView);
}

void ToolbarIEditorExtensions::launchStore()
{
    open(DialogsWindowKind, DF_Store);
}

void ToolbarIEditorExtensions::OnShowEditWindow()
{
    open(ToneDeskWindowKind, ToneDeskEditWindow);
}

void ToolbarIEditorExtensions::OnMonitor()
{
    // The state lives in the voice data and is inverted there; the toolbar keeps no copy that
    // could drift from it.
    if (ITerlaVoiceData* data = voiceData())
        data->setMonitor(!data->monitor());
}

void ToolbarIEditorExtensions::OnImport()
{
    open(ToneDeskWindowKind, ToneDeskImport);
}

void ToolbarIEditorExtensions::OnStore()
{
    launchStore();
}

void ToolbarIEditorExtensions::OnCompare()
{
    if (ITerlaVoiceData* data = voiceData())
        data->setCompareMode(!data->compareMode());
}

void ToolbarIEditorExtensions::OnShowLibraryWindow()
{
    open(ToneDeskWindowKind, ToneDeskLibraryWindow);
}

void ToolbarIEditorExtensions::OnEnterCompareMode(bool on)
{
    // The buttons are looked up by name on each call because createButtons() makes neither; a
    // toolbar without them is left unchanged.
    if (auto* compare = findChild<QToolButton*>(QStringLiteral("CompareButton"))) {
        // Qt ignores setChecked() on a button that is not checkable, so this has to come first.
        // setChecked() does not emit clicked(), so showing the mode cannot trigger a click
        // handler.
        compare->setCheckable(true);
        compare->setChecked(on);
    }
    if (auto* store = findChild<QToolButton*>(QStringLiteral("StoreButton")))
        store->setEnabled(!on);
}
