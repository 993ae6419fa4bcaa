/*
 * Turns a text of joined items into address entries, picks the one for a layer and makes it
 * absolute. Resolve moves a single cursor through the text, and each helper leaves it where the
 * next one starts reading, so the order of the reads matters. Relative instances and parameters
 * stay encoded as negative numbers until MakeAbsolute gets the layer, and ChooseEntry relies on
 * that encoding, so it has to run first.
 */
#include "console/api/namedaddress.h"

#include "console/map/mixnameregistry.h"

#include <optional>
#include <utility>

namespace NamedAddress {

namespace {

constexpr uint16_t kLargestElement = 255;
// NN and II of every item after the first.
constexpr int kLaterItemPrefix = 4;

int HexDigit(char c)
{
    const int upper = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : static_cast<unsigned char>(c);
    return upper >= 'A' ? upper - 55 : upper - 48;
}

// Whether n characters follow before the text's end.
bool HasChars(const char* cursor, int n)
{
    // The scan ends at the first NUL, so nothing behind the terminator is read when fewer than n
    // characters are left.
    for (int i = 0; i < n; ++i)
        if (cursor[i] == '\0')
            return false;
    return true;
}

QByteArray ReadUpTo(const char*& cursor, bool stopAtSlash)
{
    const char* start = cursor;
    while (*cursor && *cursor != ';' && !(stopAtSlash && *cursor == '/'))
        ++cursor;
    return QByteArray(start, static_cast<int>(cursor - start));
}

// With byte 5 an at-sign gives -6 and a hash-sign -1006. A byte is at most 255, so the two ranges,
// -1 to -256 and -1001 to -1256, never meet.
int16_t FirstItemParameter(const Item& item, uint8_t byte)
{
    if (item.mod == '@')
        return static_cast<int16_t>(-1 - byte);
    if (item.mod == '#')
        return static_cast<int16_t>(kHashParameterBase - 1 - byte);
    return byte;
}

// Cuts the item at cursor and gives its registry row, if it has one.
std::optional<std::pair<Item, NamedAddressRow>> NextItem(const char*& cursor)
{
    const Item item = SplitNamedAddress(cursor);
    NamedAddressRow row;
    if (!LookupItem(item, &row))
        return std::nullopt;
    return std::make_pair(item, row);
}

IMemAPI::TSingleAddress FirstEntry(const char*& cursor)
{
    IMemAPI::TSingleAddress entry;
    const int8_t instance = ParseHexByte(cursor);
    cursor += 2;
    // The cursor moves past the item even when no registry knows it, so the items after it are
    // still read.
    const auto found = NextItem(cursor);
    if (!found)
        return entry;
    const auto& [item, row] = *found;
    entry.instance = instance;
    entry.element = static_cast<int16_t>(row.code);
    entry.parameter = FirstItemParameter(item, row.parameter);
    entry.instanceCount = kInstanceCount;
    // The common blocks carry their instance in the code.
    if (row.code > kLargestElement) {
        // Such a code holds the element in its high byte and the instance in its low byte: 0x3002
        // gives element 0x30 and instance 2, which replaces the instance read from the text.
        entry.instance = static_cast<int16_t>(row.code & 0xFF);
        entry.element = static_cast<int16_t>(row.code >> 8);
    }
    return entry;
}

IMemAPI::TSingleAddress LaterEntry(const char*& cursor, int first)
{
    IMemAPI::TSingleAddress entry;
    // The range is set before the lookup, because Resolve adds up the counts of unresolved items
    // too.
    entry.firstInstance = static_cast<int16_t>(first);
    entry.instanceCount = ParseHexByte(cursor);
    const int8_t instance = ParseHexByte(cursor + 2);
    cursor += kLaterItemPrefix;
    const auto found = NextItem(cursor);
    if (!found)
        return entry;
    entry.instance = instance;
    entry.element = static_cast<int16_t>(found->second.code);
    entry.parameter = found->second.parameter;
    return entry;
}

bool Serves(const IMemAPI::TSingleAddress& entry, int layer)
{
    if (entry.element < 0)
        return false;
    const bool inRange = layer >= entry.firstInstance && layer < entry.firstInstance + entry.instanceCount;
    // A hash-sign parameter serves a layer outside the entry's own range as well.
    return inRange || entry.parameter < kHashParameterBase;
}

} // namespace

int8_t ParseHexByte(const char* two)
{
    const unsigned value = (static_cast<unsigned>(HexDigit(two[0])) << 4) | static_cast<unsigned>(HexDigit(two[1]));
    // Only the low eight bits are kept and read as signed, so "FE" becomes -2, the layer's own
    // instance, and "FD" becomes -3, the one after it.
    return static_cast<int8_t>(static_cast<uint8_t>(value));
}

Item SplitNamedAddress(const char*& cursor)
{
    Item item;
    item.block = ReadUpTo(cursor, true);
    if (*cursor == ';') {
        ++cursor;
        return item;
    }
    if (*cursor != '/')
        return item;
    ++cursor;
    // Another character is recorded but not skipped, as it is already the first letter of the
    // parameter.
    item.mod = *cursor;
    if (item.mod == '@' || item.mod == '#')
        ++cursor;
    item.parameter = ReadUpTo(cursor, true);
    if (*cursor == ';')
        ++cursor;
    return item;
}

bool LookupItem(const Item& item, NamedAddressRow* row)
{
    const char* parameter = item.parameter.isEmpty() ? nullptr : item.parameter.constData();
    return lookupNamedAddress(row, item.block.constData(), parameter)
        || lookupVoiceNamedAddress(row, item.block.constData(), parameter);
}

void Resolve(const QString& name, IMemAPI::TAddressList* out)
{
    if (!out)
        return;
    out->entries.clear();
    const QByteArray text = name.toLatin1();
    const char* cursor = text.constData();
    if (!HasChars(cursor, 2))
        return;
    out->entries.push_back(FirstEntry(cursor));
    // The first item covers layers 0 to 72, so the second starts at 73. If its count is 01, a
    // third starts at 74.
    int first = kInstanceCount;
    while (HasChars(cursor, kLaterItemPrefix)) {
        out->entries.push_back(LaterEntry(cursor, first));
        first += out->entries.back().instanceCount;
    }
}

bool ChooseEntry(const IMemAPI::TAddressList& list, int layer, IMemAPI::TSingleAddress* chosen)
{
    if (list.entries.empty())
        return false;
    const IMemAPI::TSingleAddress& head = list.entries.front();
    // A first entry with nothing relative in it is taken whatever the layer. Otherwise the entries
    // are tried in order and the first that serves the layer wins.
    if (head.element >= 0 && head.instance >= -1 && head.parameter >= 0) {
        *chosen = head;
        return true;
    }
    for (const IMemAPI::TSingleAddress& entry : list.entries) {
        if (Serves(entry, layer)) {
            *chosen = entry;
            return true;
        }
    }
    return false;
}

void MakeAbsolute(IMemAPI::TSingleAddress* address, int layer)
{
    // For layer 75 and a first instance of 73, -2 becomes 2 and -3 becomes 3.
    if (address->instance == kNextLayerInstance)
        address->instance = static_cast<int16_t>(layer - address->firstInstance + 1);
    else if (address->instance == kLayerInstance)
        address->instance = static_cast<int16_t>(layer - address->firstInstance);
    if (address->parameter >= 0)
        return;
    // Undoes the encoding of FirstItemParameter: -6 gives 5, and -1006 gives 1005, which the base
    // brings back to 5. On layer 3 both end as parameter 8.
    int counted = -1 - address->parameter;
    if (counted >= -kHashParameterBase)
        counted += kHashParameterBase;
    address->parameter = static_cast<int16_t>(counted + layer);
}

} // namespace NamedAddress
