#pragma once
// The record an add-on fills for each of its features, and the flags that say how the shell opens it.
#include "platform/guid.h"

#include <QKeySequence>
#include <QString>

#include <cstdint>

class IGenericEditorPluginInterface;

enum FeatureDescriptorFlags : uint16_t {
    FD_SingleInstance = 0x0001,
    FD_SeparatorBefore = 0x0002,
    FD_Command = 0x0008,
    FD_NoLock = 0x0010,
    FD_ReturnWidget = 0x0020,
    FD_AutoOpen = 0x0040,
    FD_ToolWindow = 0x0080,
    FD_KeepOnClose = 0x0100,
    FD_Exclusive = 0x0200,
};

// Separates the components of a menu path: all but the last name popup menus.
inline const char* const FeatureMenuPathSeparator = "[/]";

// Allocated by an add-on and freed by the same add-on's ReleaseFeatureDescriptor, which also
// deletes the three owned objects.
struct FeatureDescriptor {
    GUID addOnId = GUID_NULL;
    IGenericEditorPluginInterface* provider = nullptr; // null: the add-on itself
    int32_t reportedId = 0;                            // 0: the feature id & 0x3fff
    QString* caption = nullptr;
    QKeySequence* accelerator = nullptr;
    QString* menuPath = nullptr; // null: no menu entry
    uint16_t menuOrder = 2100;
    uint16_t itemOrder = 2100;
    uint16_t flags = FD_SingleInstance;
    char16_t windowControlName[10] = {};
    int32_t windowControlId = 0;
    int32_t windowIndex = 0; // below 1: the feature id & 0x3fff
    int32_t menuId = -1;     // -1: automatic
    int32_t itemId = -1;     // -1: automatic
};
