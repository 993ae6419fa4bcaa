#pragma once
// Reading and writing the host's stream in exact sizes, with lengths that a stream announces
// bounded by what it really holds.
#include "platform/stream.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>

namespace NS_Utilities {

// The most a block read from the host's stream may hold.
constexpr uint32_t MaxStreamBlock = 16u * 1024u * 1024u;
// A block is read in steps of this size, so a length that the stream does not back costs
// no more memory than the stream holds.
constexpr uint32_t StreamReadStep = 64u * 1024u;

// S_OK only when every byte was read; otherwise the stream's answer (S_FALSE for a short read).
inline HRESULT readStreamBytes(IStream* stream, void* data, ULONG size)
{
    ULONG done = 0;
    const HRESULT result = stream->Read(data, size, &done);
    if (result == S_OK && done != size)
        return S_FALSE;
    return result;
}

inline HRESULT writeStreamBytes(IStream* stream, const void* data, ULONG size)
{
    ULONG done = 0;
    const HRESULT result = stream->Write(data, size, &done);
    if (result == S_OK && done != size)
        return S_FALSE;
    return result;
}

inline uint32_t bigEndianLength(const uint8_t bytes[4])
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

inline HRESULT writeBigEndianLength(IStream* stream, uint32_t length)
{
    const uint8_t bytes[4] = {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length)};
    return writeStreamBytes(stream, bytes, 4);
}

// Reads size bytes into block; E_FAIL for a size over MaxStreamBlock, the stream's answer
// when it holds fewer.
inline HRESULT readStreamBlock(IStream* stream, uint32_t size, QByteArray& block)
{
    block.clear();
    if (size > MaxStreamBlock)
        return E_FAIL;
    while (uint32_t(block.size()) < size) {
        const uint32_t step = std::min(StreamReadStep, size - uint32_t(block.size()));
        const qsizetype at = block.size();
        block.resize(at + step);
        const HRESULT result = readStreamBytes(stream, block.data() + at, step);
        if (result != S_OK) {
            block.clear();
            return result;
        }
    }
    return S_OK;
}

} // namespace NS_Utilities
