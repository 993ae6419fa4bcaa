// The common-detail view.
#include "addons/commondetail/commondetailieditorextensions.h"

#include "addons/commondetail/commondetailaddon.h"
#include "memapi/memproxy.h"
#include "utilities/dialogfeatures.h"
#include "utilities/iclientservices.h"
#include "utilities/windowkinds.h"
#include "widgets/textslider.h"

#include <QApplication>

namespace {

// Packs the address into one map key: element 1, instance 2, parameter 3 gives 0x010203. Keys are
// distinct only while instance and parameter stay within 0 to 255.
int addressKey(int element, int instance, int parameter)
{
    return (element << 16) | (instance << 8) | parameter;
}

} // namespace

CommonDetailIEditorExtensions::CommonDetailIEditorExtensions(QWidget* parent, const char* name,
                                                             Qt::WindowFlags flags, const QString&,
                                                             IClientServices* services, CommonDetailAddOn* owner)
    : CommonDetail(parent, name, flags)
    , ViewExtensions(owner)
    , services_(services)
{
    connect(this, &CommonDetail::arpClick, this, &CommonDetailIEditorExtensions::openArpDialog);
}

CommonDetailIEditorExtensions::~CommonDetailIEditorExtensions()
{
    // A view made without an owner, the default, has nobody to tell.
    if (owner())
        owner()->viewDestroyed();
}

HRESULT CommonDetailIEditorExtensions::SetContext(IMemAPI* api)
{
    // Also covers a null context on a fresh view, whose memory API is still null.
    if (api == memAPI_)
        return 0;
    // The notifiers go with the memory API they follow.
    deleteNotifiers();
    memAPI_ = api;
    if (api)
        api->MAPI_applyLayer(this, 0);
    initComboBoxesFromMemAPI();
    // Done even for a null API, so the map never keeps entries from the earlier context.
    rebuildAddressMap();
    return 0;
}

void CommonDetailIEditorExtensions::rebuildAddressMap()
{
    addressMap_.clear();
    // A value cell is found through its knob.
    for (QWidget* widget : findChildren<QWidget*>()) {
        auto* proxy = dynamic_cast<TMemProxy*>(widget);
        // Slider and knob of a value cell share one address and so one key; leaving the slider out
        // makes the knob the entry. Should two other controls share an address, the one found
        // later replaces the earlier.
        if (proxy && proxy->isConnected() && !qobject_cast<CTextSlider*>(widget))
            addressMap_[addressKey(proxy->element, proxy->instance, proxy->parameter)] = widget;
    }
}

QWidget* CommonDetailIEditorExtensions::controlAt(int element, int instance, int parameter) const
{
    const auto found = addressMap_.find(addressKey(element, instance, parameter));
    return found == addressMap_.end() ? nullptr : found->second;
}

void CommonDetailIEditorExtensions::guiWindowChanged(int, int page, int)
{
    showPage(page);
}

void CommonDetailIEditorExtensions::remoteFocusChanged(int hi, int mid, int lo)
{
    if (!memAPI_)
        return;
    auto* focused = dynamic_cast<TMemProxy*>(QApplication::focusWidget());
    // The focus stays where it is if it already sits on this address. That matters for a slider,
    // which is not in the map: without the test, the focus would jump from it to its knob.
    if (focused && focused->element == hi && focused->instance == mid && focused->parameter == lo)
        return;
    if (QWidget* control = controlAt(hi, mid, lo))
        control->setFocus(Qt::OtherFocusReason);
}

// Reached through arpClick from the arpeggio type label; without client services a click does
// nothing.
void CommonDetailIEditorExtensions::openArpDialog()
{
    if (!services_)
        return;
    QWidget* window = nullptr;
    services_->UI_openFeature(&DialogsWindowKind, DF_ArpSelect, &window, nullptr, true);
}
