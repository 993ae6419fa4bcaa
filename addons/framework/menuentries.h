#pragma once
// The records the view add-ons fill their feature descriptors from, and the one filling
// and freeing of a descriptor they share.
#include "addons/framework/featuredescriptor.h"
#include "platform/hresult.h"

#include <QString>

struct MenuEntries {
    QString text; // translated
    uint16_t order = 2100;
    int id = -1;
};

struct MenuItemEntry {
    MenuEntries menu;
    uint16_t order = 2100;
    int id = -1;
    QString name;        // untranslated
    QString caption;     // translated
    QString accelerator; // translated; empty: none
};

// The "&Windows" menu of the view add-ons.
MenuEntries windowsMenuEntries();

// A new descriptor of the add-on's feature: caption, accelerator, menu path (menu "[/]"
// caption) and orders from the item, menu and item ids left automatic, the flags ORed
// into the default.
FeatureDescriptor* newViewFeatureDescriptor(const GUID& addOnId, const MenuItemEntry& item, const QString& caption,
                                            uint16_t flags);
// Deletes the owned objects, then the record; E_FAIL for null.
HRESULT releaseFeatureDescriptor(FeatureDescriptor* descriptor);
