// The edit voice's name through the voice data interface: its notifiers over the voice
// blocks, reading and renaming for each voice type, the name-write guard, and the type of
// the current voice, on the shipped device model.
#include "console/api/editvoicetype.h"
#include "console/map/mixnameregistry.h"
#include "console/tests/api/apifixture.h"
#include "console/tests/fixtures/recordingport.h"
#include "memapi/simplenotifier.h"
#include "utilities/iterlavoicedata.h"

#include <string>

namespace {

// Renames the edit voice through the voice data interface and checks the result from three sides:
// the name bytes read back through the facade, the messages recorded at the port and the signal of
// the companion object. A rename takes effect only after createVoiceNameNotifiers has run, so most
// tests call that first. The voice type picks the element that holds the name, and without an
// explicit type it follows from the category of the current voice. The last group checks that
// mapping from category name to type directly, without the fixture.
constexpr int kMasterVolume = 0x00;
constexpr int kNormalName = 0x41;
constexpr int kNameLength = 10;

class EditVoiceName : public ApiFixture {
protected:
    // The base set-up runs first because it provides the api that the port is attached to.
    void SetUp() override
    {
        ApiFixture::SetUp();
        api->MAPI_setPortAccessor(&port, nullptr, 0, nullptr);
    }
    int character(int element, int i) { return facade().GetValue(element, 0, i); }
    // The ten characters of a type's edit name.
    QByteArray nameBytes(int element)
    {
        // Zeros are kept, so comparisons cover the full ten positions and not just the visible
        // text.
        QByteArray bytes;
        for (int i = 0; i < kNameLength; ++i)
            bytes.append(char(character(element, i)));
        return bytes;
    }
    void writeName(int element, const QByteArray& bytes)
    {
        // Writes through the facade and not through setEditVoiceName, so a test can place bytes
        // after a zero. A failed ASSERT leaves only this helper, not the test that called it.
        for (int i = 0; i < bytes.size(); ++i)
            ASSERT_TRUE(facade().SetValue(element, 0, i, uint8_t(bytes[i])));
    }
    bool sentTo(const QByteArray& address) const
    {
        // Messages are recorded as spaced hex text, so an address such as "41 00 00" can be
        // matched as a plain text prefix.
        for (const QByteArray& message : port.messages)
            if (message.startsWith("F0 7D 10 5A " + address))
                return true;
        return false;
    }

