/*
 * Keeps a growable byte array that several streams can read and write, each from its own position.
 * Create makes the first stream and Clone adds others over the same Buffer, which lives until the
 * last stream holding it is gone. The Buffer's one lock guards the bytes, the size limit and the
 * positions of its streams. Read and Write advance the position by what was really moved, and a
 * short transfer answers S_FALSE.
 */
#include "platform/memorystream.h"


#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>

struct MemoryStream::Buffer {
    mutable std::mutex lock;
    std::vector<uint8_t> bytes;
    uint64_t maximumSize = std::numeric_limits<uint64_t>::max();
};

MemoryStream* MemoryStream::Create(const void* data, size_t size)
{
    auto buffer = std::make_shared<Buffer>();
    if (size)
        buffer->bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    return new MemoryStream(std::move(buffer), 0);
}

MemoryStream::MemoryStream(std::shared_ptr<Buffer> buffer, uint64_t position)
    : buffer_(std::move(buffer)), position_(position)
{
}

MemoryStream::~MemoryStream() = default;

std::vector<uint8_t> MemoryStream::Contents() const
{
    std::lock_guard<std::mutex> guard(buffer_->lock);
    return buffer_->bytes;
}

// Lowering the limit below the present size trims nothing: the bytes stay readable, and those
// below the limit can still be overwritten.
void MemoryStream::SetMaximumSize(uint64_t size)
{
    std::lock_guard<std::mutex> guard(buffer_->lock);
    buffer_->maximumSize = size;
}

HRESULT MemoryStream::Read(void* data, ULONG size, ULONG* done)
{
    if (done)
        *done = 0;
    if (!data && size)
        return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> guard(buffer_->lock);
    const uint64_t held = buffer_->bytes.size();
    // The first test keeps the subtraction from wrapping when the position lies past the end. With
    // 10 bytes held, position 8 and a request for 5, count is 2.
    const uint64_t count = position_ >= held ? 0 : std::min<uint64_t>(size, held - position_);
    if (count)
        std::memcpy(data, buffer_->bytes.data() + position_, count);
    position_ += count;
    if (done)
        *done = static_cast<ULONG>(count);
    return count == size ? S_OK : S_FALSE;
}

HRESULT MemoryStream::Write(const void* data, ULONG size, ULONG* done)
{
    if (done)
        *done = 0;
    if (!data && size)
        return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> guard(buffer_->lock);
    // Capping at max_size keeps resize from throwing length_error, which the catch below would not
    // take.
    const uint64_t limit = std::min<uint64_t>(buffer_->maximumSize, buffer_->bytes.max_size());
    const uint64_t count = position_ >= limit ? 0 : std::min<uint64_t>(size, limit - position_);
    if (count) {
        try {
            // A write that starts past the end fills the gap with zeros: 4 bytes held, position 6
            // and 2 bytes written give a size of 8, with bytes 4 and 5 zero.
            if (buffer_->bytes.size() < position_ + count)
                buffer_->bytes.resize(position_ + count);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        std::memcpy(buffer_->bytes.data() + position_, data, count);
    }
    position_ += count;
    if (done)
        *done = static_cast<ULONG>(count);
    return count == size ? S_OK : S_FALSE;
}

HRESULT MemoryStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition)
{
    std::lock_guard<std::mutex> guard(buffer_->lock);
    int64_t base = 0;
    switch (origin) {
    case STREAM_SEEK_SET:
        break;
    case STREAM_SEEK_CUR:
        base = static_cast<int64_t>(position_);
        break;
    case STREAM_SEEK_END:
        base = static_cast<int64_t>(buffer_->bytes.size());
        break;
    default:
        return STG_E_INVALIDFUNCTION;
    }
    int64_t target = 0;
    // A refused seek leaves the position as it was. A target past the end is accepted and adds no
    // bytes by itself.
    if (__builtin_add_overflow(base, move.QuadPart, &target) || target < 0)
        return STG_E_INVALIDFUNCTION;
    position_ = static_cast<uint64_t>(target);
    if (newPosition)
        newPosition->QuadPart = position_;
    return S_OK;
}

HRESULT MemoryStream::SetSize(ULARGE_INTEGER size)
{
    std::lock_guard<std::mutex> guard(buffer_->lock);
    if (size.QuadPart > std::min<uint64_t>(buffer_->maximumSize, buffer_->bytes.max_size()))
        return STG_E_MEDIUMFULL;
    try {
        // Added bytes are zero. The position stays put, even when shrinking leaves it past the
        // end.
        buffer_->bytes.resize(size.QuadPart);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT MemoryStream::Commit(DWORD) { return S_OK; }

HRESULT MemoryStream::Stat(STATSTG* stat, DWORD flags)
{
    if (!stat)
        return STG_E_INVALIDPOINTER;
    if (flags != STATFLAG_DEFAULT && flags != STATFLAG_NONAME)
        return STG_E_INVALIDFLAG;
    std::lock_guard<std::mutex> guard(buffer_->lock);
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = buffer_->bytes.size();
    stat->grfMode = STGM_READWRITE;
    return S_OK;
}

HRESULT MemoryStream::Clone(IStream** copy)
{
    if (!copy)
        return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> guard(buffer_->lock);
    *copy = new (std::nothrow) MemoryStream(buffer_, position_);
    return *copy ? S_OK : E_OUTOFMEMORY;
}
