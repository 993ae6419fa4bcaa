#pragma once
// The transport base: observers, assembly of system-exclusive messages from input
// chunks, the input push thread, and lookups between port numbers, identities and names.
//
// The back end implements the port operations and overrides read() to drain its input
// into this class's read(), which the push thread calls when the input event is set.
#include "rack_xdk21_transport_export.h"

#include "transport/midievent.h"
#include "transport/midireader.h"

#include "platform/sync.h"

#include <QList>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QUuid>

#include <atomic>

class IMIDIPortAccessor;
class TMIDIEventPushThread;

class RACK_XDK21_TRANSPORT_EXPORT TMIDITransport : public QObject, public TMIDIReaderRefConInterface {
public:
    // A system-exclusive message longer than this, F0 and F7 included, is dropped whole.
    static constexpr int MaxSysExLength = 0x40000;
    // How long stopping waits for the push thread to finish its last drain.
    static constexpr int PushThreadStopLimitMs = 5000;

    explicit TMIDITransport(IMIDIPortAccessor* accessor);

    unsigned AddRef();
    // Deletes the transport at 0, after stopping the push thread.
    unsigned Release();
    // From now on no input reaches an observer.
    void terminate();
    virtual bool valid() const;

    // There is no removal; an observer registered twice is called once.
    void registerMIDIobserver(TMIDIReaderRefConInterface* observer);
    void doEvent(TMIDIEvent& event);
    int midi_msg_length(unsigned char status) const;

    // The port's bare name from the accessor, else the identity's text.
    QString friendlyName(const QUuid& id) const;
    // The port number of the identity in that direction; 0 when it has none.
    int getInpDescriptorPort(const QUuid& id) const;
    int getOutDescriptorPort(const QUuid& id) const;

    // Fills a zeroed PortList (see platform/portrecord.h) with the ports of one direction,
    // sorted by label text.
    static void MIDIPorts(IMIDIPortAccessor* accessor, bool output, void* list);

    virtual int numberOfInputs() const = 0;
    virtual int numberOfOutputs() const = 0;
    virtual QUuid getInpPortDescriptor(int port) const = 0;
    virtual QUuid getOutPortDescriptor(int port) const = 0;
    virtual void* openInput(int port) = 0;
    virtual int closeInput() = 0;
    virtual void* openOutput(int port) = 0;
    virtual int closeOutput() = 0;
    virtual bool outputData(int length, const void* bytes) = 0;

protected:
    // A back end stops the push thread before it goes, since the thread calls its read().
    ~TMIDITransport() override;

    int read(int length, const void* data, bool first, bool second) override;
    void startPusherThread();
    // Answers false when the thread did not end within the limit: it is reported and left
    // to end on its own, and may still call read() until then.
    bool stopPusherThread(int limitMs = PushThreadStopLimitMs);

    // Set by the back end when input has arrived.
    HANDLE inputEvent() const { return m_inputEvent; }

private:
    friend class TMIDIEventPushThread;

    void deliver(const void* data, int length, bool first);
    void assemble(const unsigned char* bytes, int length, bool first);
    void dropPending();
    // Delivers the message that the status byte in front starts when the bytes hold it
    // whole; answers how many bytes it took.
    int deliverShortMessage(const unsigned char* bytes, int available);
    int descriptorPort(const QUuid& id, bool output) const;

    IMIDIPortAccessor* m_accessor;
    int m_useCount = 1;
    std::atomic<bool> m_terminated {false};
    QList<TMIDIReaderRefConInterface*> m_observers;
    TMIDIEvent* m_pending = nullptr;
    // After a message broke off: data bytes are skipped until the next F0 or F7.
    bool m_skipping = false;
    TMIDIEventPushThread* m_pushThread = nullptr;
    HANDLE m_inputEvent = nullptr;
    mutable QRecursiveMutex m_lock;
};
