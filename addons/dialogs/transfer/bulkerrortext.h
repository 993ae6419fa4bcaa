#pragma once
// The texts of the bulk receive's error codes; empty for a code without one.
#include <QCoreApplication>
#include <QString>

namespace BulkErrorText {

inline constexpr int ChecksumError = 1;
inline constexpr int ByteCountError = 2;
inline constexpr int NumberError = 3;

inline QString of(int code)
{
    switch (code) {
    case ChecksumError:
        return QCoreApplication::translate("BulkErrorText", "Bulk Data Checksum Error!");
    case ByteCountError:
        return QCoreApplication::translate("BulkErrorText", "Bulk Data Byte Count Error!");
    case NumberError:
        return QCoreApplication::translate("BulkErrorText", "Bulk Data Number Error!");
    default:
        return QString();
    }
}

inline QString timeout()
{
    return QCoreApplication::translate("BulkErrorText", "Bulk Data Timeout Error!");
}

} // namespace BulkErrorText
