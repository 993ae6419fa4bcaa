#pragma once
// The editor's state in the host's project: saved into and loaded from the host's stream.
#include "platform/persist.h"
#include "shell/aggregatedobject.h"

class CompIHXInitialise;

class CompIPersistStream : public TAggregatedObject<IPersistStream> {
public:
    explicit CompIPersistStream(IUnknown* outer);
    ~CompIPersistStream() override;

    HRESULT GetClassID(CLSID* id) override;
    HRESULT IsDirty() override;
    // Before the memory API exists, a load from a host thread takes the stream's bytes now and
    // loads them on the GUI thread, where the host's Initialise will normally have run.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, BOOL clearDirty) override;
    HRESULT GetSizeMax(ULARGE_INTEGER* size) override;

private:
    CompIHXInitialise* root() const;
    HRESULT deferLoad(IStream* stream);
    HRESULT loadFramed(IStream* stream);
};
