/*
 * Plays the rack's side of a MIDI exchange on a memory of its own. receive routes a well-formed
 * message by its type byte: changes and dumps write memory and answer nothing, while a request's
 * reply is built from memory and passes through the set fault last. A bulk header opens a session
 * that can send later dumps to a stored voice until a footer ends it. One mutex guards the
 * changeable state; the public methods take it, and the private ones run with it held and must not
 * lock it again.
 */
#include "simdevice/simulatedrack.h"

#include "simdevice/racksysex.h"

namespace {

constexpr uint8_t BulkHeader = 0x0E;
constexpr uint8_t BulkFooter = 0x0F;
constexpr uint8_t MultiMemory = 0x7F;
constexpr uint8_t MixPart = 0x37;
constexpr int Parts = 16;
constexpr uint8_t ProgramNumber = 0x02;
constexpr uint8_t ReceiveChannel = 0x03;
constexpr uint8_t ArpeggioSwitch = 0x1F;
constexpr uint8_t ArpeggioOn = 0x02;
// Switching a part off clears the arpeggio bit and bit 7 of its switch byte.
constexpr uint8_t ArpeggioOffMask = 0x7D;

// The bank (MSB, LSB) a part selects, as the memory its program number picks from.
struct Bank {
    uint8_t msb;
    uint8_t lsb;
    uint8_t memory;
    RackVoiceType type;
};

// Each MSB and LSB pair occurs once, so the order of the rows does not matter. No row has the
// plug-in type, so a part on such a bank gets nothing copied.
const Bank Banks[] = {
    {0x3F, 0x00, 0x02, RackVoiceType::Normal}, {0x3F, 0x01, 0x03, RackVoiceType::Normal},
    {0x3F, 0x02, 0x04, RackVoiceType::Normal}, {0x3F, 0x03, 0x05, RackVoiceType::Normal},
    {0x3F, 0x04, 0x06, RackVoiceType::Normal}, {0x3F, 0x05, 0x07, RackVoiceType::Normal},
    {0x3F, 0x08, 0x00, RackVoiceType::Normal}, {0x3F, 0x09, 0x01, RackVoiceType::Normal},
    {0x00, 0x00, 0x08, RackVoiceType::Normal}, {0x7F, 0x00, 0x21, RackVoiceType::Drum},
    {0x7F, 0x08, 0x20, RackVoiceType::Drum},
};

// Voice bytes (offsets in the voice's first block) copied into a part's bytes.
const std::pair<int, int> NormalCopies[] = {{0, 0x04}, {1, 0x09}, {2, 0x0A}, {3, 0x1A}, {4, 0x1B}, {5, 0x1C}};
// A drum voice supplies two bytes; the part's bytes 04 and 1A-1C keep their values.
const std::pair<int, int> DrumCopies[] = {{1, 0x09}, {2, 0x0A}};

// The current-voice memories 0F, 2F, 1F by voice type.
std::optional<RackVoiceType> currentVoiceMemory(uint8_t memory)
{
    switch (memory) {
    case 0x0F:
        return RackVoiceType::Normal;
    case 0x2F:
        return RackVoiceType::Drum;
    case 0x1F:
        return RackVoiceType::Plugin;
    default:
        return std::nullopt;
    }
}

// The end is exclusive: two bytes written from 01 cover 02 but not 03.
bool covers(uint8_t low, int length, uint8_t offset)
{
    return low <= offset && offset < low + length;
}

} // namespace

// The number has to fit the low nibble of the type byte, so 17 becomes 1.
SimulatedRack::SimulatedRack(int deviceNumber) : m_device(deviceNumber & 0x0F) {}

int SimulatedRack::deviceNumber() const
{
    return m_device;
}

// The fault stays for later replies until it is set again. The index is not checked here;
// withFault leaves a reply unchanged when a per-message fault's index lies outside it.
void SimulatedRack::setFault(Fault fault, int messageIndex)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_fault = fault;
    m_faultIndex = messageIndex;
}

void SimulatedRack::setCurrentVoiceType(RackVoiceType type)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_currentType = type;
}

