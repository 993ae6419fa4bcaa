/*
 * Exercises the voice memory, which keeps each stored voice as one contiguous image joined from
 * the blocks of its category. VceMemTest loads a fresh map before each test, then moves data
 * between the images and the blocks' current, initial and third buffers, and checks naming,
 * addressing and the preset stream. The load tests instead alter the definition text first and
 * build their own fixture, because there the result of loading is what counts. Most checks pair an
 * accepted call with a refused one and confirm that the refusal changed nothing.
 */
#include "console/tests/fixtures/definitionfixture.h"
#include "console/tests/fixtures/voicememfixture.h"
#include "platform/tests/filesizelimit.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <cstring>
#include <ostream>
#include <string>

namespace {

// The values are the categories' positions in the definition and also go into the preset file,
// where 00000002 and 00000003 open the two preset sections.
enum Category { kUser = 0, kCurrent = 1, kPreset = 2, kCrowd = 3 };

// Image and Mark are public because the free function PresetStream reads voices through the
// fixture.
class VceMemTest : public ::testing::Test, public VoiceMemFixture {
protected:
    void SetUp() override { ASSERT_TRUE(Load()); }

public:
    QByteArray Image(int cat, int n)
    {
        // The bytes are copied, so a result survives later changes to the voice. A voice that does
        // not exist gives an empty array.
        int size = 0;
        const uint8_t* image = memory.GetVoiceImage(cat, n, &size);
        return image ? QByteArray(reinterpret_cast<const char*>(image), size) : QByteArray();
    }
    // Marks voice n of a category by its first byte.
    void Mark(int cat, int n, char mark) { memory.GetVoiceImage(cat, n, nullptr)[0] = uint8_t(mark); }

protected:
    // Blocks 0 to 2 form a User voice: 100 common bytes, 20 name bytes and 4 element records of 2
    // bytes. Blocks 3 (4 bytes) and 4 (2 records of 3 bytes) hold the duplicate pair.
    BLK* Block(int i) { return blocks.Block(i); }
    // The raw name field with its padding, 10 bytes at the start of the second block's 20-byte
    // record; GetVoiceName shows the same field as text.
    QByteArray NameBytes(int cat, int n) { return Image(cat, n).mid(100, 10); }
};

TEST_F(VceMemTest, ImageIsTheCategoryBlocksInRowOrder)
{
    const VCEMEM_INFO* user = memory.GetCategoryRecord(kUser);
    ASSERT_NE(user, nullptr);
    // 100 + 20 + 8 bytes, which also gives the block offsets 0, 100 and 120 checked below.
    EXPECT_EQ(user->imageSize, 128);
    ASSERT_EQ(user->blocks.size(), 3u);
    EXPECT_EQ(user->blocks[0].offset, 0);
    EXPECT_EQ(user->blocks[1].offset, 100);
    EXPECT_EQ(user->blocks[2].offset, 120);
    EXPECT_EQ(user->images.size(), 8u);
    // Current stores no voices of its own, so loading from it or storing to it returns 0; its edit
    // image is read from the blocks.
    EXPECT_TRUE(memory.GetCategoryRecord(kCurrent)->images.empty());
    EXPECT_EQ(memory.GetCategoryRecord(4), nullptr);
    EXPECT_EQ(memory.GetCategoryRecord(-1), nullptr);

    // Every stored voice starts as the blocks' initial data.
    QByteArray expected = Block(0)->initial + Block(1)->initial + Block(2)->initial;
    EXPECT_EQ(Image(kUser, 7), expected);
    ASSERT_NE(memory.GetDefaultImage(kUser), nullptr);
    EXPECT_EQ(*memory.GetDefaultImage(kUser), expected);
    EXPECT_EQ(memory.GetDefaultImage(kPreset), nullptr);
    EXPECT_EQ(memory.GetDefaultImage(kCurrent), nullptr);
    EXPECT_EQ(memory.TemplateCount(), 1);

    VCEMEM_CATEGORY info;
    ASSERT_TRUE(memory.GetCategoryInfo(kCrowd, &info));
    EXPECT_STREQ(info.name, "Crowd");
    EXPECT_EQ(info.voiceCount, 200);
    EXPECT_EQ(info.templateIndex, 1);
    EXPECT_EQ(info.edit, 1);
    EXPECT_EQ(info.nameLength, 3);  // all the room behind 48 00 01 in its 4-byte record
    EXPECT_FALSE(memory.GetCategoryInfo(-1, &info));
}

TEST_F(VceMemTest, LoadVoiceFillsTheBlocksThenCopiesDuplicatesSecondToFirst)
{
    QByteArray image = Image(kUser, 3);
    // Changing the first and last byte shows that the whole image is spread over the blocks: byte
    // 127 is the last byte of the third block.
    image[0] = 0x11;
    image[127] = 0x22;
    ASSERT_TRUE(memory.SetVoiceImage(kUser, reinterpret_cast<const uint8_t*>(image.constData()), 128, kUser, 3));
    // Two records of 3 bytes each: 1 2 3 and 4 5 6. The duplicate pair ties the second one, at 49
    // 01 00, to block 3 at 48 00 00.
    Block(4)->current = Bytes({1, 2, 3, 4, 5, 6});
    Block(4)->third = Bytes({7, 8, 9, 10, 11, 12});
    QByteArray firstThird = Block(3)->third;
    firstThird.replace(0, 3, Bytes({10, 11, 12}));

    EXPECT_EQ(memory.LoadVoice(kCurrent, 0, false), 0);
    // With false as last argument the voice goes to the current image and leaves initial as it
    // was; the later call with true fills initial and third as well.
    ASSERT_EQ(memory.LoadVoice(kUser, 3, false), 1);
    EXPECT_EQ(Block(0)->current.at(0), 0x11);
    EXPECT_EQ(Block(2)->current.at(7), 0x22);
    EXPECT_EQ(Block(0)->initial.at(0), 0x00);
    // The second block's instance 1 (3 bytes) lands on the 4-byte first block: the smaller count.
    EXPECT_EQ(Block(3)->current, Bytes({4, 5, 6, 3}));
    // The duplicate copy covers the third image even when the voice itself was not loaded into it:
    // 10 11 12 replace the first three bytes and the fourth stays.
    EXPECT_EQ(Block(3)->third, firstThird);

    ASSERT_EQ(memory.LoadVoice(kUser, 3, true), 1);
    EXPECT_EQ(Block(0)->initial.at(0), 0x11);
    EXPECT_EQ(Block(0)->third.at(0), 0x11);
    // User has voices 0 to 7, so 8 is the first number past the end.
    EXPECT_EQ(memory.LoadVoice(kUser, 8, false), 0);
    EXPECT_EQ(memory.LoadVoice(kUser, -1, false), 0);
}

TEST_F(VceMemTest, StoreVoiceTakesTheBlocksCurrentImages)
{
    // Index 0 of block 1 is image byte 100 and index 7 of block 2 is image byte 127, so both block
    // offsets are covered.
    Block(1)->current[0] = 'Z';
    Block(2)->current[7] = 0x33;
    EXPECT_EQ(memory.StoreVoice(kCurrent, 0), 0);
    ASSERT_EQ(memory.StoreVoice(kUser, 5), 1);
    EXPECT_EQ(Image(kUser, 5).at(100), 'Z');
    EXPECT_EQ(Image(kUser, 5).at(127), 0x33);
    EXPECT_NE(Image(kUser, 4).at(100), 'Z');

    QByteArray edit;
    // The edit image joins the blocks' current data, which StoreVoice has just put into voice 5,
    // so the two must be equal.
    ASSERT_EQ(memory.GetCategoryEditImage(kCurrent, &edit), 1);
    EXPECT_EQ(edit, Image(kUser, 5));
    // Current can be read as an edit image but not set; a User image is accepted at exactly 128
    // bytes.
    EXPECT_EQ(memory.SetCategoryEditImage(kCurrent, edit), 0);
    EXPECT_EQ(memory.SetCategoryEditImage(kUser, edit.left(127)), 0);
    edit[0] = 0x44;
    ASSERT_EQ(memory.SetCategoryEditImage(kUser, edit), 1);
    EXPECT_EQ(Block(0)->current.at(0), 0x44);
}

// to names the voice the moved ones shall stand before, counted in the order before the move. A
// result of 0 means the request was refused and the order is unchanged.
struct MoveCase {
    const char* name;
    int from, to, count;
    int result;
    const char* order;
};

// The test framework prints a parameter through this overload, found because it shares the
// namespace of MoveCase; without it a failure would show raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second Test base
// beside the one from VceMemTest.
class MoveVoicesTest : public VceMemTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveVoicesTest, MovedImagesStandBeforeTheTarget)
{
    // After marking, the first byte of each image spells its old position, so reading them in
    // sequence gives the new order as text.
    for (int n = 0; n < 8; ++n)
        Mark(kUser, n, char('0' + n));
    EXPECT_EQ(memory.MoveVoices(kUser, GetParam().from, GetParam().to, GetParam().count), GetParam().result);
    QByteArray order;
    for (int n = 0; n < 8; ++n)
        order += Image(kUser, n).at(0);
    EXPECT_EQ(order, GetParam().order);
}

