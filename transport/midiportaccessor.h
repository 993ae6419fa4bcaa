#pragma once
// The MIDI ports of one side, with their identities and labels. Direction false is
// input, true output.
#include "rack_xdk21_transport_export.h"

#include "transport/systemmidimap.h"

#include <QString>
#include <QUuid>

class RACK_XDK21_TRANSPORT_EXPORT IMIDIPortAccessor {
public:
    virtual void Release() = 0;
    virtual QUuid portIdentity(const QString& name, bool output) = 0;
    virtual QString portName(const QUuid& id) = 0;
    virtual int numberOfPlugs(bool output) = 0;
    virtual const TSystemMIDIMap& plugs(bool output) = 0;

protected:
    ~IMIDIPortAccessor() = default;
};
