// The surface end to end: the memory-API object with its surface manager, its two port
// channels on loopback pairs, the simulated rack on pair 0 and the simulated surface on 1.
#include "console/tests/api/apifixture.h"

#include "platform/mididriver.h"
#include "platform/midiloopback.h"
#include "simdevice/simulatedrackonloopback.h"
#include "simdevice/simulatedsurfaceonloopback.h"
#include "transport/midiproxyinout.h"

#include <tuple>
#include <vector>

namespace {

// A port channel of the memory API on a loopback pair: what the editor sends goes out on
// the pair's output, what arrives on its input goes to the memory API.
class LoopbackPort : public TMIDIProxyInOut, public MidiDriverReceiver {
public:
    // The input is opened last: from then on messages can arrive, and by that time the API
    // pointer, the channel and the output are in place.
    LoopbackPort(IMemAPI* api, int pair, int channel) : m_api(api), m_channel(channel)
    {
        m_output = midiLoopback().openOutput(pair);
        m_input = midiLoopback().openInput(pair, *this);
    }
    // Closes the input first, so that no message reaches the port while its other members go away.
    ~LoopbackPort() override { m_input.reset(); }

    int read(int, const void*, bool, bool) override { return 0; }
    bool outputData(int length, const void* bytes) override
    {
        // The first byte decides the way out. A system-exclusive message goes as a long buffer,
        // with nothing to do on completion; anything else is packed into one 32-bit word. Without
        // an output or a byte to send the result is false.
        const auto* b = static_cast<const uint8_t*>(bytes);
        if (!m_output || length < 1)
            return false;
        if (b[0] == 0xF0)
            return m_output->sendLong(b, size_t(length), [] {});
        return m_output->sendShort(midiPackShortMessage(b, size_t(length)));
    }
    QUuid currentPortGuid(int) override { return QUuid(); }
    int selectPorts(const QUuid[2], int) override { return 0; }
    void setChannelInput(bool) override {}
    bool channelInput() override { return false; }

    void shortMessage(uint32_t packed) override
    {
        // Unpacks the word into the plain bytes that the API takes. The last argument is true only
        // for channel 1, the surface; long messages pass false on either channel.
        const QByteArray bytes = midiShortMessageBytes(packed);
        m_api->MAPI_portInput(m_channel, bytes.constData(), int32_t(bytes.size()), false, m_channel == 1);
    }
    void longMessage(const uint8_t* bytes, size_t length) override
    {
        m_api->MAPI_portInput(m_channel, bytes, int32_t(length), false, false);
    }

private:
    // Not owned: the API object has to outlive the port.
    IMemAPI* m_api;
    const int m_channel;
    std::unique_ptr<MidiDriverOutput> m_output;
    std::unique_ptr<MidiDriverInput> m_input;
};

class SurfaceEndToEnd : public ApiFixture {
protected:
    void SetUp() override
    {
        // The base comes first because it provides the API object. The signals are connected
        // before the ports are bound, so requests made during the binding are recorded too.
        ApiFixture::SetUp();
        QObject::connect(&companion(), &TerlaIMemAPIQObject::openGuiWindow,
                         [this](int a, int b, int c) { windows.emplace_back(a, b, c); });
        QObject::connect(&companion(), &TerlaIMemAPIQObject::remoteControlFocus,
                         [this](int a, int b, int c) { focus.emplace_back(a, b, c); });
        device = std::make_unique<LoopbackPort>(api, 0, 0);
        surfacePort = std::make_unique<LoopbackPort>(api, 1, 1);
        ASSERT_EQ(api->MAPI_setPortAccessor(device.get(), nullptr, 0, nullptr), S_OK);
        // Binding channel 1 is what starts the surface: the first test finds display, LEDs and
        // faders filled in with no further call.
        ASSERT_EQ(api->MAPI_setPortAccessor(surfacePort.get(), nullptr, 1, nullptr), S_OK);
    }
    void TearDown() override
    {
        // The API must let go of both ports while they still exist; they are destroyed only later,
        // with the fixture's members.
        api->MAPI_setPortAccessor(nullptr, nullptr, 0, nullptr);
        api->MAPI_setPortAccessor(nullptr, nullptr, 1, nullptr);
        ApiFixture::TearDown();
    }

