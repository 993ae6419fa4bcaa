/*
 * Gives stream objects their COM identity and lifetime: the count starts at one for the creator,
 * QueryInterface adds one for each pointer it hands out, and the Release that reaches zero deletes
 * the object.
 */
#include "platform/streamobject.h"

#include "platform/streamcopy.h"

StreamObject::~StreamObject() = default;

HRESULT StreamObject::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ISequentialStream || iid == IID_IStream) {
        *object = static_cast<IStream*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG StreamObject::AddRef() { return ++references_; }

ULONG StreamObject::Release()
{
    // Kept in a local because the object may be gone by the return, when references_ can no longer
    // be read.
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT StreamObject::CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read, ULARGE_INTEGER* written)
{
    return CopyStream(this, target, size, read, written);
}

HRESULT StreamObject::Revert() { return S_OK; }

HRESULT StreamObject::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT StreamObject::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }
