#pragma once
// A stream over bytes in memory that grows as it is written.
#include "terla_platform_export.h"

#include "platform/streamobject.h"

#include <cstddef>
#include <memory>
#include <vector>

class TERLA_PLATFORM_EXPORT MemoryStream final : public StreamObject {
public:
    // A new stream holding a copy of the bytes, positioned at 0, with one reference.
    static MemoryStream* Create(const void* data = nullptr, size_t size = 0);

    // Everything the stream holds, whatever its position.
    std::vector<uint8_t> Contents() const;
    // A limit on the size, for streams that stand in for a full medium: a write moves
    // only the bytes below it and answers S_FALSE. Shared with clones.
    void SetMaximumSize(uint64_t size);

    HRESULT Read(void* data, ULONG size, ULONG* done) override;
    HRESULT Write(const void* data, ULONG size, ULONG* done) override;

    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    HRESULT SetSize(ULARGE_INTEGER size) override;
    HRESULT Commit(DWORD flags) override;
    HRESULT Stat(STATSTG* stat, DWORD flags) override;
    // A second stream over the same bytes with its own position, starting at this one's.
    HRESULT Clone(IStream** copy) override;

private:
    struct Buffer;
    MemoryStream(std::shared_ptr<Buffer> buffer, uint64_t position);
    ~MemoryStream() override;

    std::shared_ptr<Buffer> buffer_;
    uint64_t position_;
};
