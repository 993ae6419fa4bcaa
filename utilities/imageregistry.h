#pragma once
// The process-wide table of named images: each library registers its collection when it
// is loaded and removes it before it goes; a lookup asks the collections in the order
// they came.
#include "rack_xdk21_utilities_export.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

namespace NS_Utilities {

// Makes the image of one of the collection's names; called at most once per name, on the
// thread of the first lookup and under no lock.
using ImageMaker = std::function<QImage(const QString& name)>;

// Adds (or replaces) the collection `id` serving `names`.
RACK_XDK21_UTILITIES_EXPORT void registerImageCollection(const QString& id, const QStringList& names,
                                                         ImageMaker maker);
RACK_XDK21_UTILITIES_EXPORT void removeImageCollection(const QString& id);
// The image of that name from the first collection that serves it; null when none does.
RACK_XDK21_UTILITIES_EXPORT QImage registeredImage(const QString& name);

} // namespace NS_Utilities
