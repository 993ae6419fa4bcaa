#pragma once
// A stream over a file on disk.
#include "terla_platform_export.h"

#include "platform/streamobject.h"

#include <memory>
#include <string>

enum class FileStreamMode {
    Read,      // an existing file, read only
    ReadWrite, // an existing file, read and written in place
    Create,    // a file created or emptied, read and written
};

class TERLA_PLATFORM_EXPORT FileStream final : public StreamObject {
public:
    // Opens the file (path in UTF-8) at position 0. STG_E_FILENOTFOUND when a file that
    // must exist does not, STG_E_ACCESSDENIED when it cannot be opened so, E_INVALIDARG
    // for a null stream.
    static HRESULT Open(const std::string& path, FileStreamMode mode, IStream** stream);

    HRESULT Read(void* data, ULONG size, ULONG* done) override;
    HRESULT Write(const void* data, ULONG size, ULONG* done) override;

    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    HRESULT SetSize(ULARGE_INTEGER size) override;
    // Hands what was written to the system.
    HRESULT Commit(DWORD flags) override;
    // The name reported is the file's name without its folder.
    HRESULT Stat(STATSTG* stat, DWORD flags) override;
    // Not offered by file streams: E_NOTIMPL.
    HRESULT Clone(IStream** copy) override;

private:
    struct File;
    explicit FileStream(std::unique_ptr<File> file);
    ~FileStream() override;

    std::unique_ptr<File> file_;
};
