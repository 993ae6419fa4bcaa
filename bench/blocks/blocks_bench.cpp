// Address resolution walks blocks, ranges and parameters: the cost of a lookup in the
// shipped multi map, near the front of the list and at its end.
#include "console/blocks/editorblk.h"
#include "console/definitions/libraryfolder.h"
#include "console/messages/midiformat.h"

#include <benchmark/benchmark.h>

namespace {

// Answers the owner interface with fixed or empty values. Only formats holds real data, which
// ShippedMulti loads and hands to the block.
class NoOwner : public IEditorBlkOwner {
public:
    const CMidiFormat& MidiFormats() const override { return formats; }
    MIDI_MSG_VALUES MessageValues() const override { return MIDI_MSG_VALUES{}; }
    const ASSIGN_RULE_DATA* AssignRule(int) const override { return nullptr; }
    void SendToPort(int, const uint8_t*, int) override {}
    bool IsMultiMap() const override { return true; }
    void NotifyRemote(const REMOTE_CHANGE&) override {}
    bool InitialImageFlag() const override { return true; }

    CMidiFormat formats;
};

struct ShippedMulti {
    ShippedMulti()
    {
        const QString path = ResolveDataPath("TERLA-RACK/LQTERLA-RACK.tpm");
        loaded = owner.formats.LoadMidiFormats(path);
        // The block gets the owner's address, so owner is declared before blk and outlives it.
        // LoadEditorBlock runs last, and not at all when the formats failed to load.
        blk.Attach(&owner, &owner.formats);
        loaded = loaded && blk.LoadEditorBlock(path);
    }
    NoOwner owner;
    CEditorBlk blk;
    bool loaded = false;
};

ShippedMulti& Map()
{
    // Loaded once, on the first call, and shared by the benchmarks. Resolve calls Map before its
    // timing loop, so loading is not measured.
    static ShippedMulti map;
    return map;
}

void Resolve(benchmark::State& state, std::initializer_list<uint8_t> bytes)
{
    ShippedMulti& map = Map();
    if (!map.loaded) {
        state.SkipWithError("the shipped multi map did not load");
        return;
    }
    const std::vector<uint8_t> address(bytes);
    // DoNotOptimize keeps the compiler from dropping the unused result. The result is not
    // examined, so a hit and a miss are timed alike.
    for (auto _ : state)
        benchmark::DoNotOptimize(map.blk.Resolve(0, address.data()));
}

void BM_ResolvePartVolume(benchmark::State& state)
{
    Resolve(state, {0x37, 0x0F, 0x0D});
}
BENCHMARK(BM_ResolvePartVolume);

void BM_ResolveLastDrumKeyByte(benchmark::State& state)
{
    Resolve(state, {0x4A, 0x60, 0x1F});
}
BENCHMARK(BM_ResolveLastDrumKeyByte);

// Times the address meant to match nothing, for comparison with the two lookups above.
void BM_ResolveNoParameter(benchmark::State& state)
{
    Resolve(state, {0x7E, 0x00, 0x00});
}
BENCHMARK(BM_ResolveNoParameter);

}  // namespace
