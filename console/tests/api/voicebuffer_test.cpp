// The voice data interface's voice buffer on the shipped voice map: normal user
// categories 0 and 1 (128 voices of 532 bytes), drum user 2 (32 of 3004).
#include "console/tests/api/apifixture.h"
#include "utilities/iterlavoicedata.h"

#include <functional>
#include <string>

namespace {

// Feeds the voice buffer calls with hand-built clips and checks the bytes they return or the
// images they store. A clip is the mark u, the category, the first and the last voice number, one
// byte each, then the images without gaps, so two normal voices take 4 + 2 x 532 = 1068 bytes. The
// refusal tests save the state first and compare it afterwards.
constexpr int kNormalUser1 = 0;
constexpr int kNormalUser2 = 1;
constexpr int kDrumUser = 2;
constexpr int kNormalImage = 532;

// A normal voice image whose bytes tell it apart.
QByteArray Image(int seed)
{
    QByteArray image(kNormalImage, '\0');
    // Seed 1 starts at 13 and seed 2 at 26, so their images differ at each position; the mask
    // keeps the bytes below 0x80.
    for (int i = 0; i < image.size(); ++i)
        image[i] = char((i + seed * 13) & 0x7F);
    return image;
}

// Clipboard bytes of `count` voices of normal images.
QByteArray Clip(int category, int first, int count)
{
    QByteArray bytes;
    // The last number is inclusive: Clip(0, 10, 4) begins with u, 0, 10, 13. The images are of
    // normal size whatever the category.
    bytes.append('u').append(char(category)).append(char(first)).append(char(first + count - 1));
    for (int i = 0; i < count; ++i)
        bytes.append(Image(100 + i));
    return bytes;
}

class VoiceBuffer : public ApiFixture {
protected:
    void Store(int category, int n, const QByteArray& image)
    {
        // The assertion leaves only this helper, not the test that called it; the failure is still
        // recorded.
        ASSERT_TRUE(facade().VoiceMap()->SetVoiceImage(category, image, category, n));
    }
};

TEST_F(VoiceBuffer, CopyGivesTheMarkTheRangeAndTheImagesInOrder)
{
    Store(kNormalUser1, 5, Image(1));
    Store(kNormalUser1, 6, Image(2));
    QByteArray bytes;
    ASSERT_TRUE(voices().copyVoicesToBuffer(kNormalUser1, 5, 6, &bytes));
    // The length is given because the category byte is 0 and would end the string after the mark.
    EXPECT_EQ(bytes.left(4), QByteArray("u\x00\x05\x06", 4));
    EXPECT_EQ(bytes.mid(4), Image(1) + Image(2));
}

struct CopyCase {
    const char* name;
    int category, first, last;
};

class VoiceBufferRefusedCopy : public VoiceBuffer, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(VoiceBufferRefusedCopy, AnswersFalseAndLeavesTheBytes)
{
    // Filled beforehand, so a refused call that clears the buffer is caught.
    QByteArray bytes("kept");
    EXPECT_FALSE(voices().copyVoicesToBuffer(GetParam().category, GetParam().first, GetParam().last, &bytes));
    EXPECT_EQ(bytes, "kept");
}

// Drum voices run from 0 to 31, so 32 is the first number past the end.
INSTANTIATE_TEST_SUITE_P(Cases, VoiceBufferRefusedCopy,
                         ::testing::Values(CopyCase{"LastBeforeFirst", kNormalUser1, 4, 3},
                                           CopyCase{"NegativeFirst", kNormalUser1, -1, 3},
                                           CopyCase{"LastBeyondTheCategory", kDrumUser, 0, 32},
                                           CopyCase{"NoSuchCategory", 99, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VoiceBuffer, FourVoicesPastedAtVoice126WriteTheLastTwo)
{
    const QByteArray before125 = Stored(kNormalUser2, 125);
    QByteArray bytes = Clip(kNormalUser1, 10, 4);
    // The clip's first two images fill 126 and 127; the other two would fall on 128 and 129 and
    // are dropped. The answer is still 1, so it is not the number of voices written.
    EXPECT_EQ(voices().pasteVoicesFromBuffer(kNormalUser2, 126, &bytes), 1);
    EXPECT_EQ(Stored(kNormalUser2, 126), Image(100));
    EXPECT_EQ(Stored(kNormalUser2, 127), Image(101));
    EXPECT_EQ(Stored(kNormalUser2, 125), before125);
}

struct PasteCase {
    const char* name;
    int category, voice;
    std::function<QByteArray()> bytes;
};

class VoiceBufferRefusedPaste : public VoiceBuffer, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(VoiceBufferRefusedPaste, WritesNothing)
{
    const QByteArray before = Stored(kNormalUser1, 0) + Stored(kNormalUser1, 1);
    QByteArray bytes = GetParam().bytes();
    EXPECT_EQ(voices().pasteVoicesFromBuffer(GetParam().category, GetParam().voice, &bytes), 0);
    EXPECT_EQ(Stored(kNormalUser1, 0) + Stored(kNormalUser1, 1), before);
}

// The length must match the counted voices exactly: for two it is 1068, so 1067 and 1069 are both
// refused. The drum row has a well-formed clip, but drum voices are 3004 bytes, not 532.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceBufferRefusedPaste,
    ::testing::Values(
        PasteCase{"Empty", kNormalUser1, 0, [] { return QByteArray(); }},
        PasteCase{"HeaderCutShort", kNormalUser1, 0, [] { return QByteArray("u\x00\x00", 3); }},
        PasteCase{"WrongMark", kNormalUser1, 0,
                  [] {
                      QByteArray b = Clip(kNormalUser1, 0, 2);
                      b[0] = 'v';
                      return b;
                  }},
        PasteCase{"LastBeforeFirst", kNormalUser1, 0,
                  [] {
                      QByteArray b = Clip(kNormalUser1, 3, 2);
                      b[3] = char(2);
                      return b;
                  }},
        PasteCase{"OneByteShort", kNormalUser1, 0, [] { return Clip(kNormalUser1, 0, 2).chopped(1); }},
        PasteCase{"OneByteLong", kNormalUser1, 0, [] { return Clip(kNormalUser1, 0, 2) + 'x'; }},
        PasteCase{"CountsMoreVoicesThanItHolds", kNormalUser1, 0,
                  [] {
                      QByteArray b = Clip(kNormalUser1, 0, 2);
                      // The header now counts 0 to 2, three voices, while the clip holds the
                      // images of two.
                      b[3] = char(2);
                      return b;
                  }},
        PasteCase{"NormalImagesIntoTheDrumBank", kDrumUser, 0, [] { return Clip(kNormalUser1, 0, 2); }},
        PasteCase{"NegativeTarget", kNormalUser1, -1, [] { return Clip(kNormalUser1, 0, 2); }},
        PasteCase{"TargetPastTheCategory", kNormalUser1, 128, [] { return Clip(kNormalUser1, 0, 2); }},
        PasteCase{"NoSuchCategory", 99, 0, [] { return Clip(kNormalUser1, 0, 2); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VoiceBuffer, NoBytesNoWork)
{
    // A null buffer gets the same answers as a refused one: false here and 0 from the paste.
    EXPECT_FALSE(voices().copyVoicesToBuffer(kNormalUser1, 0, 0, nullptr));
    EXPECT_EQ(voices().pasteVoicesFromBuffer(kNormalUser1, 0, nullptr), 0);
}

}  // namespace
