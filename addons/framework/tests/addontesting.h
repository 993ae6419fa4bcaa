#pragma once
// What the tests of the add-on objects share: the object a test holds, a window that
// outlives it, and the images of its collection at the sizes the registry serves them.
#include "addons/framework/plugininterface.h"
#include "utilities/imageregistry.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A new add-on object, whose last reference the holder releases at the end.
template <class AddOnObject>
struct HeldAddOn {
    AddOnObject* object = new AddOnObject;
    ~HeldAddOn() { EXPECT_EQ(object->Release(), 0u); }
};

// Expects the view of the feature's window to answer no owner once its add-on is released.
template <class AddOnObject>
void expectNoOwnerOnceTheAddOnGoes(int feature)
{
    auto* addOn = new AddOnObject;
    std::unique_ptr<QWidget> window(addOn->CreateFeature(feature, nullptr));
    IEditorExtensions* extensions = addOn->QueryExtension(window.get(), nullptr);
    EXPECT_EQ(addOn->Release(), 0u);
    IGenericEditorPluginInterface* owner = nullptr;
    EXPECT_EQ(extensions->GetAddOn(&owner), E_FAIL);
}

struct ServedImage {
    QString name;
    QSize size;
};

// Expects each image among the collection's names and served by the registry at its size.
inline void expectServed(const QStringList& names, const std::vector<ServedImage>& images)
{
    for (const ServedImage& image : images) {
        EXPECT_TRUE(names.contains(image.name)) << image.name.toStdString();
        EXPECT_EQ(NS_Utilities::registeredImage(image.name).size(), image.size) << image.name.toStdString();
    }
}
