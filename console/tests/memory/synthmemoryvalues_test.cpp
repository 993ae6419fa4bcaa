// Values of every assign style through the device-memory facade and the switch bits, on
// the shipped definitions with a block of one parameter per style added.
#include "console/memory/synthmemory.h"
#include "console/tests/fixtures/recordingport.h"
#include "console/tests/fixtures/shippedcopy.h"

#include <gtest/gtest.h>

namespace {

// The definition file of the multi map, named relative to the shipped copy that the fixture edits.
constexpr char kMultiFile[] = "TERLA-RACK/LQTERLA-RACK.tpm";

// Element 3A: one parameter per style, each exactly as long as its device bytes.
const char kStyleBlock[] =
    "[BlkStyles]\r\nMemSize=26\r\nmidi=0\r\nadrsInfoSize=1\r\ninfo0=3A0000,3A0019,000000,000000,26\r\n"
    "Name=Styles\r\nBlkPrmSize=10\r\nsize=26\r\n"
    "0=3A0000,0,0,4,00,0F,00,1,-1,-1,Style1\r\n1=3A0000,0,0,4,00,0F,00\r\n2=3A0000,0,0,4,00,0F,00\r\n"
    "3=3A0000,0,0,4,00,0F,00\r\n"
    "4=3A0004,0,4,2,00,0F,00,2,-1,-1,Style2\r\n5=3A0004,0,4,2,00,0F,00\r\n"
    "6=3A0006,0,6,4,00,0F,00,6,-1,-1,Style6\r\n7=3A0006,0,6,4,00,0F,00\r\n8=3A0006,0,6,4,00,0F,00\r\n"
    "9=3A0006,0,6,4,00,0F,00\r\n"
    "10=3A000A,0,10,2,00,7F,00,4,-1,-1,Style4\r\n11=3A000A,0,10,2,00,7F,00\r\n"
    "12=3A000C,0,12,3,00,7F,00,7,-1,-1,Style7\r\n13=3A000C,0,12,3,00,7F,00\r\n14=3A000C,0,12,3,00,7F,00\r\n"
    "15=3A000F,0,15,4,00,7F,00,8,-1,-1,Style8\r\n16=3A000F,0,15,4,00,7F,00\r\n17=3A000F,0,15,4,00,7F,00\r\n"
    "18=3A000F,0,15,4,00,7F,00\r\n"
    "19=3A0013,0,19,1,00,FF,00,5,-1,-1,Style5\r\n"
    "20=3A0014,0,20,2,00,FF,00,0,-1,-1,Style0\r\n21=3A0014,0,20,2,00,FF,00\r\n"
    "22=3A0016,0,22,2,00,7F,00,3,-1,-1,Style3\r\n23=3A0016,0,22,2,00,7F,00\r\n"
    "24=3A0018,0,24,2,00,00,00,100,-1,-1,Table\r\n25=3A0018,0,24,2,00,00,00\r\n";

// Edits a copy of the shipped definitions, loads a device memory from it and attaches a recording
// port to the multi map. A test can then compare a value with the bytes sent for it.
class StyleValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list grows from 23 to 24 entries, so the new block takes index 23. Both the size and
        // the entry must change together.
        ASSERT_TRUE(copy.Replace(kMultiFile, "[block_list]\r\nsize=23\r\n", "[block_list]\r\nsize=24\r\n"));
        ASSERT_TRUE(copy.Replace(kMultiFile, "22=BlkPluginAudition\r\n", "22=BlkPluginAudition\r\n23=BlkStyles\r\n"));
        // The rows follow one pattern: row 4 starts a parameter at offset 4 that is 2 bytes long
        // and has style 2, and row 5 repeats the address for its second byte. The ten lengths 4,
        // 2, 4, 2, 3, 4, 1, 2, 2 and 2 add up to MemSize, 26.
        ASSERT_TRUE(copy.Replace(kMultiFile, "[BlkSystem]\r\n", QByteArray(kStyleBlock) + "[BlkSystem]\r\n"));
        // Part 0's first switch byte becomes a two-byte parameter of style 2 (one value byte).
        ASSERT_TRUE(copy.Replace(kMultiFile, "31=37001F,0,31,1,00,7F,7F,0,38,-1,Rcv Switch 1",
                                 "31=37001F,0,31,2,00,0F,00,2,38,-1,Rcv Switch 1"));
        // The second row takes the address and offset of the first, which makes it the second byte
        // of that parameter instead of a switch byte of its own.
        ASSERT_TRUE(copy.Replace(kMultiFile, "32=370020,0,32,1,00,7F,2B,0,38,-1,Rcv Switch 2",
                                 "32=37001F,0,31,2,00,0F,00"));
        // The definitions are read during construction, so the edits above have to be finished by
        // now.
        memory = std::make_unique<CSynthMemory>(nullptr);
        ASSERT_NE(memory->MultiMap(), nullptr);
        memory->MultiMap()->SetMidiPort(&device, 0);
    }

    ShippedCopy copy;
    std::unique_ptr<CSynthMemory> memory;
    RecordingPort device;
};

