// The simulated control surface: the messages it sends and what it makes of the editor's.
#include "simdevice/simulatedsurface.h"

#include <gtest/gtest.h>

namespace {

QByteArray Hex(const QByteArray& bytes)
{
    return bytes.toHex(' ').toUpper();
}

TEST(SimulatedSurface, SendsKeysFadersAndEncoders)
{
    SimulatedSurface surface;
    EXPECT_EQ(Hex(surface.pressKey(0)), "90 00 7F");
    EXPECT_EQ(Hex(surface.releaseKey(60)), "90 3C 00");
    // Keys run from 0 to 60 (3C); one past the end gives an empty message.
    EXPECT_TRUE(surface.pressKey(61).isEmpty());
    // A fader's 10 bits travel as 14, low seven first: 1023 * 16 = 16368 = 127 * 128 + 112, so 70
    // 7F.
    EXPECT_EQ(Hex(surface.moveFader(2, 1023)), "E2 70 7F");
    EXPECT_EQ(Hex(surface.moveFader(8, 400)), "E8 00 32");
    EXPECT_TRUE(surface.moveFader(9, 0).isEmpty());
    // The controller is 10 plus the encoder's number, and a negative step adds 40 to its size: 40
    // + 0C = 4C.
    EXPECT_EQ(Hex(surface.turnEncoder(4, -12)), "B0 14 4C");
    EXPECT_EQ(Hex(surface.turnEncoder(0, 15)), "B0 10 0F");
    EXPECT_TRUE(surface.turnEncoder(0, 2).isEmpty());
}

TEST(SimulatedSurface, TakesLedsMotorFadersAndTheDisplay)
{
    SimulatedSurface surface;
    surface.receive(QByteArray::fromHex("90057F"));
    EXPECT_EQ(surface.led(5), 0x7F);
    // 50 * 128 + 6 = 6406, and 6406 / 16 gives 400 with the rest dropped.
    surface.receive(QByteArray::fromHex("E00632"));
    EXPECT_EQ(surface.faderPosition(0), 400);
    surface.receive(QByteArray::fromHex("E87F7F"));
    EXPECT_EQ(surface.faderPosition(8), 1023);
    QByteArray full = QByteArray::fromHex("F07D102C0E6000") + QByteArray("Volume").leftJustified(55, ' ') +
                      QByteArray::fromHex("F7");
    surface.receive(full);
    EXPECT_EQ(surface.line(SimulatedSurface::Upper).left(7), "Volume ");
    // Position 4C is 76 and the lower line starts at 56, so the text begins at column 20, with the
    // space 20.
    surface.receive(QByteArray::fromHex("F07D102C0E604C20") + "ABCDEF" + QByteArray::fromHex("F7"));
    EXPECT_EQ(surface.line(SimulatedSurface::Lower).mid(20, 7), " ABCDEF");
    EXPECT_EQ(surface.displayMessages(), 2);
    surface.receive(QByteArray::fromHex("F07D102C0E00F7"));
    EXPECT_EQ(surface.led(5), 0);
    EXPECT_EQ(surface.line(SimulatedSurface::Upper).trimmed(), "");
}

TEST(SimulatedSurface, IgnoresWhatIsNotItsOwn)
{
    SimulatedSurface surface;
    // Key 40 is above 3C and 80 is no data byte. The next is a rack message, then comes a position
    // without text; the empty message counts as well.
    surface.receive(QByteArray::fromHex("904080"));
    surface.receive(QByteArray::fromHex("F07D105A370D0D64F7"));
    surface.receive(QByteArray::fromHex("F07D102C0E607FF7"));
    surface.receive(QByteArray());
    EXPECT_EQ(surface.ignoredMessages(), 4);
    EXPECT_EQ(surface.displayMessages(), 0);
}

}  // namespace
