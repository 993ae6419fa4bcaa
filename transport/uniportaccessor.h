#pragma once
// Lasting identities for the machine's MIDI devices, kept in the settings.
//
// A device keeps its identity as long as its label (number and name) stays the same; the
// stored lists only grow. The device enumeration is the back end's: deviceName and
// deviceCount.
#include "rack_xdk21_transport_export.h"

#include "transport/midiportaccessor.h"

#include <QString>
#include <QStringList>

class RACK_XDK21_TRANSPORT_EXPORT UniIMIDIPortAccessor : public IMIDIPortAccessor {
public:
    UniIMIDIPortAccessor(const QString& domain, const QString& product);

    // Gives every device its identity; call once after construction.
    void init();

    // Adds the identities that are new to the settings, then deletes the accessor.
    void Release() override;
    // The first port of either direction whose name is `name`; null when none.
    QUuid portIdentity(const QString& name, bool output) override;
    // The label, or "<unknown port name>".
    QString portName(const QUuid& id) override;
    int numberOfPlugs(bool output) override;
    const TSystemMIDIMap& plugs(bool output) override;

protected:
    virtual ~UniIMIDIPortAccessor();
    virtual QString deviceName(int index, bool output) = 0;
    virtual int deviceCount(bool output) = 0;

private:
    void identifyDevices(bool output);
    void storeNewIdentities(bool output) const;
    TSystemMIDIMap& map(bool output);

    TSystemMIDIMap m_inputs;
    TSystemMIDIMap m_outputs;
    // Kept for the back end; the settings file itself is the one the settings helper opens.
    QString m_domain;
    QString m_product;
};
