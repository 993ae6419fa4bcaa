// Device names, identities and the factories over the loopback driver.
#include "transport/midifactories.h"
#include "transport/tests/winmiditest.h"

namespace {

using PortAccessorTest = LoopbackTest;

// The map is keyed by identity, and new identities differ from run to run, so the labels are
// sorted to give a fixed order.
QStringList labels(IMIDIPortAccessor& accessor, bool output)
{
    QStringList result = accessor.plugs(output).values();
    result.sort();
    return result;
}

} // namespace

TEST_F(PortAccessorTest, DevicesAreNamedWithTheirDirectionAndAnUnreadableOneCountsWithoutName)
{
    midiLoopback().setPairCount(3);
    // Index 1 is the second device. Its label keeps the number, "2;", so the third device remains
    // port 3.
    midiLoopback().setNameUnreadable(1, true);
    IMIDIPortAccessor* accessor = MIDIPortAccessor(QStringLiteral("terla"), QStringLiteral("test"));
    ASSERT_NE(accessor, nullptr);
    EXPECT_EQ(labels(*accessor, false),
              (QStringList{QStringLiteral("1;Loopback 1<[Inp]>"), QStringLiteral("2;"), QStringLiteral("3;Loopback 3<[Inp]>")}));
    EXPECT_EQ(labels(*accessor, true),
              (QStringList{QStringLiteral("1;Loopback 1<[Out]>"), QStringLiteral("2;"), QStringLiteral("3;Loopback 3<[Out]>")}));

    TMIDITransport& midi = MIDITransportInstance(accessor);
    ASSERT_TRUE(midi.valid());
    EXPECT_EQ(midi.numberOfInputs(), 3);
    EXPECT_EQ(midi.numberOfOutputs(), 3);
    const QUuid third = midi.getOutPortDescriptor(3);
    EXPECT_FALSE(third.isNull());
    // Port to identity and back must give the same number; the friendly name drops both the number
    // and the direction mark.
    EXPECT_EQ(midi.getOutDescriptorPort(third), 3);
    EXPECT_EQ(midi.friendlyName(third), QStringLiteral("Loopback 3"));
    EXPECT_TRUE(midi.getInpPortDescriptor(4).isNull());
    // The transport keeps a pointer to the accessor, so it is released first.
    midi.Release();
    accessor->Release();
}
