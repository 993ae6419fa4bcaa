// The part-detail view.
#include "addons/partdetail/partdetailieditorextensions.h"

#include "addons/partdetail/partdetailaddon.h"
#include "memapi/imemapi.h"
#include "memapi/memproxy.h"
#include "utilities/dialogfeatures.h"
#include "utilities/iclientservices.h"
#include "utilities/windowkinds.h"
#include "widgets/textslider.h"

#include <QApplication>

namespace {

// Binds the form to one layer of the memory API and answers focus requests from outside.
// SetContext stores the API, connects the form, applies the layer and then indexes the connected
// controls by element and parameter. remoteFocusChanged uses that index to find the control to
// focus. The key holds the element above the low 16 bits: element 55, parameter 30 gives 55 *
// 65536 + 30 = 3604510.
int addressKey(int element, int parameter)
{
    return (element << 16) + parameter;
}

} // namespace

PartDetailIEditorExtensions::PartDetailIEditorExtensions(QWidget* parent, const char* name,
                                                         IClientServices* services, PartDetailAddOn* owner)
    : PartDetail(parent, name)
    , ViewExtensions(owner)
    , services_(services)
{
    connect(this, &PartDetail::voiceClick, this, &PartDetailIEditorExtensions::openVoiceDialog);
}

HRESULT PartDetailIEditorExtensions::SetContext(IMemAPI* api)
{
    if (api == memAPI_)
        return 0;
    // Must come before connectMemAPI, which reads the API back through memAPI().
    memAPI_ = api;
    connectMemAPI(api);
    if (api)
        api->MAPI_applyLayer(this, layerNumber());
    // Comes last because only proxies that are connected by now enter the map.
    rebuildAddressMap();
    return 0;
}

// Text sliders are left out, so where one shares an address with another control, the other is
// found.
void PartDetailIEditorExtensions::rebuildAddressMap()
{
    addressMap_.clear();
    for (QWidget* widget : findChildren<QWidget*>()) {
        auto* proxy = dynamic_cast<TMemProxy*>(widget);
        // Unbound buttons (the tabs, the dummy) have no address to be found by.
        if (proxy && proxy->isConnected() && !qobject_cast<CTextSlider*>(widget))
            addressMap_[addressKey(proxy->element, proxy->parameter)] = widget;
    }
}

QWidget* PartDetailIEditorExtensions::controlAt(int element, int parameter) const
{
    const auto found = addressMap_.find(addressKey(element, parameter));
    return found == addressMap_.end() ? nullptr : found->second;
}

// A layer outside 0 to 15 is ignored and the old part stays. The map needs no rebuild, as its keys
// do not contain the layer.
void PartDetailIEditorExtensions::setLayerNumber(const int layer)
{
    if (layer < 0 || layer > 15)
        return;
    PartDetail::setLayerNumber(layer);
    if (memAPI_)
        memAPI_->MAPI_applyLayer(this, layer);
}

void PartDetailIEditorExtensions::openVoiceDialog()
{
    if (!services_)
        return;
    QWidget* window = nullptr;
    // The voice features are numbered by layer: layer 4 asks for DF_PartVoice + 4.
    services_->UI_openFeature(&DialogsWindowKind, DF_PartVoice + layerNumber(), &window, nullptr, true);
}

void PartDetailIEditorExtensions::guiWindowChanged(int, int page, int)
{
    showPage(page);
}

void PartDetailIEditorExtensions::remoteFocusChanged(int hi, int mid, int lo)
{
    if (!memAPI_)
        return;
    // If the requested control already has the focus, nothing is done.
    auto* focused = dynamic_cast<TMemProxy*>(QApplication::focusWidget());
    if (focused && focused->element == hi && focused->instance == mid && focused->parameter == lo)
        return;
    // The request 55, 2, 30 concerns only the view on layer 2, which shows part 3.
    if (mid != layerNumber())
        return;
    if (QWidget* control = controlAt(hi, lo))
        control->setFocus(Qt::OtherFocusReason);
}