std::optional<uint8_t> SimulatedRack::editByte(uint8_t high, uint8_t middle, uint8_t low) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const QByteArray* block = m_memory.editBlock(high, middle);
    if (!block || low >= block->size())
        return std::nullopt;
    return uint8_t(block->at(low));
}

// Goes straight to write, so setting a part's program, switch or channel here starts neither the
// voice copy nor the arpeggio rule that a parameter change would.
bool SimulatedRack::setEditByte(uint8_t high, uint8_t middle, uint8_t low, uint8_t value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return write(high, middle, low, QByteArray(1, char(value)));
}

QByteArray SimulatedRack::voice(uint8_t memory, int number) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const QByteArray* image = m_memory.voice(memory, number);
    return image ? *image : QByteArray();
}

// The size must match exactly, because voiceReply cuts the image into blocks at fixed offsets.
bool SimulatedRack::setVoice(uint8_t memory, int number, const QByteArray& image)
{
    std::lock_guard<std::mutex> guard(m_lock);
    QByteArray* stored = m_memory.voice(memory, number);
    if (!stored || stored->size() != image.size())
        return false;
    *stored = image;
    return true;
}

std::vector<QByteArray> SimulatedRack::receive(const QByteArray& message)
{
    // Parsing uses no state of the rack and so runs before the lock is taken.
    const std::optional<RackSysEx::Parsed> parsed = RackSysEx::parse(message);
    if (!parsed)
        return {};
    std::lock_guard<std::mutex> guard(m_lock);
    const QByteArray& body = parsed->body;
    if (parsed->typeByte == RackSysEx::AllDevices) {
        // Without the type in it, a dump is told from a change by its byte count.
        const bool dump = body.size() >= 5 && (uint8_t(body[0]) << 8 | uint8_t(body[1])) == body.size() - 5;
        // The five bytes are count and address: 00 01 37 00 02 05 has six bytes and count 1, so it
        // is a dump. A three-byte request sent to all devices lands in takeParameterChange, which
        // drops it as too short.
        if (dump)
            takeDump(body);
        else
            takeParameterChange(body);
        return {};
    }
    if (addressedToMe(parsed->typeByte, RackSysEx::DumpType))
        takeDump(body);
    else if (addressedToMe(parsed->typeByte, RackSysEx::ParamType))
        takeParameterChange(body);
    else if (addressedToMe(parsed->typeByte, RackSysEx::RequestType))
        return withFault(answer(body));
    return {};
}

bool SimulatedRack::addressedToMe(uint8_t typeByte, uint8_t type) const
{
    // For device 3 a parameter change must carry 13 exactly.
    return typeByte == (type | m_device);
}

// Writes all of the data or none of it. Replacing as many bytes as are written keeps the block's
// size, which the fixed offsets used on part blocks depend on.
bool SimulatedRack::write(uint8_t high, uint8_t middle, uint8_t low, const QByteArray& data)
{
    QByteArray* block = m_memory.editBlock(high, middle);
    if (!block || data.isEmpty() || low + data.size() > block->size())
        return false;
    block->replace(low, data.size(), data);
    return true;
}

void SimulatedRack::takeParameterChange(const QByteArray& body)
{
    if (body.size() < 4)
        return;
    const uint8_t high = uint8_t(body[0]), middle = uint8_t(body[1]), low = uint8_t(body[2]);
    const QByteArray data = body.mid(3);
    // The write comes first because the follow-ups read the new bank, program, channel and switch
    // from the block. They apply to the mix parts alone.
    if (!write(high, middle, low, data) || high != MixPart || middle >= Parts)
        return;
    if (covers(low, int(data.size()), ProgramNumber))
        copyVoiceIntoPart(middle);
    // One change can span several of these offsets, so the tests are independent. When it writes
    // both switch and channel, this call first turns off the parts on other channels; the channel
    // rule below then finds no conflict and the written part stays on.
    if (covers(low, int(data.size()), ArpeggioSwitch))
        keepArpeggioGroup(middle, false);
    if (covers(low, int(data.size()), ReceiveChannel))
        keepArpeggioGroup(middle, true);
}

