/*
 * Carries messages from an output to the far end or the input of the same pair, on the sending
 * thread. A send is recorded in State, then goes to the far end if one is set, otherwise through
 * injectShort or injectLong to the open receiver. State::lock guards the settings, pairs and held
 * completions; it is released before a receiver, far end or completion runs, as these may call
 * back into the loopback. An open input also has an InputSlot, whose own lock covers delivery and
 * closing. Ports share State, so an input can still close after the loopback object is gone.
 */
#include "platform/midiloopback.h"

#include <deque>
#include <map>
#include <mutex>

namespace {

// One open input: deliveries run under its lock, so closing waits for the one in progress.
struct InputSlot {
    // Recursive, so that a receiver that sends on its own pair's output gets the looped message on
    // the same thread instead of blocking.
    std::recursive_mutex delivering;
    MidiDriverReceiver* receiver = nullptr;
};

struct Pair {
    MidiLoopback::FarEnd farEnd;
    std::deque<LoopbackMessage> sent;
    bool nameUnreadable = false;
    std::shared_ptr<InputSlot> input;
};

} // namespace

struct MidiLoopback::State {
    std::mutex lock;
    int pairCount = DefaultPairs;
    // Entries are made on first use and outlast a smaller pairCount; exists decides whether ports
    // open and messages pass.
    std::map<int, Pair> pairs;
    // Index 0 is for inputs, 1 for outputs.
    bool openFails[2] = {false, false};
    bool sendFails = false;
    bool holdLong = false;
    std::deque<MidiDriverOutput::Done> held;

    bool exists(int pair) const { return pair >= 0 && pair < pairCount; }

    // The returned pointer keeps the slot alive once the lock is released, even if the input
    // closes meanwhile.
    std::shared_ptr<InputSlot> inputOf(int pair)
    {
        std::lock_guard<std::mutex> guard(lock);
        return exists(pair) ? pairs[pair].input : nullptr;
    }

    template <typename Deliver>
    void deliver(int pair, Deliver deliver)
    {
        const std::shared_ptr<InputSlot> slot = inputOf(pair);
        if (!slot)
            return;
        std::lock_guard<std::recursive_mutex> guard(slot->delivering);
        // Closing clears the receiver under this same lock, so a slot fetched just before the
        // close delivers nothing.
        if (slot->receiver)
            deliver(*slot->receiver);
    }

    // Keeps the message and answers the far end to call, or null for the cable.
    bool send(int pair, const LoopbackMessage& message, MidiLoopback::FarEnd* farEnd)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (sendFails || !exists(pair))
            return false;
        Pair& p = pairs[pair];
        // Kept, and answered as a success, even when no input is open to receive it. With MaxKept
        // at 4096, message 4097 pushes out the oldest.
        p.sent.push_back(message);
        if (p.sent.size() > MaxKept)
            p.sent.pop_front();
        *farEnd = p.farEnd;
        return true;
    }
};

namespace {

class LoopbackInput final : public MidiDriverInput {
public:
    LoopbackInput(std::shared_ptr<MidiLoopback::State> state, int pair, std::shared_ptr<InputSlot> slot)
        : m_state(std::move(state)), m_pair(pair), m_slot(std::move(slot))
    {
    }

    ~LoopbackInput() override
    {
        {
            // Waits for a delivery running on another thread. This lock and the state's are taken
            // one after the other, not together, so a receiver that needs the state's lock can
            // finish.
            std::lock_guard<std::recursive_mutex> guard(m_slot->delivering);
            m_slot->receiver = nullptr;
        }
        // Until the slot is removed here the pair still counts as having a reader, and openInput
        // refuses another.
        std::lock_guard<std::mutex> guard(m_state->lock);
        auto it = m_state->pairs.find(m_pair);
        if (it != m_state->pairs.end() && it->second.input == m_slot)
            it->second.input = nullptr;
    }

private:
    std::shared_ptr<MidiLoopback::State> m_state;
    const int m_pair;
    std::shared_ptr<InputSlot> m_slot;
};

class LoopbackOutput final : public MidiDriverOutput {
public:
    LoopbackOutput(MidiLoopback& loopback, std::shared_ptr<MidiLoopback::State> state, int pair)
        : m_loopback(loopback), m_state(std::move(state)), m_pair(pair)
    {
    }

    bool sendShort(uint32_t packed) override
    {
        return pass(LoopbackMessage{true, packed, midiShortMessageBytes(packed)});
    }

    // Delivers first and completes afterwards: at once on this thread, or later when completeHeld
    // or reset takes the completion from held. A refused send returns without calling done.
    bool sendLong(const uint8_t* bytes, size_t length, Done done) override
    {
        if (!pass(LoopbackMessage{false, 0, QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(length))}))
            return false;
        {
            std::lock_guard<std::mutex> guard(m_state->lock);
            if (m_state->holdLong) {
                m_state->held.push_back(std::move(done));
                return true;
            }
        }
        done();
        return true;
    }

private:
    // To the far end of the pair, or back to its input without one.
    bool pass(const LoopbackMessage& message)
    {
        MidiLoopback::FarEnd farEnd;
        if (!m_state->send(m_pair, message, &farEnd))
            return false;
        if (farEnd)
            farEnd(message.bytes);
        else if (message.isShort)
            m_loopback.injectShort(m_pair, message.packed);
        else
            m_loopback.injectLong(m_pair, message.bytes);
        return true;
    }

