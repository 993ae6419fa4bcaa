/*
 * Declares the sub-object through which the host starts, cancels and polls a recall; it keeps no
 * state of its own and reaches everything through the outer root.
 */
#pragma once
// The host's recall services, answered for the editor's memory API.
#include "host/hostinterfaces.h"
#include "shell/aggregatedobject.h"

class CompIHXInitialise;

class CompIHXServices : public TAggregatedObject<IHXServices> {
public:
    explicit CompIHXServices(IUnknown* outer);
    ~CompIHXServices() override;

    HRESULT StartRecall(int32_t upload, IHXRecallProgress* progress, int32_t features) override;
    HRESULT FormatNumber(int32_t value, char16_t** text) override;
    HRESULT CancelRecall() override;
    HRESULT GetIconUrls(char16_t** offUrl, char16_t** onUrl) override;
    HRESULT GetRecallStatus(int32_t* first, char16_t** featureNames, int32_t* second, bool* offline,
                            int32_t* progress) override;

private:
    // Null for an outer object of another type, so every caller tests it.
    CompIHXInitialise* root() const;
};
