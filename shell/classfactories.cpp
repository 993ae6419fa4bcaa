/*
 * Creates the shell's COM objects by class id. EditorClassObject picks the factory for the id and
 * answers the interface asked for; the factory's CreateInstance then makes the editor root or a
 * property page. Each creation follows the same order: allocate without throwing, query for the
 * caller's interface, then release the creator's reference.
 */
#include "shell/classfactories.h"

#include "console/api/terlamemapifactory.h"
#include "shell/compihxinitialise.h"
#include "shell/compipropertypage.h"
#include "shell/editorclsid.h"
#include "shell/servercounts.h"
#include "platform/module.h"

#include <new>

namespace {

QString shellFolder()
{
    // The address of a function in this module tells ModuleFolder which module's folder is wanted.
    return QString::fromStdString(ModuleFolder(reinterpret_cast<const void*>(&EditorClassObject)));
}

} // namespace

HRESULT CompIHXInitialiseFactory::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CompIHXInitialiseFactory::AddRef()
{
    return ++m_count;
}

ULONG CompIHXInitialiseFactory::Release()
{
    // The count is kept in a local because the member is gone after the delete.
    const ULONG left = --m_count;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CompIHXInitialiseFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Aggregation is refused: a non-null outer fails with the result already set to null.
    if (outer)
        return CLASS_E_NOAGGREGATION;
    auto* root = new (std::nothrow) CompIHXInitialise(MemAPI_Factory(), shellFolder());
    if (!root)
        return E_OUTOFMEMORY;
    const HRESULT result = root->QueryInterface(iid, object);
    // The query has taken the caller's reference by now, so this drops only the creator's; after a
    // failed query it lets the object go.
    root->Release();
    return result;
}

HRESULT CompIHXInitialiseFactory::LockServer(BOOL lock)
{
    ServerCounts::lock(lock == TRUE);
    return S_OK;
}

HRESULT CompIPropertyPageFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    auto* page = new (std::nothrow) CompIPropertyPage;
    if (!page)
        return E_OUTOFMEMORY;
    const HRESULT result = page->QueryInterface(iid, object);
    page->Release();
    return result;
}

HRESULT EditorClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    IClassFactory* factory = nullptr;
    if (clsid == CLSID_EditorComponent)
        factory = new (std::nothrow) CompIHXInitialiseFactory;
    else if (clsid == CLSID_EditorPropertyPage)
        factory = new (std::nothrow) CompIPropertyPageFactory;
    else
        return CLASS_E_CLASSNOTAVAILABLE;
    if (!factory)
        return E_OUTOFMEMORY;
    const HRESULT result = factory->QueryInterface(iid, object);
    // Releasing before the query would destroy the factory; afterwards it survives only if the
    // query succeeded.
    factory->Release();
    return result;
}
