#pragma once
// The mixer add-on: its one feature, the mixer window, and the library's image collection.
#include "addons/framework/viewaddon.h"

class LayerIEditorExtensions;

class LayerAddOn : public SingleViewAddOn<LayerIEditorExtensions> {
public:
    // Both where the view's class is complete.
    LayerAddOn();
    ~LayerAddOn() override;

    FeatureDescriptor* GetFeatureDescriptor(int id, HRESULT* out) override;

protected:
    QWidget* newWindow(LayerIEditorExtensions*& view) override;
};

// The names of the library's images, served while it is loaded.
QStringList mixerImageNames();