    // Held by reference, so the loopback must outlive its outputs; sharing the state does not
    // cover this.
    MidiLoopback& m_loopback;
    std::shared_ptr<MidiLoopback::State> m_state;
    const int m_pair;
};

} // namespace

MidiLoopback::MidiLoopback() : m_state(std::make_shared<State>()) {}

MidiLoopback::~MidiLoopback() = default;

QString MidiLoopback::kind() const
{
    return QStringLiteral("loopback");
}

int MidiLoopback::portCount(bool)
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->pairCount;
}

std::optional<QString> MidiLoopback::portName(int index, bool)
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    // exists is tested first so that an index out of range adds no entry to the map.
    if (!m_state->exists(index) || m_state->pairs[index].nameUnreadable)
        return std::nullopt;
    return QStringLiteral("Loopback %1").arg(index + 1);
}

std::unique_ptr<MidiDriverInput> MidiLoopback::openInput(int index, MidiDriverReceiver& receiver)
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    // One reader per input, as a device allows.
    if (m_state->openFails[0] || !m_state->exists(index) || m_state->pairs[index].input)
        return nullptr;
    auto slot = std::make_shared<InputSlot>();
    slot->receiver = &receiver;
    m_state->pairs[index].input = slot;
    return std::make_unique<LoopbackInput>(m_state, index, slot);
}

// Unlike inputs, several outputs may be open on one pair at the same time.
std::unique_ptr<MidiDriverOutput> MidiLoopback::openOutput(int index)
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    if (m_state->openFails[1] || !m_state->exists(index))
        return nullptr;
    return std::make_unique<LoopbackOutput>(*this, m_state, index);
}

// Open inputs stay attached to their pairs. Held completions are swapped out under the lock and
// run after it is released, so they may send again.
void MidiLoopback::reset()
{
    std::deque<MidiDriverOutput::Done> held;
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        m_state->pairCount = DefaultPairs;
        for (auto& [index, pair] : m_state->pairs) {
            pair.farEnd = nullptr;
            pair.sent.clear();
            pair.nameUnreadable = false;
        }
        m_state->openFails[0] = m_state->openFails[1] = false;
        m_state->sendFails = false;
        m_state->holdLong = false;
        held.swap(m_state->held);
    }
    for (auto& done : held)
        done();
}

void MidiLoopback::setPairCount(int pairs)
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->pairCount = pairs < 0 ? 0 : pairs;
}

// A pair beyond the current count is accepted too, and its far end comes into use once
// setPairCount covers it.
void MidiLoopback::setFarEnd(int pair, FarEnd end)
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->pairs[pair].farEnd = std::move(end);
}

// An empty message is ignored, because the first byte picks the route. 90 3C 7F is packed as
// 0x7F3C90; a short message loses what follows its fourth byte.
void MidiLoopback::inject(int pair, const QByteArray& message)
{
    if (message.isEmpty())
        return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(message.constData());
    if (bytes[0] == 0xF0)
        injectLong(pair, message);
    else
        injectShort(pair, midiPackShortMessage(bytes, size_t(message.size())));
}

void MidiLoopback::injectShort(int pair, uint32_t packed)
{
    m_state->deliver(pair, [packed](MidiDriverReceiver& receiver) { receiver.shortMessage(packed); });
}

void MidiLoopback::injectLong(int pair, const QByteArray& bytes)
{
    // Capturing by reference is enough, as deliver runs the lambda before it returns.
    m_state->deliver(pair, [&bytes](MidiDriverReceiver& receiver) {
        receiver.longMessage(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    });
}

// Empties the record too, so the next call answers only what was sent since.
std::vector<LoopbackMessage> MidiLoopback::takeSent(int pair)
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    std::deque<LoopbackMessage> sent;
    sent.swap(m_state->pairs[pair].sent);
    return std::vector<LoopbackMessage>(sent.begin(), sent.end());
}

void MidiLoopback::setOpenFails(bool output, bool fails)
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->openFails[output ? 1 : 0] = fails;
}

void MidiLoopback::setSendFails(bool fails)
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->sendFails = fails;
}

void MidiLoopback::setNameUnreadable(int pair, bool unreadable)
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->pairs[pair].nameUnreadable = unreadable;
}

// Switching this off leaves messages already held waiting for completeHeld or reset.
void MidiLoopback::setHoldLongOutput(bool hold)
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->holdLong = hold;
}

// Runs the completions on the calling thread, outside the lock. With two held, a count of 3
// finishes both and answers 2; a count of zero or less finishes none.
int MidiLoopback::completeHeld(int count)
{
    std::deque<MidiDriverOutput::Done> finished;
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        while (count-- > 0 && !m_state->held.empty()) {
            finished.push_back(std::move(m_state->held.front()));
            m_state->held.pop_front();
        }
    }
    for (auto& done : finished)
        done();
    return int(finished.size());
}

MidiLoopback& midiLoopback()
{
    // Never destroyed: a MIDI thread may still close its ports while the process exits.
    static MidiLoopback& loopback = *new MidiLoopback;
    return loopback;
}
