// The document's file name as the voice data interface stores it.
#include "console/tests/api/apifixture.h"
#include "utilities/iterlavoicedata.h"

#include <QDir>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

namespace {

// Sets a file name through the voice data interface, then compares both the stored name and the
// currentFileNameChanged signals with what each case expects. The parameterised cases start from a
// known name in a temporary folder, so a refused name shows as the old name staying with no signal
// sent. Names given without a full path run in a fixture of their own, because they depend on the
// working directory.
struct NameCase {
    const char* name;
    const char* given;  // inside the temporary folder
    const char* stored; // null: not stored
};

class CurrentFileName : public ApiFixture, public ::testing::WithParamInterface<NameCase> {};

TEST_P(CurrentFileName, ChangesOnlyTheExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto& voices = *dynamic_cast<ITerlaVoiceData*>(api->MAPI_qself());
    // This first name is set before the listener is connected, so its own change is not counted in
    // changed.
    voices.setCurrentFileName(dir.filePath("before.ld5"));
    std::vector<QString> changed;
    QObject::connect(&companion(), &TerlaIMemAPIQObject::currentFileNameChanged, &companion(),
                     [&changed](const QString& name) { changed.push_back(name); });
    voices.setCurrentFileName(dir.filePath(GetParam().given));
    // For bank.TD6 the name before.ld5 must survive and the listener must stay silent.
    if (!GetParam().stored) {
        EXPECT_EQ(voices.currentFileName(), dir.filePath("before.ld5"));
        EXPECT_TRUE(changed.empty());
        return;
    }
    EXPECT_EQ(voices.currentFileName(), dir.filePath(GetParam().stored));
    // One change gives one signal carrying the final name: song.ld1 is announced as song.ld5,
    // never first as it was given.
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], dir.filePath(GetParam().stored));
}

// A name without its folder keeps it so: nothing but the extension is added.
class CurrentFileNameRelative : public ApiFixture {};

TEST_F(CurrentFileNameRelative, KeepsTheNameAsGivenApartFromTheExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto& voices = *dynamic_cast<ITerlaVoiceData*>(api->MAPI_qself());
    // The dot that ends "song." is reused, not doubled, and the dot in the folder "sub.dir" is not
    // taken for the start of an extension.
    for (const auto& [given, stored] : {std::pair {"song.ld1", "song.ld5"}, std::pair {"song", "song.ld5"},
                                        std::pair {"song.", "song.ld5"}, std::pair {"sub.dir/song", "sub.dir/song.ld5"}}) {
        // Set again for each name, so that every round starts from the same folder.
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        voices.setCurrentFileName(QString::fromLatin1(given));
        EXPECT_EQ(voices.currentFileName(), QString::fromLatin1(stored)) << given;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CurrentFileName,
                         ::testing::Values(NameCase{"Ld1BecomesLd5", "song.ld1", "song.ld5"},
                                           NameCase{"DotsInTheNameStay", "my.song.ld1", "my.song.ld5"},
                                           NameCase{"Ld5Stays", "my.song.ld5", "my.song.ld5"},
                                           NameCase{"VoiceLibraryDoesNotRename", "bank.TD6", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
