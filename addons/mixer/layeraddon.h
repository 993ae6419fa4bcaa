#pragma once
// The mixer add-on: its one feature, the mixer window, and the library's image collection.
#include "addons/framework/viewaddon.h"

class LayerIEditorExtensions;

class LayerAddOn : public ViewAddOn {
public:
    ~LayerAddOn() override;

    int GetFeatureCount(HRESULT* out) override;
    FeatureDescriptor* GetFeatureDescriptor(int id, HRESULT* out) override;
    QWidget* CreateFeature(int windowIndex, HRESULT* out) override;
    IEditorExtensions* QueryExtension(QWidget* widget, HRESULT* out) override;

    // The view's destructor clears it.
    void viewDestroyed()
    {
        view_ = nullptr;
        window_ = nullptr;
    }
    QWidget* window() const { return window_; }

private:
    LayerIEditorExtensions* view_ = nullptr;
    QWidget* window_ = nullptr;
};

// The names of the library's images, served while it is loaded.
QStringList mixerImageNames();
