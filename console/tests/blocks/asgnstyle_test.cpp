/*
 * Checks how parameter bytes in the device's form turn into plain value bytes and back, by
 * numbered styles. The free functions DecodeValue and EncodeValue are driven first, unbounded by
 * the parameter's length; CAsgnStyle then adds the length check and the bounds. Styles below 100
 * are built in and work on a CAsgnStyle that has loaded nothing. Styles from 100 up number the
 * rows of a definition file, so they need LoadAssignStyles first, and the boards must be in their
 * list before that call because one table takes its entries from them.
 */
#include "console/blocks/asgnstyle.h"
#include "console/blocks/builtinencoding.h"
#include "console/blocks/pluginboardblk.h"
#include "console/tests/fixtures/definitionfile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

uint8_t* U(QByteArray& bytes)
{
    // The non-const data() detaches the array, so writes through the pointer reach this array
    // alone. The pointer holds until the array is resized.
    return reinterpret_cast<uint8_t*>(bytes.data());
}

struct CodecCase {
    const char* name;
    int style;
    // Handed on unchecked: style 1 with length 2 still reads four device bytes, 01 02 03 04, to
    // give 12 34. CAsgnStyle refuses such a length.
    int length;
    const char* from;
    const char* to;  // the first bytes written; the rest of the output stays
};

// Runs one conversion into a buffer prefilled with AA, in a separate buffer and in place.
QByteArray Convert(int (*convert)(int, const uint8_t*, uint8_t*, int), const CodecCase& c, bool inPlace)
{
    QByteArray in = Hex(c.from);
    // The padding leaves room for results longer than their input, as when 12 34 encodes in place
    // to 01 02 03 04, and keeps the byte after each result inside the buffer.
    in.append(QByteArray(8, char(0xAA)));
    QByteArray out(in.size(), char(0xAA));
    // In place, the output overwrites the input, so a style that writes a byte before it has read
    // it gives a wrong result here.
    if (inPlace) {
        convert(c.style, U(in), U(in), c.length);
        return in;
    }
    convert(c.style, U(in), U(out), c.length);
    return out;
}

TEST(BuiltInEncodings, DecodeDeviceBytesToValueBytes)
{
    // Styles 4, 7 and 8 join groups of seven bits, the first byte highest: 01 00 in style 4 is 1 *
    // 128 = 0080, and 01 00 00 00 in style 8 is 1 shifted left by 21 = 00200000. Styles 1, 2 and 6
    // join nibbles, so 0A 0B gives AB.
    const CodecCase cases[] = {
        {"1: nibbles to two bytes", 1, 2, "01020304", "1234"},
        {"2: nibbles to one byte", 2, 1, "0A0B", "AB"},
        {"3: seven and three bits", 3, 2, "057F", "057F"},
        {"3: carried bit", 3, 2, "0100", "0100"},
        {"4: 14 bits, top", 4, 2, "7F7F", "3FFF"},
        {"4: 14 bits, 128", 4, 2, "0100", "0080"},
        {"5: low seven bits", 5, 3, "80FF7F", "007F7F"},
        {"6: nibble pairs", 6, 4, "01020304", "1234"},
        {"6: odd byte ignored", 6, 3, "0F0F01", "FF"},
        {"7: 21 bits", 7, 3, "7F7F7F", "1FFFFF"},
        {"8: 28 bits", 8, 4, "01000000", "00200000"},
        {"8: top", 8, 4, "7F7F7F7F", "0FFFFFFF"},
        {"0 copies", 0, 2, "8182", "8182"},
        {"9 copies", 9, 1, "FF", "FF"},
        {"-1 copies", -1, 3, "010203", "010203"},
    };
    for (const CodecCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray expected = Hex(c.to);
        EXPECT_EQ(Convert(DecodeValue, c, false).left(expected.size()).toHex(), expected.toHex());
        // Looked at only with separate buffers. In place, the byte after the result is left over
        // from the input, such as 03 after style 1 has written 12 34.
        EXPECT_EQ(Convert(DecodeValue, c, false).at(expected.size()), char(0xAA)) << "nothing beyond";
        EXPECT_EQ(Convert(DecodeValue, c, true).left(expected.size()).toHex(), expected.toHex()) << "in place";
    }
}