void SimulatedRack::takeDump(const QByteArray& body)
{
    if (body.size() < 5 || (uint8_t(body[0]) << 8 | uint8_t(body[1])) != body.size() - 5)
        return;
    const uint8_t high = uint8_t(body[2]), middle = uint8_t(body[3]), low = uint8_t(body[4]);
    const QByteArray data = body.mid(5);
    // Header and footer carry no data; their address names memory and number. A second header
    // replaces an open session without needing a footer.
    if (high == BulkHeader && data.isEmpty()) {
        m_session = Session{middle, low};
        return;
    }
    if (high == BulkFooter && data.isEmpty()) {
        m_session.reset();
        return;
    }
    // A session on a memory without a voice type leaves dumps going to the edit memory. Either way
    // a dump skips the voice copy and the arpeggio rule.
    if (m_session && RackMemory::memoryType(m_session->memory))
        writeDumpToVoice(high, middle, low, data);
    else
        write(high, middle, low, data);
}

// Between a header and its footer a voice block goes to that stored voice.
void SimulatedRack::writeDumpToVoice(uint8_t high, uint8_t middle, uint8_t low, const QByteArray& data)
{
    int size = 0;
    const int offset = RackMemory::voiceOffset(high, middle, &size);
    QByteArray* image = m_memory.voice(m_session->memory, m_session->number);
    // The offset was worked out for the type of the element, so it fits the image only if the
    // memory holds that same type.
    if (!image || offset < 0 || RackMemory::voiceTypeOf(high) != RackMemory::memoryType(m_session->memory))
        return;
    // Bounded by the block, not the image, so that data too long for one block cannot run into the
    // next.
    if (data.isEmpty() || low + data.size() > size)
        return;
    image->replace(offset + low, data.size(), data);
}

std::vector<QByteArray> SimulatedRack::answer(const QByteArray& body) const
{
    if (body.size() != 3 || uint8_t(body[0]) != BulkHeader)
        return {};
    const uint8_t memory = uint8_t(body[1]), number = uint8_t(body[2]);
    if (memory == MultiMemory)
        return number == 0 ? multiReply() : std::vector<QByteArray>();
    // The current-voice memories come before the stored ones and answer for the selected type
    // alone. The number does not choose anything here; it is just echoed in header and footer.
    if (const std::optional<RackVoiceType> current = currentVoiceMemory(memory)) {
        if (*current != m_currentType)
            return {};
        return voiceReply(memory, number, m_memory.editVoice(*current), *current);
    }
    const std::optional<RackVoiceType> type = RackMemory::memoryType(memory);
    const QByteArray* image = type ? m_memory.voice(memory, number) : nullptr;
    if (!image)
        return {};
    return voiceReply(memory, number, *image, *type);
}

// Has the form takeDump recognises: the multi header's body is 00 00 0E 7F 00, count zero and then
// the address.
QByteArray SimulatedRack::bulkMark(uint8_t high, uint8_t memory, uint8_t number) const
{
    return RackSysEx::dump(m_device, high, memory, number, QByteArray());
}

std::vector<QByteArray> SimulatedRack::voiceReply(uint8_t memory, int number, const QByteArray& image,
                                                  RackVoiceType type) const
{
    std::vector<QByteArray> reply = {bulkMark(BulkHeader, memory, uint8_t(number))};
    int offset = 0;
    // The image is the blocks joined in this same order, so offset must advance for each instance.
    // Changing the order here would send bytes under the wrong address.
    for (const RackVoiceBlock& block : RackMemory::voiceBlocks(type)) {
        for (int instance = block.firstInstance; instance <= block.lastInstance; ++instance) {
            reply.push_back(RackSysEx::dump(m_device, block.element, uint8_t(instance), 0, image.mid(offset, block.size)));
            offset += block.size;
        }
    }
    reply.push_back(bulkMark(BulkFooter, memory, uint8_t(number)));
    return reply;
}

std::vector<QByteArray> SimulatedRack::multiReply() const
{
    std::vector<QByteArray> reply = {bulkMark(BulkHeader, MultiMemory, 0)};
    // Each listed pair has to name an existing edit block, as its pointer is followed directly.
    for (const auto& [element, instance] : RackMemory::multiDumpBlocks())
        reply.push_back(RackSysEx::dump(m_device, element, instance, 0, *m_memory.editBlock(element, instance)));
    reply.push_back(bulkMark(BulkFooter, MultiMemory, 0));
    return reply;
}

