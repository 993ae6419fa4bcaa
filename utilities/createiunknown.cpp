/*
 * Creates a COM object without aggregation; the caller owns the returned reference and must
 * release it.
 */
#include "utilities/createiunknown.h"

#include "platform/cocreate.h"

IUnknown* CreateIUnknown(const GUID& iid, const GUID& clsid)
{
    void* object = nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER, iid, &object)))
        return nullptr;
    return static_cast<IUnknown*>(object);
}
