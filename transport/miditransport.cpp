#include "transport/miditransport.h"

#include "transport/midieventpushthread.h"
#include "transport/midiportaccessor.h"
#include "transport/portlabel.h"

#include "platform/threadstop.h"

#include <QMutexLocker>

#include <atomic>
#include <utility>

namespace {

std::atomic<int> transportsCreated {0};

bool isChannelStatus(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0xEF;
}

bool isRealTime(unsigned char byte)
{
    return byte >= 0xF8;
}

} // namespace

TMIDITransport::TMIDITransport(IMIDIPortAccessor* accessor)
    : m_accessor(accessor)
{
    const int number = ++transportsCreated;
    const QString name = QStringLiteral("zq7.framework.transport - (%1) - ").arg(number);
    m_inputEvent = CreateEventW(nullptr, FALSE, TRUE, reinterpret_cast<const char16_t*>(name.utf16()));
}

TMIDITransport::~TMIDITransport()
{
    stopPusherThread();
    if (m_inputEvent)
        CloseHandle(m_inputEvent);
    delete m_pending;
}

unsigned TMIDITransport::AddRef()
{
    return static_cast<unsigned>(++m_useCount);
}

unsigned TMIDITransport::Release()
{
    const int count = --m_useCount;
    if (count == 0) {
        terminate();
        // Before the back end's part goes: the thread calls the back end's read(). A thread
        // left to end may still use the transport, which is then kept.
        if (stopPusherThread())
            delete this;
    }
    return static_cast<unsigned>(count);
}

void TMIDITransport::terminate()
{
    m_terminated.store(true);
}

bool TMIDITransport::valid() const
{
    return true;
}

void TMIDITransport::registerMIDIobserver(TMIDIReaderRefConInterface* observer)
{
    QMutexLocker locker(&m_lock);
    if (observer && !m_observers.contains(observer))
        m_observers.append(observer);
}

void TMIDITransport::doEvent(TMIDIEvent& event)
{
    QMutexLocker locker(&m_lock);
    const QList<TMIDIReaderRefConInterface*> observers = m_observers;
    for (TMIDIReaderRefConInterface* observer : observers)
        observer->read(event.size(), event.constData(), true, false);
}

int TMIDITransport::midi_msg_length(unsigned char status) const
{
    switch (status >> 4) {
    case 0x8:
    case 0x9:
    case 0xA:
    case 0xB:
    case 0xE:
        return 3;
    case 0xC:
    case 0xD:
        return 2;
    case 0xF:
        if (status == 0xF2)
            return 3;
        if (status == 0xF3)
            return 2;
        return 1;
    default:
        return 1;
    }
}

QString TMIDITransport::friendlyName(const QUuid& id) const
{
    QString name;
    if (m_accessor) {
        for (bool output : {true, false}) {
            const TSystemMIDIMap& ports = m_accessor->plugs(output);
            if (ports.contains(id)) {
                name = PortLabel::name(ports.value(id));
                break;
            }
        }
    }
    name.remove(QStringLiteral("<[Inp]>")).remove(QStringLiteral("<[Out]>"));
    return name.isEmpty() ? id.toString() : name;
}

int TMIDITransport::getInpDescriptorPort(const QUuid& id) const
{
    return descriptorPort(id, false);
}

int TMIDITransport::getOutDescriptorPort(const QUuid& id) const
{
    return descriptorPort(id, true);
}

int TMIDITransport::descriptorPort(const QUuid& id, bool output) const
{
    if (!m_accessor)
        return 0;
    const TSystemMIDIMap& ports = m_accessor->plugs(output);
    return ports.contains(id) ? PortLabel::number(ports.value(id)) : 0;
}

int TMIDITransport::read(int length, const void* data, bool first, bool)
{
    QMutexLocker locker(&m_lock);
    if (m_terminated.load() || length <= 0 || !data)
        return length;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Channel and real-time messages pass at once and leave a pending message as it is.
    if (isChannelStatus(bytes[0])) {
        deliver(bytes, length, true);
        return length;
    }
    if (isRealTime(bytes[0])) {
        deliver(bytes, 1, true);
        return length;
    }
    if (!m_pending && !m_skipping && bytes[0] != 0xF0) {
        // Without the first flag a chunk may start a message on its own.
        if (first)
            return length;
        m_pending = new TMIDIEvent;
    }
    assemble(bytes, length, first);
    return length;
}

// Byte by byte, as the MIDI standard reads a system-exclusive message: real-time bytes
// are delivered on their own, F0 starts afresh, another status byte breaks the message off
// and starts its own.
void TMIDITransport::assemble(const unsigned char* bytes, int length, bool first)
{
    for (int i = 0; i < length; ++i) {
        const unsigned char byte = bytes[i];
        if (isRealTime(byte)) {
            deliver(&bytes[i], 1, true);
        } else if (byte == 0xF0) {
            dropPending();
            m_pending = new TMIDIEvent;
            m_pending->append(static_cast<char>(byte));
        } else if (byte == 0xF7) {
            m_skipping = false;
            if (!m_pending)
                continue;
            m_pending->append(static_cast<char>(byte));
            TMIDIEvent* complete = m_pending;
            m_pending = nullptr;
            deliver(complete->constData(), complete->size(), first);
            delete complete;
        } else if (byte >= 0x80) {
            // Ends a message in progress, which is dropped, and starts a message of its own.
            dropPending();
            i += deliverShortMessage(&bytes[i], length - i) - 1;
            m_skipping = true;
        } else if (m_pending) {
            // Room must stay for the closing F7.
            if (m_pending->size() >= MaxSysExLength - 1) {
                dropPending();
                m_skipping = true;
                continue;
            }
            m_pending->append(static_cast<char>(byte));
        }
    }
}

int TMIDITransport::deliverShortMessage(const unsigned char* bytes, int available)
{
    const int length = midi_msg_length(bytes[0]);
    int taken = 1;
    while (taken < length && taken < available && bytes[taken] < 0x80)
        ++taken;
    // One that another status byte or the chunk's end cuts short is dropped, and so are the
    // undefined F4 and F5, which receivers ignore.
    const bool undefined = bytes[0] == 0xF4 || bytes[0] == 0xF5;
    if (taken == length && !undefined)
        deliver(bytes, length, true);
    return taken;
}

void TMIDITransport::dropPending()
{
    delete m_pending;
    m_pending = nullptr;
    m_skipping = false;
}

void TMIDITransport::deliver(const void* data, int length, bool first)
{
    // A copy: an observer may register another one while it is called.
    const QList<TMIDIReaderRefConInterface*> observers = m_observers;
    for (TMIDIReaderRefConInterface* observer : observers) {
        if (m_terminated.load())
            return;
        observer->read(length, data, first, false);
    }
}

void TMIDITransport::startPusherThread()
{
    // Without its event the thread could never be woken.
    if (m_pushThread || !m_inputEvent)
        return;
    m_pushThread = new TMIDIEventPushThread(this);
    m_pushThread->start(QThread::TimeCriticalPriority);
}

bool TMIDITransport::stopPusherThread(int limitMs)
{
    if (m_inputEvent)
        SetEvent(m_inputEvent);
    if (!m_pushThread)
        return true;
    m_pushThread->requestStop();
    if (m_inputEvent)
        SetEvent(m_inputEvent);
    TMIDIEventPushThread* thread = std::exchange(m_pushThread, nullptr);
    // Past the limit it is inside an observer: reported and left to end on its own.
    if (!WaitForThreadOrLeave(thread, limitMs, "TMIDITransport"))
        return false;
    delete thread;
    return true;
}
