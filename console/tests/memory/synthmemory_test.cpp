// The device memory on the shipped definition files: creating the maps, values through
// the facade, the pseudo elements, and copying, pasting and moving voices.
#include "console/definitions/inificache.h"
#include "console/memory/synthmemory.h"
#include "console/tests/fixtures/recordingport.h"
#include "console/tests/fixtures/shippedcopy.h"
#include "utilities/dialogscript.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

using Address = std::tuple<int, int, int>;

constexpr char kMultiFile[] = "TERLA-RACK/LQTERLA-RACK.tpm";
constexpr char kVoiceFile[] = "TERLA-RACK/TERLA-RACK(Voice)/TERLA-RACK.tpm";

// Collects the queued addresses until NextChange returns false, leaving the queue empty. Order and
// repetition are lost in the set.
std::set<Address> Drain(CPrmCtrl& map)
{
    std::set<Address> drained;
    int h, m, l;
    while (map.NextChange(&h, &m, &l))
        drained.emplace(h, m, l);
    return drained;
}

TEST(CreateMemoryMaps, ShippedDataShowsNoMessage)
{
    // The script must exist before the memory, because the constructor already creates the maps
    // and shows their messages.
    NS_Utilities::DialogScript script;
    CSynthMemory memory(nullptr);
    EXPECT_EQ(script.requestCount(), 0u);
    ASSERT_NE(memory.MultiMap(), nullptr);
    ASSERT_NE(memory.VoiceMap(), nullptr);
    EXPECT_EQ(memory.MultiMap()->VoiceMap(), memory.VoiceMap());
    EXPECT_EQ(memory.VoiceMap()->MultiMap(), memory.MultiMap());
    // A voice map opened by itself has this flag set. Created next to a multi map, as here, it
    // does not.
    EXPECT_FALSE(memory.VoiceMap()->FullMap());
    EXPECT_EQ(memory.SendingMap(), memory.MultiMap());
    EXPECT_GT(memory.Banks().Count(), 0);
}

TEST(CreateMemoryMaps, AMissingMultiFileShowsItsMessageOnceAndMakesNoVoiceMap)
{
    ShippedCopy copy;
    ASSERT_TRUE(copy.Remove(kMultiFile));
    NS_Utilities::DialogScript script;
    CSynthMemory memory(nullptr);
    ASSERT_EQ(script.requestCount(), 1u);
    const NS_Utilities::DialogRequest request = script.requests().at(0);
    EXPECT_EQ(request.kind, NS_Utilities::DialogKind::Critical);
    EXPECT_EQ(request.parent, nullptr);
    EXPECT_EQ(request.caption, "TERLA-RACK Layer Desk");
    EXPECT_EQ(request.text, "Failed creating memory map!\n - Check your QREditor folder is installed correctly");
    EXPECT_NE(memory.MultiMap(), nullptr) << "kept, so that a reload runs it again";
    EXPECT_EQ(memory.VoiceMap(), nullptr);
    // With the multi map empty and no voice map, the facade still answers: writes are refused and
    // reads give 0.
    EXPECT_FALSE(memory.SetValue(0x37, 0, 0x0D, 1));
    EXPECT_EQ(memory.GetValue(0x37, 0, 0x0D), 0);
}

TEST(CreateMemoryMaps, AMissingVoiceFileShowsTheSecondMessage)
{
    ShippedCopy copy;
    ASSERT_TRUE(copy.Remove(kVoiceFile));
    NS_Utilities::DialogScript script;
    CSynthMemory memory(nullptr);
    ASSERT_EQ(script.requestCount(), 1u);
    EXPECT_EQ(script.requests().at(0).text,
              "Failed creating voice memory map!\n - Check your QREditor folder is installed correctly");
    EXPECT_NE(memory.MultiMap(), nullptr);
    EXPECT_NE(memory.VoiceMap(), nullptr) << "kept, so that a reload runs it again";
    // The failed voice map exists but the multi map doesn't know it. Voice functions such as
    // CopyVoices refuse in this state, so a non-null VoiceMap() is no proof that voices can be
    // used.
    EXPECT_EQ(memory.MultiMap()->VoiceMap(), nullptr) << "but not linked";
    QByteArray bytes;
    EXPECT_FALSE(memory.CopyVoices(0, 0, 0, &bytes));
}

