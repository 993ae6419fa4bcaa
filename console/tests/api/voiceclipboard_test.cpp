// The voice clipboard on the offscreen clipboard with the shipped voice map: normal user
// categories 0 and 1 (template 0, 128 voices of 532 bytes), drum user 2 (template 1),
// normal preset 3 (template 0, not editable), plug-in user 11 (template 2).
#include "console/tests/api/apifixture.h"
#include "console/tests/fixtures/documentwithoutvoices.h"
#include "utilities/iterlavoicedata.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <functional>
#include <ostream>
#include <string>

namespace {

// Runs copy and paste of voices through Qt's clipboard and compares the stored images before and
// after. Marked writes a recognisable voice straight into the map, copyVoices puts a range on the
// clipboard and pasteVoices writes it to a target; Clipboard and SetClipboard read and plant the
// raw bytes between the two. The refusal tests expect the clipboard or the voices unchanged. The
// last two copy from a library that overwrites memory on the way, so the stored voices must come
// out as they went in.
constexpr int kNormalUser1 = 0;
constexpr int kNormalUser2 = 1;
constexpr int kDrumUser = 2;
constexpr int kNormalPreset1 = 3;
constexpr int kPluginUser = 11;
constexpr char kMimeType[] = "application/x-vaximo-terla-editor-2";

// The clipboard belongs to QGuiApplication, so a plain QCoreApplication would not do here.
class VoiceClipboard : public ApiFixtureWith<QGuiApplication> {
protected:
    // A voice whose bytes tell it apart (kept below 0x80, as device bytes are).
    QByteArray Marked(int category, int n, int seed)
    {
        // Starts from the stored image to get the size right, since normal and drum voices differ
        // in length.
        QByteArray image = Stored(category, n);
        for (int i = 0; i < image.size(); ++i)
            image[i] = char((i * 7 + seed) & 0x7F);
        // EXPECT, because an ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(facade().VoiceMap()->SetVoiceImage(category, image, category, n));
        return image;
    }
    QByteArray Clipboard()
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data ? data->data(kMimeType) : QByteArray();
    }
    void SetClipboard(const QByteArray& bytes)
    {
        auto* data = new QMimeData;
        data->setData(kMimeType, bytes);
        // The clipboard takes ownership of the object, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
    }
};

TEST_F(VoiceClipboard, CopiedVoicesAreTheBufferBytesUnderTheVoiceType)
{
    Marked(kNormalUser1, 5, 1);
    Marked(kNormalUser1, 6, 2);
    ASSERT_TRUE(voices().copyVoices(kNormalUser1, 5, 6, nullptr));
    QByteArray buffer;
    ASSERT_TRUE(voices().copyVoicesToBuffer(kNormalUser1, 5, 6, &buffer));
    EXPECT_EQ(Clipboard(), buffer);
    EXPECT_EQ(Clipboard().left(4), QByteArray("u\x00\x05\x06", 4));
}

TEST_F(VoiceClipboard, FourVoicesPastedAtVoice126WriteTheLastTwoAndSucceed)
{
    const QByteArray first = Marked(kNormalUser1, 10, 1);
    const QByteArray second = Marked(kNormalUser1, 11, 2);
    // Voices 12 and 13 would land on 128 and 129, past the end, so their images are not kept for
    // comparison. The paste still answers true.
    Marked(kNormalUser1, 12, 3);
    Marked(kNormalUser1, 13, 4);
    const QByteArray before125 = Stored(kNormalUser2, 125);
    ASSERT_TRUE(voices().copyVoices(kNormalUser1, 10, 13, nullptr));
    EXPECT_TRUE(voices().pasteVoices(kNormalUser2, 126));
    EXPECT_EQ(Stored(kNormalUser2, 126), first);
    EXPECT_EQ(Stored(kNormalUser2, 127), second);
    EXPECT_EQ(Stored(kNormalUser2, 125), before125);
}

struct CrossCase {
    const char* name;
    int from, to;
    bool pastes;
};

void PrintTo(const CrossCase& c, std::ostream* os)
{
    *os << c.name;
}

class VoiceClipboardAcross : public VoiceClipboard, public ::testing::WithParamInterface<CrossCase> {};

