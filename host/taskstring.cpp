/*
 * Copies strings between QString and CoTaskMemAlloc blocks.
 */
#include "host/taskstring.h"

#include "platform/comalloc.h"

#include <cstring>

char16_t* HostTaskString(const QString& text)
{
    // The added unit is for the terminator: three characters take 8 bytes.
    const size_t bytes = (static_cast<size_t>(text.size()) + 1) * sizeof(char16_t);
    auto* copy = static_cast<char16_t*>(CoTaskMemAlloc(bytes));
    if (copy)
        std::memcpy(copy, text.utf16(), bytes);
    return copy;
}

QString HostAdoptTaskString(char16_t* text)
{
    if (!text)
        return QString();
    QString result = QString::fromUtf16(text);
    CoTaskMemFree(text);
    return result;
}
