#pragma once
// A named single-shot timer owned by a control, for its delayed calls (a deferred value
// text, the end of a click's tracking): one pending call at a time, found by tests by name.
#include "rack_xdk21_widgets_export.h"

#include <QTimer>

#include <functional>

class RACK_XDK21_WIDGETS_EXPORT CDeferredCall : public QTimer {
    Q_OBJECT
public:
    CDeferredCall(QObject* owner, const char* name, int delayMs, std::function<void()> call);
};
