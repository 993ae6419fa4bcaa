#pragma once
// The dialogs add-on's feature table: per feature id its menu, item text, accelerator,
// orders, ids, flags and caption, and the descriptor built from it.
#include "addons/framework/featuredescriptor.h"

#include <cstdint>

enum class DialogsMenu { None, File, Setup, Help };

struct DialogsFeatureEntry {
    int firstId;
    int lastId;
    DialogsMenu menu;
    const char* item;        // untranslated item text; null: no menu entry
    const char* accelerator; // untranslated; null: none, "": an empty key sequence
    uint16_t itemOrder;
    int itemId;
    uint16_t flags;
    const char* caption; // plain text; null: none
};

// The entry that covers the id; null for an id without one (35, 46 to 50, outside 1 to 50).
const DialogsFeatureEntry* dialogsFeatureEntry(int id);

// A new descriptor of the id, the bare one (this add-on, FD_SingleInstance | FD_Command,
// orders 2100) for an id without an entry; null when memory runs out.
FeatureDescriptor* newDialogsFeatureDescriptor(int id);