TEST(BuiltInEncodings, EncodeValueBytesToDeviceBytes)
{
    // Style 3 is no mirror of its decoding: 0080 encodes to 01 00, which decodes to 0100. For
    // style 7, 004000 is 16384, or 1 shifted left by 14, so only the first of the three bytes is
    // set.
    const CodecCase cases[] = {
        {"1", 1, 2, "1234", "01020304"},
        {"2", 2, 1, "AB", "0A0B"},
        {"3: the same split", 3, 2, "0080", "0100"},
        {"4: 14 bits", 4, 2, "3FFF", "7F7F"},
        {"4: 128", 4, 2, "0080", "0100"},
        {"5", 5, 3, "80FF7F", "007F7F"},
        {"6: each byte to two nibbles", 6, 4, "1234", "01020304"},
        {"7", 7, 3, "1FFFFF", "7F7F7F"},
        {"7: 16384", 7, 3, "004000", "010000"},
        {"8", 8, 4, "00200000", "01000000"},
        {"0 copies", 0, 2, "8182", "8182"},
        {"9 copies", 9, 2, "8182", "8182"},
    };
    for (const CodecCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray expected = Hex(c.to);
        EXPECT_EQ(Convert(EncodeValue, c, false).left(expected.size()).toHex(), expected.toHex());
        EXPECT_EQ(Convert(EncodeValue, c, true).left(expected.size()).toHex(), expected.toHex()) << "in place";
    }
}

// A parameter shorter than the bytes its built-in style reads or writes cannot take it: the
// conversions refuse it and touch nothing past the parameter's bytes.
TEST(BuiltInEncodings, ParametersShorterThanTheirStylesBytesAreRefused)
{
    // Each refused row is one byte short of what its style needs: four for styles 1 and 8, two for
    // 2, 3 and 4, three for 7. Styles 5, 6 and 0 work byte by byte or pair by pair and accept a
    // single byte.
    const struct {
        int style;
        int length;
        bool fits;
    } cases[] = {
        {1, 3, false}, {1, 4, true}, {2, 1, false}, {2, 2, true}, {3, 1, false}, {3, 2, true},
        {4, 1, false}, {4, 2, true}, {7, 2, false}, {7, 3, true}, {8, 3, false}, {8, 4, true},
        {5, 1, true},  {6, 1, true}, {0, 1, true},
    };
    const CAsgnStyle styles;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << ", length " << c.length);
        const QByteArray in = Hex("0102030405060708");
        // Takes a pointer to member, so that the four conversions, which share one signature, go
        // through the same checks.
        const auto run = [&](auto convert) {
            QByteArray out(8, char(0xAA));
            const int result = (styles.*convert)(c.style, reinterpret_cast<const uint8_t*>(in.constData()),
                                                 U(out), c.length);
            EXPECT_EQ(result, c.fits ? 1 : 0);
            EXPECT_EQ(out.mid(c.length), QByteArray(8 - c.length, char(0xAA))) << "nothing past the parameter";
            // A refusal must come before the first write, so even the parameter's own bytes still
            // hold AA.
            if (!c.fits)
                EXPECT_EQ(out, QByteArray(8, char(0xAA)));
        };
        run(&CAsgnStyle::Decode);
        run(&CAsgnStyle::Encode);
        // For built-in styles the bounds are range bytes put through the decoder, so the same
        // minimum length applies to them.
        run(&CAsgnStyle::MinValue);
        run(&CAsgnStyle::MaxValue);
    }
}

// Buffers exactly as long as each form, on the heap, so that the sanitizer build sees any
// read or write past them.
TEST(BuiltInEncodings, EachSideTouchesOnlyItsOwnBytes)
{
    const struct {
        int style;
        int length;
        const char* device;
        const char* value;
    } cases[] = {
        {1, 4, "01020304", "1234"}, {2, 2, "0A0B", "AB"}, {6, 4, "01020304", "1234"},
        {6, 3, "0F0F", "FF"},       {7, 3, "7F7F7F", "1FFFFF"}, {0, 2, "8182", "8182"},
    };
    const CAsgnStyle styles;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << ", length " << c.length);
        // Two hex digits make one byte: "1234" means that style 1 with length 4 yields two value
        // bytes. Style 6 with length 3 yields one, as the odd byte has no partner.
        EXPECT_EQ(styles.ValueSize(c.style, c.length), int(qstrlen(c.value) / 2));
        const QByteArray expectedValue = Hex(c.value);
        const QByteArray expectedDevice = Hex(c.device);
        std::vector<uint8_t> value(expectedValue.begin(), expectedValue.end());
        // As long as the parameter, which can be more than the form fills: style 6 with length 3
        // writes 0F 0F and leaves the third byte out of the comparison below.
        std::vector<uint8_t> device(size_t(c.length), 0);
        // Encoding runs first because its output is what the decoder then reads.
        ASSERT_EQ(styles.Encode(c.style, value.data(), device.data(), c.length), 1);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(device.data()), expectedDevice.size()), expectedDevice);
        std::vector<uint8_t> decoded(value.size(), 0);
        ASSERT_EQ(styles.Decode(c.style, device.data(), decoded.data(), c.length), 1);
        EXPECT_EQ(decoded, value);
    }
}

