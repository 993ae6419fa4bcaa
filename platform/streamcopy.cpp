/*
 * Copies between two streams through a stack buffer of 64 KiB, counting bytes read and written
 * separately so that both totals are reported even when an error stops the copy.
 */
#include "platform/streamcopy.h"

#include <algorithm>

namespace {
constexpr ULONG copyChunk = 64 * 1024;
}

HRESULT CopyStream(IStream* source, IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read, ULARGE_INTEGER* written)
{
    if (!target)
        return STG_E_INVALIDPOINTER;
    uint8_t chunk[copyChunk];
    uint64_t totalRead = 0;
    uint64_t totalWritten = 0;
    HRESULT result = S_OK;
    while (totalRead < size.QuadPart) {
        // The minimum is taken in 64 bits before narrowing: 70000 bytes are asked for as 65536 and
        // then 4464.
        const ULONG want = static_cast<ULONG>(std::min<uint64_t>(copyChunk, size.QuadPart - totalRead));
        ULONG got = 0;
        result = source->Read(chunk, want, &got);
        if (FAILED(result))
            break;
        totalRead += got;
        ULONG put = 0;
        const HRESULT writeResult = got ? target->Write(chunk, got, &put) : S_OK;
        // Counted before the result is checked, so a partial write still shows in the total.
        totalWritten += put;
        if (writeResult != S_OK) {
            result = writeResult;
            break;
        }
        if (got < want) {
            result = S_OK; // the source ended: that is all there was to copy
            break;
        }
    }
    if (read)
        read->QuadPart = totalRead;
    if (written)
        written->QuadPart = totalWritten;
    return result;
}
