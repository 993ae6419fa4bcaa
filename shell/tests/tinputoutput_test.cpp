// Port objects: messages out as host events, the host's ports by identity and label, and
// taking and giving back the host's ports.
#include "shell/tinputoutput.h"

#include "shell/tests/testhost.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the host's event sink and keeps what it is sent. It belongs to the fixture, so its
// reference counts are constants and nothing deletes it.
class RecordingSink : public IHXEventSink {
public:
    HRESULT QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT SendEvents(const HostMidiEvent* sent, ULONG count) override
    {
        for (ULONG i = 0; i < count; ++i) {
            events.push_back(sent[i]);
            // The type decides where the bytes are: a system-exclusive event points to a block of
            // the given length, any other carries four bytes inside itself.
            payloads.push_back(sent[i].type == HostEventSysEx
                                   ? QByteArray(reinterpret_cast<const char*>(sent[i].data), int(sent[i].length))
                                   : QByteArray(reinterpret_cast<const char*>(sent[i].bytes), 4));
        }
        // The events are recorded even when the answer is a failure.
        return answer;
    }
    std::vector<HostMidiEvent> events;
    // Entry i holds the bytes of events[i]. They are copied during the call because a
    // system-exclusive event points into the sender's message, which may be gone when the test
    // looks.
    std::vector<QByteArray> payloads;
    HRESULT answer = S_OK;
};

class PortObjectTest : public testing::Test {
protected:
    // A port object of the channel with the host's "In A" and "Out B" selected.
    std::unique_ptr<TInputOutput> boundPort(int channel, IHXEventSink* eventSink)
    {
        auto port = std::make_unique<TInputOutput>(&root, eventSink, channel);
        port->bindMemAPI(root.api);
        // Index 0 is the input and index 1 the output, the same order currentPortGuid uses.
        const QUuid ports[2] = {TestRoot::port(false, "In A"), TestRoot::port(true, "Out B")};
        port->selectPorts(ports, channel);
        return port;
    }

    // Asks the host whether the root, as the port's user, holds the port: S_OK if it does, S_FALSE
    // if not.
    HRESULT heldBy(const char* name, bool output, int userIndex)
    {
        IHXPortUsage* usage = nullptr;
        root.host->QueryInterface(IID_IHXPortUsage, reinterpret_cast<void**>(&usage));
        const HRESULT held = usage->IsPortHeld(guidFromUuid(TestRoot::port(output, name)), &root, userIndex);
        usage->Release();
        return held;
    }

    // Port objects are locals of the test bodies, so they are destroyed before this root and its
    // host, which they need for giving their ports back.
    TestRoot root;
    RecordingSink sink;
};

// One message and what should come of it. When events is 0, only the answer and the absence of
// events are checked, and the later fields are unused.
struct OutputCase {
    const char* name;
    QByteArray message;
    bool answer;
    int events;
    uint32_t type;
    uint32_t channel;
    uint32_t length;
    QByteArray payload; // the four data bytes, or the system-exclusive block
};

class OutputDataTest : public PortObjectTest, public testing::WithParamInterface<OutputCase> { };

TEST_P(OutputDataTest, SendsOneEventOrNone)
{
    const OutputCase& c = GetParam();
    auto port = boundPort(0, &sink);
    EXPECT_EQ(port->outputData(int(c.message.size()), c.message.constData()), c.answer);
    ASSERT_EQ(int(sink.events.size()), c.events);
    // Without an event there is no first element to look at.
    if (c.events == 0)
        return;
    const HostMidiEvent& event = sink.events[0];
    EXPECT_EQ(event.type, c.type);
    EXPECT_EQ(event.channel, c.channel);
    EXPECT_EQ(event.length, c.length);
    // Port numbers in events count from 1, so the second output of the scripted backend is 2, as
    // in its label "2;Out B".
    EXPECT_EQ(event.port, 2); // "Out B"
    EXPECT_EQ(event.origin, 1u);
    EXPECT_EQ(sink.payloads[0], c.payload);
    // The event points into the caller's own message, just past the F0, and not to a copy. A sink
    // that needs the bytes after the call must copy them.
    if (c.type == HostEventSysEx) {
        EXPECT_EQ(static_cast<const void*>(event.data), c.message.constData() + 1);
    }
}

