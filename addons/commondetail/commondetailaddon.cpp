// The common-detail add-on object and its image collection.
#include "addons/commondetail/commondetailaddon.h"

#include "addons/commondetail/commondetailieditorextensions.h"
#include "addons/framework/imagecollection.h"
#include "addons/framework/menuentries.h"
#include "addons/framework/terlascrollview.h"
#include "platform/uuidguid.h"
#include "utilities/windowkinds.h"

#include <QCoreApplication>

namespace {

// Built when the library is loaded, before any add-on object is made. The function it calls
// returns a list of literals and reads no other global, so the order of initialisation does not
// matter.
const TImageCollection Images(QStringLiteral("MimeSourceFactory_rack_xdk21_editor_commondetail_addon"),
                              commonDetailImageNames());

// CommonDetailAddOn declares no Q_OBJECT, so the translation context is named by hand and has to
// stay equal to the one in the translation files.
QString tr(const char* text)
{
    return QCoreApplication::translate("CommonDetailAddOn", text);
}

} // namespace

// Holds each name the form uses for its backgrounds, tabs and header, so renaming an image means
// changing both places.
QStringList commonDetailImageNames()
{
    return {"terla_Com-0-TabBtn.png",
            "terla_Com-1-TabBtn.png",
            "terla_Com-2-TabBtn.png",
            "terla_Com-3-TabBtn.png",
            "terla_Com-4-TabBtn.png",
            "terla_Com-5-TabBtn.png",
            "terla_Com-6-TabBtn.png",
            "terla_Com-7-TabBtn.png",
            "terla_CommonDetailChorus.png",
            "terla_CommonDetailMasterEffect.png",
            "terla_CommonDetailMEQ.png",
            "terla_CommonDetailReverb.png",
            "terla_CommonDetailArpeggiator.png",
            "terla_CommonDetailControlNumber.png",
            "terla_CommonDetailName.png",
            "terla_CommonDetailInsertionSw.png",
            "terla_knob1states.png",
            "terla_OFF_TRX.png",
            "terla_CommonDetailTab.png"};
}

CommonDetailAddOn::CommonDetailAddOn() = default;
CommonDetailAddOn::~CommonDetailAddOn() = default;

FeatureDescriptor* CommonDetailAddOn::GetFeatureDescriptor(int, HRESULT* out)
{
    MenuItemEntry item;
    item.menu = windowsMenuEntries();
    item.order = 4;
    // The name stays the same in every language; only the caption and the accelerator are
    // translated.
    item.name = QStringLiteral("Common Detail");
    item.caption = tr("Common Detail");
    item.accelerator = tr("Ctrl+2");
    FeatureDescriptor* descriptor = newViewFeatureDescriptor(
        guidFromUuid(CommonDetailWindowKind), item, QStringLiteral("Common Detail"), FD_SingleInstance | FD_KeepOnClose);
    // The caller may pass null when it does not want the result code.
    if (out)
        *out = S_OK;
    return descriptor;
}

// Makes the frame and the view inside it, returning the frame and handing the view back through
// the reference.
QWidget* CommonDetailAddOn::newWindow(CommonDetailIEditorExtensions*& view)
{
    auto* frame = new TTerlaScrollView<CommonDetailAddOn>(nullptr, nullptr, TerlaScrollViewBase::ViewWindowFlags, this,
                                                          tr("Common Detail"));
    view = new CommonDetailIEditorExtensions(nullptr, nullptr, {}, QStringLiteral("Common Detail"), clientServices(),
                                             this);
    // Closing the view deletes it, and its destructor then reports to this add-on through
    // viewDestroyed().
    view->setAttribute(Qt::WA_DeleteOnClose);
    frame->setView(view);
    frame->setWindowTitle(tr("Common Detail "));
    return frame;
}
