/*
 * Saves and loads a component through its IPersistStream, with a memory stream between it and the
 * host's QByteArray.
 */
#include "host/hoststate.h"

#include "platform/memorystream.h"
#include "platform/persist.h"

namespace {

IPersistStream* persistOf(IUnknown* component)
{
    IPersistStream* persist = nullptr;
    // A successful query adds a reference, which the caller of persistOf must release.
    if (!component || FAILED(component->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist))))
        return nullptr;
    return persist;
}

} // namespace

HRESULT HostSaveState(IUnknown* component, QByteArray* state)
{
    if (!state)
        return E_POINTER;
    state->clear();
    IPersistStream* persist = persistOf(component);
    if (!persist)
        return E_NOINTERFACE;
    MemoryStream* stream = MemoryStream::Create();
    stream->SetMaximumSize(HostStateLimit);
    const HRESULT result = persist->Save(stream, TRUE);
    persist->Release();
    // Compared with S_OK because SUCCEEDED would also accept S_FALSE and let a cut-off save into
    // *state.
    if (result == S_OK) {
        // Fetched while this function's reference still keeps the stream alive.
        const std::vector<uint8_t> bytes = stream->Contents();
        *state = QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }
    stream->Release();
    return result;
}

HRESULT HostLoadState(IUnknown* component, const QByteArray& state)
{
    IPersistStream* persist = persistOf(component);
    if (!persist)
        return E_NOINTERFACE;
    MemoryStream* stream = MemoryStream::Create(state.constData(), static_cast<size_t>(state.size()));
    const HRESULT result = persist->Load(stream);
    stream->Release();
    persist->Release();
    return result;
}