// In Down, voices 1 and 2 go before voice 6, giving 0 3 4 5 1 2 6 7. A target within the moved run
// succeeds without changing anything. The target may equal the voice count, 8, to append, but 9 is
// refused, as is a run such as 7 + 2 that passes the end.
INSTANTIATE_TEST_SUITE_P(Cases, MoveVoicesTest,
                         ::testing::Values(MoveCase{"Up", 5, 1, 2, 1, "05612347"},
                                           MoveCase{"Down", 1, 6, 2, 1, "03451267"},
                                           MoveCase{"InsideTheBlock", 1, 2, 2, 1, "01234567"},
                                           MoveCase{"OntoItself", 3, 3, 1, 1, "01234567"},
                                           MoveCase{"ToTheEnd", 0, 8, 3, 1, "34567012"},
                                           MoveCase{"PastTheEnd", 7, 0, 2, 0, "01234567"},
                                           MoveCase{"NegativeFrom", -1, 3, 1, 0, "01234567"},
                                           MoveCase{"TargetBeyond", 0, 9, 1, 0, "01234567"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VceMemTest, NamesArePaddedAndEndWithTheTerminator)
{
    ASSERT_EQ(memory.SetVoiceName(kUser, 2, "Piano"), 1);
    // The field is always filled to its 10 bytes with spaces, and reading drops them again.
    EXPECT_EQ(NameBytes(kUser, 2), "Piano     ");
    EXPECT_EQ(memory.GetVoiceName(kUser, 2), "Piano");
    ASSERT_EQ(memory.SetVoiceName(kUser, 2, "Grand Piano Bright"), 1);
    EXPECT_EQ(NameBytes(kUser, 2), "Grand Pian");
    EXPECT_EQ(Image(kUser, 2).mid(110, 10), Image(kUser, 1).mid(110, 10));  // nothing past the name
    EXPECT_EQ(memory.SetVoiceName(kUser, -1, "x"), 0);
    // A voice number out of range gives a null string, which differs from an empty name.
    EXPECT_TRUE(memory.GetVoiceName(kUser, 8).isNull());

    // Three bytes of room: the name never reaches past its record.
    ASSERT_EQ(memory.SetVoiceName(kCrowd, 0, "Strings"), 1);
    // The name field starts at byte 1 of the 4-byte record, so the leading zero must survive. The
    // explicit length is needed because a plain C string would end at that zero.
    EXPECT_EQ(Image(kCrowd, 0), QByteArray("\0Str", 4));
    EXPECT_EQ(memory.GetVoiceName(kCrowd, 0), "Str");
}

TEST(VceMemNames, AnotherTerminatorFollowsTheNameAndIsKept)
{
    VoiceMemFixture fixture;
    ASSERT_TRUE(fixture.Load(kVoiceCategories, "[voice_name_info]\nterminator=*\n"));
    ASSERT_EQ(fixture.memory.SetVoiceName(kUser, 0, "Piano  "), 1);
    const uint8_t* image = fixture.memory.GetVoiceImage(kUser, 0, nullptr);
    // The terminator goes directly behind the 7 characters given, trailing spaces included, and
    // two spaces fill up the 10. The next check shows that reading returns all of it.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(image) + 100, 10), "Piano  *  ");
    EXPECT_EQ(fixture.memory.GetVoiceName(kUser, 0), "Piano  *  ");
}

TEST_F(VceMemTest, DuplicateNamesCompareInUpperCaseAndGetANumber)
{
    memory.SetVoiceName(kUser, 0, "Piano");
    memory.SetVoiceName(kUser, 1, "piano");
    memory.SetVoiceName(kUser, 2, "Piano  1");
    // Voices 0 and 1 both match once case is ignored, so the answer is the same with -1 and with 0
    // as the last argument.
    EXPECT_TRUE(memory.IsDuplicateName(kUser, "PIANO", -1));
    EXPECT_TRUE(memory.IsDuplicateName(kUser, "PIANO", 0));
    EXPECT_FALSE(memory.IsDuplicateName(kUser, "Organ", -1));
    EXPECT_FALSE(memory.IsDuplicateName(kCrowd, "P0", -1));  // names may repeat there

    // The suffix is two spaces and the lowest free number, and the name is shortened to fit it:
    // ABCDEFGHIJ keeps 7 characters for a maximum of 10. Piano gets 2 because voice 2 already
    // holds Piano  1. A number is added even to an unused name such as Strings, so callers ask
    // IsDuplicateName first if they want to keep a free name.
    struct Case {
        const char* text;
        int maximum;
        const char* unique;
    } cases[] = {{"Piano", 10, "Piano  2"}, {"Strings", 10, "Strings  1"}, {"ABCDEFGHIJ", 10, "ABCDEFG  1"},
                 {"Organ", 2, "  1"}};
    for (const Case& c : cases) {
        QString text = c.text;
        EXPECT_EQ(memory.MakeUniqueName(kUser, &text, c.maximum), 1) << c.text;
        EXPECT_EQ(text, c.unique) << c.text;
    }
}

TEST_F(VceMemTest, SettingAnImageChecksItsSizeAndKeepsNamesUnique)
{
    memory.SetVoiceName(kUser, 0, "Lead");
    const QByteArray source = Image(kUser, 0);
    // One byte short and a negative category are both refused before voice 4 is touched, as its
    // name shows.
    EXPECT_EQ(memory.SetVoiceImage(kUser, reinterpret_cast<const uint8_t*>(source.constData()), 127, kUser, 4), 0);
    EXPECT_EQ(memory.SetVoiceImage(-1, reinterpret_cast<const uint8_t*>(source.constData()), 128, kUser, 4), 0);
    EXPECT_NE(memory.GetVoiceName(kUser, 4), "Lead");
    ASSERT_EQ(memory.SetVoiceImage(kUser, reinterpret_cast<const uint8_t*>(source.constData()), 128, kUser, 4), 1);
    // Voice 0 still holds Lead, so the copy is numbered on its way in.
    EXPECT_EQ(memory.GetVoiceName(kUser, 4), "Lead  1");
    // The comparison stops at byte 100 because the name behind it was changed on purpose.
    EXPECT_EQ(Image(kUser, 4).left(100), source.left(100));
}

TEST_F(VceMemTest, InitVoiceTakesTheDefaultImageCutsTheNameAndKeepsItUnique)
{
    EXPECT_EQ(memory.GetVoiceName(kUser, 0), "ABCDEFGHIJ");
    Mark(kUser, 6, 0x55);
    ASSERT_EQ(memory.InitVoice(kUser, 6), 1);
    EXPECT_EQ(Image(kUser, 6).at(0), memory.GetDefaultImage(kUser)->at(0));
    // The default name ABCDEFGHIJ fills the whole field; initialising cuts it to 6 characters,
    // which leaves room for a number.
    EXPECT_EQ(memory.GetVoiceName(kUser, 6), "ABCDEF");
    ASSERT_EQ(memory.InitVoice(kUser, 7), 1);
    // ABCDEF now belongs to voice 6, so the next initialised voice gets the suffix.
    EXPECT_EQ(memory.GetVoiceName(kUser, 7), "ABCDEF  1");
    EXPECT_EQ(Image(kUser, 7).left(100), memory.GetDefaultImage(kUser)->left(100));

    EXPECT_EQ(memory.InitVoice(kPreset, 0), 0);  // no default image
    EXPECT_EQ(memory.InitVoice(kUser, 8), 0);
    EXPECT_EQ(memory.InitVoice(kUser, -1), 0);
}

TEST_F(VceMemTest, VoiceParametersLieAtTheirInstanceRecord)
{
    // The middle address byte selects the record: 44 02 01 is 120 + 2 * 2 + 1 = 125. record is the
    // full length of the record, while size is that of the parameter, hence 20 and 10 for the
    // name.
    struct Case {
        QByteArray address;
        int offset, record, size;
    } cases[] = {{Bytes({0x40, 0x00, 0x05}), 5, 100, 1},
                 {Bytes({0x41, 0x00, 0x00}), 100, 20, 10},
                 {Bytes({0x44, 0x02, 0x01}), 125, 2, 1},
                 {Bytes({0x44, 0x03, 0x00}), 126, 2, 1}};
    uint8_t* base = memory.GetVoiceImage(kUser, 1, nullptr);
    for (const Case& c : cases) {
        uint8_t* data = nullptr;
        int record = 0, size = 0;
        ASSERT_EQ(memory.LocateVoiceParam(kUser, 1, Raw(c.address), &data, &record, &size), 1)
            << c.address.toHex().constData();
        EXPECT_EQ(data - base, c.offset);
        EXPECT_EQ(record, c.record);
        EXPECT_EQ(size, c.size);
    }
    uint8_t* data = nullptr;
    int record = 0, size = 0;
    // A block is found only if it belongs to the category: 48 00 00 is part of Crowd, and Preset
    // voices consist of the element block alone.
    EXPECT_EQ(memory.LocateVoiceParam(kUser, 1, Raw(Bytes({0x48, 0x00, 0x00})), &data, &record, &size), 0);
    EXPECT_EQ(memory.LocateVoiceParam(kPreset, 1, Raw(Bytes({0x40, 0x00, 0x00})), &data, &record, &size), 0);
    EXPECT_EQ(memory.LocateVoiceParam(kUser, -1, Raw(Bytes({0x40, 0x00, 0x00})), &data, &record, &size), 0);

    // 49 01 00 is no block of Crowd, but the duplicate pair leads from 48 00 00 to it and back.
    EXPECT_EQ(memory.FindVoiceParam(kCrowd, 0, Raw(Bytes({0x49, 0x01, 0x00})), &data, &size, &record, true, 3), 0);
    EXPECT_EQ(memory.FindVoiceParam(kCrowd, 0, Raw(Bytes({0x48, 0x00, 0x02})), &data, &size, &record, false, 3), 1);
    EXPECT_EQ(data - memory.GetVoiceImage(kCrowd, 0, nullptr), 2);
}

TEST_F(VceMemTest, StoringAParameterNeverWritesPastItsRecord)
{
    const QByteArray before = Image(kUser, 2);
    const QByteArray bytes(100, char(0x7E));
    // Instance 1 of the element block, parameter 1: one byte of room in its record.
    ASSERT_EQ(memory.StoreVoiceParam(kUser, 2, Raw(Bytes({0x44, 0x01, 0x01})), Raw(bytes), 100), 1);
    // 44 01 01 is byte 120 + 2 + 1 = 123, the last of its 2-byte record. Of the 100 bytes offered
    // only one is stored, and the call still succeeds; comparing the full image proves that byte
    // 124 was spared.
    QByteArray expected = before;
    expected[123] = 0x7E;
    EXPECT_EQ(Image(kUser, 2), expected);

    bool changed = true;
    ASSERT_EQ(memory.ReceiveVoiceParam(kUser, 2, Raw(Bytes({0x44, 0x01, 0x00})), Raw(Bytes({0x02, 0x7E})), 2,
                                       &changed),
              1);
    EXPECT_TRUE(changed);
    ASSERT_EQ(memory.ReceiveVoiceParam(kUser, 2, Raw(Bytes({0x44, 0x01, 0x00})), Raw(Bytes({0x02, 0x7E})), 2,
                                       &changed),
              1);
    // changed still held true from the first call, so receiving identical bytes must actively
    // reset it.
    EXPECT_FALSE(changed);
    EXPECT_EQ(memory.StoreVoiceParam(kUser, 2, Raw(Bytes({0x45, 0x00, 0x00})), Raw(bytes), 1), 0);
}

TEST_F(VceMemTest, DuplicateAddressesMapBothWays)
{
    QByteArray address = Bytes({0x48, 0x00, 0x00});
    // The address is rewritten in place. The last argument is the direction, 0 from the first
    // block to the second and 1 back; pair 1 does not exist, so the third call leaves the address
    // alone.
    memory.MapDuplicateAddress(0, reinterpret_cast<uint8_t*>(address.data()), 3, 0);
    EXPECT_EQ(address, Bytes({0x49, 0x01, 0x00}));
    memory.MapDuplicateAddress(0, reinterpret_cast<uint8_t*>(address.data()), 3, 1);
    EXPECT_EQ(address, Bytes({0x48, 0x00, 0x00}));
    memory.MapDuplicateAddress(1, reinterpret_cast<uint8_t*>(address.data()), 3, 0);
    EXPECT_EQ(address, Bytes({0x48, 0x00, 0x00}));
}

TEST_F(VceMemTest, MemoryAddressMatchesInEveryByte)
{
    EXPECT_TRUE(memory.IsMemoryAddress(kUser, Raw(Bytes({0x41, 0x00, 0x00})), 3));
    EXPECT_FALSE(memory.IsMemoryAddress(kUser, Raw(Bytes({0x41, 0x00, 0x01})), 3));
    // A shorter address is no match even when the bytes it has agree.
    EXPECT_FALSE(memory.IsMemoryAddress(kUser, Raw(Bytes({0x41, 0x00})), 2));
    EXPECT_FALSE(memory.IsMemoryAddress(kPreset, Raw(Bytes({0x41, 0x00, 0x00})), 3));
    EXPECT_FALSE(memory.IsMemoryAddress(-1, Raw(Bytes({0x41, 0x00, 0x00})), 3));
}

TEST_F(VceMemTest, EditVoiceImageFollowsTheCurrentVoiceAndCarriesTheBoards)
{
    // The marker text reveals any write: without a current voice the argument is left as it came.
    QByteArray image = "untouched";
    memory.GetEditVoiceImage(&image, false);
    EXPECT_EQ(image, "untouched");  // no current voice

    voiceOwner.currentPosition = kUser;
    voiceOwner.board = "BOARD";
    memory.GetEditVoiceImage(&image, true);
    // The boards' 5 bytes follow the 128 bytes of the voice.
    ASSERT_EQ(image.size(), 128 + 5);
    EXPECT_EQ(image.mid(128), "BOARD");

    image[0] = 0x66;
    image.replace(128, 5, "board");
    // The size is checked against the flag: 133 bytes are too many for a voice alone, so no block
    // changes. The owner's count of one deselection further down shows that this refused call did
    // not deselect either.
    memory.SetEditVoiceImage(&image, false);  // one size too many without the boards
    EXPECT_NE(Block(0)->current.at(0), 0x66);
    memory.SetEditVoiceImage(&image, true);
    EXPECT_EQ(voiceOwner.deselected, 1);
    EXPECT_EQ(Block(0)->current.at(0), 0x66);
    EXPECT_EQ(voiceOwner.board, "board");

    voiceOwner.currentPosition = kPreset;
    // Null images are passed for both directions while a preset is current; the element block must
    // keep its 8 bytes.
    memory.GetEditVoiceImage(nullptr, false);
    memory.SetEditVoiceImage(nullptr, false);
    EXPECT_EQ(Block(2)->current.size(), 8);
}

// The preset categories as the file holds them: Preset (2 voices of 8 bytes), then Crowd
// (200 voices of 4 bytes).
QByteArray PresetStream(VceMemTest& test)
{
    // A category starts with 9 bytes: its index and image size as 4 bytes each, high byte first,
    // then one byte for the voice count. Every voice follows with its own 4-byte length. Preset
    // takes 9 + 2 * 12 = 33 bytes, Crowd 9 + 200 * 8 = 1609.
    QByteArray expected = QByteArray::fromHex("00000002" "00000008" "02");
    for (int n = 0; n < 2; ++n)
        expected += QByteArray::fromHex("00000008") + test.Image(kPreset, n);
    expected += QByteArray::fromHex("00000003" "00000004" "C8");
    for (int n = 0; n < 200; ++n)
        expected += QByteArray::fromHex("00000004") + test.Image(kCrowd, n);
    return expected;
}

TEST_F(VceMemTest, PresetFileHoldsThePresetCategoriesByteForByte)
{
    // The last voice of each category is marked, so a reader that stops early or loses its place
    // would miss one of them.
    Mark(kPreset, 1, 0x12);
    Mark(kCrowd, 199, 0x34);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(memory.SavePresets(&buffer));
    EXPECT_EQ(buffer.data().left(9).toHex(), "000000020000000802");
    EXPECT_EQ(buffer.data(), PresetStream(*this));

    VoiceMemFixture other;
    ASSERT_TRUE(other.Load());
    QBuffer in(&buffer.buffer());
    in.open(QIODevice::ReadOnly);
    ASSERT_TRUE(other.memory.LoadPresets(&in));
    EXPECT_EQ(other.memory.GetVoiceImage(kPreset, 1, nullptr)[0], 0x12);
    EXPECT_EQ(other.memory.GetVoiceImage(kCrowd, 199, nullptr)[0], 0x34);

    const QString path = dir.filePath("TERLA-RACKPRESETS");
    ASSERT_TRUE(memory.SavePresetFile(path));
    ASSERT_TRUE(other.memory.LoadPresetFile(path));
    EXPECT_FALSE(other.memory.LoadPresetFile(dir.filePath("missing")));
}

TEST_F(VceMemTest, PresetFileOnAFullDiskKeepsTheOldFile)
{
    const QString path = dir.filePath("TERLA-RACKPRESETS");
    {
        // The inner scope closes the file, so the old content is on disk before the save is tried.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    {
        // The stream needs 1642 bytes, so the save fails part way. The scope ends the limit before
        // the old file is read back.
        FileSizeLimit full(64);
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(memory.SavePresetFile(path));
    }
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
}

struct MismatchCase {
    const char* name;
    int at;  // byte of the stream that is changed, or the length it is cut to
    bool cut;
    bool firstCategoryRead;  // the mismatch comes after it
};

void PrintTo(const MismatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class PresetMismatchTest : public VceMemTest, public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(PresetMismatchTest, FailsAndKeepsTheVoicesReadBeforeTheMismatch)
{
    QByteArray stream = PresetStream(*this);
    // The loaded file's first voice differs from ours so that a change would show.
    stream[9 + 4] = 0x77;
    const int crowdHeader = 9 + 2 * 12;
    // For SecondIndex, -4 becomes 33 + 4 - 1 = 36, the low byte of Crowd's index; -9 becomes 41,
    // its voice count.
    const int at = GetParam().at < 0 ? crowdHeader - GetParam().at - 1 : GetParam().at;
    if (GetParam().cut)
        stream.truncate(at);
    else
        stream[at] = char(stream[at] + 1);
    QBuffer buffer(&stream);
    buffer.open(QIODevice::ReadOnly);
    QByteArray expected = Image(kPreset, 0);
    // A failed load is not rolled back: if Preset was read before the mismatch, its voice keeps
    // the 77 from the stream.
    if (GetParam().firstCategoryRead)
        expected[0] = 0x77;
    EXPECT_FALSE(memory.LoadPresets(&buffer));
    EXPECT_EQ(Image(kPreset, 0), expected);
}

// Negative positions count into the second category's header: -1 its index, -5 its image
// size, -9 its voice count.
INSTANTIATE_TEST_SUITE_P(Cases, PresetMismatchTest,
                         ::testing::Values(MismatchCase{"SecondIndex", -4, false, true},
                                           MismatchCase{"SecondImageSize", -8, false, true},
                                           MismatchCase{"SecondVoiceCount", -9, false, true},
                                           MismatchCase{"VoiceByteCount", 9 + 3, false, false},
                                           MismatchCase{"FirstIndex", 3, false, false},
                                           MismatchCase{"CutInTheLastVoice", 9 + 24 + 9 + 200 * 8 - 2, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

struct LoadCase {
    const char* name;
    const char* from;
    const char* to;
};

void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.name;
}

class VceMemLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(VceMemLoadTest, DefinitionThatDoesNotFitFailsTheLoad)
{
    QByteArray text(kVoiceCategories);
    // Makes sure the replacement below hits something, so a case cannot run on an unaltered
    // definition.
    ASSERT_TRUE(text.contains(GetParam().from));
    text.replace(GetParam().from, GetParam().to);
    VoiceMemFixture fixture;
    EXPECT_FALSE(fixture.Load(text));
    // A failed load drops the categories read before the error too.
    EXPECT_EQ(fixture.memory.CategoryCount(), 0);
}

// The numbers sit right at the limits: a name at 48 00 01 has 3 bytes of room, so 4 is too long,
// and a voice count must fit one byte, so 256 fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, VceMemLoadTest,
    ::testing::Values(LoadCase{"NoCategoryList", "[voice_memory_category]", "[voice_categories]"},
                      LoadCase{"MissingCategorySection", "[CatPreset]", "[CatPresets]"},
                      LoadCase{"MissingRequiredKey", "voice_num=8\n", ""},
                      LoadCase{"MissingBlockRow", "2=0,440000\n", ""},
                      LoadCase{"RowOutsideEveryBlock", "2=0,440000", "2=0,450000"},
                      LoadCase{"RowAddressTooShort", "2=0,440000", "2=0,4400"},
                      LoadCase{"NameOutsideTheCategoryBlocks", "voice_name_adrs=0,480001", "voice_name_adrs=0,400001"},
                      LoadCase{"NameLongerThanItsRoom", "voice_name_adrs=0,480001,3", "voice_name_adrs=0,480001,4"},
                      LoadCase{"VoiceCountBeyondAByte", "voice_num=200", "voice_num=256"},
                      LoadCase{"NegativeVoiceCount", "voice_num=8", "voice_num=-1"},
                      LoadCase{"BrokenMemoryAddress", "MemoryAddress=0,410000", "MemoryAddress=0,41"},
                      LoadCase{"MissingDuplicateRow", "[duplicate_blk]\nsize=1\n", "[duplicate_blk]\nsize=2\n"},
                      LoadCase{"NoTemplateList", "[voice_memory_template]", "[voice_templates]"},
                      LoadCase{"MissingTemplateRow", "[TplOne]\nsize=1\n", "[TplOne]\nsize=2\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The crowd's 200 voices each made of its name block and `rows` copies of the 100-byte
// common block.
QByteArray CrowdOfRows(int rows)
{
    // Row 0 remains the 4-byte name block, so an image has 4 + 100 * rows bytes.
    QByteArray crowd = "size=" + QByteArray::number(rows + 1) + "\n0=0,480000\n";
    for (int r = 1; r <= rows; ++r)
        crowd += QByteArray::number(r) + "=0,400000\n";
    QByteArray text(kVoiceCategories);
    text.replace("size=1\n0=0,480000\n[duplicate_blk]", crowd + "[duplicate_blk]");
    return text;
}

TEST(VceMemLoad, TheVoiceImagesOfAMapAreCapped)
{
    VoiceMemFixture within;
    // 200 voices of 70004 bytes pass and 200 of 90004 bytes fail, so the cap lies between
    // 14,000,800 and 18,000,800 bytes in total.
    EXPECT_TRUE(within.Load(CrowdOfRows(700))) << "14 MB of voices";
    VoiceMemFixture beyond;
    EXPECT_FALSE(beyond.Load(CrowdOfRows(900))) << "18 MB of voices";
    EXPECT_EQ(beyond.memory.CategoryCount(), 0);
}

// A category's rows are read with the address length of its own type; a row whose type has
// a longer address fails the load rather than being looked up past the bytes read.
TEST(VceMemLoad, RowOfATypeWithALongerAddressFailsTheLoad)
{
    QByteArray formats(kOneTypeFormats);
    formats.replace("adrsLen=0", "adrsLen=1");
    QByteArray categories(kVoiceCategories);
    categories.replace("voice_cate_adrs=0,0E0200,0,0\nvoice_num=2\ntemplate=1\nedit=0\npreset_voice=1\n"
                       "size=1\n0=0,440000\n",
                       "voice_cate_adrs=1,0E,0,0\nvoice_num=2\ntemplate=1\nedit=0\npreset_voice=1\n"
                       "size=1\n0=0,44\n");
    // Confirms that the Preset section was really replaced; its category address has one byte,
    // while its row names a type with three.
    ASSERT_TRUE(categories.contains("0=0,44\n"));
    VoiceMemFixture fixture;
    const QString path = WriteDefinition(fixture.dir, QStringLiteral("map.tpm"), formats + VoiceBlocks() + categories);
    // Set up by hand because the formats differ as well. Each earlier step is asserted, so the
    // final 0 can only come from the voice memory.
    ASSERT_TRUE(fixture.owner.formats.LoadMidiFormats(path));
    fixture.blocks.Attach(&fixture.owner, &fixture.owner.formats);
    ASSERT_TRUE(fixture.blocks.LoadEditorBlock(path));
    fixture.memory.SetContext(&fixture.blocks, &fixture.owner.formats, &fixture.voiceOwner);
    EXPECT_EQ(fixture.memory.LoadVoiceMemory(path), 0);
    EXPECT_EQ(fixture.memory.CategoryCount(), 0);
}

TEST(VceMemLoad, MissingTemplateSectionGivesAnEmptyTemplate)
{
    QByteArray text(kVoiceCategories);
    text.replace("[TplOne]", "[TplOther]");
    VoiceMemFixture fixture;
    ASSERT_TRUE(fixture.Load(text));
    // The template still counts although its section is absent, unlike a section that is present
    // but lacks a listed row.
    EXPECT_EQ(fixture.memory.TemplateCount(), 1);
}

}  // namespace
