/*
 * Lists the machine's MIDI ports through two long-lived RtMidi clients, the probes, and opens each
 * port on a new client of its own. portCount stores the names of one direction in m_listed;
 * portName, openInput and openOutput read that snapshot, so an index above 0 means nothing until
 * portCount has run for its direction. Opening looks the stored name up in a fresh listing,
 * because port numbers may have shifted since. The methods that use the snapshot run under m_lock,
 * which the private helpers expect to be held already.
 */
#include "platform/rtmididriver.h"

#include <QFileInfo>

#include <RtMidi.h>

#include <QRegularExpression>
#include <QtGlobal>

#include <atomic>
#include <vector>

namespace {

constexpr unsigned RtMidiQueueSize = 1024;

// RtMidi names a port "client:port client-number:port-number"; the numbers change between runs.
QString stableName(const QString& rtMidiName)
{
    // "Synth:Synth MIDI 1 20:0" becomes "Synth:Synth MIDI 1"; a name without such an ending stays
    // as it is.
    static const QRegularExpression numbers(QStringLiteral("\\s+\\d+:\\d+$"));
    QString name = rtMidiName;
    name.remove(numbers);
    return name;
}

bool isOwnPort(const QString& rtMidiName)
{
    // The colon ends the client name, so a client called "TERLA-RACK Editor 2" is not taken for
    // our own.
    return rtMidiName.startsWith(QLatin1String(RtMidiDriver::OwnPortName) + QLatin1Char(':'));
}

// Routes RtMidi's errors to the log instead of an exception, and notes that one happened.
void noteError(RtMidiError::Type, const std::string& text, void* failed)
{
    qWarning("RtMidi: %s", text.c_str());
    // The pointer is the m_failed of the input or output that registered this callback; it is
    // atomic because an error may be reported on RtMidi's own thread.
    static_cast<std::atomic<bool>*>(failed)->store(true);
}

// Owns an already opened port and passes its messages to the receiver, which is held by reference
// and must outlive this object.
class RtMidiInput final : public MidiDriverInput {
public:
    RtMidiInput(std::unique_ptr<RtMidiIn> port, MidiDriverReceiver& receiver)
        : m_port(std::move(port)), m_receiver(receiver)
    {
        m_port->setErrorCallback(noteError, &m_failed);
        // Lets system-exclusive messages through, which RtMidi drops by default, and keeps timing
        // and active-sensing messages out.
        m_port->ignoreTypes(false, true, true);
        // Set after the filter, so no message arrives unfiltered. RtMidi keeps the raw pointer to
        // this object, which must therefore stay at its address until the callback is cancelled.
        m_port->setCallback(&RtMidiInput::arrived, this);
    }

    // Closing joins RtMidi's input thread, so the receiver is not called afterwards.
    ~RtMidiInput() override
    {
        // An exception leaving a destructor would end the process, so errors in closing are only
        // logged.
        try {
            m_port->cancelCallback();
            m_port->closePort();
        } catch (const RtMidiError& error) {
            qWarning("RtMidi: %s", error.what());
        }
    }

private:
    // Static because RtMidi takes a plain function; the object comes back through the context
    // pointer. It runs on RtMidi's input thread, so the receiver is called there too.
    static void arrived(double, std::vector<unsigned char>* message, void* self)
    {
        if (!message || message->empty())
            return;
        auto* input = static_cast<RtMidiInput*>(self);
        // Status bytes are 0x80 and above. 90 3C 64 is packed for shortMessage, while a message
        // starting with F0, or a piece starting with 12, goes to longMessage as raw bytes.
        const unsigned char first = message->front();
        // A long system-exclusive message may come in pieces: those start with a data byte.
        if (first == 0xF0 || first < 0x80)
            input->m_receiver.longMessage(message->data(), message->size());
        else
            input->m_receiver.shortMessage(midiPackShortMessage(message->data(), message->size()));
    }

    std::unique_ptr<RtMidiIn> m_port;
    MidiDriverReceiver& m_receiver;
    std::atomic<bool> m_failed{false};
};

class RtMidiOutput final : public MidiDriverOutput {
public:
    explicit RtMidiOutput(std::unique_ptr<RtMidiOut> port) : m_port(std::move(port))
    {
        m_port->setErrorCallback(noteError, &m_failed);
    }