std::vector<QByteArray> SimulatedRack::withFault(std::vector<QByteArray> reply) const
{
    if (m_fault == Fault::Silence)
        return {};
    if (m_fault == Fault::OtherDeviceNumber) {
        // Device 15 wraps to 0. The type byte lies outside the checksum, so the message stays well
        // formed.
        for (QByteArray& message : reply)
            message[2] = char((message[2] & 0xF0) | ((m_device + 1) & 0x0F));
        return reply;
    }
    // Also lets an empty reply through before the index is used.
    if (m_fault == Fault::None || m_faultIndex < 0 || m_faultIndex >= int(reply.size()))
        return reply;
    QByteArray& message = reply[size_t(m_faultIndex)];
    const qsizetype checksumAt = message.size() - 2;
    switch (m_fault) {
    case Fault::BadChecksum:
        // The mask keeps this a data byte: 7F becomes 00.
        message[checksumAt] = char((message[checksumAt] + 1) & 0x7F);
        break;
    case Fault::WrongByteCount:
        // The count's low byte is in the checksum: it stays right for the count sent.
        message[5] = char(message[5] + 1);
        // One more in the count means one less here; 00 wraps to 7F.
        message[checksumAt] = char((message[checksumAt] - 1) & 0x7F);
        break;
    case Fault::MissingDump:
        // message refers into reply and must not be used after this.
        reply.erase(reply.begin() + m_faultIndex);
        break;
    case Fault::CutShort:
        // A header of 11 bytes keeps its first 5 and so loses its checksum too.
        message.truncate(message.size() / 2);
        break;
    default:
        break;
    }
    return reply;
}

void SimulatedRack::copyVoiceIntoPart(uint8_t part)
{
    QByteArray& block = *m_memory.editBlock(MixPart, part);
    // Bytes 0 and 1 of the part select the bank: 3F 01 with program 5 reads voice 5 of memory 03.
    // With an unlisted bank or a missing voice the part keeps its bytes.
    for (const Bank& bank : Banks) {
        if (bank.msb != uint8_t(block[0]) || bank.lsb != uint8_t(block[1]))
            continue;
        const QByteArray* image = m_memory.voice(bank.memory, uint8_t(block[ProgramNumber]));
        if (!image)
            return;
        if (bank.type == RackVoiceType::Drum) {
            for (const auto& [from, to] : DrumCopies)
                block[to] = image->at(from);
        } else {
            for (const auto& [from, to] : NormalCopies)
                block[to] = image->at(from);
        }
        return;
    }
}

// Parts whose arpeggio is on share one receive channel: writing a part's switch on turns
// the others of another channel off; moving its channel away turns the part itself off.
void SimulatedRack::keepArpeggioGroup(uint8_t part, bool partnerWritten)
{
    const auto partBlock = [this](int p) -> QByteArray& { return *m_memory.editBlock(MixPart, uint8_t(p)); };
    const auto isOn = [&partBlock](int p) { return (uint8_t(partBlock(p)[ArpeggioSwitch]) & ArpeggioOn) != 0; };
    const auto switchOff = [&partBlock](int p) {
        partBlock(p)[ArpeggioSwitch] = char(uint8_t(partBlock(p)[ArpeggioSwitch]) & ArpeggioOffMask);
    };
    // A part that is off cannot break the rule, whatever its channel.
    if (!isOn(part))
        return;
    const char channel = partBlock(part)[ReceiveChannel];
    for (int other = 0; other < Parts; ++other) {
        if (other == part || !isOn(other) || partBlock(other)[ReceiveChannel] == channel)
            continue;
        // With parts 0 and 1 on at channel 3, switching part 2 on at channel 5 turns off 0 and 1,
        // while moving part 2 from 3 to 5 turns off part 2. One conflict settles the second case,
        // hence the early return.
        if (partnerWritten) {
            switchOff(part);
            return;
        }
        switchOff(other);
    }
}