TEST(CreateMemoryMaps, AMultiMapThatFailedLoadsOnTheNextReload)
{
    ShippedCopy copy;
    // The file stays present but lacks a section its load chain needs, so the failure comes from
    // the content rather than from a missing file.
    ASSERT_TRUE(copy.RenameSection(kMultiFile, "block_list"));
    NS_Utilities::DialogScript script;
    CSynthMemory memory(nullptr);
    ASSERT_EQ(script.requestCount(), 1u);
    // The shipped volume is 100, so 0 shows that the parameter is not there.
    EXPECT_EQ(memory.GetValue(0x37, 0, 0x0D), 0);

    ASSERT_TRUE(copy.Replace(kMultiFile, "[Xblock_list]", "[block_list]"));
    // Definition files are cached once read. Without this the reload could work on the earlier
    // content, where the section is still missing.
    ForgetCachedFile(copy.Path(kMultiFile));
    memory.CreateMemoryMaps();
    EXPECT_EQ(memory.GetValue(0x37, 0, 0x0D), 100) << "the definition ran again";
    // The count still includes the first failure, so an unchanged 1 means that the successful
    // reload showed no message.
    EXPECT_EQ(script.requestCount(), 1u);
}

TEST(CreateMemoryMaps, ReloadKeepsBothMapsAndTheirLink)
{
    CSynthMemory memory(nullptr);
    CPrmCtrl* multi = memory.MultiMap();
    CPrmCtrl* voice = memory.VoiceMap();
    const int blocks = multi->GetBlockCount();
    // An edit that differs from the initial 100, so that its loss shows the reload has rebuilt the
    // values. The map objects stay the same, and pointers held by callers remain valid.
    ASSERT_TRUE(memory.SetValue(0x37, 0, 0x0D, 20));
    memory.CreateMemoryMaps();
    EXPECT_EQ(memory.MultiMap(), multi);
    EXPECT_EQ(memory.VoiceMap(), voice);
    EXPECT_EQ(multi->VoiceMap(), voice);
    EXPECT_EQ(multi->GetBlockCount(), blocks);
    EXPECT_EQ(memory.GetValue(0x37, 0, 0x0D), 100) << "the definition's initial value again";
}

// Works through CSynthMemory with both maps loaded. The port is attached to the multi map, the one
// that sends, and the queue starts empty.
class Facade : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(memory.MultiMap(), nullptr);
        ASSERT_NE(memory.VoiceMap(), nullptr);
        memory.MultiMap()->SetMidiPort(&device, 0);
        Drain(*memory.MultiMap());
    }

    CSynthMemory memory{nullptr};
    RecordingPort device;
};

TEST_F(Facade, AnEditSendsExactlyOneMessage)
{
    ASSERT_TRUE(memory.SetValue(0x37, 1, 0x0D, 100));
    // Address and data add up to 55 + 1 + 13 + 100 = 169, and -169 & 7F is 87, the 57 before F7.
    EXPECT_EQ(device.TakeMessages(), QByteArrayList{"F0 7D 10 5A 37 01 0D 64 57 F7"});
    EXPECT_EQ(memory.GetValue(0x37, 1, 0x0D), 100);
    EXPECT_TRUE(Drain(*memory.MultiMap()).empty()) << "the memory API tells the written address itself";

    // 200 is above the 127 a single data byte can carry. The parameter takes two bytes, yet they
    // go out together in one message.
    ASSERT_TRUE(memory.SetValue(0x37, 2, 0x10, 200));
    EXPECT_EQ(device.TakeMessages().size(), 1);
    EXPECT_EQ(memory.GetValue(0x37, 2, 0x10), 200) << "two-byte parameter";
    EXPECT_FALSE(memory.SetValue(0x37, 0x10, 0x0D, 1)) << "no part 16";
    EXPECT_TRUE(device.TakeMessages().isEmpty());
}

