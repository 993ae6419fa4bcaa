// The surface definition readers: the shipped file, and broken files with their messages.
#include "console/surface/surfacereader.h"

#include "console/definitions/mappaths.h"
#include "console/tests/fixtures/definitionfile.h"
#include "console/tests/fixtures/surfacefixture.h"
#include "utilities/dialogscript.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Feeds definition files to CSurfaceReader and checks both the SURFACE_DEFINITION it fills and the
// dialog captions it raises. Most tests take the fixture text, change one passage with Edited and
// pass the result to LoadText, which writes it to a temporary folder, reads it and hands back the
// definition, the result and the captions. The other loading tests read the shipped folder or set
// up folders with several files themselves. The last table calls ParseRoute directly and needs no
// file.
QStringList Captions(const NS_Utilities::DialogScript& script)
{
    QStringList captions;
    for (const NS_Utilities::DialogRequest& request : script.requests())
        captions << request.caption;
    return captions;
}

// Carries what a test needs out of LoadText, where the folder and the script end with the call. ok
// starts as false, so only a successful MakeList turns it on.
struct Loaded {
    SURFACE_DEFINITION d;
    bool ok = false;
    QStringList captions;
};

// Loads one text as the sole file of a fresh folder. The script is not handed to the reader, yet
// its requests are read afterwards, so it has to exist while MakeList runs.
std::unique_ptr<Loaded> LoadText(const QByteArray& text)
{
    QTemporaryDir dir;
    WriteDefinition(dir, "surface.tpr", text);
    NS_Utilities::DialogScript script;
    auto loaded = std::make_unique<Loaded>();
    CSurfaceReport report;
    CSurfaceReader reader(loaded->d, report);
    loaded->ok = reader.MakeList(dir.path(), "K4V");
    // The captions are copied out here because the script is destroyed when the function returns.
    loaded->captions = Captions(script);
    return loaded;
}

// Guards the shipped data as well as the reader: one unexpected dialog fails the test, and its
// captions are joined into the failure output.
TEST(SurfaceReader, TheShippedFileLoadsWithoutAMessage)
{
    NS_Utilities::DialogScript script;
    SURFACE_DEFINITION d;
    CSurfaceReport report;
    CSurfaceReader reader(d, report);
    ASSERT_TRUE(reader.MakeList(SurfaceFolder(), "K4V"));
    EXPECT_EQ(script.requestCount(), 0u) << Captions(script).join("|").toStdString();
    EXPECT_TRUE(d.path.endsWith("TERLA-RACK.tpr"));
    // Sizes that guard an index below are asserted, not expected, because keys[41] or faders[8]
    // would read past the end of a shorter list.
    ASSERT_EQ(d.keys.size(), 61u);
    EXPECT_EQ(d.keys[41].id, 0x29);
    ASSERT_EQ(d.faders.size(), 9u);
    EXPECT_EQ(d.faders[8].status, 0xE8);
    EXPECT_EQ(d.bankCount, 2);
    ASSERT_EQ(d.segments.size(), 8u);
    // The eighth segment is checked as a pair, so exchanging line1 and line0 would be noticed.
    EXPECT_EQ(d.segments[7].line1, 0x31);
    EXPECT_EQ(d.segments[7].line0, 0x69);
    ASSERT_EQ(d.trees.size(), 18u);
    EXPECT_EQ(d.trees[16].display, 17);
    EXPECT_EQ(d.trees[17].key26, 1);
    EXPECT_EQ(d.initialRoute[0], 0);
    EXPECT_EQ(d.initialRoute[1], 0);
    EXPECT_EQ(d.initialRoute[2], 0);
    // The shipped start route is 0-0-0, and the slot after its last entry must hold the end mark.
    EXPECT_EQ(d.initialRoute[3], kRouteEnd);
    EXPECT_EQ(d.faderAddresses.size(), 8u);
    EXPECT_EQ(d.displayTime, 1500);
    EXPECT_EQ(d.fillChar, '-');
    ASSERT_EQ(d.styles.size(), 1u);
    // A style slot can be null even when the list has the right length, so the pointer is checked
    // apart from the size.
    ASSERT_NE(d.styles[0], nullptr);
    EXPECT_EQ(d.masks.size(), 7u);
    // The seventh mask is 0x40, which is bit 6 alone and so matches its index.
    EXPECT_EQ(d.masks[6].value, 0x40u);
    ASSERT_EQ(d.categories[0].size(), 8u);
    EXPECT_EQ(d.categories[0][7].longName, "Seq");
    EXPECT_EQ(d.initItems.size(), 1u);
    // A window needs at least one of its two forms. One with neither would pass the size checks
    // and still have nothing to show.
    for (const WINDOW_INFO& window : d.windows)
        EXPECT_TRUE(window.mixer || window.edit) << window.name.toStdString();
}

