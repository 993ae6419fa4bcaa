#pragma once
// The images of the controls, drawn by our own painter code: knob strips, fader thumbs,
// button strips and tab buttons under the names and sizes the views load them by. The
// same name gives the same pixels on every run.
#include "rack_xdk21_widgets_export.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace WidgetImages {

// Every name the generator draws.
RACK_XDK21_WIDGETS_EXPORT QStringList imageNames();
// The size of a named image; invalid for a name the generator does not know.
RACK_XDK21_WIDGETS_EXPORT QSize imageSize(const QString& name);
// The image of that name (32-bit with alpha); null for an unknown name.
RACK_XDK21_WIDGETS_EXPORT QImage makeImage(const QString& name);

} // namespace WidgetImages
