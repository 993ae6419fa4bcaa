/*
 * Both overloads measure their text in UTF-16 units and leave allocating, copying and terminating
 * to one shared routine.
 */
#include "utilities/olestring.h"

#include "platform/comalloc.h"

#include <cstring>
#include <string>

namespace {

char16_t* copyToTaskMemory(const char16_t* characters, size_t length)
{
    auto* copy = static_cast<char16_t*>(CoTaskMemAlloc(sizeof(char16_t) * (length + 1)));
    if (!copy)
        return nullptr;
    // A null text arrives here as a null pointer with length 0, and memcpy must not be given null.
    if (length > 0)
        std::memcpy(copy, characters, sizeof(char16_t) * length);
    copy[length] = 0;
    return copy;
}

} // namespace

char16_t* CreateOLEString(const QString& text)
{
    return copyToTaskMemory(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

char16_t* CreateOLEString(const char16_t* text)
{
    return copyToTaskMemory(text, text ? std::char_traits<char16_t>::length(text) : 0);
}
