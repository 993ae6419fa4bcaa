/*
 * Reacts to a parameter write by checking whether its address is a part's trigger. If so,
 * ApplyPrmCopy reads the part's bank from the map, takes the voice number from the written value
 * and has the rules expand into paired source and destination addresses. CopyPrmItem then handles
 * one pair at a time, either filling the destination from voice memory or sending what it already
 * holds. The map's transmit flag picks between the two and is cleared once the whole list is done.
 */
#include "console/voices/prmcopier.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Callers pass at most four bytes.
uint32_t BigEndian(const uint8_t* bytes, int size)
{
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

}  // namespace

int CPrmCopier::ApplyPrmCopy(int type, const uint8_t* address, int length, int size, const uint8_t* value)
{
    if (!m_map.HasVoiceMap() || value == nullptr || size <= 0)
        return 0;
    const int k = m_rules.FindTrigger(type, address, length);
    if (k < 0)
        return 0;
    int msb = 0;
    int lsb = 0;
    if (!ReadBankByte(type, m_rules.BankMsbAddress(k), size, &msb)
        || !ReadBankByte(type, m_rules.BankLsbAddress(k), size, &lsb))
        return 0;
    // Only the last of the first four bytes at most counts: a two-byte value 00 05 selects voice
    // 5.
    const int voice = int(BigEndian(value, std::min(size, 4)) & 0xFF);
    const int category = m_rules.FindBankCategory(msb, lsb);
    const int index = m_rules.FindCopyData(msb, lsb);
    if (category < 0 || index < 0)
        return 0;
    std::vector<PRM_ADDRESS> sources;
    std::vector<PRM_ADDRESS> destinations;
    if (!m_rules.BuildCopyList(index, k, length, &sources, &destinations))
        return 0;
    for (size_t i = 0; i < sources.size(); ++i)
        CopyPrmItem(sources[i], destinations[i], category, voice);
    // Cleared after the loop so that all items see the same flag; the early returns above leave it
    // set.
    m_map.ClearTransmitFlag();
    return 1;
}

// The bank parameter as a number of (at most) the written parameter's size, low eight bits.
bool CPrmCopier::ReadBankByte(int type, const uint8_t* address, int size, int* out)
{
    uint8_t* data = nullptr;
    int dataSize = 0;
    if (address == nullptr || !m_map.GetParamData(type, address, &data, &dataSize) || data == nullptr
        || dataSize <= 0)
        return false;
    *out = int(BigEndian(data, std::min({size, dataSize, 4})) & 0xFF);
    return true;
}

void CPrmCopier::CopyPrmItem(const PRM_ADDRESS& source, const PRM_ADDRESS& destination, int category, int voice)
{
    const auto* to = reinterpret_cast<const uint8_t*>(destination.address.constData());
    // Queued before the lookups, so the destination is queued even when no value can be found for
    // it.
    QueueAddressChange(m_map, destination.address);
    uint8_t* current = nullptr;
    int currentSize = 0;
    if (!m_map.GetParamData(destination.type, to, &current, &currentSize) || current == nullptr)
        return;
    if (m_map.TransmitFlag()) {
        m_map.SendParam(destination.type, to, current, currentSize);
        return;
    }
    const uint8_t* from = nullptr;
    int fromSize = 0;
    if (!m_map.FindVoiceParam(category, voice, source.type, reinterpret_cast<const uint8_t*>(source.address.constData()),
                              int(source.address.size()), &from, &fromSize)
        || from == nullptr)
        return;
    // The destination takes its own size: a shorter source keeps the destination's last bytes.
    QByteArray value(reinterpret_cast<const char*>(current), currentSize);
    // With a source of one byte C and a destination holding A B, the result is C B. The buffer
    // keeps the full parameter size because WriteParamQuiet takes no length.
    std::memcpy(value.data(), from, size_t(std::min(fromSize, currentSize)));
    m_map.WriteParamQuiet(destination.type, to, reinterpret_cast<const uint8_t*>(value.constData()));
}