TEST_F(Facade, SoloHoldsBackTheVolumeOfOtherParts)
{
    // Address 1, part, 1 is the pseudo element for solo. Its own volume messages are discarded
    // next.
    ASSERT_TRUE(memory.SetValue(1, 4, 1, 1));
    device.TakeMessages();
    ASSERT_TRUE(memory.SetValue(0x37, 5, 0x0D, 33));
    EXPECT_TRUE(device.TakeMessages().isEmpty()) << "part 5 is silent while part 4 is soloed";
    // The value is stored although nothing was sent, so it is available when the solo ends.
    EXPECT_EQ(memory.GetValue(0x37, 5, 0x0D), 33);
    ASSERT_TRUE(memory.SetValue(0x37, 4, 0x0D, 33));
    EXPECT_EQ(device.TakeMessages().size(), 1);
}

// Pseudo elements have no byte at their own address. Under 1 the low byte picks mute, solo or
// assignment of the part in the middle byte; under 2 it is a switch bit. SetValue returns the
// outcome of the underlying call, so assigning a part twice gives false the second time.
TEST_F(Facade, PseudoElementsAnswerWhatTheWriteDid)
{
    EXPECT_TRUE(memory.SetValue(1, 3, 0, 1));
    EXPECT_EQ(memory.GetValue(1, 3, 0), 1);
    // Unlike an ordinary parameter write, a write to a pseudo element does queue its own address.
    EXPECT_EQ(Drain(*memory.MultiMap()), (std::set<Address>{{1, 3, 0}}));
    EXPECT_EQ(device.TakeMessages(), QByteArrayList{"F0 7D 10 5A 37 03 0D 00 39 F7"});

    // Bit 12 belongs to the second switch byte, 37 03 20, where it is bit 4: 2B becomes 3B.
    EXPECT_TRUE(memory.SetValue(2, 3, 12, 1));
    EXPECT_EQ(memory.GetValue(0x37, 3, 0x20), 0x3B);
    EXPECT_EQ(memory.GetValue(2, 3, 12), 1);
    EXPECT_EQ(device.TakeMessages().size(), 1);

    EXPECT_TRUE(memory.SetValue(1, 6, 2, 1));
    EXPECT_EQ(memory.GetValue(1, 6, 2), 1);
    EXPECT_FALSE(memory.SetValue(1, 6, 2, 1)) << "already assigned";

    EXPECT_FALSE(memory.SetValue(1, 40, 0, 1)) << "no such part";
    EXPECT_FALSE(memory.SetValue(1, 3, 5, 1)) << "no such pseudo parameter";
    EXPECT_FALSE(memory.SetValue(2, 40, 1, 1));
    EXPECT_EQ(memory.GetValue(1, 3, 5), 0);
}

// One address with its expected limits. The label names the case when a check fails.
struct RangeCase {
    const char* label;
    int h, m, l;
    int min, max;
};

TEST_F(Facade, RangesComeFromTheParameterAndArePlainForPseudoElements)
{
    // Limits are in the editor's values, not in device bytes: the reverb type is a list position
    // from 0 to 9, and detune reaches 256 over its two bytes. An address without a parameter gives
    // 0 for both limits.
    const RangeCase cases[] = {
        {"mute", 1, 0, 0, 0, 1},
        {"switch bit", 2, 5, 11, 0, 1},
        {"volume", 0x37, 3, 0x0D, 0, 127},
        {"detune", 0x37, 3, 0x10, 0, 256},
        {"velocity low", 0x37, 0, 0x05, 1, 127},
        {"tempo", 0x36, 0, 0x22, 50, 3000},
        {"reverb type table", 0x36, 1, 0x00, 0, 9},
        {"not a parameter", 0x38, 0, 0, 0, 0},
    };
    for (const RangeCase& c : cases) {
        EXPECT_EQ(memory.GetMinValue(c.h, c.m, c.l), c.min) << c.label;
        EXPECT_EQ(memory.GetMaxValue(c.h, c.m, c.l), c.max) << c.label;
    }
    // Validity under 1 says less than a successful write: low byte 7 passes here, while SetValue
    // refuses low byte 5 as no pseudo parameter.
    EXPECT_TRUE(memory.IsValidAddress(1, 0, 7));
    EXPECT_TRUE(memory.IsValidAddress(0, 0, 0)) << "master volume";
    EXPECT_FALSE(memory.IsValidAddress(0x37, 0, 0x40));
}