    // Cables back are taken out before the simulated rack and surface take the far ends.
    struct FreshLoopback {
        // Members are built in the order of their declaration, so the reset runs before the two
        // adapters below connect. Declared after them, it would cut them off.
        FreshLoopback() { midiLoopback().reset(); }
    } fresh;
    SimulatedRack rack;
    // Needs the rack above it to exist already; the same order holds for the surface and its
    // adapter. The ports come later still and so are destroyed before the simulators.
    SimulatedRackOnLoopback rackOnPair{rack, midiLoopback(), 0};
    SimulatedSurface surface;
    SimulatedSurfaceOnLoopback surfaceOnPair{surface, midiLoopback(), 1};
    std::unique_ptr<LoopbackPort> device;
    std::unique_ptr<LoopbackPort> surfacePort;
    std::vector<std::tuple<int, int, int>> windows;
    std::vector<std::tuple<int, int, int>> focus;
};

TEST_F(SurfaceEndToEnd, BindingTheSurfacePortPutsTheEditorOnTheSurface)
{
    // Segment 4 starts at column 4 * 7 = 28 and is six characters wide.
    EXPECT_EQ(surface.line(SimulatedSurface::Upper).mid(28, 6), "Volume");
    EXPECT_EQ(surface.line(SimulatedSurface::Lower).mid(28, 6), "100   ");
    EXPECT_EQ(surface.led(0), 127) << "strip 0 selected";
    EXPECT_EQ(surface.led(9), 127) << "part 1 not muted";
    EXPECT_EQ(surface.faderPosition(0), 805) << "volume 100";
    EXPECT_EQ(surface.faderPosition(8), 1023) << "master volume 127";
    // The simulated surface counts messages it does not understand; zero means that every message
    // of the set-up had a form it knows.
    EXPECT_EQ(surface.ignoredMessages(), 0);
}

TEST_F(SurfaceEndToEnd, AFullRefreshShowsWhatTheDeviceMemoryHolds)
{
    ASSERT_TRUE(facade().SetValue(0x37, 0, 0x0D, 64));
    ASSERT_TRUE(facade().SetValue(1, 1, 0, 1));  // mute part 2
    // Asks for the whole surface to be sent again, after which the display, the LED and the fader
    // must agree with the two values written.
    companion().updateRemote();
    EXPECT_EQ(surface.line(SimulatedSurface::Lower).mid(28, 6), "64    ");
    EXPECT_EQ(surface.led(10), 0) << "part 2 muted";
    // Integer division drops the fraction: 65472 / 127 gives 515.
    EXPECT_EQ(surface.faderPosition(0), 64 * 1023 / 127);
}

TEST_F(SurfaceEndToEnd, PressingKey0LightsItsLedAndAsksForPartDetail1)
{
    // The checks follow at once, without waiting, so the loopback has to deliver the message and
    // the editor's answers before this call returns.
    surfaceOnPair.send(surface.pressKey(0));
    surfaceOnPair.send(surface.releaseKey(0));
    EXPECT_EQ(surface.led(0), 127);
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(windows.front(), std::make_tuple(1, 0, -1)) << "part detail 1, its first tab";
}

TEST_F(SurfaceEndToEnd, MovingFader2SetsPart3sVolumeInTheDevice)
{
    // The position goes over pair 1 to the memory API, which scales it to 127, stores it and
    // passes it over pair 0 to the rack. Both ends are checked, since either could change without
    // the other.
    surfaceOnPair.send(surface.moveFader(2, 1023));
    EXPECT_EQ(rack.editByte(0x37, 2, 0x0D), std::optional<uint8_t>(127));
    EXPECT_EQ(facade().GetValue(0x37, 2, 0x0D), 127);
    ASSERT_FALSE(focus.empty());
    EXPECT_EQ(focus.back(), std::make_tuple(0x37, 2, 0x0D)) << "the focus moves to what the surface changed";
    // Column 14 is segment 2, the strip of the moved fader.
    EXPECT_EQ(surface.line(SimulatedSurface::Lower).mid(14, 6), "127   ") << "the fader values show";
}

TEST_F(SurfaceEndToEnd, AnEncoderStepsTheFieldOnTheDeviceAndTheDisplay)
{
    // Twelve steps down from the initial volume of 100 give 88, the same in the rack and on the
    // display.
    surfaceOnPair.send(surface.turnEncoder(4, -12));
    EXPECT_EQ(rack.editByte(0x37, 0, 0x0D), std::optional<uint8_t>(88));
    EXPECT_EQ(surface.line(SimulatedSurface::Lower).mid(28, 6), "88    ");
}

}  // namespace

namespace {

TEST_F(SurfaceEndToEnd, TheBankEncoderSelectsTheNextBankOnTheDevice)
{
    // One step of encoder 0 changes a bank that is held in two bytes, 3F and 01 at offsets 00 and
    // 01, so both must reach the rack. The byte at offset 02 is expected to be 0 after the change.
    surfaceOnPair.send(surface.turnEncoder(0, 1));
    EXPECT_EQ(rack.editByte(0x37, 0, 0x00), std::optional<uint8_t>(0x3F));
    EXPECT_EQ(rack.editByte(0x37, 0, 0x01), std::optional<uint8_t>(0x01)) << "PRE2 follows PRE1";
    EXPECT_EQ(rack.editByte(0x37, 0, 0x02), std::optional<uint8_t>(0));
    EXPECT_EQ(surface.line(SimulatedSurface::Lower).left(6), "PRE2  ");
}

}  // namespace
