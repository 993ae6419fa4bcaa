// The mixer through terla-host's parts in this process, on the loopback driver with
// terla-host's simulated rack behind "Loopback 1", the port a new project opens: the mixer
// opens with the page, its controls reach the rack with the device's own messages, and the
// rack's memory reaches the controls.
#include "host/tests/rackendtoend.h"
#include "memapi/imemapi.h"

#include <QDial>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

constexpr uint8_t MixPart = 0x37;
constexpr uint8_t VolumeParameter = 0x0D;
constexpr uint8_t PanParameter = 0x0E;
constexpr uint8_t DefaultVolume = 100;
constexpr uint8_t DefaultPan = 64;

class MixerEndToEnd : public RackEndToEnd {
protected:
    // Starts terla-host; true once the mixer shows. The editor opens its device ports on
    // "Loopback 1", where terla-host's simulated rack sits.
    bool startProgram()
    {
        return RackEndToEnd::startProgram([&] { return shownControl<QDial>("ChPan", 0) != nullptr; });
    }
};

TEST_F(MixerEndToEnd, ADragOnStrip3sPanSendsPart3sPanToTheRack)
{
    ASSERT_TRUE(startProgram());
    auto* pan = control<QDial>("ChPan", 2);
    ASSERT_NE(pan, nullptr) << "the mixer opened with the page";

    // A drag from the knob's left over its top turns strip 3's pan up, whether the knobs
    // follow the pointer round or up and down.
    const int before = pan->value();
    const QPoint centre = pan->rect().center();
    QTest::mousePress(pan, Qt::LeftButton, {}, centre + QPoint(-12, 0));
    for (const QPoint& step : {QPoint(-8, -10), QPoint(0, -14), QPoint(10, -16)})
        dragTo(pan, centre + step);
    QTest::mouseRelease(pan, Qt::LeftButton, {}, centre + QPoint(10, -16));
    const int after = pan->value();
    ASSERT_GT(after, before);

    const QList<QByteArray> sent
        = sentOnceDone([&] { return rack().editByte(MixPart, 2, PanParameter) == uint8_t(after); });
    ASSERT_FALSE(sent.isEmpty());
    // Each step of the drag is part 3's pan; the last one is where the knob stopped.
    for (const QByteArray& message : sent)
        EXPECT_EQ(message.left(7), parameterChange(MixPart, 2, PanParameter, 0).left(7)) << message.toHex().data();
    EXPECT_EQ(sent.last(), parameterChange(MixPart, 2, PanParameter, uint8_t(after))) << sent.last().toHex().data();
    EXPECT_EQ(rack().editByte(MixPart, 1, PanParameter), DefaultPan) << "the other parts kept their pan";
    EXPECT_EQ(rack().editByte(MixPart, 3, PanParameter), DefaultPan);

    EXPECT_EQ(quit(*m_program), 0);
}

TEST_F(MixerEndToEnd, MuteSendsThePartsVolumeAsZeroAndItsReleaseTheVolumeAgain)
{
    ASSERT_TRUE(startProgram());
    auto* mute = control<QAbstractButton>("MuteButton", 4);
    ASSERT_NE(mute, nullptr);
    ASSERT_EQ(rack().editByte(MixPart, 4, VolumeParameter), DefaultVolume);

    click(mute);
    EXPECT_EQ(sentOnceDone([&] { return rack().editByte(MixPart, 4, VolumeParameter) == 0; }),
              QList<QByteArray> {parameterChange(MixPart, 4, VolumeParameter, 0)});

    click(mute);
    EXPECT_EQ(sentOnceDone([&] { return rack().editByte(MixPart, 4, VolumeParameter) == DefaultVolume; }),
              QList<QByteArray> {parameterChange(MixPart, 4, VolumeParameter, DefaultVolume)});

    EXPECT_EQ(quit(*m_program), 0);
}

// Solo on strip 3 silences every other part at the rack (their volume sent as 0) and keeps
// part 3's; releasing it gives every part its volume back.
TEST_F(MixerEndToEnd, SoloSilencesTheOtherPartsAndItsReleaseRestoresThem)
{
    ASSERT_TRUE(startProgram());
    auto* solo = control<QAbstractButton>("SoloButton", 2);
    ASSERT_NE(solo, nullptr);
    const auto volumes = [&] {
        std::vector<int> shown;
        for (uint8_t part = 0; part < 16; ++part)
            shown.push_back(rack().editByte(MixPart, part, VolumeParameter).value_or(-1));
        return shown;
    };
    std::vector<int> soloed(16, 0);
    soloed[2] = DefaultVolume;
    const std::vector<int> all(16, DefaultVolume);
    ASSERT_EQ(volumes(), all);

    click(solo);
    const QList<QByteArray> sent = sentOnceDone([&] { return volumes() == soloed; });
    EXPECT_EQ(volumes(), soloed);
    for (uint8_t part = 0; part < 16; ++part) {
        if (part != 2)
            EXPECT_TRUE(sent.contains(parameterChange(MixPart, part, VolumeParameter, 0))) << int(part);
    }

    click(solo);
    sentOnceDone([&] { return volumes() == all; });
    EXPECT_EQ(volumes(), all);

    EXPECT_EQ(quit(*m_program), 0);
}

// The editor takes the device's memory from the dumps that answer its requests; a parameter
// change that the device sends on its own matches no request and is ignored.
TEST_F(MixerEndToEnd, TheRacksPanReachesTheControlWithTheMultiItSends)
{
    ASSERT_TRUE(startProgram());
    auto* pan = control<QDial>("ChPan", 2);
    ASSERT_NE(pan, nullptr);
    ASSERT_EQ(pan->value(), DefaultPan);
    auto* otherPan = control<QDial>("ChPan", 3);
    ASSERT_NE(otherPan, nullptr);

    std::vector<int> shown;
    QObject::connect(pan, &QDial::valueChanged, [&](int value) { shown.push_back(value); });

    // Sent before the multi, so it would show before the multi's value if it were taken.
    midiLoopback().inject(RackPair, parameterChange(MixPart, 2, PanParameter, 0x30));
    ASSERT_TRUE(rack().setEditByte(MixPart, 2, PanParameter, 0x20));
    ASSERT_TRUE(QMetaObject::invokeMethod(memAPIOf(pan)->MAPI_qself(), "requestMultiBulk"));
    EXPECT_TRUE(waitFor([&] { return pan->value() == 0x20; })) << pan->value();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 0x30), 0);
    EXPECT_EQ(otherPan->value(), DefaultPan);

    EXPECT_EQ(quit(*m_program), 0);
}

// The mixer has a fixed size: its frame in the workspace has a title bar and a system menu,
// and neither a minimise nor a maximise button.
TEST_F(MixerEndToEnd, TheMixersFrameHasNoMinimiseOrMaximiseButton)
{
    ASSERT_TRUE(startProgram());
    QWidget* frame = control<QDial>("ChPan", 0);
    while (frame && !qobject_cast<QMdiSubWindow*>(frame))
        frame = frame->parentWidget();
    ASSERT_NE(frame, nullptr) << "the mixer sits in the workspace";
    const Qt::WindowFlags flags = frame->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

    EXPECT_EQ(quit(*m_program), 0);
}

} // namespace