    RecordingPort port;
};

// A voice type, the element of its name characters and a category of that type.
struct TypeCase {
    const char* label;
    int type;
    int element;
    int category;
    const char* firstMessage; // "Pad"'s 'P' written at the type's first character
};

// GoogleTest finds this overload by the argument's type and prints the label for a failing case
// instead of its raw bytes.
void PrintTo(const TypeCase& c, std::ostream* os)
{
    *os << c.label;
}

// The byte before F7 is a checksum that brings address and data to a multiple of 80 hex. For
// Normal, 41 + 00 + 00 + 50 = 91, the low seven bits are 11, and 80 - 11 = 6F.
const TypeCase kTypes[] = {
    {"Normal", 0, 0x41, 1, "F0 7D 10 5A 41 00 00 50 6F F7"},
    {"Drum", 1, 0x48, 2, "F0 7D 10 5A 48 00 00 50 68 F7"},
    {"Plugin", 2, 0x4D, 11, "F0 7D 10 5A 4D 00 00 50 63 F7"},
};

// The fixture base is already a GoogleTest test class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class EachType : public EditVoiceName, public ::testing::WithParamInterface<TypeCase> { };

TEST_P(EachType, TheNameOfTheCurrentVoicesTypeIsReadUpToTheFirstZero)
{
    const TypeCase& c = GetParam();
    // Loading makes the category current, and editVoiceName takes no type argument: it reads the
    // name of the current voice's type.
    ASSERT_TRUE(facade().LoadVoice(c.category, 0));
    EXPECT_TRUE(voices().editVoiceName().isNull()) << "no notifiers yet";
    voices().createVoiceNameNotifiers();

    // The explicit size 6 keeps the embedded zero and the X behind it. Without it the literal
    // would end at the zero, and the test could not show that reading stops there.
    writeName(c.element, QByteArray("Bass\0X", 6));
    EXPECT_EQ(voices().editVoiceName(), "Bass");
    // Only the first character is overwritten; "ass" still stands behind it, yet the name must
    // read as empty.
    writeName(c.element, QByteArray("\0", 1));
    EXPECT_TRUE(voices().editVoiceName().isEmpty());
    EXPECT_FALSE(voices().editVoiceName().isNull()) << "an empty name is still a name";
}

TEST_P(EachType, ARenameWritesTheTypesCharactersAndZerosAfterThemAndAnnouncesTheName)
{
    const TypeCase& c = GetParam();
    voices().createVoiceNameNotifiers();
    // Element, instance and parameter are all zero here, so a name write that went out with an
    // all-zero address would change this value.
    const int volume = facade().GetValue(kMasterVolume, 0, 0);
    // Indexed by voice type, which works because kTypes uses the types 0, 1 and 2.
    QByteArray others[3];
    for (const TypeCase& other : kTypes)
        others[other.type] = nameBytes(other.element);
    QString announced;
    int announcedType = -1;
    // As the connection's context object, it ends the connection when destroyed. It is declared
    // after the two variables the lambda captures, so it goes first and the lambda cannot run on
    // dead references.
    QObject listener;
    QObject::connect(&companion(), &TerlaIMemAPIQObject::editVoiceNameChanged, &listener,
                     [&](const QString& name, int type) {
                         announced = name;
                         announcedType = type;
                     });

    voices().setEditVoiceName("Pad", c.type);

    // Seven zeros follow the three letters, so nothing of a longer earlier name can remain.
    EXPECT_EQ(nameBytes(c.element), QByteArray("Pad\0\0\0\0\0\0\0", kNameLength));
    ASSERT_FALSE(port.messages.isEmpty());
    EXPECT_EQ(port.messages.first(), c.firstMessage);
    // The first 17 characters are six bytes of hex text, for example "F0 7D 10 5A 48 00". Every
    // message must therefore stay in the element and instance of this type; only parameter, value
    // and checksum may differ.
    for (const QByteArray& message : port.messages)
        EXPECT_TRUE(message.startsWith(QByteArray(c.firstMessage).left(17))) << message.constData();
    EXPECT_EQ(facade().GetValue(kMasterVolume, 0, 0), volume);
    // The names of the other two types must be byte for byte what they were before the rename.
    for (const TypeCase& other : kTypes) {
        if (other.type != c.type) {
            EXPECT_EQ(nameBytes(other.element), others[other.type]) << other.label;
        }
    }
    EXPECT_EQ(announced, "Pad");
    EXPECT_EQ(announcedType, c.type);
}

INSTANTIATE_TEST_SUITE_P(Types, EachType, ::testing::ValuesIn(kTypes),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(EditVoiceName, ALongNameIsCutToTenCharacters)
{
    voices().createVoiceNameNotifiers();
    voices().setEditVoiceName("Grand Piano Bright", 0);
    // A name of ten or more characters fills the whole field, so no zero ends it and readers must
    // also stop at the length.
    EXPECT_EQ(nameBytes(kNormalName), "Grand Pian");
}

// The name parameters hold 00-7F: what is not printable ASCII is written as '?', so that no
// character is lost from the device's name nor ends its message.
TEST_F(EditVoiceName, CharactersOutsidePrintableAsciiBecomeQuestionMarks)
{
    struct Case {
        const char* label;
        QString name;
        // Holds the characters without padding; the comparison adds the zeros.
        QByteArray written;
    };
    // The cases sit on both sides of the limits: 09 and 7F are replaced, while space (20) and
    // tilde (7E) pass. A character beyond Latin-1 becomes one question mark, not several.
    const Case cases[] = {
        {"Latin-1 accent", QStringLiteral("Caf\u00E9"), QByteArray("Caf?", 4)},
        {"no-break space", QStringLiteral("A\u00A0B"), QByteArray("A?B", 3)},
        {"control character", QStringLiteral("A\tB"), QByteArray("A?B", 3)},
        {"delete", QStringLiteral("A\u007FB"), QByteArray("A?B", 3)},
        {"beyond Latin-1", QStringLiteral("\u03A9mega"), QByteArray("?mega", 5)},
        {"printable ends", QStringLiteral(" ~"), QByteArray(" ~", 2)},
    };
    voices().createVoiceNameNotifiers();
    for (const Case& c : cases) {
        voices().setEditVoiceName(c.name, 0);
        // The cases share one edit buffer, so the padding also checks clean-up: " ~" follows
        // "?mega" and must leave eight zeros behind it.
        EXPECT_EQ(nameBytes(kNormalName), c.written + QByteArray(kNameLength - c.written.size(), '\0')) << c.label;
    }
}

TEST_F(EditVoiceName, NothingIsWrittenBeforeTheNotifiersExistOrForAnUnknownType)
{
    const QByteArray before = nameBytes(kNormalName);
    voices().setEditVoiceName("Pad", 0);
    EXPECT_EQ(nameBytes(kNormalName), before);

    voices().createVoiceNameNotifiers();
    // The types 3 and -1 lie just outside the valid range of 0 to 2 on either side.
    voices().setEditVoiceName("Pad", 3);
    voices().setEditVoiceName("Pad", -1);
    // The port has recorded since SetUp, so this also covers the rename tried before the notifiers
    // existed.
    EXPECT_TRUE(port.messages.isEmpty());
}

TEST_F(EditVoiceName, TheGuardOfCompareModeBlocksRenames)
{
    voices().createVoiceNameNotifiers();
    const QByteArray before = nameBytes(kNormalName);
    // While the guard is set, a rename is dropped and not kept for later: neither the buffer nor
    // the port sees it.
    companion().setNameWriteGuard(true);
    voices().setEditVoiceName("Pad", 0);
    EXPECT_EQ(nameBytes(kNormalName), before);
    EXPECT_TRUE(port.messages.isEmpty());

    // The second rename shows that the notifiers still work once the guard is lifted.
    companion().setNameWriteGuard(false);
    voices().setEditVoiceName("Pad", 0);
    EXPECT_EQ(nameBytes(kNormalName).left(3), "Pad");
}

TEST_F(EditVoiceName, NotifiersAreMadeOnceAsTheCompanionsChildrenBoundToTheVoiceBlocks)
{
    voices().createVoiceNameNotifiers();
    voices().createVoiceNameNotifiers();
    const QList<CSimpleNotifier*> notifiers = companion().findChildren<CSimpleNotifier*>();
    // Three voice types with ten characters each make 30; a second set from the repeated call
    // would give 60.
    EXPECT_EQ(notifiers.size(), 30);
    for (CSimpleNotifier* notifier : notifiers) {
        // Ready means the name was resolved to an address; the element check then ties that
        // address to one of the three name blocks.
        EXPECT_TRUE(notifier->memAPIReady()) << notifier->namedAddress().toStdString();
        EXPECT_TRUE(notifier->element == 0x41 || notifier->element == 0x48 || notifier->element == 0x4D)
            << notifier->namedAddress().toStdString();
    }
}

TEST_F(EditVoiceName, NamesThatNothingResolvesWriteNothingAndLeaveTheMasterVolumeAlone)
{
    // The registry is counted, so it is released until no holder is left. Only then do the
    // notifiers created below find no names to resolve.
    while (releaseNameRegistry() > 0) {
    }
    voices().createVoiceNameNotifiers();
    const int volume = facade().GetValue(kMasterVolume, 0, 0);
    const QByteArray before = nameBytes(kNormalName);

    voices().setEditVoiceName("Pad", 0);

    // Unresolved notifiers must stay silent. If they fell back to address zero, the rename would
    // send messages and overwrite the master volume with letters.
    EXPECT_TRUE(port.messages.isEmpty());
    EXPECT_FALSE(sentTo("00 00 00"));
    EXPECT_EQ(facade().GetValue(kMasterVolume, 0, 0), volume);
    EXPECT_EQ(nameBytes(kNormalName), before);
    EXPECT_TRUE(voices().editVoiceName().isEmpty());
}

// The current voice's category decides the type.
struct CurrentTypeCase {
    const char* label;
    int category; // -1: no voice loaded
    int type;
    const char* typeName;
};

void PrintTo(const CurrentTypeCase& c, std::ostream* os)
{
    *os << c.label;
}

class CurrentTypes : public EditVoiceName, public ::testing::WithParamInterface<CurrentTypeCase> { };

TEST_P(CurrentTypes, FollowTheCurrentVoicesCategoryName)
{
    const CurrentTypeCase& c = GetParam();
    // With -1 no voice is loaded, the current category stays 0, and the type is that of category
    // 0.
    if (c.category >= 0) {
        ASSERT_TRUE(facade().LoadVoice(c.category, 0));
    }
    // Starts at a value that is no voice type, so an output left unwritten fails the comparison.
    int type = -1;
    QString name;
    voices().editVoiceType(&type, &name);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(name, c.typeName);
}

INSTANTIATE_TEST_SUITE_P(Cases, CurrentTypes,
                         ::testing::Values(CurrentTypeCase {"NoVoiceIsCategoryZero", -1, 0, "Normal"},
                                           CurrentTypeCase {"NormalUser2", 1, 0, "Normal"},
                                           CurrentTypeCase {"NormalGM", 9, 0, "Normal"},
                                           CurrentTypeCase {"DrumUser", 2, 1, "Drum"},
                                           CurrentTypeCase {"DrumPreset", 10, 1, "Drum"},
                                           CurrentTypeCase {"PluginUser", 11, 2, "Plugin"}),
                         [](const auto& info) { return std::string(info.param.label); });

struct NameTypeCase {
    const char* label;
    const char* categoryName;
    int type;
    const char* typeName;
};

void PrintTo(const NameTypeCase& c, std::ostream* os)
{
    *os << c.label;
}

class NameTypes : public ::testing::TestWithParam<NameTypeCase> { };

TEST_P(NameTypes, AreFoundInTheCategoryNameWithCaseMattering)
{
    const NameTypeCase& c = GetParam();
    QString name;
    EXPECT_EQ(EditVoiceTypeOf(QString::fromLatin1(c.categoryName), &name), c.type);
    EXPECT_EQ(name, c.typeName);
    // The name output is optional: a null pointer must give the same type.
    EXPECT_EQ(EditVoiceTypeOf(QString::fromLatin1(c.categoryName), nullptr), c.type);
}

// The search order shows in "Drum Norm", which gives 0 because "Norm" is looked for before "Drum".
// Text with neither word, including "normal", "DRUM USER" and the empty name, falls through to
// Plugin.
INSTANTIATE_TEST_SUITE_P(Cases, NameTypes,
                         ::testing::Values(NameTypeCase {"NormInside", "Normal Preset 3", 0, "Normal"},
                                           NameTypeCase {"DrumInside", "User Drums", 1, "Drum"},
                                           NameTypeCase {"NormBeforeDrum", "Drum Norm", 0, "Normal"},
                                           NameTypeCase {"LowerCaseNorm", "normal", 2, "Plugin"},
                                           NameTypeCase {"UpperCaseDrum", "DRUM USER", 2, "Plugin"},
                                           NameTypeCase {"PlugIn", "Plug-in User", 2, "Plugin"},
                                           NameTypeCase {"Empty", "", 2, "Plugin"}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
