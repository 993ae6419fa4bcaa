#pragma once
// A port object: one port channel of the memory API (0 the device, 1 the control surface)
// over the host's MIDI ports. Sends each message as one host event and takes what the event
// filter routes to its input port.
#include "host/hostinterfaces.h"
#include "transport/midiportaccessor.h"
#include "transport/midiproxyinout.h"

#include <QMutex>
#include <QObject>

#include <atomic>

class IMemAPI;
class IShellRoot;

class TInputOutput : public QObject, public TMIDIProxyInOut, public IMIDIPortAccessor {
    Q_OBJECT
public:
    // Reads the host's port lists at once. sink is not reference-counted.
    TInputOutput(IShellRoot* root, IHXEventSink* sink, int channel);
    ~TInputOutput() override;

    // TMIDIProxyInOut
    int read(int length, const void* data, bool sysEx, bool channelMessage) override;
    bool outputData(int length, const void* bytes) override;
    QUuid currentPortGuid(int direction) override;
    int selectPorts(const QUuid ports[2], int channel) override;
    void setChannelInput(bool on) override;
    bool channelInput() override;

    // IMIDIPortAccessor
    void Release() override;
    QUuid portIdentity(const QString& name, bool output) override;
    QString portName(const QUuid& id) override;
    int numberOfPlugs(bool output) override;
    const TSystemMIDIMap& plugs(bool output) override;

    void bindMemAPI(IMemAPI* api);
    // Re-reads both port lists; the selections keep their ports but lose their numbers
    // until the next selectPorts.
    void refreshPorts();

    // The host's number of the selected input port, 0 for none.
    int inputPortNumber();
    int channel() const { return m_channel; }

private:
    struct SelectedPort {
        int number = 0;
        QUuid id;
        bool acquired = false;
    };

    void selectPort(const QUuid& id, int direction, int channel);
    void releasePort(int direction);
    bool sendEvent(HostMidiEvent& event, int portNumber);
    int findPortNumber(const QUuid& id, int direction);

    IHXEventSink* m_sink;
    IHXPortList* m_portList = nullptr;
    IHXPortUsage* m_portUsage = nullptr;
    std::atomic<IMemAPI*> m_api {nullptr};
    IShellRoot* m_root;
    const int m_channel;
    std::atomic<bool> m_channelInput {false};

    // Guards the lists, the selections and the maps: the GUI thread, the host threads and
    // the event filter reach them. Never held while the host is called.
    QMutex m_lock;
    PortList m_lists[2] = {};
    SelectedPort m_selected[2];
    TSystemMIDIMap m_maps[2];
};
