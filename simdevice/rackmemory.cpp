/*
 * Keeps the bytes of a multi, of the voices being edited and of the stored voice banks. The
 * constructor creates the blocks with their initial values, and the lookups answer null for an
 * address that has none. Edit blocks are found by element and instance, stored voices by memory
 * and number. The tables in voiceBlocks tie the two forms together: editVoice joins edit blocks
 * into one image in table order, and voiceOffset finds a block's place in such an image.
 */
#include "simdevice/rackmemory.h"

namespace {

// The element fills the high byte, so 0x37 and 0x60 give 0x3760 and no two pairs share a key.
uint16_t key(uint8_t element, uint8_t instance)
{
    return uint16_t(element << 8 | instance);
}

// Initial bytes of a mix or plug-in part (the others 0); two-byte values are 7-bit halves.
const std::map<int, uint8_t>& partInits()
{
    static const std::map<int, uint8_t> inits = {
        {0x00, 0x3F}, {0x05, 1},    {0x06, 127},  {0x08, 127},  {0x09, 2},    {0x0A, 2},    {0x0B, 64},
        {0x0C, 64},   {0x0D, 100},  {0x0E, 64},   {0x10, 0x01}, {0x12, 40},   {0x15, 127},  {0x16, 0x40},
        {0x17, 64},   {0x18, 64},   {0x1F, 0x7F}, {0x20, 0x2B}, {0x21, 0x3F}, {0x22, 64},   {0x23, 64},
        {0x24, 1},    {0x25, 64},   {0x26, 64},   {0x27, 64},   {0x28, 64},   {0x2A, 64},   {0x2B, 64},
        {0x2C, 64},   {0x2F, 20},   {0x30, 0x40}, {0x32, 0},    {0x33, 100},  {0x34, 0x40}, {0x35, 7},
        {0x36, 0x03}, {0x37, 0x10}, {0x38, 0x40}};
    return inits;
}

// Initial bytes of Common: the name, the arpeggio's unit and limits, the free assign slots.
const std::map<int, uint8_t>& commonInits()
{
    static const std::map<int, uint8_t> inits = {
        {0x00, 'I'}, {0x01, 'n'},  {0x02, 'i'},  {0x03, 't'},  {0x04, ' '},  {0x05, 'M'},  {0x06, 'u'},
        {0x07, 'l'}, {0x08, 't'},  {0x09, 'i'},  {0x17, 3},    {0x19, 127},  {0x1A, 1},    {0x1B, 127},
        {0x4D, 0x7F}, {0x4E, 0x7F}, {0x4F, 0x7F}, {0x50, 0x7F}};
    return inits;
}

// Offsets in inits must be below size: the highest in commonInits, 0x50 or 80, just fits its block
// of 81 bytes.
QByteArray blockWith(int size, const std::map<int, uint8_t>& inits)
{
    QByteArray block(size, 0);
    for (const auto& [offset, value] : inits)
        block[offset] = char(value);
    return block;
}

struct MemoryBank {
    uint8_t memory;
    RackVoiceType type;
    int voices;
};

const std::vector<MemoryBank>& banks()
{
    static const std::vector<MemoryBank> list = {
        {0x00, RackVoiceType::Normal, 128}, {0x01, RackVoiceType::Normal, 128}, {0x02, RackVoiceType::Normal, 128},
        {0x03, RackVoiceType::Normal, 128}, {0x04, RackVoiceType::Normal, 128}, {0x05, RackVoiceType::Normal, 128},
        {0x06, RackVoiceType::Normal, 128}, {0x07, RackVoiceType::Normal, 128}, {0x08, RackVoiceType::Normal, 128},
        {0x10, RackVoiceType::Plugin, 64},  {0x20, RackVoiceType::Drum, 32},    {0x21, RackVoiceType::Drum, 16},
    };
    return list;
}

} // namespace

RackMemory::RackMemory()
{
    m_multi[key(0x00, 0x00)] = QByteArray(1, char(127));
    m_multi[key(0x36, 0x00)] = blockWith(81, commonInits());
    // Reverb Hall1 and Chorus1, both types as two bytes.
    m_multi[key(0x36, 0x01)] = blockWith(36, {{0x00, 0x01}});
    m_multi[key(0x36, 0x02)] = blockWith(37, {{0x00, 0x41}});
    m_multi[key(0x36, 0x10)] = QByteArray(20, 0);
    for (int part = 0; part < 16; ++part)
        m_multi[key(0x37, uint8_t(part))] = blockWith(64, partInits());
    m_multi[key(0x37, 0x60)] = blockWith(64, partInits());
    m_multi[key(0x37, 0x61)] = blockWith(64, partInits());
    // The voice edit blocks share the map with the multi blocks; their elements 0x40 to 0x4F do
    // not meet the 0x00, 0x36 and 0x37 used above.
    for (RackVoiceType type : {RackVoiceType::Normal, RackVoiceType::Drum, RackVoiceType::Plugin}) {
        for (const RackVoiceBlock& block : voiceBlocks(type)) {
            for (int instance = block.firstInstance; instance <= block.lastInstance; ++instance)
                m_multi[key(block.element, uint8_t(instance))] = QByteArray(block.size, 0);
        }
    }
    // QByteArray shares its data until written, so the voices of a bank start out on one zeroed
    // image.
    for (const MemoryBank& bank : banks())
        m_voices[bank.memory] = std::vector<QByteArray>(size_t(bank.voices), QByteArray(voiceImageSize(bank.type), 0));
}

