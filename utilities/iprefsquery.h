#pragma once
// The shell's preferences store as every library reads it (MAPI_prefs): values by
// preference id, the device's port identities, the host's property set and the saving of
// the store and of the window layout. Not reference-counted.
#include "rack_xdk21_utilities_export.h"

#include "platform/hresult.h"

#include <QUuid>
#include <QVariant>

class QDataStream;

// The preference ids, shared by every library that reads or writes the store.
enum PrefId : int {
    PrefConsoleId = 0,
    PrefFlag1 = 1,
    PrefFlag2 = 2,
    PrefFlag3 = 3,
    PrefFlag4 = 4,
    PrefMidiInGuid = 8,
    PrefMidiOutGuid = 9,
    PrefFlag10 = 10,
    PrefMidiInPortName = 11,
    PrefMidiOutPortName = 12,
    PrefRemoteInGuid = 512,
    PrefRemoteOutGuid = 513,
    PrefRemoteInPortName = 514,
    PrefRemoteOutPortName = 515,
    PrefDumpTransmitInterval = 516,
    PrefPresetVoicesLoaded = 518,
    PrefMidiChannel = 519,
};

// Exported so that its type information is one across the libraries that cast it.
class RACK_XDK21_UTILITIES_EXPORT IPrefsQuery {
public:
    // The stored value, else the default, else an invalid variant.
    virtual QVariant PQ_get(int key) = 0;
    // The device's output port identity when output is true, else its input port's.
    virtual QUuid PQ_portGuid(bool output) = 0;
    virtual HRESULT PQ_set(int key, const QVariant& value) = 0;
    // The host's property set (IHXPropertySet), with a reference for the caller.
    virtual HRESULT PQ_queryHost(void** out) = 0;
    virtual HRESULT PQ_save(QDataStream& stream) = 0;
    virtual HRESULT PQ_load(QDataStream& stream) = 0;
    virtual HRESULT PQ_saveLayout(QDataStream& stream) = 0;
    virtual HRESULT PQ_loadLayout(QDataStream& stream) = 0;
    // Defined in the library so that the type information lives there.
    virtual ~IPrefsQuery();
};
