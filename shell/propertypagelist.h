#pragma once
// Names the editor's property page to the host.
#include "platform/propertypage.h"
#include "shell/aggregatedobject.h"

class CompISpecifyPropertyPages : public TAggregatedObject<ISpecifyPropertyPages> {
public:
    explicit CompISpecifyPropertyPages(IUnknown* outer);
    ~CompISpecifyPropertyPages() override;

    HRESULT GetPages(CAUUID* pages) override;
};
