#pragma once
// The editor's state in the host's project: saved into and loaded from the host's stream.
#include "platform/persist.h"
#include "shell/aggregatedobject.h"

#include <QByteArray>

class CompIHXInitialise;

class CompIPersistStream : public TAggregatedObject<IPersistStream> {
public:
    explicit CompIPersistStream(IUnknown* outer);
    ~CompIPersistStream() override;

    HRESULT GetClassID(CLSID* id) override;
    HRESULT IsDirty() override;
    // Before the memory API exists, a load from a host thread takes the stream's bytes now;
    // the root keeps them until Initialise has the memory API and then loads them on the GUI
    // thread.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, BOOL clearDirty) override;
    HRESULT GetSizeMax(ULARGE_INTEGER* size) override;

    // Loads the bytes of an earlier Load on the GUI thread.
    void postLoad(const QByteArray& state);

private:
    CompIHXInitialise* root() const;
    HRESULT deferLoad(IStream* stream);
    HRESULT loadFramed(IStream* stream);
};
