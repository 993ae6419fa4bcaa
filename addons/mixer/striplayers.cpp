// Layers of the strips.
#include "addons/mixer/striplayers.h"

#include "memapi/imemapi.h"

#include <QWidget>

void AssignStripLayers(QObject* parent, IMemAPI* api, const char* className, int start, int step)
{
    if (!api || !parent)
        return;
    int layer = start;
    for (QObject* child : parent->findChildren<QObject*>()) {
        if (child->inherits(className)) {
            api->MAPI_applyLayer(child, layer);
            // Moves on for matching children only: start 1 and step 2 give the matches 1, 3, 5,
            // whatever lies between them.
            layer += step;
        }
    }
}