TEST(BuiltInEncodings, EncodingUndoesDecoding)
{
    // Style 5 is left out because it drops the top bit: 80 decodes to 00 and nothing can bring the
    // bit back.
    for (int style : {1, 2, 3, 4, 6, 7, 8}) {
        SCOPED_TRACE(style);
        for (const char* device : {"01020304", "0F000F00", "00000000", "07070707"}) {
            QByteArray d = Hex(device);
            // The first byte is cut to three bits for these two styles, so 0F becomes 07 before
            // the round trip starts.
            if (style == 3 || style == 4)
                d[0] = char(d[0] & 0x07);
            QByteArray v(4, '\0'), back(4, '\0');
            DecodeValue(style, U(d), U(v), 4);
            EncodeValue(style, U(v), U(back), 4);
            // Compares only the device bytes that the style uses: two for 2, 3 and 4, three for 7,
            // four for 1, 6 and 8. Bytes after them are not part of the round trip.
            const int n = style == 2 || style == 3 || style == 4 ? 2 : style == 7 ? 3 : 4;
            EXPECT_EQ(back.left(n).toHex(), d.left(n).toHex()) << device;
        }
    }
}

// Row n of AssignStyleList is style 100 + n and holds minimum, maximum and the index of a table in
// AssignStyleDataList. Row 3 names table 7 where only 0 to 2 exist; the load accepts that, and
// converting with style 103 fails. In a table, the row number is the value and the row's hex text
// is the device form, prmSize bytes long.
const char kTables[] =
    "[AssignStyleList]\n"
    "size=4\n"
    "0=0,2,0\n"
    "1=-1,5,1\n"
    "2=0,3,2\n"
    "3=0,1,7\n"
    "[AssignStyleDataList]\n"
    "size=3\n"
    "0=Steps\n"
    "1=Bytes\n"
    "2=PlugInBoardType\n"
    "[Steps]\n"
    "prmSize=2\n"
    "size=3\n"
    "0=0010\n"
    "1=0020\n"
    "2=0040\n"
    "[Bytes]\n"
    "prmSize=1\n"
    "size=2\n"
    "0=05\n"
    "1=07\n"
    "[PlugInBoardType]\n"
    "prmSize=3\n"
    "size=2\n"
    "0=000000\n"
    "1=FFFFFF\n";

class AsgnStyleTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The boards go in before the load, which builds the PlugInBoardType entries from them:
        // MSB, LSB and product number, so 40 01 01 and 40 02 02.
        for (auto [msb, lsb, product] : {std::tuple{0x40, 1, 1}, std::tuple{0x40, 2, 2}}) {
            PLUGIN_BOARD_DATA board;
            board.MSB = uint8_t(msb);
            board.LSB = uint8_t(lsb);
            board.ProductNo = uint8_t(product);
            m_boards.AddBoard(board);
        }
        ASSERT_EQ(m_styles.LoadAssignStyles(WriteDefinition(m_dir, "styles.tpm", kTables), &m_boards), 1);
    }

    // Empty when the conversion fails.
    QByteArray Decode(int style, const char* device)
    {
        // The output is as long as the input and prefilled with AA, so a byte that a conversion
        // fails to write shows up in the comparison.
        QByteArray d = Hex(device), v(d.size(), char(0xAA));
        return m_styles.Decode(style, U(d), U(v), int(d.size())) ? v : QByteArray();
    }
    QByteArray Encode(int style, const char* value)
    {
        QByteArray v = Hex(value), d(v.size(), char(0xAA));
        return m_styles.Encode(style, U(v), U(d), int(v.size())) ? d : QByteArray();
    }

    QTemporaryDir m_dir;
    CPlugInBoardBlk m_boards;
    CAsgnStyle m_styles;
};