TEST(SurfaceReader, TheFixtureLoadsAndFillsItsForms)
{
    const auto loaded = LoadText(SurfaceFixture());
    ASSERT_TRUE(loaded->ok) << loaded->captions.join("|").toStdString();
    const SURFACE_DEFINITION& d = loaded->d;
    ASSERT_EQ(d.windows.size(), 4u);
    // The form pointers tell which kind a window is: window 0 has a mixer form and window 1 an
    // edit form. Each is asserted before it is followed.
    ASSERT_NE(d.windows[0].mixer, nullptr);
    EXPECT_EQ(d.windows[0].mixer->modes[0].constants.size(), 2u);
    ASSERT_EQ(d.windows[0].mixer->modes[0].variables.size(), 2u);
    // Addresses are kept as raw bytes, not as the text of the file, so "37080D" has become three
    // bytes.
    EXPECT_EQ(d.windows[0].mixer->modes[0].variables[1].address, QByteArray::fromHex("37080D"));
    EXPECT_EQ(d.windows[0].mixer->modes[1].variables[0].kind, 0x210000u);
    ASSERT_NE(d.windows[1].edit, nullptr);
    const PARAM_STR_INFO& arp = d.windows[1].edit->lines[1];
    EXPECT_TRUE(arp.toggle);
    EXPECT_EQ(arp.mask, 1);
    EXPECT_EQ(arp.style, 0);
    EXPECT_EQ(arp.text, "Arp");
    EXPECT_EQ(d.windows[1].edit->title, "Part1 A");
    ASSERT_NE(d.trees[0].children, nullptr);
    EXPECT_EQ(d.trees[0].children->size(), 3u);
    // A child refers to its window by index into d.windows: child 2 names window 3, the last of
    // the four.
    EXPECT_EQ(d.trees[0].children->at(2).window, 3);
}

// One fault put into the fixture. The edit holds a label, the passage to find and its replacement,
// so a change to the fixture's wording can break a case whose passage no longer occurs.
struct BrokenCase {
    const char* name;
    DefinitionEdit edit;
    const char* message;  // a caption that must be shown
    int reader;           // the reader that must fail, -1 for none
};

// GoogleTest finds this by argument lookup and prints the name where it would otherwise dump the
// bytes of the struct. The suite below has no name generator, so this is what identifies a failing
// case.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenSurfaceFile : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenSurfaceFile, ReportsItsMessageAndItsReader)
{
    const BrokenCase& c = GetParam();
    const auto loaded = LoadText(Edited(SurfaceFixture().constData(), c.edit));
    // The message only has to be among the captions, since a failing load also raises the caption
    // with the reader's number.
    EXPECT_TRUE(loaded->captions.contains(QString::fromLatin1(c.message))) << loaded->captions.join("|").toStdString();
    // With -1 the fault is reported but tolerated: the message must appear and the load must still
    // succeed.
    if (c.reader < 0) {
        EXPECT_TRUE(loaded->ok);
        return;
    }
    EXPECT_FALSE(loaded->ok);
    // The failing reader is named in a caption of its own. For SixtyKeys this is
    // "CRemoteCtrlMng::MakeList - 1".
    EXPECT_TRUE(loaded->captions.contains(QString("CRemoteCtrlMng::MakeList - %1").arg(c.reader)));
}