TEST_F(Facade, TextsAndNames)
{
    QString text;
    EXPECT_TRUE(memory.GetValueText(0x37, 0, 0x0E, &text, 0x40));
    EXPECT_EQ(text, "C");
    EXPECT_FALSE(memory.GetValueText(0x37, 0, 0x0F, &text, 0));
    // Both start as the opposite of what is expected, so an output left unwritten would fail the
    // test.
    bool has = false, compare = true;
    memory.SetCompareMode(false);
    EXPECT_TRUE(memory.HasValueText(0x37, 0, 0x0E, &has, &compare));
    EXPECT_TRUE(has);
    EXPECT_FALSE(compare);
    // The return value and the output answer different questions: the call succeeds for this
    // parameter, and has tells that it carries no text.
    EXPECT_TRUE(memory.HasValueText(0x37, 0, 0x00, &has, &compare));
    EXPECT_FALSE(has) << "bank MSB has no display style";
    EXPECT_TRUE(memory.HasValueText(2, 0, 11, &has, &compare)) << "sustain answers for its guard";
    EXPECT_FALSE(memory.HasValueText(2, 0, 12, &has, &compare));
}

TEST_F(Facade, ParameterNamesOfDrumKeysDropWhileTheKeyIsOff)
{
    QString name;
    EXPECT_FALSE(memory.GetParamName(0x38, 0, 0, &name));
    ASSERT_TRUE(memory.GetParamName(0x4A, 0x3C, 0x03, &name));
    const QString level = name;
    EXPECT_FALSE(level.isEmpty());
    // The middle byte is the drum key, here 3C, and this write switches it off. Names of its
    // parameters then come back empty while GetParamName still returns true, so callers must look
    // at the text.
    ASSERT_TRUE(memory.SetValue(0x47, 0x3C, 0x01, 1));
    ASSERT_TRUE(memory.GetParamName(0x4A, 0x3C, 0x03, &name));
    EXPECT_TRUE(name.isEmpty());
    ASSERT_TRUE(memory.GetParamName(0x4A, 0x3D, 0x03, &name));
    EXPECT_EQ(name, level) << "only the key that is off";
}

// Stored voice n of category k gets bytes of its own, so that moves and pastes show.
void MarkVoices(CSynthMemory& memory, int category, int count)
{
    for (int n = 0; n < count; ++n) {
        int size = 0;
        uint8_t* image = const_cast<uint8_t*>(memory.VoiceMap()->GetVoiceImage(category, n, &size));
        ASSERT_NE(image, nullptr);
        // The last byte of the image serves as the mark. The images are edited in place, without
        // messages. The number fits a byte, as no caller marks more than 128 voices.
        image[size - 1] = uint8_t(n);
    }
}

int Mark(CSynthMemory& memory, int category, int n)
{
    int size = 0;
    const uint8_t* image = memory.VoiceMap()->GetVoiceImage(category, n, &size);
    // -1 stands for a voice that doesn't exist and can't be confused with a mark.
    return image ? image[size - 1] : -1;
}

TEST_F(Facade, CopiedVoicesCarryTheirRangeAndPasteUntilTheCategoryEnds)
{
    MarkVoices(memory, 0, 128);
    const int size = memory.VoiceMap()->GetCategoryRecord(0)->imageSize;
    QByteArray bytes;
    ASSERT_TRUE(memory.CopyVoices(0, 2, 4, &bytes));
    // Three voices, 2 to 4 inclusive, follow a four-byte head: a fixed mark 75, then category 0,
    // first voice 2 and last voice 4.
    ASSERT_EQ(bytes.size(), 3 * size + 4);
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("75000204"));
    EXPECT_EQ(uint8_t(bytes.at(4 + size - 1)), 2);

    // Three voices are pasted at 126 but only two places are left. The third is dropped and the
    // call still succeeds; voice 125 shows that nothing before the target was touched.
    ASSERT_TRUE(memory.PasteVoices(0, 126, bytes));
    EXPECT_EQ(Mark(memory, 0, 125), 125);
    EXPECT_EQ(Mark(memory, 0, 126), 2);
    EXPECT_EQ(Mark(memory, 0, 127), 3);

    // Normal User 2 has the same image size and takes the same bytes.
    ASSERT_TRUE(memory.PasteVoices(1, 0, bytes));
    // The third pasted image was voice 4 and lands on voice 2 of the other category.
    EXPECT_EQ(Mark(memory, 1, 2), 4);
}