TEST_P(VoiceClipboardAcross, PastesOnlyIntoAnEditableCategoryOfTheSameTemplate)
{
    // Marked writes to the map directly, so a preset voice can be marked as well. Voice 0 is
    // copied and voice 1 is the target, which keeps them apart when a category is pasted into
    // itself.
    const QByteArray copied = Marked(GetParam().from, 0, 9);
    const QByteArray target = Stored(GetParam().to, 1);
    ASSERT_TRUE(voices().copyVoices(GetParam().from, 0, 0, nullptr));
    EXPECT_EQ(voices().canPasteVoices(GetParam().to), GetParam().pastes);
    EXPECT_EQ(voices().pasteVoices(GetParam().to, 1), GetParam().pastes);
    EXPECT_EQ(Stored(GetParam().to, 1), GetParam().pastes ? copied : target);
}

// For presets only the target's side matters: preset 3 to user 0 pastes, the reverse does not,
// though both have template 0.
INSTANTIATE_TEST_SUITE_P(Cases, VoiceClipboardAcross,
                         ::testing::Values(CrossCase{"NormalUser1ToNormalUser2", kNormalUser1, kNormalUser2, true},
                                           CrossCase{"NormalUser2ToItself", kNormalUser2, kNormalUser2, true},
                                           CrossCase{"DrumUserToItself", kDrumUser, kDrumUser, true},
                                           CrossCase{"NormalToDrum", kNormalUser1, kDrumUser, false},
                                           CrossCase{"DrumToNormal", kDrumUser, kNormalUser1, false},
                                           CrossCase{"NormalToPlugin", kNormalUser1, kPluginUser, false},
                                           CrossCase{"PresetToUser", kNormalPreset1, kNormalUser1, true},
                                           CrossCase{"UserToPreset", kNormalUser1, kNormalPreset1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCopy {
    const char* name;
    int category, first, last;
};

void PrintTo(const RefusedCopy& c, std::ostream* os)
{
    *os << c.name;
}

class VoiceClipboardRefusedCopy : public VoiceClipboard, public ::testing::WithParamInterface<RefusedCopy> {};

TEST_P(VoiceClipboardRefusedCopy, AnswersFalseAndLeavesTheClipboard)
{
    SetClipboard("kept");
    EXPECT_FALSE(voices().copyVoices(GetParam().category, GetParam().first, GetParam().last, nullptr));
    EXPECT_EQ(Clipboard(), "kept");
}

// Cut to one byte, as the header stores them, 0x8000 and 0x8001 would be the valid voices 0 and 1,
// so the range must be checked on the full numbers.
INSTANTIATE_TEST_SUITE_P(Cases, VoiceClipboardRefusedCopy,
                         ::testing::Values(RefusedCopy{"LastBeforeFirst", kNormalUser1, 4, 3},
                                           RefusedCopy{"NegativeFirst", kNormalUser1, -1, 3},
                                           RefusedCopy{"FirstMarkedAsNoVoice", kNormalUser1, 0x8000, 3},
                                           RefusedCopy{"LastMarkedAsNoVoice", kNormalUser1, 0, 0x8001},
                                           RefusedCopy{"LastBeyondTheCategory", kDrumUser, 0, 32},
                                           RefusedCopy{"NoSuchCategory", 99, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Clipboard data comes from any program: each row is refused before a byte is written.
struct ForeignCase {
    const char* name;
    int voice;
    // Gets a valid clip and returns the bytes to plant; the two rows with a bad target return it
    // unchanged, so only the target can be the cause of the refusal.
    std::function<QByteArray(const QByteArray& valid)> bytes;
};

void PrintTo(const ForeignCase& c, std::ostream* os)
{
    *os << c.name;
}

class VoiceClipboardForeign : public VoiceClipboard, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(VoiceClipboardForeign, IsRefusedAndWritesNothing)
{
    Marked(kNormalUser1, 0, 1);
    Marked(kNormalUser1, 1, 2);
    QByteArray valid;
    ASSERT_TRUE(voices().copyVoicesToBuffer(kNormalUser1, 0, 1, &valid));
    SetClipboard(GetParam().bytes(valid));
    // Covers the two voices a paste at 0 would hit and the last one, which a target of -1 or 128
    // might reach if it were wrapped or clamped.
    const QByteArray before = Stored(kNormalUser2, 0) + Stored(kNormalUser2, 1) + Stored(kNormalUser2, 127);
    EXPECT_FALSE(voices().pasteVoices(kNormalUser2, GetParam().voice));
    EXPECT_EQ(Stored(kNormalUser2, 0) + Stored(kNormalUser2, 1) + Stored(kNormalUser2, 127), before);
}

// The trailing bytes are as long as one normal voice: the length must match the header exactly,
// not just suffice.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceClipboardForeign,
    ::testing::Values(ForeignCase{"Empty", 0, [](const QByteArray&) { return QByteArray(); }},
                      ForeignCase{"OnlyTheMark", 0, [](const QByteArray&) { return QByteArray("u"); }},
                      ForeignCase{"WrongMark", 0,
                                  [](QByteArray b) {
                                      b[0] = 'U';
                                      return b;
                                  }},
                      ForeignCase{"CountsOneVoiceMore", 0,
                                  [](QByteArray b) {
                                      b[3] = char(2);
                                      return b;
                                  }},
                      ForeignCase{"LastBeforeFirst", 0,
                                  [](QByteArray b) {
                                      // Both ends are set: 1 to 0 runs backwards, while each
                                      // number alone is a valid voice.
                                      b[2] = char(1);
                                      b[3] = char(0);
                                      return b;
                                  }},
                      ForeignCase{"CutShort", 0, [](const QByteArray& b) { return b.chopped(1); }},
                      ForeignCase{"TrailingBytes", 0, [](const QByteArray& b) { return b + QByteArray(532, 'x'); }},
                      ForeignCase{"NegativeTarget", -1, [](const QByteArray& b) { return b; }},
                      ForeignCase{"TargetPastTheCategory", 128, [](const QByteArray& b) { return b; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VoiceClipboard, NothingToPasteWithoutVoicesOnTheClipboard)
{
    SetClipboard("u");
    EXPECT_FALSE(voices().canPasteVoices(kNormalUser1));
    // The text starts with the mark, but it is held as plain text and not under the voice type, so
    // it is no voice data.
    QGuiApplication::clipboard()->setText("u\x01\x00\x00");
    EXPECT_FALSE(voices().canPasteVoices(kNormalUser1));
    EXPECT_FALSE(voices().pasteVoices(kNormalUser1, 0));
}

// A library whose voices are written into the memory one by one, and whose copy of voice
// `failAt` fails after its write.
class FailingLibrary : public EmptyDocument {
public:
    // The map is borrowed and must outlive the library; a failAt of -1 matches no voice, so no
    // copy fails.
    FailingLibrary(CPrmCtrl& map, int failAt) : map_(map), failAt_(failAt) {}
    int VoiceCount(int) const override { return 128; }
    bool CopyVoice(int, int voice, int toCategory, int toVoice, bool) override
    {
        // Asks the target place for its size, so that the image written there has the length its
        // category uses.
        int size = 0;
        map_.GetVoiceImage(toCategory, toVoice, &size);
        // The fill byte tells the voice: 3 gives 0x43, 4 gives 0x44.
        map_.SetVoiceImage(toCategory, QByteArray(size, char(0x40 + voice)), toCategory, toVoice);
        // Fails only after the write, so the memory is already changed when the caller learns of
        // it.
        return voice != failAt_;
    }

private:
    CPrmCtrl& map_;
    int failAt_;
};

TEST_F(VoiceClipboard, LibraryVoicesGoToTheClipboardAndTheStoredOnesStay)
{
    const QByteArray stored = Marked(kNormalUser1, 3, 1) + Marked(kNormalUser1, 4, 2);
    FailingLibrary library(*facade().VoiceMap(), -1);
    ASSERT_TRUE(voices().copyVoices(kNormalUser1, 3, 4, &library));
    EXPECT_EQ(Clipboard(), QByteArray("u\x00\x03\x04", 4) + QByteArray(532, char(0x43)) + QByteArray(532, char(0x44)));
    // The library wrote its voices into the map to hand them over, so equality here means the copy
    // left no trace of them.
    EXPECT_EQ(Stored(kNormalUser1, 3) + Stored(kNormalUser1, 4), stored);
}

TEST_F(VoiceClipboard, ALibraryCopyThatFailsPartWayFailsAndLosesNoStoredVoice)
{
    const QByteArray stored = Marked(kNormalUser1, 3, 1) + Marked(kNormalUser1, 4, 2) + Marked(kNormalUser1, 5, 3);
    SetClipboard("kept");
    FailingLibrary library(*facade().VoiceMap(), 4);
    // Voice 3 is copied in full and voice 4 fails after its write, so the stored voices must
    // survive on the failure path too, and nothing of voice 3 may reach the clipboard.
    EXPECT_FALSE(voices().copyVoices(kNormalUser1, 3, 5, &library));
    EXPECT_EQ(Clipboard(), "kept");
    EXPECT_EQ(Stored(kNormalUser1, 3) + Stored(kNormalUser1, 4) + Stored(kNormalUser1, 5), stored);
}

}  // namespace