// Byte lists start with their count: "7,F07D102C0E00F7" holds seven bytes. A count above the
// digits fails (InitCountBeyondItsDigits), and so does one below them, as in "4,F07D102C0E" with
// its five bytes. MaskTooWide has a matching count of 5 and is refused all the same, so width is a
// separate limit from the count. LongAddress makes a three-byte address four bytes long. The two
// style cases end in -1 because a bad style does not stop the load. The captions are compared
// whole, with their line breaks and trailing newlines, so any change of wording in the reader has
// to be repeated here.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSurfaceFile,
    ::testing::Values(
        BrokenCase{"SixtyKeys", {"KeyIDList", "[KeyIDList]\nSize=61", "[KeyIDList]\nSize=60"},
                   "Number of KEY ID is not right.\nYou must register 61 ID by all means.", 1},
        BrokenCase{"EightFaders", {"FaderIDList", "[FaderIDList]\nSize=9", "[FaderIDList]\nSize=8"},
                   "Number of FADER ID is not right.\nYou must register 9 ID by all means.", 2},
        BrokenCase{"NoBankGroup", {"BankGroup", "[BankGroup]\nSize=2", "[BankGroup]\nCount=2"},
                   "Keyword \"Size\" is not found...\nSECTION [BankGroup]", 4},
        BrokenCase{"InitCountBeyondItsDigits", {"InitCount", "0=7,F07D102C0E00F7", "0=2000000000,F07D102C0E00F7"},
                   "A value is not right...\n SECTION [InitMsg] - ITEM [Size] - NUMBER [0]", 0},
        BrokenCase{"EnterCountBelowItsDigits",
                   {"EnterCount", "[MIX]\nMidiFormat=0\nSendMsg1Size=0", "[MIX]\nMidiFormat=0\nSendMsg1Size=1\n0=4,F07D102C0E"},
                   "A value is not right...\n SECTION [MIX] - ITEM [SendMsg1Size] - NUMBER [0]", 10},
        BrokenCase{"NoInitSection", {"InitMsg", "[InitMsg]", "[Other]"}, "A section is not found... : [InitMsg]\n", 0},
        BrokenCase{"MissingKeyId", {"KeyId", "\n40=28\n", "\n"},
                   "This number is not found...\n SECTION [KeyIDList] - ITEM [Size] - NUMBER [40]", 1},
        BrokenCase{"MasterSizeTwo", {"Master", "MidiFormat=0\nSize=1\n0=000000", "MidiFormat=0\nSize=2\n0=000000"},
                   "A value of \"Size\" must be 1, but becomes 2...\nSECTION [FaderMasterValueDisplay]", 7},
        BrokenCase{"WindowNotListed", {"Unlisted", "2=P01_C\n", "2=P01_X\n[P01_X]\nMidiFormat=0\n"},
                   "[P01_X] is not registered with [WindowList]...", 9},
        BrokenCase{"TreeNamesItself", {"Cycle", "[T_P01]\nSize=3\n0=P01_A", "[T_P01]\nSize=3\n0=T_P01"},
                   "Cannot build a Window-Tree...\n SECTION [T_P01]", 9},
        // Four levels of ten branches over one shared section each: 11110 entries.
        BrokenCase{"SharedBranchesBeyondTheCap",
                   {"Shared", "[T_MIX]\nSize=1\n0=MIX",
                    "[T_MIX]\nSize=10\n0=N1\n1=N1\n2=N1\n3=N1\n4=N1\n5=N1\n6=N1\n7=N1\n8=N1\n9=N1\n"
                    "[N1]\nSize=10\n0=N2\n1=N2\n2=N2\n3=N2\n4=N2\n5=N2\n6=N2\n7=N2\n8=N2\n9=N2\n"
                    "[N2]\nSize=10\n0=N3\n1=N3\n2=N3\n3=N3\n4=N3\n5=N3\n6=N3\n7=N3\n8=N3\n9=N3\n"
                    "[N3]\nSize=10\n0=MIX\n1=MIX\n2=MIX\n3=MIX\n4=MIX\n5=MIX\n6=MIX\n7=MIX\n8=MIX\n9=MIX"},
                   "The Window-Trees hold more than 4096 entries...\n SECTION [N3]", 9},
        BrokenCase{"NegativeTreeSize", {"Minus", "[T_MIX]\nSize=1", "[T_MIX]\nSize=-1"},
                   "A value of \"Size\" is a minus...(-1) : [T_MIX]\n", 9},
        BrokenCase{"ShortParamLine", {"Short", "0=0,0,0,1,37000E,0,-1,-1,0", "0=0,0,0,1,37000E"},
                   "Function \"ReadParamLine\" gave back an error.", 10},
        BrokenCase{"LongAddress", {"LongAddress", "0=0,0,0,1,37000E,0", "0=0,0,0,1,37000E00,0"},
                   "Function \"ReadParamLine\" gave back an error.", 10},
        BrokenCase{"NoVariableLine", {"NoVariable", "VariableSize=2", "VariableSize=3"},
                   "This number is not found...\n SECTION [MIX] - SUB SECTION [DispModeValue] - ITEM [VariableSize] "
                   "- NUMBER [2]",
                   10},
        BrokenCase{"ZeroTime", {"ZeroTime", "Time=1500", "Time=0"},
                   "Number of \"Time\" is not right...(0)\nSECTION [DisplayTime]", 12},
        BrokenCase{"TwoCharacterFill", {"TwoChars", "0=0,-", "0=0,--"},
                   "I can register only character one...\nSECTION [InvalidChar]", 15},
        BrokenCase{"MaskCountWrong", {"MaskCount", "0=1,01", "0=2,01"},
                   "A value is not right...\n SECTION [BitMaskPattern] - ITEM [Size] - NUMBER [0]", 18},
        BrokenCase{"MaskTooWide", {"MaskWide", "0=1,01", "0=5,0102030405"},
                   "A value is not right...\n SECTION [BitMaskPattern] - ITEM [Size] - NUMBER [0]", 18},
        BrokenCase{"StyleWithoutParamSize", {"ParamSize0", "[Sw]\nParamSize=1", "[Sw]\nParamSize=0"},
                   "Number of \"ParamSize\" is not right...(0)\nSECTION [Sw]", -1},
        BrokenCase{"StyleRowMissing", {"StyleRow", "1=1,ON", "2=1,ON"},
                   "This number was not found...\n SECTION [Sw] - ITEM [Size] - NUMBER [1]", -1}));

