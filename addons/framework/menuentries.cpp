// Filling and freeing the view add-ons' feature descriptors.
#include "addons/framework/menuentries.h"

#include <QCoreApplication>

#include <utility>

// Fills heap-allocated feature descriptors from menu and item records and frees them again.
MenuEntries windowsMenuEntries()
{
    return {QCoreApplication::translate("MenuEntries", "&Windows"), 4, 80};
}

FeatureDescriptor* newViewFeatureDescriptor(const GUID& addOnId, const MenuItemEntry& item, const QString& caption,
                                            uint16_t flags)
{
    auto* descriptor = new FeatureDescriptor;
    descriptor->addOnId = addOnId;
    descriptor->caption = new QString(caption);
    // Without a text the pointer stays null, which marks a feature that has no accelerator.
    if (!item.accelerator.isEmpty())
        descriptor->accelerator = new QKeySequence(item.accelerator);
    descriptor->menuPath
        = new QString(item.menu.text + QString::fromLatin1(FeatureMenuPathSeparator) + item.caption);
    descriptor->menuOrder = item.menu.order;
    descriptor->itemOrder = item.order;
    // The default FD_SingleInstance stays set whatever the caller passes: 0x0040 | 0x0100 ends up
    // as 0x0141.
    descriptor->flags |= flags;
    return descriptor;
}

HRESULT releaseFeatureDescriptor(FeatureDescriptor* descriptor)
{
    if (!descriptor)
        return E_FAIL;
    // The record has no destructor that frees these, so they go first. Deleting a null accelerator
    // does nothing.
    delete std::exchange(descriptor->caption, nullptr);
    delete std::exchange(descriptor->accelerator, nullptr);
    delete std::exchange(descriptor->menuPath, nullptr);
    delete descriptor;
    return S_OK;
}
