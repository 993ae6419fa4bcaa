// The display's messages: full lines, partial messages and the widths of long texts.
#include "console/surface/lcddisplay.h"

#include <gtest/gtest.h>

namespace {

// Eight six-character segments on each line, set out seven columns apart so that a blank column
// separates neighbours.
class Lcd : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<LCD_ADDR_LIST> segments;
        for (int i = 0; i < 8; ++i)
            segments.push_back(LCD_ADDR_LIST{uint8_t(7 * i), uint8_t(0x38 + 7 * i), 0, 0});
        // These two numbers come back as the second and fourth byte of each display message, F0 7D
        // 10 2C.
        lcd.Setup(segments, 0x7D, 0x2C);
    }
    static QByteArray Hex(const QByteArray& message) { return message.toHex(' ').toUpper(); }
    CLcdDisplay lcd;
};

TEST_F(Lcd, AFullLineIsSixtyThreeBytesWithTheWholeShadow)
{
    const QByteArray upper = lcd.MakeLcdMsg(2, 1, true, "Volume", 6);
    // Six header bytes, one address byte, 55 characters and the closing F7 make 63. Segment 2
    // starts at column 2 * 7 = 14, which leaves 35 blanks after a six-character text.
    ASSERT_EQ(upper.size(), 63);
    EXPECT_TRUE(Hex(upper).startsWith("F0 7D 10 2C 0E 60 00 "));
    EXPECT_EQ(upper.mid(7, 55), QByteArray(14, ' ') + "Volume" + QByteArray(35, ' '));
    EXPECT_EQ(uint8_t(upper.back()), 0xF7);
    const QByteArray lower = lcd.MakeLcdMsg(0, 0, false, "100", 3);
    EXPECT_TRUE(Hex(lower).startsWith("F0 7D 10 2C 0E 60 38 31 30 30 20"));
    EXPECT_TRUE(lcd.MakeLcdMsg(9, 1, true, "x", 1).isEmpty()) << "beyond the segments";
    EXPECT_TRUE(lcd.MakeLcdMsg(0, 1, true, "x", 0).isEmpty());
}

struct PartCase {
    const char* name;
    int segment;
    int line;
    const char* hex;  // empty: not built
};

void PrintTo(const PartCase& c, std::ostream* os) { *os << c.name; }

class LcdPart : public Lcd, public ::testing::WithParamInterface<PartCase> {};

TEST_P(LcdPart, IsTheSmallestMessage)
{
    const PartCase& c = GetParam();
    EXPECT_EQ(Hex(lcd.MakeLcdPartMsg(c.segment, c.line, "ABCDEF", 6)), QByteArray(c.hex));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LcdPart,
    ::testing::Values(PartCase{"SegmentZeroIsFourteenBytes", 0, 0, "F0 7D 10 2C 0E 60 38 41 42 43 44 45 46 F7"},
                      PartCase{"OtherSegmentsAddTheBlankBefore", 3, 0, "F0 7D 10 2C 0E 60 4C 20 41 42 43 44 45 46 F7"},
                      PartCase{"UpperLine", 7, 1, "F0 7D 10 2C 0E 60 30 20 41 42 43 44 45 46 F7"},
                      PartCase{"NoSuchSegment", 8, 0, ""}));

TEST_F(Lcd, ColumnsStayOnTheLine)
{
    EXPECT_EQ(lcd.LcdColumn(3, 0, 0), 21);
    // Segment 7 starts at column 49, where ten characters would run to 59; 55 - 10 = 45 is the
    // last column from which they fit.
    EXPECT_EQ(lcd.LcdColumn(7, 0, 10), 45) << "a long text at the last segment moves left";
    EXPECT_EQ(lcd.LcdColumn(9, 0, 0), 0);
    // A text longer than the whole line cannot fit at any column, so it gets column 0, as an
    // unknown segment does.
    EXPECT_EQ(lcd.LcdColumn(0, 0, 80), 0);
}

