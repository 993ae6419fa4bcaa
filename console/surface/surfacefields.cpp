#include "console/surface/surfacefields.h"

#include "console/definitions/definitionrow.h"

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