const std::vector<RackVoiceBlock>& RackMemory::voiceBlocks(RackVoiceType type)
{
    // The row order is the layout of a voice image, so moving a row shifts the offsets behind it.
    // It need not follow the element numbers: in the drum table 0x47 comes after 0x49.
    static const std::vector<RackVoiceBlock> normal = {{0x40, 0, 0, 64}, {0x41, 0, 0, 16}, {0x42, 0, 0, 32},
                                                       {0x43, 0, 0, 32}, {0x44, 0, 3, 96}, {0x45, 0, 0, 4}};
    static const std::vector<RackVoiceBlock> drum = {{0x46, 0, 0, 32},       {0x48, 0, 0, 16},
                                                     {0x49, 0, 0, 32},       {0x47, 0x18, 0x60, 8},
                                                     {0x4A, 0x18, 0x60, 32}, {0x4B, 0, 0, 4}};
    static const std::vector<RackVoiceBlock> plugin = {{0x4C, 0, 0, 32}, {0x4D, 0, 0, 16}, {0x4E, 0, 0, 64},
                                                       {0x4F, 0, 0, 4}};
    switch (type) {
    case RackVoiceType::Drum:
        return drum;
    case RackVoiceType::Plugin:
        return plugin;
    default:
        return normal;
    }
}

// Both ends of an instance range count: 0x18 to 0x60 is 73 instances, so 0x47 takes 73 x 8 = 584
// bytes. A normal voice comes to 64 + 16 + 32 + 32 + 4 x 96 + 4 = 532.
int RackMemory::voiceImageSize(RackVoiceType type)
{
    int size = 0;
    for (const RackVoiceBlock& block : voiceBlocks(type))
        size += block.size * (block.lastInstance - block.firstInstance + 1);
    return size;
}

// These ranges must match the elements in voiceBlocks; a block added only there would get no
// offset.
std::optional<RackVoiceType> RackMemory::voiceTypeOf(uint8_t element)
{
    if (element >= 0x40 && element <= 0x45)
        return RackVoiceType::Normal;
    if (element >= 0x46 && element <= 0x4B)
        return RackVoiceType::Drum;
    if (element >= 0x4C && element <= 0x4F)
        return RackVoiceType::Plugin;
    return std::nullopt;
}

// Adds up the blocks ahead of the element, then the instances ahead of the wanted one. Element
// 0x44, instance 2 gives 144 + 2 x 96 = 336. An unknown element or instance gives -1 and leaves
// *size untouched.
int RackMemory::voiceOffset(uint8_t element, uint8_t instance, int* size)
{
    const std::optional<RackVoiceType> type = voiceTypeOf(element);
    if (!type)
        return -1;
    int offset = 0;
    for (const RackVoiceBlock& block : voiceBlocks(*type)) {
        const int instances = block.lastInstance - block.firstInstance + 1;
        if (block.element == element) {
            if (instance < block.firstInstance || instance > block.lastInstance)
                return -1;
            if (size)
                *size = block.size;
            return offset + (instance - block.firstInstance) * block.size;
        }
        offset += instances * block.size;
    }
    return -1;
}

// The pointer leads into the map, so writes change the edit memory. Keep the block's length, or
// the image from editVoice no longer fits voiceOffset.
QByteArray* RackMemory::editBlock(uint8_t element, uint8_t instance)
{
    auto it = m_multi.find(key(element, instance));
    return it == m_multi.end() ? nullptr : &it->second;
}

const QByteArray* RackMemory::editBlock(uint8_t element, uint8_t instance) const
{
    auto it = m_multi.find(key(element, instance));
    return it == m_multi.end() ? nullptr : &it->second;
}

const QByteArray* RackMemory::voice(uint8_t memory, int number) const
{
    return const_cast<RackMemory*>(this)->voice(memory, number);
}

QByteArray* RackMemory::voice(uint8_t memory, int number)
{
    auto it = m_voices.find(memory);
    if (it == m_voices.end() || number < 0 || number >= int(it->second.size()))
        return nullptr;
    return &it->second[size_t(number)];
}

std::optional<RackVoiceType> RackMemory::memoryType(uint8_t memory)
{
    for (const MemoryBank& bank : banks()) {
        if (bank.memory == memory)
            return bank.type;
    }
    return std::nullopt;
}

QByteArray RackMemory::editVoice(RackVoiceType type) const
{
    QByteArray image;
    for (const RackVoiceBlock& block : voiceBlocks(type)) {
        // The dereference relies on the constructor having created a block for each row and
        // instance of voiceBlocks.
        for (int instance = block.firstInstance; instance <= block.lastInstance; ++instance)
            image.append(*editBlock(block.element, uint8_t(instance)));
    }
    return image;
}

// Lists 22 blocks: four of element 0x36, then sixteen parts and two more of 0x37. The one-byte
// block of element 0x00 and the voice edit blocks are left out.
std::vector<std::pair<uint8_t, uint8_t>> RackMemory::multiDumpBlocks()
{
    std::vector<std::pair<uint8_t, uint8_t>> blocks = {{0x36, 0x00}, {0x36, 0x01}, {0x36, 0x02}, {0x36, 0x10}};
    for (int part = 0; part < 16; ++part)
        blocks.emplace_back(0x37, uint8_t(part));
    blocks.emplace_back(0x37, 0x60);
    blocks.emplace_back(0x37, 0x61);
    return blocks;
}