TEST_F(Lcd, ALongTextSpillsAndKeepsItsWidthUntilTheNextFullDisplay)
{
    const QByteArray first = lcd.MakeLcdTextMsg(2, 0, "Ten chars!", 1);
    // Two segments with the gap between them cover 2 * 7 - 1 = 13 columns. The other nine bytes
    // are the header, the address, the blank in front and F7.
    EXPECT_EQ(first.size(), 9 + 13) << "two segments: 13 characters";
    EXPECT_EQ(first.mid(8, 13), "Ten chars!   ");
    EXPECT_EQ(lcd.StoredWidth(2, 0), 2);
    // The stored width of two segments still applies to this short text; with one segment only,
    // the tail of the first text would stay on the display.
    const QByteArray later = lcd.MakeLcdTextMsg(2, 0, "12", 1);
    EXPECT_EQ(later.mid(8, 13), "12           ") << "the spill is cleared as well";
    lcd.ResetSegmentWidths();
    EXPECT_EQ(lcd.MakeLcdTextMsg(2, 0, "12", 1).size(), 9 + 6);
}

TEST_F(Lcd, ALongTextAtTheLastSegmentEndsAtTheLineEnd)
{
    const QByteArray message = lcd.MakeLcdTextMsg(7, 0, "Ten chars!", 1);
    // Segment 6 starts at 62 hex, and the blank in front makes it 61. Three blanks then push the
    // text to column 45, so that it ends with the line.
    EXPECT_EQ(Hex(message.left(8)), "F0 7D 10 2C 0E 60 61 20") << "starts one segment earlier";
    EXPECT_EQ(message.mid(8, 13), "   Ten chars!");
}

// A voice name from a library file may hold any byte; inside a system-exclusive message
// every data byte is 7-bit.
TEST_F(Lcd, CharactersAboveSevenBitsAreSentAsQuestionMarks)
{
    // F7 matters most here: sent unchanged, it would end the message in the middle of the name.
    const char name[] = "A\xE9\xF7Z";
    EXPECT_EQ(Hex(lcd.MakeLcdPartMsg(0, 0, name, 4)), "F0 7D 10 2C 0E 60 38 41 3F 3F 5A F7");
    const QByteArray line = lcd.MakeLcdMsg(1, 1, true, name, 4);
    EXPECT_EQ(line.mid(7 + 7, 4), "A??Z");
    // The replacement is in the shadow too, so later full lines, which are built from it, repeat
    // the question marks and not the raw bytes.
    EXPECT_EQ(lcd.Shadow(1).mid(7, 4), "A??Z");
    EXPECT_EQ(lcd.MakeLcdTextMsg(2, 0, QByteArray("\x80long name"), 1).mid(8, 10), "?long name");
    for (const QByteArray& m : {lcd.MakeLcdPartMsg(3, 0, name, 4), lcd.MakeLcdMsg(0, 0, false, name, 4)}) {
        // The first and last bytes are F0 and F7, the only ones that may have the top bit set.
        for (int i = 1; i + 1 < m.size(); ++i)
            EXPECT_LT(uint8_t(m[i]), 0x80) << "byte " << i;
    }
}

}  // namespace

namespace {

TEST(LcdAddresses, PastTheLineSendNoFieldAndWriteNoShadow)
{
    CLcdDisplay lcd;
    lcd.Setup({LCD_ADDR_LIST{0x00, 0x38, 0, 0}, LCD_ADDR_LIST{0x70, 0xF0, 0, 0}}, 0x7D, 0x2C);
    EXPECT_TRUE(lcd.MakeLcdTextMsg(1, 0, "text", 1).isEmpty());
    EXPECT_EQ(lcd.MakeLcdMsg(1, 0, true, "text", 4).size(), 63) << "the line itself still goes";
    EXPECT_EQ(lcd.Shadow(0), QByteArray(CLcdDisplay::kLineLength, ' '));
}

}  // namespace
