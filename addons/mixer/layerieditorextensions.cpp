// The mixer view.
#include "addons/mixer/layerieditorextensions.h"

#include "addons/framework/terlascrollview.h"
#include "addons/mixer/channelstripex.h"
#include "addons/mixer/layeraddon.h"
#include "addons/mixer/masterstripex.h"
#include "addons/mixer/striplayers.h"
#include "memapi/memproxy.h"
#include "utilities/dialogfeatures.h"
#include "utilities/iclientservices.h"
#include "utilities/windowkinds.h"
#include "widgets/hotspotlabel.h"
#include "widgets/onoffbutton.h"
#include "widgets/statedisplay.h"

#include <QApplication>
#include <QLabel>
#include <QThread>

namespace {

// Packs an address into one map key, for example (1, 2, 3) into 65536 + 512 + 3 = 66051. Keys stay
// distinct only while instance and parameter lie within 0 to 255.
int addressKey(int element, int instance, int parameter)
{
    return (element << 16) | (instance << 8) | parameter;
}

} // namespace

// Builds the strips and the master strip without a memory API; SetContext() binds them later.
LayerIEditorExtensions::LayerIEditorExtensions(QWidget* parent, const char* name, LayerAddOn* owner,
                                               IClientServices* services)
    : TPixmapFrame(parent, name)
    , ViewExtensions(owner)
    , services_(services)
{
    setFixedSize(841, 511);
    for (int i = 1; i <= StripCount; ++i) {
        auto* strip = new ChannelStripEx(this, "ChannelStrip");
        // Has to precede SetContext(), where the strip creates its notifiers for this part.
        strip->setPartIndex(i - 1);
        // Strips are 43 wide at a pitch of 46: the first starts at x = 6 and the last at 696,
        // ending at 739, just before the master strip at 744.
        strip->setGeometry(46 * i - 40, 4, 43, 501);
        // The first strip has image 0 to itself; after it even strips take image 1 and odd ones
        // image 2.
        strip->ChannelVoiceBackGround->setCurrentImage(i == 1 ? 0 : i % 2 + 1);
        strip->ChPartNumber->setText(tr("Part ") + QString::number(i));
        connect(strip, &ChannelStrip::openPartDetail, this, &LayerIEditorExtensions::openPartDetail);
        connect(strip, &ChannelStrip::openVoiceDialog, this, &LayerIEditorExtensions::openVoiceDialog);
        strips_[i - 1] = strip;
    }
    // The voice names sit in two staggered rows above the strips, so each label may
    // overlap its neighbours; the later strips' labels go first and lie below.
    for (int i = StripCount; i >= 1; --i) {
        CHotspotLabel* name = strips_[i - 1]->ChVoiceName;
        // setParent() hides the widget and leaves it above its siblings, hence the show() below
        // and the backward loop.
        name->setParent(this);
        // Strip 1 gives (8, 44) and strip 2 gives (54, 60). Labels in one row are 92 apart and 72
        // wide, so they don't touch.
        name->move(46 * i - 38, i % 2 == 0 ? 60 : 44);
        name->show();
    }
    master_ = new MasterStripEx(this, "MasterStrip");
    master_->setGeometry(744, 78, 91, 428);
    connect(master_, &MasterStrip::openMasterDetail, this, &LayerIEditorExtensions::openCommonDetail);
    auto* dummy = new COnOffButton(this, "DummyButton");
    dummy->setFocusPolicy(Qt::NoFocus);
    dummy->setNamedAddress(QString());
    dummy->hide();
}

LayerIEditorExtensions::~LayerIEditorExtensions()
{
    // The owner is null if the add-on went first. Otherwise it has to forget this view, or its
    // next create would focus a deleted window.
    if (owner())
        owner()->viewDestroyed();
}

// Moves the view to another memory API, or detaches it when api is null. The old one is let go
// completely before memAPI_ changes, then the strips and the master strip are bound, and the
// address map follows because it lists only connected controls. Setting the current API again does
// nothing.
HRESULT LayerIEditorExtensions::SetContext(IMemAPI* api)
{
    if (api == memAPI_)
        return 0;
    if (memAPI_) {
        memAPI_->MAPI_signalSlot(SIGNAL(openGuiWindow(int, int, int)), this, SLOT(openGuiWindow(int, int, int)),
                                 false);
        memAPI_->MAPI_signalSlot(SIGNAL(remoteControlFocus(int, int, int)), this,
                                 SLOT(remoteControlFocus(int, int, int)), false);
    }
    releaseControls();
    memAPI_ = api;
    AssignStripLayers(this, api, "ChannelStrip", 0, 1);
    for (ChannelStripEx* strip : strips_)
        strip->connectMemAPI(api);
    if (api)
        api->MAPI_applyLayer(master_, 0);
    master_->setMemAPI(api);
    master_->initComboBoxesFromMemAPI();
    rebuildAddressMap();
    if (api) {
        // Connected last, so that a request finds the controls bound and the map filled.
        api->MAPI_signalSlot(SIGNAL(openGuiWindow(int, int, int)), this, SLOT(openGuiWindow(int, int, int)), true);
        api->MAPI_signalSlot(SIGNAL(remoteControlFocus(int, int, int)), this, SLOT(remoteControlFocus(int, int, int)),
                             true);
    }
    return 0;
}