    bool sendShort(uint32_t packed) override
    {
        const QByteArray bytes = midiShortMessageBytes(packed);
        return send(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    }

    // RtMidi sends at once, so the bytes are free again when it returns.
    bool sendLong(const uint8_t* bytes, size_t length, Done done) override
    {
        // On failure done is not called, so the caller learns of it from the false answer alone.
        // On success done runs before this method returns, on the caller's thread.
        if (!send(bytes, length))
            return false;
        done();
        return true;
    }

private:
    bool send(const uint8_t* bytes, size_t length)
    {
        // An error reaches us as an exception or through noteError, which sets the flag during the
        // call. Clearing it first keeps an earlier error from failing this message.
        m_failed.store(false);
        try {
            m_port->sendMessage(bytes, length);
        } catch (const RtMidiError& error) {
            qWarning("RtMidi: %s", error.what());
            return false;
        }
        return !m_failed.load();
    }

    std::unique_ptr<RtMidiOut> m_port;
    std::atomic<bool> m_failed{false};
};

// Port numbers of rtMidiPortNumber that name no port of the machine.
constexpr int PortGone = -1;
// Both marks are negative, as RtMidi numbers ports from 0.
constexpr int OwnPort = -2;

// Serves inputs and outputs alike. The caller must have ruled out PortGone, which the cast to
// unsigned would turn into a huge port number.
template <typename Port>
void openAt(Port& port, int number)
{
    if (number == OwnPort)
        port.openVirtualPort(RtMidiDriver::OwnPortName);
    else
        port.openPort(unsigned(number), RtMidiDriver::OwnPortName);
}

// The position in the list is RtMidi's port number, which rtMidiPortNumber relies on, so nothing
// may be filtered out here.
template <typename Port>
QStringList listedPorts(Port& port)
{
    QStringList names;
    const unsigned count = port.getPortCount();
    for (unsigned i = 0; i < count; ++i)
        names << QString::fromStdString(port.getPortName(i));
    return names;
}

} // namespace

RtMidiDriver::RtMidiDriver()
{
    // Without the sequencer's device RtMidi and ALSA would only print their own errors.
    if (!QFileInfo::exists(QString::fromLatin1(SequencerDevice))) {
        m_unavailable = QStringLiteral("the machine has no ALSA sequencer (%1)").arg(QLatin1String(SequencerDevice));
        return;
    }
    try {
        m_inputProbe = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, OwnPortName, RtMidiQueueSize);
        m_outputProbe = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, OwnPortName);
    } catch (const RtMidiError& error) {
        // The input probe may exist already when the output probe fails; dropping both makes
        // available() false for both directions.
        m_inputProbe.reset();
        m_outputProbe.reset();
        m_unavailable = QStringLiteral("the ALSA sequencer cannot be opened (%1); there are no MIDI ports")
                            .arg(QString::fromStdString(error.getMessage()).trimmed());
    }
}

// Defined here because the header only declares RtMidiIn and RtMidiOut, and deleting them needs
// the full types.
RtMidiDriver::~RtMidiDriver() = default;

bool RtMidiDriver::available() const
{
    return m_inputProbe && m_outputProbe;
}

QString RtMidiDriver::unavailableReason() const
{
    return m_unavailable;
}

QString RtMidiDriver::kind() const
{
    return QStringLiteral("alsa");
}

QStringList RtMidiDriver::machinePorts(bool output)
{
    QStringList names;
    try {
        // When listing fails, names stays empty and the caller sees a machine without ports.
        names = output ? listedPorts(*m_outputProbe) : listedPorts(*m_inputProbe);
    } catch (const RtMidiError& error) {
        qWarning("RtMidi: %s", error.what());
    }
    QStringList machine;
    for (const QString& name : names) {
        if (!isOwnPort(name))
            machine << name;
    }
    return machine;
}

int RtMidiDriver::portCount(bool output)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!available())
        return 0;
    QStringList& listed = m_listed[output ? 1 : 0];
    listed.clear();
    for (const QString& name : machinePorts(output))
        listed << stableName(name);
    // One more for our own port at index 0: two machine ports give 3, with indexes 0 to 2.
    return 1 + int(listed.size());
}

std::optional<QString> RtMidiDriver::portName(int index, bool output)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!available() || index < 0)
        return std::nullopt;
    if (index == 0)
        return QString::fromLatin1(OwnPortName);
    const QStringList& listed = m_listed[output ? 1 : 0];
    // Machine ports start at index 1, so an index equal to the size is still valid and names the
    // last one.
    if (index > listed.size())
        return std::nullopt;
    return listed.at(index - 1);
}

// Call with m_lock held; the mutex is not recursive, so locking it here again would hang.
int RtMidiDriver::rtMidiPortNumber(int index, bool output)
{
    if (!available())
        return PortGone;
    if (index == 0)
        return OwnPort;
    const QStringList& listed = m_listed[output ? 1 : 0];
    if (index < 1 || index > listed.size())
        return PortGone;
    // The same name may belong to two devices: the k-th of that name is meant.
    const QString wanted = listed.at(index - 1);
    // Counts the earlier entries of that name. With "Synth:A", "Drum:A", "Synth:A" and index 3
    // this is 1, so the loop below passes over the first "Synth:A" and answers the number of the
    // second.
    int occurrence = int(listed.mid(0, index - 1).count(wanted));
    QStringList all;
    try {
        all = output ? listedPorts(*m_outputProbe) : listedPorts(*m_inputProbe);
    } catch (const RtMidiError& error) {
        qWarning("RtMidi: %s", error.what());
        return PortGone;
    }
    for (int i = 0; i < all.size(); ++i) {
        // Our own ports are passed over as in machinePorts, yet i still counts them, because it
        // must be RtMidi's number.
        if (isOwnPort(all.at(i)) || stableName(all.at(i)) != wanted)
            continue;
        if (occurrence-- == 0)
            return i;
    }
    return PortGone;
}

std::unique_ptr<MidiDriverInput> RtMidiDriver::openInput(int index, MidiDriverReceiver& receiver)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const int number = rtMidiPortNumber(index, false);
    if (number == PortGone)
        return nullptr;
    try {
        auto port = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, OwnPortName, RtMidiQueueSize);
        // Opened before RtMidiInput installs its error callback, so a failure still throws and
        // ends in the null answer below. With the callback in place it would only set a flag.
        openAt(*port, number);
        return std::make_unique<RtMidiInput>(std::move(port), receiver);
    } catch (const RtMidiError& error) {
        qWarning("RtMidi: %s", error.what());
        return nullptr;
    }
}

std::unique_ptr<MidiDriverOutput> RtMidiDriver::openOutput(int index)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const int number = rtMidiPortNumber(index, true);
    if (number == PortGone)
        return nullptr;
    try {
        auto port = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, OwnPortName);
        // As for inputs, opening comes before the error callback so that a failure throws.
        openAt(*port, number);
        return std::make_unique<RtMidiOutput>(std::move(port));
    } catch (const RtMidiError& error) {
        qWarning("RtMidi: %s", error.what());
        return nullptr;
    }
}
