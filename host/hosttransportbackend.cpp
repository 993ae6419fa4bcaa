/*
 * Connects the system's MIDI ports to the host, with one transport per input and output. Each
 * input's observer only queues a message; a delivery thread takes it out and calls the input
 * handler, so a slow handler does not hold up the push threads. Queue, handler and stop flag sit
 * in a Wire that the backend and the delivery thread share by shared_ptr, so it outlives the
 * backend if the thread ends late. Destruction sets the stop flag, releases the transports and
 * then sees to the thread.
 */
#include "host/hosttransportbackend.h"

#include "transport/midifactories.h"

#include "platform/closerthread.h"
#include "platform/multimediamidi.h"
#include "platform/threadstop.h"
#include "platform/workwait.h"

#include <QThread>

#include <condition_variable>
#include <mutex>

struct HostTransportBackend::Wire {
    void queue(int input, QByteArray bytes)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // A message that comes during the stop, or that the queue refuses, wakes nobody.
            if (stopping || !pending.push(input, std::move(bytes)))
                return;
        }
        wake.notify_one();
    }

    void deliverLoop()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            WaitForWork(wake, lock, "HostTransportBackend", [this] { return stopping || !pending.empty(); });
            // Tested before the queue is read, so messages still pending at the stop are
            // discarded.
            if (stopping)
                return;
            HostInputQueue::Pending next = pending.take();
            // Copied under the lock, so setInputHandler can replace the handler during a call; the
            // old one may therefore still be running after it was replaced.
            InputHandler current = handler;
            // The handler runs unlocked: it may send again.
            lock.unlock();
            if (current)
                current(next.input, next.bytes);
            // Drops the copy and its captures before locking again, since destroying them may run
            // code that takes this mutex.
            current = nullptr;
            lock.lock();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    HostInputQueue pending;
    InputHandler handler;
    bool stopping = false;
};

// Takes the whole messages of one input port from its back end's push thread.
class HostTransportBackend::InputObserver final : public TMIDIReaderRefConInterface {
public:
    InputObserver(Wire& wire, int input, const TMIDITransport& transport)
        : m_wire(wire), m_input(input), m_transport(transport)
    {
    }

    int read(int length, const void* data, bool, bool) override
    {
        const auto* bytes = static_cast<const char*>(data);
        // A system exclusive message (0xF0) keeps its given length; a note-on (0x90) keeps 3 of
        // its 4 bytes.
        const auto status = static_cast<unsigned char>(bytes[0]);
        // A short message comes in four bytes; only its own go on.
        const int own = status == 0xF0 ? length : std::min(length, m_transport.midi_msg_length(status));
        // QByteArray copies the bytes, which are delivered later on another thread, when the
        // source buffer may be gone.
        m_wire.queue(m_input, QByteArray(bytes, own));
        return length;
    }

private:
    Wire& m_wire;
    const int m_input;
    const TMIDITransport& m_transport;
};

namespace {

QStringList driverPortNames(bool output)
{
    QStringList names;
    const UINT count = output ? midiOutGetNumDevs() : midiInGetNumDevs();
    // A device without a readable name still adds an empty entry, so positions in the list equal
    // device indexes.
    for (UINT i = 0; i < count; ++i)
        names << midiDeviceName(i, output).value_or(QString());
    return names;
}

void finishDelivery(QThread* thread)
{
    // Deletes the QThread only once it has ended, because destroying one that still runs brings
    // the program down.
    if (WaitForThreadOrLeave(thread, HostTransportBackend::DeliveryStopLimitMs, "HostTransportBackend"))
        delete thread;
}

} // namespace

HostTransportBackend::HostTransportBackend()
    : m_wire(std::make_shared<Wire>()), m_thread(QThread::create([wire = m_wire] { wire->deliverLoop(); }))
{
    m_thread->start();
    const int inputs = int(midiInGetNumDevs());
    const int outputs = int(midiOutGetNumDevs());
    for (int i = 0; i < inputs; ++i) {
        TMIDITransport& input = MIDITransportInstance(nullptr);
        m_observers.push_back(std::make_unique<InputObserver>(*m_wire, i, input));
        // Registered before the port opens, so that the first message already finds its observer.
        input.registerMIDIobserver(m_observers.back().get());
        if (!input.openInput(i + 1))
            qWarning("HostTransportBackend: MIDI input %d cannot be opened", i + 1);
        m_inputs.push_back(&input);
    }
    for (int i = 0; i < outputs; ++i) {
        TMIDITransport& output = MIDITransportInstance(nullptr);
        // Transport ports count from 1. One that fails to open is kept all the same, so that
        // positions in m_outputs still match the index given to send.
        if (!output.openOutput(i + 1))
            qWarning("HostTransportBackend: MIDI output %d cannot be opened", i + 1);
        m_outputs.push_back(&output);
    }
}

HostTransportBackend::~HostTransportBackend()
{
    {
        // From here on new input is refused and the loop takes no further message, though a
        // handler call already under way runs to its end.
        std::lock_guard<std::mutex> lock(m_wire->mutex);
        m_wire->stopping = true;
        m_wire->handler = nullptr;
    }
    m_wire->wake.notify_all();
    // Releasing an input stops its push thread, after which its observer is not called.
    for (TMIDITransport* input : m_inputs)
        input->Release();
    for (TMIDITransport* output : m_outputs)
        output->Release();
    // A handler may drop the backend, which puts this destructor on the delivery thread, and a
    // thread cannot wait for itself.
    if (QThread::currentThread() != m_thread) {
        finishDelivery(m_thread);
        return;
    }
    // The thread can only end once the handler that destroys the backend has returned.
    RunOnCloserThread([thread = m_thread] { finishDelivery(thread); });
}

QStringList HostTransportBackend::portNames(bool output) const
{
    return driverPortNames(output);
}

bool HostTransportBackend::send(int outputIndex, const QByteArray& message)
{
    // The valid range is that of the outputs set up in the constructor.
    if (outputIndex < 0 || outputIndex >= int(m_outputs.size()) || message.isEmpty())
        return false;
    return m_outputs[size_t(outputIndex)]->outputData(int(message.size()), message.constData());
}

void HostTransportBackend::setInputHandler(InputHandler handler)
{
    std::lock_guard<std::mutex> lock(m_wire->mutex);
    m_wire->handler = std::move(handler);
}

uint64_t HostTransportBackend::droppedInput() const
{
    std::lock_guard<std::mutex> lock(m_wire->mutex);
    return m_wire->pending.dropped();
}
