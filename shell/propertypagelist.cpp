/*
 * Answers the host's question for property pages with a one-element array from CoTaskMemAlloc,
 * which the caller has to free.
 */
#include "shell/propertypagelist.h"

#include "platform/comalloc.h"
#include "shell/editorclsid.h"

CompISpecifyPropertyPages::CompISpecifyPropertyPages(IUnknown* outer)
    : TAggregatedObject(outer, IID_ISpecifyPropertyPages)
{
}

CompISpecifyPropertyPages::~CompISpecifyPropertyPages() = default;

HRESULT CompISpecifyPropertyPages::GetPages(CAUUID* pages)
{
    if (!pages)
        return E_OUTOFMEMORY;
    // The count stays zero until the array exists, so a failed allocation leaves an empty list.
    pages->cElems = 0;
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
    if (!pages->pElems)
        return E_OUTOFMEMORY;
    pages->pElems[0] = CLSID_EditorPropertyPage;
    pages->cElems = 1;
    return S_OK;
}
