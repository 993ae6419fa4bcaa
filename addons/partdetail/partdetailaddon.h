#pragma once
// The part-detail add-on: a window per part, opened from the "Part Detail " popup of the
// Windows menu (features 1 to 16) or, closing the other part windows first, by features
// 17 to 32; and the library's image collection.
#include "addons/framework/viewaddon.h"

#include <QPointer>
#include <QStringList>

#include <vector>

class PartDetailIEditorExtensions;

class PartDetailAddOn : public ViewAddOn {
public:
    static constexpr int FeatureCount = 32;
    static constexpr int PartCount = 16;

    ~PartDetailAddOn() override;

    int GetFeatureCount(HRESULT* out) override;
    FeatureDescriptor* GetFeatureDescriptor(int id, HRESULT* out) override;
    // A new window for every call; the shell reuses open ones.
    QWidget* CreateFeature(int id, HRESULT* out) override;
    IEditorExtensions* QueryExtension(QWidget* widget, HRESULT* out) override;

private:
    // Only so that views outliving the add-on stop pointing back to it.
    std::vector<QPointer<PartDetailIEditorExtensions>> views_;
};

// The names of the library's images, served while it is loaded.
QStringList partDetailImageNames();
