/*
 * Turns MIDI byte messages into host events for the selected output port and passes incoming bytes
 * to the memory API. refreshPorts copies the host's port lists and maps each id to a label, per
 * direction: 0 for input, 1 for output. selectPorts then looks an id up in the copied list, tells
 * the host about the use of the port and stores its number; while that number is 0, outputData
 * sends nothing. selectPort and releasePort read the shared state under m_lock and call the host
 * after dropping it.
 */
#include "shell/tinputoutput.h"

#include "memapi/imemapi.h"
#include "platform/uuidguid.h"
#include "shell/editorclsid.h"
#include "shell/shellroot.h"
#include "transport/portlabel.h"
#include "utilities/olestring.h"

namespace {

// One counter for every port object of the process.
std::atomic<uint64_t> g_sequence {0};

// Suffixes of the port users, by direction + 2 x channel.
const char16_t* const PortUserSuffix[] = {nullptr, nullptr, u"- Remote", u"- Remote"};

// Event types of the channel messages, by status nibble - 8.
constexpr uint32_t ChannelEventTypes[] = {
    HostEventNoteOff,       HostEventNoteOn,          HostEventPolyPressure, HostEventControlChange,
    HostEventProgramChange, HostEventChannelPressure, HostEventPitchBend,
};

constexpr int MaxChannelMessageLength = 5;

// Channel 1 with direction 0 gives row 2 and a suffix; channel 0 gives row 0 or 1 and so null.
char16_t* copyOfSuffix(int direction, int channel)
{
    const int row = direction + 2 * channel;
    if (row < 0 || row > 3 || !PortUserSuffix[row])
        return nullptr;
    return CreateOLEString(PortUserSuffix[row]);
}

// The reference from QueryInterface belongs to the caller, so the destructor releases what
// refreshPorts stores. A missing root, host or interface gives null.
template <typename Interface> Interface* queryHost(IShellRoot* root, REFIID iid)
{
    IUnknown* host = root ? root->hostObject() : nullptr;
    void* service = nullptr;
    if (!host || FAILED(host->QueryInterface(iid, &service)))
        return nullptr;
    return static_cast<Interface*>(service);
}

} // namespace

TInputOutput::TInputOutput(IShellRoot* root, IHXEventSink* sink, int channel)
    : m_sink(sink), m_root(root), m_channel(channel)
{
    refreshPorts();
}

TInputOutput::~TInputOutput()
{
    // The ports go first, because releasePort still needs m_portUsage.
    releasePort(1);
    releasePort(0);
    QMutexLocker locker(&m_lock);
    for (int direction = 1; direction >= 0; --direction) {
        FreePortList(&m_lists[direction]);
        m_selected[direction].number = 0;
        m_maps[direction].clear();
    }
    if (m_portUsage)
        m_portUsage->Release();
    if (m_portList)
        m_portList->Release();
}

int TInputOutput::read(int length, const void* data, bool sysEx, bool channelMessage)
{
    // One load keeps the null test and the call on the same pointer while bindMemAPI may store
    // another.
    IMemAPI* api = m_api.load();
    if (!api)
        return 0;
    return api->MAPI_portInput(m_channel, data, length, sysEx, channelMessage) == S_OK ? length : 0;
}

bool TInputOutput::outputData(int length, const void* data)
{
    int portNumber = 0;
    {
        QMutexLocker locker(&m_lock);
        portNumber = m_selected[1].number;
    }
    if (!m_api.load() || !m_sink || portNumber == 0 || length <= 0 || !data)
        return false;
    const auto* bytes = static_cast<const BYTE*>(data);
    HostMidiEvent event {};
    if (bytes[0] == 0xF0) {
        // Nothing after F0 is no message at all.
        if (length < 2)
            return false;
        event.type = HostEventSysEx;
        event.length = uint32_t(length - 1);
        // Points past F0 into the caller's buffer without a copy, so the buffer must stay valid
        // until SendEvents returns. A 6-byte message has length 5 here.
        event.data = const_cast<BYTE*>(bytes + 1);
        return sendEvent(event, portNumber);
    }
    // A leading data byte, a status from F1 up or an overlong message is dropped but answered with
    // true, so the caller sees no failure.
    if (bytes[0] < 0x80 || bytes[0] > 0xEF || length > MaxChannelMessageLength)
        return true;
    // 0x93 gives 9 - 8 = 1, a note on, with channel 3 from the low nibble. The check above keeps
    // the index within 0 to 6.
    event.type = ChannelEventTypes[(bytes[0] >> 4) - 8];
    event.channel = bytes[0] & 0x0F;
    for (int i = 1; i < length; ++i)
        event.bytes[i - 1] = bytes[i];
    return sendEvent(event, portNumber);
}

bool TInputOutput::sendEvent(HostMidiEvent& event, int portNumber)
{
    event.port = portNumber;
    event.sequence = g_sequence.fetch_add(1);
    event.origin = HostEventFromPlugin;
    return m_sink->SendEvents(&event, 1) == S_OK;
}

QUuid TInputOutput::currentPortGuid(int direction)
{
    if (direction != 0 && direction != 1)
        return QUuid();
    QMutexLocker locker(&m_lock);
    return m_selected[direction].id;
}

int TInputOutput::selectPorts(const QUuid ports[2], int channel)
{
    selectPort(ports[1], 1, channel);
    selectPort(ports[0], 0, channel);
    return 0;
}