TEST_F(StyleValues, EveryStyleWritesItsDeviceBytesAndReadsItsValueBack)
{
    // The value 0x1234 shows the split best: style 1 sends its four nibbles as 01 02 03 04. In
    // style 4 the bytes carry seven bits each, so 0x3FFF becomes 7F 7F. The table style sends the
    // bytes of the chosen entry, 02 00 for entry 3.
    const struct {
        const char* name;
        int low;
        int value;
        const char* sent;  // address and device bytes of the message
        int highest;
    } cases[] = {
        {"1: two value bytes in four nibbles", 0x00, 0x1234, "3A 00 00 01 02 03 04", 0xFFFF},
        {"2: one value byte in two nibbles", 0x04, 0xAB, "3A 00 04 0A 0B", 0xFF},
        {"6: nibble pairs", 0x06, 0x1234, "3A 00 06 01 02 03 04", 0xFFFF},
        {"4: fourteen bits", 0x0A, 0x3FFF, "3A 00 0A 7F 7F", 0x3FFF},
        {"7: twenty-one bits", 0x0C, 0x1FFFFF, "3A 00 0C 7F 7F 7F", 0x1FFFFF},
        {"8: twenty-eight bits", 0x0F, 0x0FFFFFFF, "3A 00 0F 7F 7F 7F 7F", 0x0FFFFFFF},
        {"5: seven bits", 0x13, 0x7F, "3A 00 13 7F", 0x7F},
        {"0: the bytes as they are", 0x14, 0x7F01, "3A 00 14 7F 01", 0xFFFF},
        {"3: three and seven bits", 0x16, 0x057F, "3A 00 16 05 7F", 0x077F},
        {"table: entry 3 of the reverb types", 0x18, 3, "3A 00 18 02 00", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what earlier cases sent, so that the count of one below covers this write only. A
        // parameter of several bytes must go out as a single message.
        device.TakeMessages();
        ASSERT_TRUE(memory->SetValue(0x3A, 0, c.low, c.value));
        const QByteArrayList sent = device.TakeMessages();
        ASSERT_EQ(sent.size(), 1);
        // Compares the header, address and data. The closing space requires that something follows
        // the data, but what follows is not compared.
        EXPECT_TRUE(sent.front().startsWith(QByteArray("F0 7D 10 5A ") + c.sent + " ")) << sent.front().constData();
        EXPECT_EQ(memory->GetValue(0x3A, 0, c.low), c.value);
        EXPECT_EQ(memory->GetMinValue(0x3A, 0, c.low), 0);
        // The limit comes from the row's bytes and the style together: style 5 has FF in its row,
        // yet its highest value is 0x7F because it carries seven bits.
        EXPECT_EQ(memory->GetMaxValue(0x3A, 0, c.low), c.highest);
    }
}

// What a message cannot carry, or the parameter cannot hold, is neither stored nor sent.
TEST_F(StyleValues, AValueOutsideTheRangeOrBeyondSevenBitsIsRefused)
{
    // Several values would pass if they were cut to a byte: 0x100 + 100 has the low byte 100, a
    // legal volume. 0x0180 lies below that parameter's maximum of 0xFFFF and is refused only for
    // its byte 0x80. Switch 23 is 2 * 8 + 7, bit 7 of the third switch byte.
    const struct {
        const char* name;
        int high, middle, low;
        int value;
    } cases[] = {
        {"below the minimum (velocity low 1-127)", 0x37, 0, 0x05, 0},
        {"above the maximum (volume 0-127)", 0x37, 0, 0x0D, 128},
        {"negative", 0x37, 0, 0x0D, -1},
        {"past the parameter's bytes", 0x37, 0, 0x0D, 0x100 + 100},
        {"name character 0x80 (00-7F)", 0x36, 0, 0x00, 0x80},
        {"two bytes above the maximum (detune 0-256)", 0x37, 0, 0x10, 257},
        {"two bytes in range but a device byte 0x80", 0x3A, 0, 0x14, 0x0180},
        {"switch bit 7 of a seven-bit byte", 2, 0, 23, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read afresh for each case, because a refusal must leave the current value, whatever it
        // is.
        const int before = memory->GetValue(c.high, c.middle, c.low);
        device.TakeMessages();
        EXPECT_FALSE(memory->SetValue(c.high, c.middle, c.low, c.value));
        EXPECT_TRUE(device.TakeMessages().isEmpty());
        EXPECT_EQ(memory->GetValue(c.high, c.middle, c.low), before);
    }
    // The limits are inclusive: 256 is accepted where 257 was refused, and 1 where 0 was.
    EXPECT_TRUE(memory->SetValue(0x37, 0, 0x10, 256)) << "the maximum itself";
    EXPECT_TRUE(memory->SetValue(0x37, 0, 0x05, 1)) << "the minimum itself";
}

TEST_F(StyleValues, SwitchBitsOfAStyleWithAShorterValueKeepTheOtherBits)
{
    // Sets 0x01, 0x08 and 0x80, which gives 0x89. Bit 7 is allowed here because the value byte
    // travels as two nibbles.
    for (int bit : {0, 3, 7})
        ASSERT_TRUE(memory->SetValue(2, 0, bit, 1)) << "bit " << bit;
    // Clearing bit 3 takes 0x89 to 0x81; bits 0 and 7 must survive the rewrite of the byte.
    ASSERT_TRUE(memory->SetValue(2, 0, 3, 0));
    for (int bit = 0; bit < 8; ++bit)
        EXPECT_EQ(memory->GetValue(2, 0, bit), bit == 0 || bit == 7 ? 1 : 0) << "bit " << bit;
    // Reads the same byte through its parameter address, which shows that the switches and the
    // parameter share one storage.
    EXPECT_EQ(memory->GetValue(0x37, 0, 0x1F), 0x81);
}

}  // namespace
