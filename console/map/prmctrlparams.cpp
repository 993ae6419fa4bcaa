// Reads and writes of parameters, and their values through the assign and display styles.
#include "console/map/prmctrl.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int kMaxValueText = 255;
constexpr uint8_t kMaxDataByte = 0x7F;
}

// Takes the first byte as the most significant: the bytes 01 7F give 0x017F, which is 383. A size
// outside 0 to kMaxValueBytes gives 0, which a caller cannot tell from a stored zero.
int BytesToValue(int size, const uint8_t* bytes)
{
    if (size < 0 || size > kMaxValueBytes)
        return 0;
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | bytes[i];
    return int(value);
}

// The inverse of BytesToValue, filled from the last byte backwards: 383 in two bytes becomes 01
// 7F. High bits that do not fit are dropped without an error, so 0x1234 in one byte leaves 34 and
// still returns true. A refused size writes nothing.
bool ValueToBytes(int size, int value, uint8_t* bytes)
{
    if (size < 0 || size > kMaxValueBytes)
        return false;
    auto number = uint32_t(value);
    for (int i = size - 1; i >= 0; --i, number >>= 8)
        bytes[i] = uint8_t(number);
    return true;
}

bool CPrmCtrl::WriteParam(int type, const uint8_t* address, const uint8_t* value, int* linked, bool applyLinks,
                          bool send, bool noSurfaceNotice)
{
    const bool written = m_c->editorBlk.WriteParam(type, address, value, linked, applyLinks, send, noSurfaceNotice);
    // The special functions are passed an address length of 3, so they run only for types whose
    // addresses have that length. They run after the write, and the returned result is that of the
    // write alone.
    if (m_c->midiFormat.AddressLength(type) == 3)
        m_c->specialPrmInfo.RunSpecialFunctions(type, address, 3);
    return written;
}

bool CPrmCtrl::IsValidParam(int type, const uint8_t* address)
{
    return m_c->editorBlk.IsValidParam(type, address);
}

// While m_transmit is set, a successful read also runs the copy rules on the data it found. Code
// that wants the bytes without this effect asks the editor block directly, as GetSwitchBit and
// ReadAssignSlots do.
bool CPrmCtrl::GetParamData(int type, const uint8_t* address, uint8_t** data, int* size)
{
    if (!m_c->editorBlk.GetParamData(type, address, data, size))
        return false;
    if (m_transmit)
        ApplyPrmCopy(type, address, 3, *size, *data);
    return true;
}

int CPrmCtrl::ReadParamBytes(int type, const uint8_t* address, uint8_t* destination)
{
    return m_c->editorBlk.ReadParamBytes(type, address, destination);
}

int CPrmCtrl::ReadParamBytesAt(int type, const uint8_t* address, uint8_t* destination, int skip)
{
    return m_c->editorBlk.ReadParamBytesAt(type, address, destination, skip);
}

bool CPrmCtrl::GetParamOffset(int type, const uint8_t* address, uint8_t** data, int* size)
{
    return m_c->editorBlk.GetInitialParamData(type, address, data, size);
}

bool CPrmCtrl::GetParamInfo(int type, const uint8_t* address, PRM_INFO* info)
{
    return m_c->editorBlk.GetParamInfo(type, address, info);
}

bool CPrmCtrl::StoreBulkData(int type, const uint8_t* address, const uint8_t* data, int length)
{
    return m_c->editorBlk.StoreBlockData(type, address, data, length);
}

bool CPrmCtrl::ApplyInitLink(int type, const uint8_t* address, const uint8_t* value, int size, int link)
{
    return m_c->editorBlk.ApplyInitLink(type, address, value, size, link);
}

void CPrmCtrl::ApplyAllInitLinks()
{
    m_c->editorBlk.ApplyAllInitLinks();
}

bool CPrmCtrl::GetLinkedAddress(int type, const uint8_t* address, int n, QByteArray* linked)
{
    return m_c->editorBlk.GetLinkedAddress(type, address, n, linked);
}

bool CPrmCtrl::GetParamAddress(int block, int n, uint8_t address[3])
{
    return m_c->editorBlk.GetParamAddress(block, n, address);
}

// An unknown block gives 0, the same answer as a block whose attribute is 0.
int CPrmCtrl::GetBlockAttribute(int block)
{
    const BLK* blk = m_c->editorBlk.Block(block);
    return blk ? blk->attribute : 0;
}

int CPrmCtrl::GetBlockInfo(int block)
{
    const BLK* blk = m_c->editorBlk.Block(block);
    return blk ? blk->attribute2 : 0;
}