// A count of zero is reported and replaced by 1, so bankCount does not stay at zero. Whether the
// load as a whole succeeds is left unchecked here.
TEST(SurfaceReader, BankGroupOfZeroGivesOneBankAndAMessage)
{
    const auto loaded = LoadText(Edited(SurfaceFixture().constData(), {"Zero", "[BankGroup]\nSize=2", "[BankGroup]\nSize=0"}));
    EXPECT_EQ(loaded->d.bankCount, 1);
    EXPECT_TRUE(loaded->captions.contains("Number of \"Size\" is not right...(0)\nSECTION [BankGroup]"));
}

// Type 2 is refused together with the character on its line: the '-' is not taken over, and type 0
// with a blank remains.
TEST(SurfaceReader, AnUndefinedFillTypeIsReportedAndTheBlankStays)
{
    const auto loaded = LoadText(Edited(SurfaceFixture().constData(), {"Type2", "0=0,-", "0=2,-"}));
    EXPECT_TRUE(loaded->captions.contains("<Type>=2 : This number is not defined...\nSECTION [InvalidChar]"));
    EXPECT_EQ(loaded->d.invalidType, 0);
    EXPECT_EQ(loaded->d.fillChar, ' ');
}

TEST(SurfaceReader, AFillTextIsCutToItsField)
{
    const QByteArray fill(80, 'x');
    // The joined text is a temporary that Edited sees only as a pointer. It lives until the end of
    // this whole statement, so LoadText has finished by then; splitting the statement would leave
    // the pointer dangling.
    const auto loaded = LoadText(Edited(SurfaceFixture().constData(), {"Text", "0=0,-", ("0=1," + fill).constData()}));
    ASSERT_TRUE(loaded->ok);
    EXPECT_EQ(loaded->d.invalidType, 1);
    // The fill is 80 characters long, so this holds only while kFillTextMax is no larger than 80.
    EXPECT_EQ(loaded->d.fillText, QByteArray(kFillTextMax, 'x'));
}

// A refused style leaves a null in its slot and the list keeps its length, so the indexes of other
// styles do not move. Code that looks up a style must therefore test for null.
TEST(SurfaceReader, AStyleWithoutParamSizeIsDroppedAlone)
{
    const auto loaded = LoadText(Edited(SurfaceFixture().constData(), {"Drop", "[Sw]\nParamSize=1", "[Sw]\nParamSize=0"}));
    EXPECT_TRUE(loaded->ok);
    ASSERT_EQ(loaded->d.styles.size(), 1u);
    EXPECT_EQ(loaded->d.styles[0], nullptr);
}

// Two rows name the same missing section [No]. The caption comes once, while the list still gets
// three slots, one for each row.
TEST(SurfaceReader, TheSameFaultIsShownOnce)
{
    const auto loaded =
        LoadText(Edited(SurfaceFixture().constData(), {"Twice", "[DispStyleList]\nSize=1\n0=Sw", "[DispStyleList]\nSize=3\n0=No\n1=No\n2=Sw"}));
    EXPECT_TRUE(loaded->ok);
    EXPECT_EQ(loaded->captions.count("A section is not found... : [No]\n"), 1);
    EXPECT_EQ(loaded->d.styles.size(), 3u);
}

