/*
 * Climbs the parent chain of a control to the nearest object that implements an interface, found
 * by dynamic_cast because QWidget itself does not know these interfaces.
 */
#include "widgets/editorlookups.h"

#include "widgets/editorextensions.h"
#include "widgets/cacheserver.h"

#include <QWidget>

TCachedData::~TCachedData() = default;
TCacheServer::~TCacheServer() = default;

QWidget* findEditorExtensions(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (dynamic_cast<IEditorExtensions*>(w))
            return w;
    }
    return nullptr;
}

TCacheServer* asCacheServer(QWidget* widget) { return dynamic_cast<TCacheServer*>(widget); }

QWidget* findCacheServer(QObject* start, QString* caption)
{
    for (QObject* o = start; o; o = o->parent()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Parents that are not widgets are stepped over and do not end the search.
        if (!w || !asCacheServer(w))
            continue;
        if (caption)
            *caption = w->windowTitle();
        return w;
    }
    return nullptr;
}
