// MIDI from the host's ports reaches the editor in batches: the event filter must route any
// bytes without reading past an event's data, and free every block it fetched.
#include "host/hosteventbatch.h"
#include "host/midieventcodec.h"
#include "shell/compihxeventfilter.h"
#include "shell/tests/testhost.h"
#include "shell/tinputoutput.h"

#include <cstddef>
#include <cstdint>

namespace {

// Two port objects on the host's first two inputs, the surface one taking channel messages.
struct Routing {
    Routing()
    {
        for (int channel = 0; channel < 2; ++channel) {
            ports[channel] = std::make_unique<TInputOutput>(&root, root.host->eventSink(), channel);
            ports[channel]->bindMemAPI(root.api);
            const QUuid chosen[2]
                = {TestRoot::port(false, channel == 0 ? "In A" : "In B"), TestRoot::port(true, "Out A")};
            ports[channel]->selectPorts(chosen, channel);
        }
        ports[1]->setChannelInput(true);
        filter.setPorts({ports[0].get(), ports[1].get()});
    }
    TestRoot root;
    CompIHXEventFilter filter {nullptr, &root};
    std::unique_ptr<TInputOutput> ports[2];
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Routing routing;
    if (size < 1)
        return 0;
    const int32_t port = data[0] % 3 + 1;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    HostEventBatch* batch = HostEventBatch::create(HostEventsFromMidi(bytes, port));
    HostBatchInfo info {sizeof(HostBatchInfo), 0, 1, 0, HostCapMidiInput, {}};
    routing.filter.FilterEvents(batch, &info);
    batch->Release();
    // The test memory API records what reached it; one input's record is enough.
    routing.root.api->forgetReceived();
    return 0;
}
