#pragma once
// Looks up the enclosing editor view of a control and the cache server of its window.
#include "rack_xdk21_widgets_export.h"

#include <QString>

class QObject;
class QWidget;
class TCacheServer;

// The widget itself or its nearest ancestor that is an editor view (IEditorExtensions);
// null when none is.
RACK_XDK21_WIDGETS_EXPORT QWidget* findEditorExtensions(QWidget* widget);
// The object itself or its nearest ancestor that is a widget and a TCacheServer; caption,
// when given, receives that widget's window title.
RACK_XDK21_WIDGETS_EXPORT QWidget* findCacheServer(QObject* start, QString* caption);
// The cache server of that widget, as found by findCacheServer.
RACK_XDK21_WIDGETS_EXPORT TCacheServer* asCacheServer(QWidget* widget);
