#pragma once
// Named parameter addresses ("FEkMixPart/kPartVolume", items joined by ";"): parsing them
// into address entries over the name registries, choosing the entry for a layer and
// making its relative instance and parameter absolute.
#include "memapi/imemapi.h"
#include "rack_xdk21_console_export.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

struct NamedAddressRow;

namespace NamedAddress {

// Instances of every element; the first item of a name serves this many layers.
constexpr int kInstanceCount = 73;

// Instances with a rule of their own: the layer's instance, and the layer's plus one.
constexpr int kLayerInstance = -2;
constexpr int kNextLayerInstance = -3;
// A hash-sign parameter is stored below this; an at-sign parameter between it and 0.
constexpr int kHashParameterBase = -1000;

// One item of a name, as cut from the text.
struct Item {
    QByteArray block;
    QByteArray parameter; // empty: the block's first row
    char mod = 0; // '@', '#' or another character after "/", 0 without one
};

// Two characters as a signed byte; letters from 'A' on count as their code minus 55,
// everything below as its code minus 48, after upper-casing.
RACK_XDK21_CONSOLE_EXPORT int8_t ParseHexByte(const char* two);

// Cuts the item at cursor (which stops at NUL) and moves cursor past it and past the ';'
// that ends it.
RACK_XDK21_CONSOLE_EXPORT Item SplitNamedAddress(const char*& cursor);

// The item's registry row: the mix name registry, else the voice block registry.
RACK_XDK21_CONSOLE_EXPORT bool LookupItem(const Item& item, NamedAddressRow* row);

// Every item of the text as one entry. An item that no registry resolves gives an entry of
// element -1, which ChooseEntry never takes, so that its proxy stays unconnected rather
// than bound to address (0, 0, 0). Any number of items; a text under two characters
// gives none.
RACK_XDK21_CONSOLE_EXPORT void Resolve(const QString& name, IMemAPI::TAddressList* out);

// The entry that serves the layer, or false when none does.
RACK_XDK21_CONSOLE_EXPORT bool ChooseEntry(const IMemAPI::TAddressList& list, int layer,
                                           IMemAPI::TSingleAddress* chosen);

// Relative instances and at-sign or hash-sign parameters counted from the layer.
RACK_XDK21_CONSOLE_EXPORT void MakeAbsolute(IMemAPI::TSingleAddress* address, int layer);

} // namespace NamedAddress