// The keys 0 and 1 occur twice within [MIX]. The first list takes the first occurrences, two rows
// as SendMsg1Size says, and the second list starts over at the second "0=" with three rows. A
// lookup by key alone would give both lists the same messages.
TEST(SurfaceReader, MessageListsOfAFormUseTheirOccurrences)
{
    const auto loaded = LoadText(Edited(
        SurfaceFixture().constData(),
        {"Messages", "[MIX]\nMidiFormat=0\nSendMsg1Size=0\nSendMsg2Size=0\n",
         "[MIX]\nMidiFormat=0\nSendMsg1Size=2\nSendMsg2Size=3\n0=3,900100\n1=3,900200\n0=3,900300\n1=3,900400\n"
         "2=3,900500\n"}));
    ASSERT_TRUE(loaded->ok) << loaded->captions.join("|").toStdString();
    const PART_MIXER_FORM& form = *loaded->d.windows[0].mixer;
    // Messages are kept as the text of the row, count included, and not as decoded bytes.
    EXPECT_EQ(form.enter, (std::vector<QByteArray>{"3,900100", "3,900200"}));
    EXPECT_EQ(form.leave, (std::vector<QByteArray>{"3,900300", "3,900400", "3,900500"}));
}

TEST(SurfaceReader, OfTwoSupportingFilesTheLargerIsUsed)
{
    QTemporaryDir dir;
    WriteDefinition(dir, "a.tpr", SurfaceFixture());
    WriteDefinition(dir, "b.tpr", SurfaceFixture() + "; a longer file\n");
    // This file is padded with 20000 blanks to make it larger than the others. It must lose
    // because it lists only OTHER, so size may be compared only among files that support the
    // model.
    WriteDefinition(dir, "c.tpr", "[Support]\nSize=1\n0=OTHER\n; the largest, for another model" + QByteArray(20000, ' ') + "\n");
    NS_Utilities::DialogScript script;
    SURFACE_DEFINITION d;
    CSurfaceReport report;
    CSurfaceReader reader(d, report);
    EXPECT_TRUE(reader.MakeList(dir.path(), "K4V"));
    EXPECT_TRUE(d.path.endsWith("/b.tpr")) << d.path.toStdString();
}

TEST(SurfaceReader, NoSupportingFileSaysNotSupport)
{
    QTemporaryDir dir;
    WriteDefinition(dir, "a.tpr", "[Support]\nSize=1\n0=OTHER\n");
    NS_Utilities::DialogScript script;
    SURFACE_DEFINITION d;
    CSurfaceReport report;
    CSurfaceReader reader(d, report);
    EXPECT_FALSE(reader.MakeList(dir.path(), "K4V"));
    // Here the model is the caption and the message is the dialog's text, unlike the faults above,
    // whose message is the caption. Exactly one dialog may appear.
    ASSERT_EQ(script.requestCount(), 1u);
    EXPECT_EQ(script.requests()[0].caption, "K4V");
    EXPECT_EQ(script.requests()[0].text, "Not support");
}

// A route text with the entries expected from it.
struct RouteCase {
    const char* name;
    const char* text;
    std::vector<int> entries;  // empty: refused
};

void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class RouteText : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteText, GivesItsEntries)
{
    Route route;
    // Zero is a valid entry, so the end of the route can only come from the mark ParseRoute
    // writes. If it were missing, the loop below would collect the zeros too and the comparison
    // would fail.
    route.fill(0);
    const bool ok = ParseRoute(GetParam().text, &route);
    ASSERT_EQ(ok, !GetParam().entries.empty());
    // After a refusal the contents of the route are not checked, so callers should not count on
    // them.
    if (!ok)
        return;
    size_t n = 0;
    // The bound on the size keeps the search inside the array when there is no end mark.
    while (n < route.size() && route[n] != kRouteEnd)
        ++n;
    std::vector<int> entries(route.begin(), route.begin() + n);
    EXPECT_EQ(entries, GetParam().entries);
}

// "10-2" gives 10 and 2, so digits are gathered into numbers, and blanks separate as well as
// hyphens do. An empty text and one starting with a letter are refused. TooLong names 18 entries
// and is accepted, but only its first 15 are kept.
INSTANTIATE_TEST_SUITE_P(Cases, RouteText,
                         ::testing::Values(RouteCase{"ThreeEntries", "1-2-0", {1, 2, 0}},
                                           RouteCase{"TwoDigitsFirst", "10-2", {10, 2}},
                                           RouteCase{"Blanks", "2 0 1", {2, 0, 1}}, RouteCase{"One", "0", {0}},
                                           RouteCase{"Empty", "", {}}, RouteCase{"NotANumber", "a-1", {}},
                                           RouteCase{"TooLong", "0-1-2-3-4-5-6-7-8-9-0-1-2-3-4-5-6-7",
                                                     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4}}));

}  // namespace