struct RefusalCase {
    const char* label;
    // Returns what the facade returned, and false is expected in each case.
    std::function<bool(CSynthMemory&)> call;
};

TEST_F(Facade, VoiceCopiesPastesAndMovesRefuseWhatDoesNotFit)
{
    QByteArray good;
    // One valid copy that the paste cases start from. They capture it by reference and alter
    // copies of it, so each case breaks a single thing.
    ASSERT_TRUE(memory.CopyVoices(0, 0, 1, &good));
    const RefusalCase cases[] = {
        {"copy backwards", [](CSynthMemory& m) { QByteArray b; return m.CopyVoices(0, 4, 2, &b); }},
        {"copy negative", [](CSynthMemory& m) { QByteArray b; return m.CopyVoices(0, -1, 2, &b); }},
        {"copy past the end", [](CSynthMemory& m) { QByteArray b; return m.CopyVoices(0, 127, 128, &b); }},
        {"copy unknown category", [](CSynthMemory& m) { QByteArray b; return m.CopyVoices(99, 0, 0, &b); }},
        {"paste at a negative voice", [&](CSynthMemory& m) { return m.PasteVoices(0, -1, good); }},
        {"paste without mark", [&](CSynthMemory& m) { QByteArray b = good; b[0] = 'x'; return m.PasteVoices(0, 0, b); }},
        {"paste short", [&](CSynthMemory& m) { return m.PasteVoices(0, 0, good.left(3)); }},
        {"paste cut", [&](CSynthMemory& m) { return m.PasteVoices(0, 0, good.chopped(1)); }},
        {"paste into another size", [&](CSynthMemory& m) { return m.PasteVoices(2, 0, good); }},
        {"paste past the end", [&](CSynthMemory& m) { return m.PasteVoices(0, 128, good); }},
        {"move to a negative place", [](CSynthMemory& m) { return m.MoveVoices(0, 3, 4, -1); }},
        {"move from a negative place", [](CSynthMemory& m) { return m.MoveVoices(0, -2, 4, 10); }},
        {"move past the end", [](CSynthMemory& m) { return m.MoveVoices(0, 3, 4, 127); }},
        {"move backwards range", [](CSynthMemory& m) { return m.MoveVoices(0, 4, 3, 10); }},
    };
    for (const RefusalCase& c : cases)
        EXPECT_FALSE(c.call(memory)) << c.label;
}

TEST_F(Facade, MovingVoicesKeepsTheOthersInOrder)
{
    MarkVoices(memory, 0, 8);
    // Arguments are category, first, last and place. Voices 5 and 6 go before voice 1, so 1 to 4
    // move up by two while 0 and 7 stay.
    ASSERT_TRUE(memory.MoveVoices(0, 5, 6, 1));
    const int expected[] = {0, 5, 6, 1, 2, 3, 4, 7};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(Mark(memory, 0, n), expected[n]) << n;
}

