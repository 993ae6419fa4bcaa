#pragma once
// Port identity to port label ("3;Port name": the port number from 1, ';', the name).
#include "rack_xdk21_transport_export.h"

#include <QMap>
#include <QString>
#include <QUuid>

class RACK_XDK21_TRANSPORT_EXPORT TSystemMIDIMap : public QMap<QUuid, QString> {
public:
    TSystemMIDIMap();
    TSystemMIDIMap(const TSystemMIDIMap& other);
    TSystemMIDIMap& operator=(const TSystemMIDIMap& other);
    ~TSystemMIDIMap();
};
