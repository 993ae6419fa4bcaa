// The mixer add-on object and its image collection.
#include "addons/mixer/layeraddon.h"

#include "addons/framework/imagecollection.h"
#include "addons/framework/menuentries.h"
#include "addons/framework/terlascrollview.h"
#include "addons/mixer/layerieditorextensions.h"
#include "platform/uuidguid.h"
#include "utilities/windowkinds.h"

#include <QCoreApplication>

namespace {

// A static object, built as the library loads and destroyed as it unloads. Its names come from a
// function that builds the list on each call, so no other static has to be initialised first.
const TImageCollection Images(QStringLiteral("MimeSourceFactory_rack_xdk21_editor_mainLayer_addon"),
                              mixerImageNames());

// Looks up the add-on's texts under the one context LayerAddOn, which translation files have to
// use too.
QString tr(const char* text)
{
    return QCoreApplication::translate("LayerAddOn", text);
}

} // namespace

QStringList mixerImageNames()
{
    return {"terla_ChannelHeaders.png", "terla_ChannelStrip.png",     "terla_Detail.png",
            "terla_INS_EF.png",         "terla_knob1states.png",      "terla_knob2states.png",
            "terla_MuteBtn.png",        "terla_OFF_TRX.png",          "terla_SliderKnob.png",
            "terla_MasterSliderKnob.png", "terla_SoloBtn.png",        "terla_MainMixerView.png",
            "terla_MasterStrip.png"};
}

LayerAddOn::LayerAddOn() = default;
LayerAddOn::~LayerAddOn() = default;

// The only valid id is 1. For another id the result is null and out, if given, receives E_FAIL.
// ReleaseFeatureDescriptor() is the way to hand a descriptor back.
FeatureDescriptor* LayerAddOn::GetFeatureDescriptor(int id, HRESULT* out)
{
    FeatureDescriptor* descriptor = nullptr;
    if (id == 1) {
        MenuItemEntry item;
        item.menu = windowsMenuEntries();
        item.order = 3;
        // The name stays untranslated and so is the same in each language, while the caption below
        // follows the language.
        item.name = QStringLiteral("Part Mixer");
        item.caption = tr("Part Mixer");
        item.accelerator = tr("Ctrl+1");
        descriptor = newViewFeatureDescriptor(guidFromUuid(MixerWindowKind), item, QStringLiteral("Part Mixer"),
                                              FD_SingleInstance | FD_AutoOpen | FD_KeepOnClose);
    }
    if (out)
        *out = descriptor ? S_OK : E_FAIL;
    return descriptor;
}

// CreateFeature() calls this only while no view exists and passes its own view pointer, so the
// assignment below also makes the next create focus this window.
QWidget* LayerAddOn::newWindow(LayerIEditorExtensions*& view)
{
    auto* frame = new TTerlaScrollView<LayerAddOn>(nullptr, nullptr, TerlaScrollViewBase::ViewWindowFlags, this,
                                                   tr("Part Mixer"));
    // The bytes from toLatin1() live until the end of this statement, so the name pointer is good
    // only while the constructor runs.
    view = new LayerIEditorExtensions(frame->viewport(), tr("Channels").toLatin1().constData(), this,
                                      clientServices());
    view->setBackgroundImage(QStringLiteral("terla_MainMixerView.png"));
    frame->setView(view);
    frame->setWindowTitle(tr("Part Mixer"));
    return frame;
}
