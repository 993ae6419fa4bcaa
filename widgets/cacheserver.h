#pragma once
// What a container window implements to let its controls share private data by name.
// No window of this system implements it; the controls still look for one.
#include "rack_xdk21_widgets_export.h"

#include <QMap>
#include <QMutex>
#include <QString>

// Private data that controls may share under a name.
class RACK_XDK21_WIDGETS_EXPORT TCachedData {
public:
    virtual ~TCachedData();
    int referenceCount = 0;
    QString name;
};

class RACK_XDK21_WIDGETS_EXPORT TCacheServer : public QMutex {
public:
    virtual ~TCacheServer();
    // Guarded by the server itself (lock it while using the map).
    QMap<QString, TCachedData*> cached;
};