TEST_F(AsgnStyleTables, EntriesNumberTheValues)
{
    // Decoding searches the table for the bytes and answers with the row number; encoding goes the
    // other way. 0020 is row 1 of Steps, and value 2 gives row 2, 0040.
    EXPECT_EQ(Decode(100, "0020"), Hex("0001"));
    EXPECT_EQ(Decode(100, "0030"), QByteArray()) << "no entry";
    EXPECT_EQ(Encode(100, "0002"), Hex("0040"));
    EXPECT_EQ(Encode(100, "0003"), QByteArray()) << "beyond the entries";
    EXPECT_EQ(Encode(101, "0000"), Hex("0005")) << "a short entry is right-aligned";
    EXPECT_EQ(Decode(101, "0007"), Hex("0001")) << "and found the same way";
    // Every byte counts in the search: the entry 07 stands for 00 07 in a two-byte parameter, so
    // 01 07 finds nothing.
    EXPECT_EQ(Decode(101, "0107"), QByteArray());
    EXPECT_EQ(Encode(100, "01"), Hex("20")) << "a long entry keeps its last bytes";
    EXPECT_EQ(Encode(103, "00"), QByteArray()) << "the row names no table";
    EXPECT_EQ(Encode(104, "00"), QByteArray()) << "no such row";
    EXPECT_EQ(Decode(99, "1234"), Hex("1234")) << "below 100: built in";
}

TEST_F(AsgnStyleTables, BoundsComeFromTheRowForTableStyles)
{
    // A table style takes its bounds from its row and ignores these range bytes; style 4 below
    // decodes them.
    QByteArray range = Hex("1234"), value(2, '\0');
    ASSERT_EQ(m_styles.MinValue(101, U(range), U(value), 2), 1);
    // The row's minimum of -1, written as two bytes.
    EXPECT_EQ(value, Hex("FFFF"));
    ASSERT_EQ(m_styles.MaxValue(101, U(range), U(value), 2), 1);
    EXPECT_EQ(value, Hex("0005"));
    ASSERT_EQ(m_styles.MinValue(4, U(range), U(value), 2), 1);
    // Seven-bit groups again: 12 hex is 18, 18 * 128 = 0900 hex, plus 34 gives 0934.
    EXPECT_EQ(value, Hex("0934")) << "built in: the range bytes decoded";
    EXPECT_EQ(m_styles.MaxValue(104, U(range), U(value), 2), 0);
}

TEST_F(AsgnStyleTables, BoardTypeTableTakesOneEntryPerBoard)
{
    // Row 0 comes from the file and the boards follow it.
    EXPECT_EQ(Encode(102, "000000"), Hex("000000"));
    EXPECT_EQ(Encode(102, "000001"), Hex("400101"));
    EXPECT_EQ(Encode(102, "000002"), Hex("400202"));
    // Two file rows and two boards make four entries. Index 3 therefore exists, but holds zeros
    // and not the file's FFFFFF; index 4 is past the end.
    EXPECT_EQ(Encode(102, "000003"), Hex("000000")) << "rows after the boards are not read";
    EXPECT_EQ(Encode(102, "000004"), QByteArray());
    EXPECT_EQ(Decode(102, "400202"), Hex("000002"));
}

TEST(AsgnStyleLoad, BrokenTablesFailTheLoad)
{
    // Each row breaks one thing in kTables. In the last one, row 0 is lengthened along with
    // prmSize, so only the three-byte board entries are too short for the four bytes asked.
    const struct {
        const char* name;
        const char* from;
        const char* to;
    } cases[] = {
        {"entry shorter than its size", "1=0020\n", "1=002\n"},
        {"missing entry row", "2=0040\n", ""},
        {"missing list row", "3=0,1,7\n", ""},
        {"missing data section", "[Bytes]\n", "[Other]\n"},
        {"missing prmSize", "prmSize=1\n", ""},
        {"board rows longer than their text", "prmSize=3\nsize=2\n0=000000", "prmSize=4\nsize=2\n0=00000000"},
    };
    QTemporaryDir dir;
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text = kTables;
        // Without this, an edit to kTables could turn a replacement into a no-op and the case
        // would load an unbroken file.
        ASSERT_TRUE(text.contains(c.from));
        text.replace(c.from, c.to);
        CPlugInBoardBlk boards;
        // One board is needed so that the board table has an entry to build.
        boards.AddBoard(PLUGIN_BOARD_DATA{});
        CAsgnStyle styles;
        EXPECT_EQ(styles.LoadAssignStyles(WriteDefinition(dir, QString("broken%1.tpm").arg(++file), text), &boards), 0);
    }
}

}  // namespace