// The caller must hold m_lock, as selectPort does; the mutex is not recursive, so locking again
// here would deadlock. 0 means that the id is not in the list.
int TInputOutput::findPortNumber(const QUuid& id, int direction)
{
    const GUID wanted = guidFromUuid(id);
    const PortList& list = m_lists[direction];
    for (uint32_t i = 0; list.ports && i < list.count; ++i) {
        if (list.ports[i].id == wanted)
            return list.ports[i].number;
    }
    return 0;
}

void TInputOutput::selectPort(const QUuid& id, int direction, int channel)
{
    SelectedPort current;
    int number = 0;
    bool found = false;
    {
        QMutexLocker locker(&m_lock);
        current = m_selected[direction];
        number = findPortNumber(id, direction);
        found = number != 0;
    }
    bool acquired = found;
    if (m_portUsage) {
        const int userIndex = channel - 1;
        const GUID port = guidFromUuid(id);
        acquired = current.acquired;
        // With a port held and the new one found, the host gets one change call, or none when the
        // id is the same.
        if (current.acquired && found) {
            if (current.id != id)
                m_portUsage->UsePort(HostPortChange, port, copyOfSuffix(direction, channel), CLSID_EditorComponent,
                                     m_root->identity(), userIndex);
        } else if (current.acquired) {
            // Releases by the old id, since the wanted one is not in the list.
            m_portUsage->UsePort(HostPortRelease, guidFromUuid(current.id), copyOfSuffix(direction, channel),
                                 CLSID_EditorComponent, m_root->identity(), userIndex);
            acquired = false;
        } else if (found) {
            acquired = SUCCEEDED(m_portUsage->UsePort(HostPortAcquire, port, copyOfSuffix(direction, channel),
                                                      CLSID_EditorComponent, m_root->identity(), userIndex));
        }
    }
    QMutexLocker locker(&m_lock);
    // The wanted id is stored even when no port was found, so currentPortGuid still answers it
    // while the number 0 keeps output off.
    m_selected[direction] = SelectedPort {number, id, acquired};
}

void TInputOutput::releasePort(int direction)
{
    SelectedPort current;
    {
        QMutexLocker locker(&m_lock);
        // Copying and clearing under one lock makes a second release find acquired false and do
        // nothing.
        current = m_selected[direction];
        m_selected[direction] = SelectedPort {};
    }
    if (m_portUsage && current.acquired)
        m_portUsage->UsePort(HostPortRelease, guidFromUuid(current.id), nullptr, CLSID_EditorComponent,
                             m_root->identity(), m_channel - 1);
}

void TInputOutput::setChannelInput(bool on)
{
    m_channelInput = on;
}

bool TInputOutput::channelInput()
{
    return m_channelInput;
}

void TInputOutput::Release()
{
    delete this;
}

// The name must equal the whole label that PortLabel::make built, not just the host's port name.
// Of two equal labels the first in map order wins; no match gives a null id.
QUuid TInputOutput::portIdentity(const QString& name, bool output)
{
    QMutexLocker locker(&m_lock);
    const TSystemMIDIMap& map = m_maps[output ? 1 : 0];
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.value() == name)
            return it.key();
    }
    return QUuid();
}

QString TInputOutput::portName(const QUuid& id)
{
    QMutexLocker locker(&m_lock);
    for (const TSystemMIDIMap& map : m_maps) {
        const auto it = map.constFind(id);
        if (it != map.constEnd())
            return it.value();
    }
    return QStringLiteral("<unknown port name>");
}

int TInputOutput::numberOfPlugs(bool output)
{
    QMutexLocker locker(&m_lock);
    return int(m_maps[output ? 1 : 0].size());
}

const TSystemMIDIMap& TInputOutput::plugs(bool output)
{
    return m_maps[output ? 1 : 0];
}

void TInputOutput::bindMemAPI(IMemAPI* api)
{
    m_api = api;
}

int TInputOutput::inputPortNumber()
{
    QMutexLocker locker(&m_lock);
    return m_selected[0].number;
}

void TInputOutput::refreshPorts()
{
    if (!m_portList)
        m_portList = queryHost<IHXPortList>(m_root, IID_IHXPortList);
    if (m_portList) {
        for (int direction = 0; direction < 2; ++direction) {
            PortList fresh {};
            if (FAILED(m_portList->GetPortList(direction == 1, &fresh)))
                FreePortList(&fresh);
            TSystemMIDIMap map;
            for (uint32_t i = 0; fresh.ports && i < fresh.count; ++i) {
                const PortRecord& record = fresh.ports[i];
                map.insert(uuidFromGuid(record.id),
                           PortLabel::make(int(uint32_t(record.number)),
                                           record.name ? QString::fromUtf16(record.name) : QString()));
            }
            // The list was fetched and mapped before locking, so the lock covers only the swap.
            // The id and the acquired flag stay, so the next selectPort sends a change or a
            // release instead of a second acquire.
            QMutexLocker locker(&m_lock);
            FreePortList(&m_lists[direction]);
            m_lists[direction] = fresh;
            m_selected[direction].number = 0;
            m_maps[direction] = map;
        }
    }
    if (!m_portUsage)
        m_portUsage = queryHost<IHXPortUsage>(m_root, IID_IHXPortUsage);
}
