// The event filter: host batches routed to the port objects of their input port.
#include "shell/compihxeventfilter.h"

#include "host/hosteventbatch.h"
#include "host/midieventcodec.h"
#include "shell/tests/testhost.h"
#include "shell/tinputoutput.h"

#include <gtest/gtest.h>

namespace {

// Channel 0 listens to "In A" and channel 1 to "In B". The tests push MIDI bytes through the
// filter and read from root.api what the port objects passed on.
class EventFilterTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int channel = 0; channel < 2; ++channel) {
            ports[channel] = std::make_unique<TInputOutput>(&root, root.host->eventSink(), channel);
            ports[channel]->bindMemAPI(root.api);
        }
        // Only channel 1 takes channel messages, which is why a note is dropped on input 1 and
        // arrives on input 2.
        ports[1]->setChannelInput(true);
        select(0, "In A");
        select(1, "In B");
        filter.setPorts({ports[0].get(), ports[1].get()});
    }

    void select(int channel, const char* input)
    {
        // The first entry is the input and the second the output; both port objects share "Out A".
        const QUuid chosen[2] = {TestRoot::port(false, input), TestRoot::port(true, "Out A")};
        ports[channel]->selectPorts(chosen, channel);
    }

    // Filters the messages as a batch from the host's input port number.
    HRESULT filtered(const char* hex, int32_t port, uint8_t flags = HostCapMidiInput, bool withInfo = true)
    {
        HostEventBatch* batch = HostEventBatch::create(HostEventsFromMidi(QByteArray::fromHex(hex), port));
        // The flags byte tells whether the batch is MIDI input; with 0 the filter passes it by.
        HostBatchInfo info {sizeof(HostBatchInfo), 0, 1, 0, flags, {}};
        const HRESULT result = filter.FilterEvents(batch, withInfo ? &info : nullptr);
        batch->Release();
        return result;
    }

    // Members are destroyed in reverse order: the ports, then the filter, and last this root,
    // whose address both were given.
    TestRoot root;
    CompIHXEventFilter filter {nullptr, &root};
    std::unique_ptr<TInputOutput> ports[2];
};

struct RouteCase {
    const char* name;
    const char* hex;
    int32_t port;
    // The channels that must receive the message, in order of delivery; empty when nothing may
    // arrive.
    std::vector<int> channels;
    // A SysEx message arrives without its leading F0, so F07D1012F7 becomes 7D1012F7; a channel
    // message arrives whole.
    QByteArray delivered;
    bool sysEx;
};

class RouteTest : public EventFilterTest, public testing::WithParamInterface<RouteCase> { };

TEST_P(RouteTest, ReachesThePortObjectsOfItsInput)
{
    const RouteCase& c = GetParam();
    EXPECT_EQ(filtered(c.hex, c.port), S_OK);
    const std::vector<ReceivedInput> received = root.api->received();
    // This has to be an ASSERT, because the loop below uses the received count to index the
    // expected channels.
    ASSERT_EQ(received.size(), c.channels.size());
    for (size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i].channel, c.channels[i]);
        EXPECT_EQ(received[i].bytes, c.delivered);
        EXPECT_EQ(received[i].sysEx, c.sysEx);
        EXPECT_EQ(received[i].channelMessage, !c.sysEx);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RouteTest,
    testing::Values(RouteCase {"SysExOnDevicePort", "F07D1012F7", 1, {0}, QByteArray::fromHex("7D1012F7"), true},
                    RouteCase {"ChannelMessageOnDevicePortIsDropped", "903C64", 1, {}, {}, false},
                    RouteCase {"ProgramChangeOnSurface", "C305", 2, {1}, QByteArray::fromHex("C305"), false},
                    RouteCase {"ChannelPressureOnSurface", "D440", 2, {1}, QByteArray::fromHex("D440"), false},
                    RouteCase {"NoteOnOnSurface", "9F3C64", 2, {1}, QByteArray::fromHex("9F3C64"), false},
                    RouteCase {"PitchBendOnSurface", "E10040", 2, {1}, QByteArray::fromHex("E10040"), false},
                    RouteCase {"OtherPort", "F07D1012F7", 3, {}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventFilterTest, SharedInputReachesBoth)
{
    // Now both port objects listen to input 1, so one SysEx message is delivered twice, in the
    // order given to setPorts.
    select(1, "In A");
    EXPECT_EQ(filtered("F07D1012F7", 1), S_OK);
    const std::vector<ReceivedInput> received = root.api->received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].channel, 0);
    EXPECT_EQ(received[1].channel, 1);
}

TEST_F(EventFilterTest, FreesEveryBlockItFetched)
{
    const int64_t before = CoTaskMemLiveBlocks();
    // The batch holds two SysEx messages and a note-on. Input 1 drops the note, so two arrive, but
    // the memory fetched for the dropped one must be freed as well.
    EXPECT_EQ(filtered("F07D1012F7F07D1013F7903C64", 1), S_OK);
    EXPECT_EQ(root.api->received().size(), 2u);
    EXPECT_EQ(CoTaskMemLiveBlocks(), before);
}

// Being ignored is not an error. S_OK comes back without the MIDI flag, without the info, with
// neither batch nor info, and while the memory API is closing down.
TEST_F(EventFilterTest, BatchesThatAreNotMidiInputAreLeftAlone)
{
    EXPECT_EQ(filtered("F07D1012F7", 1, 0), S_OK);
    EXPECT_EQ(filtered("F07D1012F7", 1, HostCapMidiInput, false), S_OK);
    EXPECT_EQ(filter.FilterEvents(nullptr, nullptr), S_OK);
    // This comes last because the closing state would also hide what the earlier calls deliver.
    root.api->MAPI_closingDown(true);
    EXPECT_EQ(filtered("F07D1012F7", 1), S_OK);
    EXPECT_TRUE(root.api->received().empty());
}

TEST_F(EventFilterTest, WithoutMemoryApiFails)
{
    TestRoot bare;
    bare.api->Release();
    bare.api = nullptr;
    CompIHXEventFilter lonely(nullptr, &bare);
    HostBatchInfo info {sizeof(HostBatchInfo), 0, 1, 0, HostCapMidiInput, {}};
    // The batch is null too, but with a MIDI info the missing memory API decides the answer.
    EXPECT_EQ(lonely.FilterEvents(nullptr, &info), E_FAIL);
}

TEST_F(EventFilterTest, CapsAndMask)
{
    int32_t a = 0, b = 0, c = 0;
    EXPECT_EQ(filter.GetEventCaps(&a, &b, &c), S_OK);
    EXPECT_EQ(std::vector<int32_t>({a, b, c}), std::vector<int32_t>({2, 2, 7}));
    // The mask 8 has no bit in common with the 7 answered above, while 1 has.
    EXPECT_EQ(filter.CheckEventMask(8), E_FAIL);
    EXPECT_EQ(filter.CheckEventMask(1), S_OK);
}

} // namespace