// Ten bytes with the F0 and F7 frame. The event leaves out the F0, which makes its length 9.
const QByteArray SysEx10 = QByteArray::fromHex("F07D10123456789ABCF7");

// For the channel messages here, the type is one bit, at the status byte's high nibble less 3: 9
// gives 1 << 6 = 0x40 and E gives 1 << 11 = 0x800. The low nibble is the channel, so C5 is channel
// 5, and unused data bytes are zero. Only the empty message and the lone F0 answer false. The
// clock, the channel message of six bytes and the one starting with a data byte answer true but
// send nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputDataTest,
    testing::Values(
        OutputCase {"NoteOn", QByteArray::fromHex("903C64"), true, 1, 0x40, 0, 0, QByteArray::fromHex("3C640000")},
        OutputCase {"ProgramChange", QByteArray::fromHex("C507"), true, 1, 0x200, 5, 0,
                    QByteArray::fromHex("07000000")},
        OutputCase {"PitchBend", QByteArray::fromHex("EF0040"), true, 1, 0x800, 15, 0, QByteArray::fromHex("00400000")},
        OutputCase {"ControlChange", QByteArray::fromHex("B10740"), true, 1, 0x100, 1, 0,
                    QByteArray::fromHex("07400000")},
        OutputCase {"SysEx", SysEx10, true, 1, 0x10000, 0, 9, SysEx10.mid(1)},
        OutputCase {"Clock", QByteArray::fromHex("F8"), true, 0, 0, 0, 0, {}},
        OutputCase {"ChannelMessageOfSix", QByteArray::fromHex("B00740000000"), true, 0, 0, 0, 0, {}},
        OutputCase {"DataByteFirst", QByteArray::fromHex("3C40"), true, 0, 0, 0, 0, {}},
        OutputCase {"Empty", QByteArray(), false, 0, 0, 0, 0, {}},
        OutputCase {"LoneF0", QByteArray::fromHex("F0"), false, 0, 0, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers two ways of having no output: none was ever selected, or the ports were refreshed after
// the selection. In the second case sending stops, yet the object still reports the chosen port's
// identity.
TEST_F(PortObjectTest, NoOutputPortNoSend)
{
    const QByteArray noteOn = QByteArray::fromHex("903C64");
    TInputOutput unselected(&root, &sink, 0);
    unselected.bindMemAPI(root.api);
    EXPECT_FALSE(unselected.outputData(3, noteOn.constData()));
    auto port = boundPort(0, &sink);
    port->refreshPorts();
    EXPECT_FALSE(port->outputData(3, noteOn.constData()));
    EXPECT_EQ(port->currentPortGuid(1), TestRoot::port(true, "Out B"));
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(PortObjectTest, RefusedBySinkIsFalse)
{
    sink.answer = E_FAIL;
    auto port = boundPort(0, &sink);
    EXPECT_FALSE(port->outputData(3, QByteArray::fromHex("903C64").constData()));
}

// The numbers come from one counter shared by the port objects. Sending from device, surface and
// device again must give n, n+1 and n+2, which separate counters would not. Only differences are
// compared, so the starting value does not matter.
TEST_F(PortObjectTest, SequenceNumbersAdvanceAcrossPortObjects)
{
    auto device = boundPort(0, &sink);
    auto surface = boundPort(1, &sink);
    const QByteArray noteOn = QByteArray::fromHex("903C64");
    device->outputData(3, noteOn.constData());
    surface->outputData(3, noteOn.constData());
    device->outputData(3, noteOn.constData());
    ASSERT_EQ(sink.events.size(), 3u);
    EXPECT_EQ(sink.events[1].sequence, sink.events[0].sequence + 1);
    EXPECT_EQ(sink.events[2].sequence, sink.events[1].sequence + 1);
}

// Through the host's own sink the message reaches the backend's port.
TEST_F(PortObjectTest, HostSinkPutsTheMessageOnThePort)
{
    auto port = boundPort(0, root.host->eventSink());
    EXPECT_TRUE(port->outputData(int(SysEx10.size()), SysEx10.constData()));
    ASSERT_EQ(root.backend->sent.size(), 1u);
    // The backend counts its ports from 0, so "Out B" is 1 here though the event calls it 2. The
    // message arrives whole, with the F0 that the event had left out.
    EXPECT_EQ(root.backend->sent[0].first, 1);
    EXPECT_EQ(root.backend->sent[0].second, SysEx10);
}

TEST_F(PortObjectTest, PortsByLabelAndIdentity)
{
    // Neither bound to a memory API nor given a selection: looking up the host's ports needs
    // neither.
    TInputOutput port(&root, &sink, 0);
    EXPECT_EQ(port.numberOfPlugs(false), 2);
    EXPECT_EQ(port.portName(TestRoot::port(true, "Out B")), QStringLiteral("2;Out B"));
    EXPECT_EQ(port.portName(QUuid::createUuid()), QStringLiteral("<unknown port name>"));
    EXPECT_EQ(port.portIdentity(QStringLiteral("1;In A"), false), TestRoot::port(false, "In A"));
    // A label matches only with its number in front and in the right direction. A miss gives a
    // null identity, as does an index past the output's 1.
    EXPECT_TRUE(port.portIdentity(QStringLiteral("In A"), false).isNull());
    EXPECT_TRUE(port.portIdentity(QStringLiteral("1;In A"), true).isNull());
    EXPECT_TRUE(port.currentPortGuid(2).isNull());
}

TEST_F(PortObjectTest, TakesChangesAndGivesBackHostPorts)
{
    {
        // The inner scope ends the port object's life, so that the last check sees what its
        // destructor gave back.
        auto port = boundPort(0, &sink);
        EXPECT_EQ(heldBy("In A", false, -1), S_OK);
        EXPECT_EQ(heldBy("Out B", true, -1), S_OK);
        // The second identity belongs to no port of the host. "Out B" is given back all the same,
        // and the unknown identity is kept as the current one.
        const QUuid other[2] = {TestRoot::port(false, "In B"), QUuid::createUuid()};
        port->selectPorts(other, 0);
        EXPECT_EQ(heldBy("In A", false, -1), S_FALSE);
        EXPECT_EQ(heldBy("In B", false, -1), S_OK);
        EXPECT_EQ(heldBy("Out B", true, -1), S_FALSE);
        EXPECT_EQ(port->currentPortGuid(1), other[1]);
    }
    EXPECT_EQ(heldBy("In B", false, -1), S_FALSE);
}

TEST_F(PortObjectTest, SurfacePortsAreTakenAsRemote)
{
    auto port = boundPort(1, &sink);
    IHXPortUsage* usage = nullptr;
    root.host->QueryInterface(IID_IHXPortUsage, reinterpret_cast<void**>(&usage));
    // Starts at a value the host should not return, so the 0 expected below must have been written
    // by the call.
    int32_t userIndex = -5;
    char16_t* suffix = nullptr;
    ASSERT_EQ(usage->GetPortUser(guidFromUuid(TestRoot::port(false, "In A")), 0, nullptr, &userIndex, &suffix), S_OK);
    EXPECT_EQ(userIndex, 0);
    EXPECT_EQ(QString::fromUtf16(suffix), QStringLiteral("- Remote"));
    // The host allocates the suffix and the caller has to free it.
    CoTaskMemFree(suffix);
    usage->Release();
}

} // namespace
