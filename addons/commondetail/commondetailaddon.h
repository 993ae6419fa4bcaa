#pragma once
// The common-detail add-on: its one feature, the common-detail window, and the library's
// image collection.
#include "addons/framework/viewaddon.h"

#include <QStringList>

class CommonDetailIEditorExtensions;

class CommonDetailAddOn : public ViewAddOn {
public:
    ~CommonDetailAddOn() override;

    int GetFeatureCount(HRESULT* out) override;
    // The same descriptor for every id.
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
    CommonDetailIEditorExtensions* view_ = nullptr;
    QWidget* window_ = nullptr;
};

// The names of the library's images, served while it is loaded.
QStringList commonDetailImageNames();