// A move lands before the voice at its place; the facade takes a place only while the
// place plus the moved voices but one lies inside the category.
TEST_F(Facade, MovingVoicesForwardStopsWhereThePlaceAndTheBlockFit)
{
    MarkVoices(memory, 0, 128);
    // One voice at place 128 needs 128 + 1 - 1 = 128, beyond the last index 127.
    EXPECT_FALSE(memory.MoveVoices(0, 3, 3, 128)) << "the voice count itself";
    // Two voices at 127 also reach 128. At 126 they reach 127, which is the last place accepted
    // for two.
    EXPECT_FALSE(memory.MoveVoices(0, 0, 1, 127));
    ASSERT_TRUE(memory.MoveVoices(0, 0, 1, 126));
    // Pairs of place and expected mark. Voices 2 to 125 slide down by two, so the moved pair ends
    // at 124 and 125, just before voice 126, which keeps its place along with 127.
    const int expected[][2] = {{0, 2}, {123, 125}, {124, 0}, {125, 1}, {126, 126}, {127, 127}};
    for (const auto& e : expected)
        EXPECT_EQ(Mark(memory, 0, e[0]), e[1]) << e[0];
}

TEST_F(Facade, LoadedVoicesReachTheMultiMapAndStoredEditsTheVoiceMap)
{
    // The normal common block exists in both maps; the facade edits the multi map's.
    ASSERT_TRUE(memory.SetValue(0x40, 0, 0x01, 12));
    // Storing carries the edited block from the multi map to the voice map and into voice 9.
    ASSERT_TRUE(memory.StoreVoice(0, 9));
    // Changed after storing, so that the 12 read at the end must have come back from the stored
    // voice.
    ASSERT_TRUE(memory.SetValue(0x40, 0, 0x01, 2));
    ASSERT_TRUE(memory.SetValue(0x46, 0, 0x01, 5)) << "a drum block";
    ASSERT_TRUE(memory.LoadVoice(0, 9));
    EXPECT_EQ(memory.GetValue(0x40, 0, 0x01), 12);
    EXPECT_EQ(memory.GetValue(0x46, 0, 0x01), 5) << "a normal voice leaves the drum edits alone";
}

TEST(VoiceBlockCopies, BlocksThatDifferInSizeAreNotCopied)
{
    ShippedCopy copy;
    // Only the voice file is changed, which makes the block 65 bytes there and 64 in the multi
    // map. The search text includes the line ends and has to match the file exactly.
    ASSERT_TRUE(copy.Replace(kVoiceFile, "[BlkNormalCommon]\r\nMemSize=64\r\n", "[BlkNormalCommon]\r\nMemSize=65\r\n"));
    CSynthMemory memory(nullptr);
    // The differing block doesn't prevent loading or linking. Both voice calls below succeed too,
    // so the return value doesn't tell that a block was left out.
    ASSERT_NE(memory.MultiMap()->VoiceMap(), nullptr);
    ASSERT_TRUE(memory.SetValue(0x40, 0, 0x01, 12));
    ASSERT_TRUE(memory.StoreVoice(0, 9));
    ASSERT_TRUE(memory.SetValue(0x40, 0, 0x01, 2));
    ASSERT_TRUE(memory.LoadVoice(0, 9));
    EXPECT_EQ(memory.GetValue(0x40, 0, 0x01), 2) << "neither copy reached the other map";
}

TEST_F(Facade, CategoriesAndBanks)
{
    QString text;
    EXPECT_TRUE(memory.GetCategoryName(0, &text));
    EXPECT_EQ(text, "Normal User 1");
    // An unknown category also returns true; the null text is what marks it.
    EXPECT_TRUE(memory.GetCategoryName(99, &text));
    EXPECT_TRUE(text.isNull());
    EXPECT_TRUE(memory.IsCategoryEditable(2));
    EXPECT_FALSE(memory.IsCategoryEditable(3));
    EXPECT_EQ(memory.GetCategoryTemplate(11), 2);
    // An unknown category gives -1, which keeps it apart from the template numbers.
    EXPECT_EQ(memory.GetCategoryTemplate(99), -1);
    // Part 0 starts on bank 3F 00, Normal Preset 1.
    EXPECT_TRUE(memory.GetPartBankName(0, &text));
    EXPECT_EQ(text, "PRE1");
    EXPECT_TRUE(memory.GetVoiceHeaderText(0, 0, &text));
    EXPECT_TRUE(text.endsWith(' '));
    // Voices run from 0 to 127 here, so 128 is the first one refused.
    EXPECT_FALSE(memory.GetVoiceHeaderText(0, 128, &text));
}

}  // namespace
