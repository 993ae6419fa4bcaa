#pragma once
// What every stream object of ours does alike: its three interfaces, a reference count
// that deletes it with the last reference, copying, and no transactions or region locks.
#include "terla_platform_export.h"

#include "platform/stream.h"

#include <atomic>

class TERLA_PLATFORM_EXPORT StreamObject : public IStream {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override;
    HRESULT Revert() override;
    HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lockType) override;
    HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lockType) override;

protected:
    StreamObject() = default;
    virtual ~StreamObject();

private:
    std::atomic<ULONG> references_{1};
};
