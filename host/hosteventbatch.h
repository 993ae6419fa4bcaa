#pragma once
// A batch of incoming MIDI events handed to one filter. Each system-exclusive event holds its
// bytes in a block from CoTaskMemAlloc that passes to whoever fetches it first; a later fetch
// of the same event gets a fresh copy; blocks nobody fetched die with the batch. A batch is
// walked by one thread at a time, as a filter does during FilterEvents.
#include "terla_host_export.h"

#include "host/hostinterfaces.h"
#include "host/midieventcodec.h"

#include <atomic>
#include <vector>

class TERLA_HOST_EXPORT HostEventBatch final : public IHXEventBatch {
public:
    // A batch with one reference; events that get no block for their data are left out.
    static HostEventBatch* create(const std::vector<HostInputEvent>& events);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetEventCount(ULONG* count) override;
    HRESULT GetFirstEvent(BOOL* found, HostMidiEvent* event, ULONG* position, DWORD typeMask) override;
    HRESULT GetNextEvent(BOOL* found, HostMidiEvent* event, ULONG* position, DWORD typeMask) override;

private:
    struct Entry {
        HostMidiEvent event; // data: the batch's block until it is handed out
        QByteArray bytes;
        bool handedOut = false;
    };

    explicit HostEventBatch(const std::vector<HostInputEvent>& events);
    ~HostEventBatch();

    HRESULT fetchFrom(size_t index, BOOL* found, HostMidiEvent* event, ULONG* position, DWORD typeMask);
    size_t nextMatch(size_t index, DWORD typeMask) const;
    bool handOut(Entry& entry, HostMidiEvent* event);

    std::atomic<ULONG> m_references{1};
    std::vector<Entry> m_entries;
};
