/*
 * Reads a type number from the stream and lets the reader for that type build the variant.
 * readStateVariant turns away streams set to Qt 4.0 or later before it reads a byte, and
 * readByType then picks the reader. Each failure leaves a stream status other than Ok, so a caller
 * that reads several values can check once at the end.
 */
#include "shell/statevariant.h"

#include <QRect>
#include <QString>

namespace {

// Qt 3's numbering of variant types, as its stream writes them.
enum Qt3VariantType : quint32 {
    Qt3Invalid = 0,
    Qt3String = 3,
    Qt3Rect = 8,
    Qt3Int = 16,
    Qt3UInt = 17,
    Qt3Bool = 18,
};

template <typename T> bool readAs(QDataStream& stream, QVariant& value)
{
    T item {};
    stream >> item;
    if (stream.status() != QDataStream::Ok)
        return false;
    value = QVariant::fromValue(item);
    return true;
}

bool readInvalid(QDataStream& stream, QVariant& value)
{
    // Qt 3 follows an invalid variant with an empty string.
    QString unused;
    stream >> unused;
    value = QVariant();
    return stream.status() == QDataStream::Ok;
}

bool readBool(QDataStream& stream, QVariant& value)
{
    // The flag travels as one byte, and any value but zero reads as true.
    qint8 flag = 0;
    stream >> flag;
    value = QVariant(flag != 0);
    return stream.status() == QDataStream::Ok;
}

bool readByType(QDataStream& stream, quint32 type, QVariant& value)
{
    switch (type) {
    case Qt3Invalid:
        return readInvalid(stream, value);
    case Qt3String:
        return readAs<QString>(stream, value);
    case Qt3Rect:
        return readAs<QRect>(stream, value);
    case Qt3Int:
        return readAs<qint32>(stream, value);
    case Qt3UInt:
        return readAs<quint32>(stream, value);
    case Qt3Bool:
        return readBool(stream, value);
    default:
        // Type 9, for example, has no case. Its value stays unread, so the stream's position means
        // nothing afterwards.
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
}

} // namespace

bool readStateVariant(QDataStream& stream, QVariant& value)
{
    value = QVariant();
    if (stream.version() >= QDataStream::Qt_4_0) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    quint32 type = 0;
    stream >> type;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (readByType(stream, type, value))
        return true;
    // A reader may have stored something before it failed, as readBool does.
    value = QVariant();
    return false;
}
