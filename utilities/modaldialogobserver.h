#pragma once
// Tells an owner that is shutting down whether a modal dialog is still open, and closes it.
#include "rack_xdk21_utilities_export.h"

#include <QObject>

class RACK_XDK21_UTILITIES_EXPORT TModalDialogObserver : public QObject {
    Q_OBJECT
public:
    explicit TModalDialogObserver(QObject* parent = nullptr);

    // True when there is an application with an active modal widget.
    bool moreProcessingNeeded() const;

public slots:
    // On the GUI thread, rejects the modal dialog active now, from the event loop at its
    // next pass. Owners that must close all of them repeat while moreProcessingNeeded().
    void cancelAllDialogs();
};
