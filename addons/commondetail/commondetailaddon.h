#pragma once
// The common-detail add-on: its one feature, the common-detail window, and the library's
// image collection.
#include "addons/framework/viewaddon.h"

#include <QStringList>

class CommonDetailIEditorExtensions;

class CommonDetailAddOn : public SingleViewAddOn<CommonDetailIEditorExtensions> {
public:
    // Both where the view's class is complete.
    CommonDetailAddOn();
    ~CommonDetailAddOn() override;

    // The same descriptor for every id.
    FeatureDescriptor* GetFeatureDescriptor(int id, HRESULT* out) override;

protected:
    QWidget* newWindow(CommonDetailIEditorExtensions*& view) override;
};

// The names of the library's images, served while it is loaded.
QStringList commonDetailImageNames();
