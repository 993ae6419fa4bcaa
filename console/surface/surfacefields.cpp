/*
 * Turns text fields of the surface definition into numbers and bytes; a malformed number quietly
 * becomes 0, while a malformed address or message is reported through the return value.
 */
#include "console/surface/surfacefields.h"

#include "console/definitions/definitionrow.h"

#include <algorithm>

int ScanInt(const QByteArray& field)
{
    int value = 0;
    return FieldInt(field, &value) ? value : 0;
}

uint32_t ScanHex(const QByteArray& field)
{
    bool ok = false;
    const uint32_t value = field.trimmed().toUInt(&ok, 16);
    return ok ? value : 0;
}

bool ScanAddress(const QByteArray& field, QByteArray* address)
{
    return FieldHex(field.trimmed(), kSurfaceAddressLength, address);
}

bool ItemMessageBytes(const QByteArray& text, QByteArray* bytes)
{
    const int comma = int(text.indexOf(','));
    const int newline = int(text.indexOf('\n'));
    // The earlier separator ends the count. An absent one has index -1, which must not win the
    // minimum.
    const int cut = comma < 0 ? newline : newline < 0 ? comma : std::min(comma, newline);
    int count = 0;
    return cut >= 0 && FieldInt(text.left(cut), &count) && FieldHex(text.mid(cut + 1).trimmed(), count, bytes);
}
