// Voice libraries through the voice data interface, on the shipped voice map and its
// ".td6" layout (categories 0 and 1: 128 normal voices, 2: 32 drum voices).
#include "console/documents/libraryfile.h"
#include "console/tests/api/apifixture.h"
#include "utilities/dialogscript.h"
#include "utilities/iterlavoicedata.h"

#include <QFile>
#include <QTemporaryDir>

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kNormalUser1 = 0;
constexpr int kNormalUser2 = 1;
constexpr int kDrumUser = 2;

// Each test works on files in its own temporary folder and tells voices apart by name: "Kept"
// comes from the library, "Memory" from the voice map.
class VoiceLibrary : public ApiFixture {
protected:
    void SetUp() override
    {
        ApiFixture::SetUp();
        // The helpers use the voice map without a check, so a missing one has to end the test
        // here; a fatal failure in SetUp keeps the body from running.
        ASSERT_NE(facade().VoiceMap(), nullptr);
    }
    // Copies the bytes, so the result does not depend on the facade's image. It is empty when the
    // category has no default image.
    QByteArray Default(int category)
    {
        int size = 0;
        const uint8_t* image = facade().GetDefaultVoiceImage(category, &size);
        return image ? QByteArray(reinterpret_cast<const char*>(image), size) : QByteArray();
    }
    // A library of the stored voices, every voice named "Kept", under `name`; the stored
    // voices keep other names, so that a voice read from the library tells where it came from.
    QString SaveLibrary(const char* name)
    {
        // The bounds come from the category records, so every voice is named: 128, 128 and 32.
        for (int category : {kNormalUser1, kNormalUser2, kDrumUser}) {
            for (int n = 0; n < facade().VoiceMap()->GetCategoryRecord(category)->voiceNum; ++n)
                EXPECT_TRUE(facade().SetVoiceName(category, n, "Kept"));
        }
        // The name's extension matters: it decides the library kind when the file is opened.
        const QString path = dir.filePath(name);
        EXPECT_TRUE(CLibraryFile(*facade().VoiceMap(), path).SaveDocument());
        // The renaming must follow the save, or the file would hold "Memory" too.
        for (int category : {kNormalUser1, kNormalUser2, kDrumUser}) {
            for (int n = 0; n < facade().VoiceMap()->GetCategoryRecord(category)->voiceNum; ++n)
                EXPECT_TRUE(facade().SetVoiceName(category, n, "Memory"));
        }
        return path;
    }
    // Removes the folder and the libraries in it when the fixture is destroyed.
    QTemporaryDir dir;
};

// `file` is relative to the temporary folder.
struct UnopenedCase {
    const char* name;
    const char* file;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const UnopenedCase& c, std::ostream* os)
{
    *os << c.name;
}

class VoiceLibraryUnopened : public VoiceLibrary, public ::testing::WithParamInterface<UnopenedCase> {};

// The content is that of a good library, copied under another name. Where the copy exists, its
// extension alone must make the opening fail.
TEST_P(VoiceLibraryUnopened, ShowsErrorOpeningFileAndAnswersNull)
{
    SaveLibrary("v.td6");
    QFile::copy(dir.filePath("v.td6"), dir.filePath(GetParam().file));  // the folder of the missing one is missing
    // Has to exist before the file is opened, so that it catches the box.
    NS_Utilities::DialogScript script;
    EXPECT_EQ(voices().openLibraryFile(dir.filePath(GetParam().file)), nullptr);
    // A fatal check, because the next line reads the first request.
    ASSERT_EQ(script.requestCount(), 1u);
    const NS_Utilities::DialogRequest box = script.requests().at(0);
    EXPECT_EQ(box.kind, NS_Utilities::DialogKind::Information);
    EXPECT_EQ(box.caption, "TERLA-RACK Editor");
    EXPECT_EQ(box.text, "Error opening file");
}