int CPrmCtrl::GetBlockDataByte(int block, int position)
{
    const BLK* blk = m_c->editorBlk.Block(block);
    // The position is checked against the declared size and against the bytes really held, since
    // current may be shorter than MemSize.
    if (!blk || position < 0 || position >= blk->MemSize || position >= blk->current.size())
        return 0;
    // The cast keeps bytes of 0x80 and above positive where char is signed: 0x90 comes back as
    // 144, not as -112.
    return uint8_t(blk->current.at(position));
}

// Turns the info.size bytes at device into their decoded form. The caller provides the room at
// value and sizes it with ValueSize beforehand, because the assign style decides that length.
bool CPrmCtrl::DecodeParam(int type, const uint8_t* address, const uint8_t* device, uint8_t* value)
{
    PRM_INFO info;
    if (!GetParamInfo(type, address, &info))
        return false;
    return m_c->asgnStyle.Decode(info.assignStyle, device, value, info.size);
}

// An unknown parameter gives 0, so a buffer sized from this result is then empty.
int CPrmCtrl::ValueSize(int type, const uint8_t* address)
{
    PRM_INFO info;
    if (!GetParamInfo(type, address, &info))
        return 0;
    return m_c->asgnStyle.ValueSize(info.assignStyle, info.size);
}

bool CPrmCtrl::EncodeParam(int type, const uint8_t* address, const uint8_t* value, uint8_t* device)
{
    PRM_INFO info;
    if (!GetParamInfo(type, address, &info))
        return false;
    return m_c->asgnStyle.Encode(info.assignStyle, value, device, info.size);
}

// Converts a limit from its device form to its decoded form. Callers pass info.minimum as range
// here and info.maximum to GetParamMax, so both limits can be compared with a decoded value.
bool CPrmCtrl::GetParamMin(int type, const uint8_t* address, const uint8_t* range, uint8_t* value)
{
    PRM_INFO info;
    if (!GetParamInfo(type, address, &info))
        return false;
    return m_c->asgnStyle.MinValue(info.assignStyle, range, value, info.size);
}

bool CPrmCtrl::GetParamMax(int type, const uint8_t* address, const uint8_t* range, uint8_t* value)
{
    PRM_INFO info;
    if (!GetParamInfo(type, address, &info))
        return false;
    return m_c->asgnStyle.MaxValue(info.assignStyle, range, value, info.size);
}

// Checks a plain number against the limits of the parameter and then encodes it. The buffer at
// device must hold info.size bytes. The result must be tested before device is used, because the
// last check runs when the encoded bytes are already in it.
bool CPrmCtrl::EncodeWritableValue(int type, const uint8_t* address, int value, uint8_t* device)
{
    PRM_INFO info;
    if (!GetParamInfo(type, address, &info))
        return false;
    const int size = ValueSize(type, address);
    std::vector<uint8_t> bound(size_t(size), 0);
    // The call that fills bound has to stand left of the comparison that reads it. The same buffer
    // then takes the maximum, so the two tests cannot be merged. A value equal to either limit is
    // accepted.
    if (!GetParamMin(type, address, info.minimum, bound.data()) || value < BytesToValue(size, bound.data()))
        return false;
    if (!GetParamMax(type, address, info.maximum, bound.data()) || value > BytesToValue(size, bound.data()))
        return false;
    std::vector<uint8_t> bytes(size_t(size), 0);
    if (!ValueToBytes(size, value, bytes.data()) || !EncodeParam(type, address, bytes.data(), device))
        return false;
    // A system-exclusive data byte of 0x80 or more would end the message.
    return std::none_of(device, device + info.size, [](uint8_t byte) { return byte > kMaxDataByte; });
}

bool CPrmCtrl::GetValueText(int type, const uint8_t* address, const uint8_t* value, QString* text)
{
    PRM_INFO info;
    if (!GetParamInfo(type, address, &info))
        return false;
    // The styles of this map are tried first. A map that is not the multi map then asks its linked
    // multi map with the same style number, and passes that map's editor block so that the style
    // and the blocks belong together.
    const bool found = m_c->dispStyle.ValueText(info.dispStyle, value, info.size, text, &m_c->editorBlk) ||
                       (!IsMultiMap() && m_multiMap &&
                        m_multiMap->m_c->dispStyle.ValueText(info.dispStyle, value, info.size, text,
                                                            &m_multiMap->m_c->editorBlk));
    if (found)
        text->truncate(kMaxValueText);
    return found;
}
