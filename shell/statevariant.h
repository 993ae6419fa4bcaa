#pragma once
// Reads one QVariant in Qt 3's stream form, taking only the kinds of value the editor's
// saved state holds: nothing from a foreign stream can build an image, a nested list or any
// other value the state never writes.
#include <QDataStream>
#include <QVariant>

// On a kind the state never holds, or a short stream, the stream's status becomes
// ReadCorruptData or ReadPastEnd, the variant is invalid and the answer is false.
bool readStateVariant(QDataStream& stream, QVariant& value);
