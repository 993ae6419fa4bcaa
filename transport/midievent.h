#pragma once
// A system-exclusive message while it is assembled.
#include "rack_xdk21_transport_export.h"

#include <QByteArray>

class RACK_XDK21_TRANSPORT_EXPORT TMIDIEvent : public QByteArray {
public:
    TMIDIEvent() = default;
    explicit TMIDIEvent(const QByteArray& bytes)
        : QByteArray(bytes)
    {
    }
    virtual ~TMIDIEvent();
};