void LayerIEditorExtensions::releaseControls()
{
    // The search is recursive, so it reaches the controls inside the strips as well as the name
    // labels moved to this view.
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (auto* proxy = dynamic_cast<TMemProxy*>(widget); proxy && proxy->memAPI()) {
            // Disconnects while the proxy still holds its API, and only then clears the pointer.
            proxy->disconnectMemAPI();
            proxy->setMemAPI(nullptr);
        }
    }
    addressMap_.clear();
}

void LayerIEditorExtensions::rebuildAddressMap()
{
    addressMap_.clear();
    for (QWidget* widget : findChildren<QWidget*>()) {
        // If two controls share an address, the later one in the search order replaces the
        // earlier.
        if (auto* proxy = dynamic_cast<TMemProxy*>(widget); proxy && proxy->isConnected())
            addressMap_[addressKey(proxy->element, proxy->instance, proxy->parameter)] = widget;
    }
}

QWidget* LayerIEditorExtensions::controlAt(int element, int instance, int parameter) const
{
    const auto found = addressMap_.find(addressKey(element, instance, parameter));
    return found == addressMap_.end() ? nullptr : found->second;
}

// Does nothing without client services. The window that the call hands back is not used.
void LayerIEditorExtensions::openFeature(const QUuid& kind, int feature)
{
    if (!services_)
        return;
    QWidget* window = nullptr;
    services_->UI_openFeature(&kind, feature, &window, nullptr, true);
}

void LayerIEditorExtensions::openPartDetail(int part)
{
    // Parts count from 0 and features from 1, so part 0 opens feature 1.
    openFeature(PartDetailWindowKind, part + 1);
}

void LayerIEditorExtensions::openCommonDetail()
{
    openFeature(CommonDetailWindowKind, 1);
}

void LayerIEditorExtensions::openVoiceDialog(int part)
{
    // The voice dialogs of the parts are consecutive features starting at DF_PartVoice.
    openFeature(DialogsWindowKind, DF_PartVoice + part);
}

QWidget* LayerIEditorExtensions::activeView() const
{
    if (!services_)
        return nullptr;
    QWidget* active = nullptr;
    services_->UI_activeWindow(&active);
    // The cast yields null for a null window or one that is not a scroll area, and the result is
    // then null as well.
    auto* frame = qobject_cast<QScrollArea*>(active);
    return frame ? frame->widget() : nullptr;
}

void LayerIEditorExtensions::openGuiWindow(int window, int page, int sub)
{
    // Windows 1 to 16 are the parts. With sub at -1 window 3 opens feature 3, with another sub
    // feature 19. Window 17 is the common detail, and other numbers focus the mixer.
    if (window >= 1 && window <= 16)
        openFeature(PartDetailWindowKind, sub == -1 ? window : window + 16);
    else if (window == 17)
        openCommonDetail();
    else
        setFocus();
    // Asked after the opening above, so that a window it activated is the one told about page and
    // sub.
    QWidget* view = activeView();
    if (!view || view == this)
        return;
    // The string form of connect() looks the slot up at run time and fails if the view has none.
    // The connection lasts for one emit, so only this view hears it and a later request does not
    // arrive twice.
    if (connect(this, SIGNAL(guiWindowChanged(int, int, int)), view, SLOT(guiWindowChanged(int, int, int)))) {
        emit guiWindowChanged(window, page, sub);
        disconnect(this, SIGNAL(guiWindowChanged(int, int, int)), view, SLOT(guiWindowChanged(int, int, int)));
    }
}

void LayerIEditorExtensions::remoteControlFocus(int hi, int mid, int lo)
{
    // Widgets may be used only in the application's main thread, so a call from another thread is
    // dropped.
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    QWidget* view = activeView();
    if (view == this) {
        // Null when nothing has focus or the focused widget has no address. If the wanted control
        // already has focus, it is left alone.
        auto* focused = dynamic_cast<TMemProxy*>(QApplication::focusWidget());
        if (focused && focused->element == hi && focused->instance == mid && focused->parameter == lo)
            return;
        // An address without a control here leaves the focus where it is.
        if (QWidget* control = controlAt(hi, mid, lo))
            control->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!view)
        return;
    // Another view is active, so it gets the request through a connection made for this one emit.
    if (connect(this, SIGNAL(remoteFocusChanged(int, int, int)), view, SLOT(remoteFocusChanged(int, int, int)))) {
        emit remoteFocusChanged(hi, mid, lo);
        disconnect(this, SIGNAL(remoteFocusChanged(int, int, int)), view, SLOT(remoteFocusChanged(int, int, int)));
    }
}