INSTANTIATE_TEST_SUITE_P(Cases, VoiceLibraryUnopened,
                         ::testing::Values(UnopenedCase{"UnknownExtension", "v.abc"},
                                           UnopenedCase{"NoExtension", "v"},
                                           UnopenedCase{"KindFour", "v.lk3"},
                                           UnopenedCase{"KindFive", "v.ld6"},
                                           UnopenedCase{"MissingFile", "missing/v.td6"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The extension is a known one, so it is the content that is refused: a line of 29 characters in
// place of a library.
TEST_F(VoiceLibrary, AFileOfAnotherLayoutIsRefusedWithTheBox)
{
    const QString path = dir.filePath("short.td6");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("TERLA-RACK VOICE LIBRARY 1.00");
    // Closing writes out what is buffered, so the interface reads the complete text.
    file.close();
    NS_Utilities::DialogScript script;
    EXPECT_EQ(voices().openLibraryFile(path), nullptr);
    EXPECT_EQ(script.requestCount(), 1u);
}

// Follows one voice from the memory into a file and back to another place. Voice 3 of the first
// category is saved, the library is opened without touching the memory, and the voice is copied to
// voice 5 of the second category.
TEST_F(VoiceLibrary, AnOpenLibraryNamesAndCopiesItsVoicesIntoTheMemory)
{
    // Fills the voice with 0x21, so that its blocks can be recognised after the copy.
    ASSERT_TRUE(facade().VoiceMap()->SetVoiceImage(kNormalUser1, QByteArray(532, char(0x21)), kNormalUser1, 3));
    const QString path = SaveLibrary("v.td6");
    // Taken after SaveLibrary, so this image already carries the name "Memory".
    const QByteArray before = Stored(kNormalUser1, 3);
    NS_Utilities::DialogScript script;
    ILibraryDocument* library = voices().openLibraryFile(path);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(script.requestCount(), 0u);
    EXPECT_EQ(Stored(kNormalUser1, 3), before) << "opening does not take the voices into the memory";
    EXPECT_EQ(voices().libraryVoiceName(library, kNormalUser1, 3), "Kept");
    EXPECT_EQ(voices().libraryVoiceName(library, kDrumUser, 31), "Kept");

    ASSERT_TRUE(voices().copyLibraryVoice(library, kNormalUser1, 3, kNormalUser2, 5, true));
    // The copy is named "Kept" and `before` is named "Memory", so the comparison starts at byte
    // 80, behind the name.
    EXPECT_EQ(Stored(kNormalUser2, 5).mid(80), before.mid(80)) << "the voice's blocks after its name";
    // Only the first four characters count, whatever fills the rest of the name.
    EXPECT_EQ(facade().VoiceMap()->VceMem().GetVoiceName(kNormalUser2, 5).left(4), "Kept");
    // The library stays open until the caller closes it, so a test that opened one ends with this
    // call.
    voices().closeLibraryFile(library);
}

struct OutsideCase {
    const char* name;
    int category, voice;
};

void PrintTo(const OutsideCase& c, std::ostream* os)
{
    *os << c.name;
}

class VoiceLibraryOutside : public VoiceLibrary, public ::testing::WithParamInterface<OutsideCase> {};

// The target, drum voice 0, is a valid one. The refusal therefore comes from the source voice, and
// the target must keep its bytes.
TEST_P(VoiceLibraryOutside, NamesNothingAndCopiesNothing)
{
    ILibraryDocument* library = voices().openLibraryFile(SaveLibrary("v.td6"));
    ASSERT_NE(library, nullptr);
    const QByteArray before = Stored(kDrumUser, 0);
    EXPECT_TRUE(voices().libraryVoiceName(library, GetParam().category, GetParam().voice).isNull());
    EXPECT_FALSE(voices().copyLibraryVoice(library, GetParam().category, GetParam().voice, kDrumUser, 0, false));
    EXPECT_EQ(Stored(kDrumUser, 0), before);
    voices().closeLibraryFile(library);
}

// Drum voices run from 0 to 31, so -1 and 32 lie just outside. Category 11 is in the voice map but
// not in the library; 99 is in neither.
INSTANTIATE_TEST_SUITE_P(Cases, VoiceLibraryOutside,
                         ::testing::Values(OutsideCase{"NegativeVoice", kDrumUser, -1},
                                           OutsideCase{"PastTheDrumVoices", kDrumUser, 32},
                                           OutsideCase{"CategoryTheLibraryLacks", 11, 0},
                                           OutsideCase{"NoSuchCategory", 99, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// All three calls accept a null library: a null name, a refused copy, and a close that does
// nothing.
TEST_F(VoiceLibrary, NoLibraryNoWork)
{
    EXPECT_TRUE(voices().libraryVoiceName(nullptr, 0, 0).isNull());
    EXPECT_FALSE(voices().copyLibraryVoice(nullptr, 0, 0, 0, 0, false));
    voices().closeLibraryFile(nullptr);
}

// Voices an older library kind lacks get the category's default voice and its name.
struct Voice {
    // `filled` is true where the default voice is expected instead of the saved one.
    int category, voice;
    bool filled;
};

// The extension of `file` selects the kind, and `voices` samples the categories at their edges.
struct KindCase {
    const char* name;
    const char* file;
    std::vector<Voice> voices;
};

void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.name;
}

class VoiceLibraryKinds : public VoiceLibrary, public ::testing::WithParamInterface<KindCase> {};

// Checks each listed voice twice, by its name in the library and by its bytes after a copy into
// the memory.
TEST_P(VoiceLibraryKinds, FillTheCategoriesTheirKindLacks)
{
    const QString path = SaveLibrary(GetParam().file);
    ILibraryDocument* library = voices().openLibraryFile(path);
    ASSERT_NE(library, nullptr);
    for (const Voice& v : GetParam().voices) {
        SCOPED_TRACE(testing::Message() << "category " << v.category << " voice " << v.voice);
        const char* defaultName = v.category == kDrumUser ? "Init Drum" : "Init Voice";
        EXPECT_EQ(voices().libraryVoiceName(library, v.category, v.voice), v.filled ? defaultName : "Kept");
        // Source and target have the same numbers. The memory voice is named "Memory" until then,
        // so it can equal the default image only if the copy replaced it.
        ASSERT_TRUE(voices().copyLibraryVoice(library, v.category, v.voice, v.category, v.voice, false));
        if (v.filled)
            EXPECT_EQ(Stored(v.category, v.voice), Default(v.category));
        else
            EXPECT_NE(Stored(v.category, v.voice), Default(v.category));
    }
    voices().closeLibraryFile(library);
}

// In these kinds the second normal category is filled completely and the drum category from voice
// 16 on. Drum voices 15 and 16 stand on both sides of that border.
const std::vector<Voice> kOlderKindVoices = {
    {kNormalUser1, 0, false}, {kNormalUser1, 127, false}, {kNormalUser2, 0, true}, {kNormalUser2, 127, true},
    {kDrumUser, 15, false},   {kDrumUser, 16, true},      {kDrumUser, 31, true},
};
// Kind 2 lacks category 5, which the voice library layout does not hold: nothing is filled.
const std::vector<Voice> kKindTwoVoices = {
    {kNormalUser1, 0, false}, {kNormalUser2, 0, false}, {kDrumUser, 16, false}};

// The same voices are saved each time, so the differences between the cases come from the kind
// alone.
INSTANTIATE_TEST_SUITE_P(Cases, VoiceLibraryKinds,
                         ::testing::Values(KindCase{"KindZero", "v.td2", kOlderKindVoices},
                                           KindCase{"KindOne", "v.tv4", kOlderKindVoices},
                                           KindCase{"KindTwo", "v.td6", kKindTwoVoices},
                                           KindCase{"KindThree", "v.td7", kKindTwoVoices}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
