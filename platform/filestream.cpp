/*
 * Offers a disk file through the stream interface by passing calls on to an unbuffered QFile. Open
 * is the way in: it opens the file first and creates the stream object only when that succeeds.
 * Reads, writes and seeks share the one position of the QFile, so they hold the file's mutex while
 * they use it. A transfer that comes up short is answered with S_FALSE and the count that was
 * moved, not with an error code.
 */
#include "platform/filestream.h"

#include "platform/comalloc.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <mutex>
#include <new>

struct FileStream::File {
    std::mutex lock;
    QFile file;
    bool writable = false;
};

namespace {

// 100-nanosecond ticks from 1601-01-01 to 1970-01-01.
constexpr uint64_t unixEpochTicks = 116444736000000000ull;

FILETIME FileTimeOf(const QDateTime& time)
{
    // A file system need not record a birth time; such a time is reported as zero.
    if (!time.isValid())
        return FILETIME{0, 0};
    // A millisecond is 10000 ticks, so one second after 1970 adds 10000000. Times before 1970 are
    // negative, but the unsigned arithmetic wraps round and the sum still comes out right.
    const uint64_t ticks = unixEpochTicks + static_cast<uint64_t>(time.toMSecsSinceEpoch()) * 10000u;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

QIODevice::OpenMode OpenModeOf(FileStreamMode mode)
{
    switch (mode) {
    case FileStreamMode::Read:
        return QIODevice::ReadOnly;
    case FileStreamMode::ReadWrite:
        // ReadWrite alone would create a missing file; ExistingOnly makes the open fail instead.
        return QIODevice::ReadWrite | QIODevice::ExistingOnly;
    case FileStreamMode::Create:
        break;
    }
    return QIODevice::ReadWrite | QIODevice::Truncate;
}

} // namespace

HRESULT FileStream::Open(const std::string& path, FileStreamMode mode, IStream** stream)
{
    if (!stream)
        return E_INVALIDARG;
    *stream = nullptr;
    auto file = std::make_unique<File>();
    file->file.setFileName(QString::fromStdString(path));
    file->writable = mode != FileStreamMode::Read;
    // Unbuffered, so a failing write is seen at the call that made it.
    if (!file->file.open(OpenModeOf(mode) | QIODevice::Unbuffered)) {
        const bool mustExist = mode != FileStreamMode::Create;
        // Only the modes that need an existing file can answer "not found". A Create that fails,
        // for instance because the folder is missing, answers STG_E_ACCESSDENIED.
        return mustExist && !QFileInfo::exists(file->file.fileName()) ? STG_E_FILENOTFOUND : STG_E_ACCESSDENIED;
    }
    *stream = new FileStream(std::move(file));
    return S_OK;
}

FileStream::FileStream(std::unique_ptr<File> file) : file_(std::move(file)) {}

FileStream::~FileStream() = default;

HRESULT FileStream::Read(void* data, ULONG size, ULONG* done)
{
    if (done)
        *done = 0;
    // A null buffer is accepted when nothing is to be moved.
    if (!data && size)
        return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> guard(file_->lock);
    // QFile answers -1 on an error, which counts as no bytes below. End of file and a failed read
    // therefore both give S_FALSE, and the caller has to look at the count.
    const qint64 got = size ? file_->file.read(static_cast<char*>(data), size) : 0;
    const ULONG count = got > 0 ? static_cast<ULONG>(got) : 0;
    if (done)
        *done = count;
    return count == size ? S_OK : S_FALSE;
}

HRESULT FileStream::Write(const void* data, ULONG size, ULONG* done)
{
    if (done)
        *done = 0;
    if (!data && size)
        return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> guard(file_->lock);
    if (!file_->writable)
        return STG_E_ACCESSDENIED;
    // As in Read, -1 counts as nothing written, so a partial or failed write shows as S_FALSE with
    // a smaller count.
    const qint64 put = size ? file_->file.write(static_cast<const char*>(data), size) : 0;
    const ULONG count = put > 0 ? static_cast<ULONG>(put) : 0;
    if (done)
        *done = count;
    return count == size ? S_OK : S_FALSE;
}

HRESULT FileStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition)
{
    std::lock_guard<std::mutex> guard(file_->lock);
    int64_t base = 0;
    switch (origin) {
    case STREAM_SEEK_SET:
        break;
    case STREAM_SEEK_CUR:
        base = file_->file.pos();
        break;
    case STREAM_SEEK_END:
        base = file_->file.size();
        break;
    default:
        return STG_E_INVALIDFUNCTION;
    }
    int64_t target = 0;
    // Checked before the file is touched, so a refused move leaves the position as it was: from
    // position 10, a move of -11 gives -1 and is refused.
    if (__builtin_add_overflow(base, move.QuadPart, &target) || target < 0)
        return STG_E_INVALIDFUNCTION;
    if (!file_->file.seek(target))
        return STG_E_SEEKERROR;
    if (newPosition)
        newPosition->QuadPart = static_cast<uint64_t>(target);
    return S_OK;
}

HRESULT FileStream::SetSize(ULARGE_INTEGER size)
{
    std::lock_guard<std::mutex> guard(file_->lock);
    if (!file_->writable)
        return STG_E_ACCESSDENIED;
    // QFile takes a signed size; anything above INT64_MAX would turn negative in the cast below.
    if (size.QuadPart > static_cast<uint64_t>(INT64_MAX))
        return STG_E_INVALIDFUNCTION;
    // QFile::resize moves the position to the new end when it lay beyond it; a stream keeps it.
    const qint64 position = file_->file.pos();
    if (!file_->file.resize(static_cast<qint64>(size.QuadPart)))
        return STG_E_MEDIUMFULL;
    file_->file.seek(position);
    return S_OK;
}

HRESULT FileStream::Commit(DWORD)
{
    std::lock_guard<std::mutex> guard(file_->lock);
    return file_->file.flush() ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT FileStream::Stat(STATSTG* stat, DWORD flags)
{
    if (!stat)
        return STG_E_INVALIDPOINTER;
    if (flags != STATFLAG_DEFAULT && flags != STATFLAG_NONAME)
        return STG_E_INVALIDFLAG;
    std::lock_guard<std::mutex> guard(file_->lock);
    *stat = STATSTG{};
    // The times are looked up by path, while the size further down is asked of the open file.
    const QFileInfo info(file_->file.fileName());
    if (flags == STATFLAG_DEFAULT) {
        const QString name = info.fileName();
        // The name passes to the caller, who frees it with CoTaskMemFree. One unit more than the
        // name is allocated for the terminating zero.
        auto* text = static_cast<char16_t*>(CoTaskMemAlloc((name.size() + 1) * sizeof(char16_t)));
        if (!text)
            return STG_E_INSUFFICIENTMEMORY;
        std::memcpy(text, name.utf16(), name.size() * sizeof(char16_t));
        text[name.size()] = 0;
        stat->pwcsName = text;
    }
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = static_cast<uint64_t>(file_->file.size());
    stat->mtime = FileTimeOf(info.lastModified());
    stat->ctime = FileTimeOf(info.birthTime());
    stat->atime = FileTimeOf(info.lastRead());
    stat->grfMode = file_->writable ? STGM_READWRITE : STGM_READ;
    return S_OK;
}

HRESULT FileStream::Clone(IStream** copy)
{
    // The caller's pointer is cleared even though no copy is made, so it never keeps a stale
    // value.
    if (copy)
        *copy = nullptr;
    return E_NOTIMPL;
}
