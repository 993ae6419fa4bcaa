// The voice data interface's voice editing: loading and storing voices, compare mode, the
// pending selection, the edit buffer's links and holds, and the board editors' windows.
#include "console/tests/api/apifixture.h"
#include "console/tests/api/recordingservices.h"
#include "utilities/iterlavoicedata.h"
#include "utilities/windowkinds.h"

#include <QUuid>

#include <string>
#include <utility>
#include <vector>

namespace {

using Voice = std::pair<short, short>;
using Window = RecordingServices::Window;

// The multi map's Normal Receive category: the normal voice blocks the views show.
constexpr int kShownNormalVoice = 11;
// Porta time of the normal common block, and the first character of the voice name.
constexpr int kCommon = 0x40, kPortaTime = 0x04;
// The name's characters follow from low address 0, so (kNameBlock, 0, 0) is the first of them in
// the edit buffer.
constexpr int kNameBlock = 0x41;

// Records what the companion signals, in the order of arrival. Tests that set something up with
// signalling calls clear the recorders they check before the step under test, so that only that
// step's signals are compared.
class VoiceEdit : public ApiFixture {
protected:
    // The companion is sender and context of each connection here, so the connections end with it.
    // A companion made later is not recorded unless it is connected too.
    void SetUp() override
    {
        ApiFixture::SetUp();
        TerlaIMemAPIQObject* c = &companion();
        QObject::connect(c, &TerlaIMemAPIQObject::editBufferLoaded, c,
                         [this](short category, short voice) { loaded.emplace_back(category, voice); });
        QObject::connect(c, &TerlaIMemAPIQObject::enterCompareMode, c, [this](bool on) { compare.push_back(on); });
        // The companion has more than one `voiceStored`, so qOverload picks the one with two ints.
        // Both are narrowed to short to fit `Voice`.
        QObject::connect(c, qOverload<int, int>(&TerlaIMemAPIQObject::voiceStored), c,
                         [this](int category, int voice) { stored.emplace_back(short(category), short(voice)); });
        QObject::connect(c, &TerlaIMemAPIQObject::onDirty, c, [this](bool dirty) { dirtySignals.push_back(dirty); });
        QObject::connect(c, &TerlaIMemAPIQObject::signalDrumKeyNoteChange, c,
                         [this](int note) { notes.push_back(note); });
    }
    // Not part of SetUp, because some tests need the interface without services: loadVoice and
    // setCompareMode then refuse to work. Tests that expect windows to be opened or searched must
    // call this first.
    void BindServices() { api->MAPI_setPortAccessor(nullptr, nullptr, 0, &services); }

    // Takes the whole image of the shown normal voice from the multi map, so that two calls can be
    // compared byte for byte.
    QByteArray EditBuffer()
    {
        QByteArray image;
        facade().MultiMap()->VceMem().GetCategoryEditImage(kShownNormalVoice, &image);
        return image;
    }
    // Answers -1 when the image ends before `offset`, as an empty one does. A byte reads as 0 to
    // 255, so -1 matches no expected character.
    int StoredByte(int category, int voice, int offset)
    {
        const QByteArray image = Stored(category, voice);
        return offset < image.size() ? uint8_t(image[offset]) : -1;
    }
    // The first byte of the name's block in a normal voice image: common (64) comes first.
    static constexpr int kNameOffset = 64;

    RecordingServices services;
    // Besides real voices this holds two marker pairs: {-1, -1} when the links were applied again
    // after a load, and {-2, -2} for a requested transmission or a switch of compare mode.
    std::vector<Voice> loaded;
    std::vector<bool> compare;
    std::vector<Voice> stored;
    std::vector<bool> dirtySignals;
    std::vector<int> notes;
};

// BindServices is left out on purpose. The null pointers also show that currentVoice can be asked
// just for its answer.
TEST_F(VoiceEdit, LoadingWithoutTheShellsServicesDoesNothing)
{
    EXPECT_FALSE(voices().loadVoice(1, 42, false));
    EXPECT_FALSE(voices().currentVoice(nullptr, nullptr, nullptr));
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(compare.empty());
}

// `opened` lists the windows the load has to open, `pending` the triple pendingSelection gives
// afterwards.
struct LoadCase {
    const char* name;
    bool askDevice;
    std::vector<Window> opened;
    std::vector<int> pending;
};

class LoadVoice : public VoiceEdit, public ::testing::WithParamInterface<LoadCase> {};

// The flags are first put into the state a load has to undo: modified and comparing. Each later
// check of a cleared flag therefore shows a change made by loadVoice.
TEST_P(LoadVoice, MakesTheStoredVoiceTheEditBufferAndTheCurrentVoice)
{
    BindServices();
    voices().setVoiceName(1, 42, QStringLiteral("Zither"));
    voices().setModified(true);
    // setModified(true) may signal as well; what is left to record is the single `false` of the
    // load.
    dirtySignals.clear();
    // Set on the facade and not through voices().setCompareMode, which would open a window and add
    // its own entries to `opened`, `loaded` and `compare`.
    facade().SetCompareMode(true);

    ASSERT_TRUE(voices().loadVoice(1, 42, GetParam().askDevice));
    // The start values differ from the expected 1, 42 and true, so a match proves that
    // currentVoice wrote all three.
    short category = -1, voice = -1;
    bool found = false;
    EXPECT_TRUE(voices().currentVoice(&category, &voice, &found));
    EXPECT_EQ(Voice(category, voice), Voice(1, 42));
    EXPECT_TRUE(found);
    EXPECT_EQ(facade().GetValue(kNameBlock, 0, 0), 'Z') << "the views see the loaded voice";
    EXPECT_EQ(loaded, (std::vector<Voice> {{-1, -1}, {1, 42}})) << "the links again, then the voice";
    EXPECT_EQ(compare, std::vector<bool> {false});
    EXPECT_FALSE(voices().compareMode());
    EXPECT_FALSE(voices().documentDirty());
    EXPECT_EQ(dirtySignals, std::vector<bool> {false});
    EXPECT_EQ(services.opened, GetParam().opened);
    std::vector<int> pending(3);
    voices().pendingSelection(&pending[0], &pending[1], &pending[2]);
    EXPECT_EQ(pending, GetParam().pending);
}

// {-2, -1, 0} is also the triple of a fresh interface, so a load from memory leaves no selection
// pending. Asking the device opens tone desk window 3 and leaves {-1, 0, 0}.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadVoice,
    ::testing::Values(LoadCase {"FromMemory", false, {}, {-2, -1, 0}},
                      LoadCase {"AskingTheDevice", true, {{ToneDeskWindowKind, 3}}, {-1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The hook runs inside loadVoice, while the window is being opened, and releases the interface
// that call belongs to. loadVoice must still return its result and must not touch the companion
// after that point.
TEST_F(VoiceEdit, TheEditorMayEndWhileTheDeviceIsAsked)
{
    BindServices();
    ITerlaVoiceData& data = voices();
    services.onOpen = [this] {
        api->Release();
        // A new interface takes the place of the released one, so `api` does not stay pointing at
        // an object that has gone.
        api = new TerlaIMemAPI();
    };
    EXPECT_TRUE(data.loadVoice(1, 42, true)) << "the voice was loaded";
    EXPECT_EQ(services.opened, (std::vector<Window> {{ToneDeskWindowKind, 3}}));
    EXPECT_TRUE(loaded.empty()) << "nothing more from the companion that went";
}

// Category 1 holds voices 0 to 127, so 128 is the first number past its end. The device would be
// asked, yet no window opens: the voice is checked before the request goes out.
TEST_F(VoiceEdit, AVoiceThatIsNotThereLoadsNothing)
{
    BindServices();
    EXPECT_FALSE(voices().loadVoice(1, 128, true));
    EXPECT_TRUE(services.opened.empty());
    EXPECT_TRUE(loaded.empty());
    EXPECT_FALSE(voices().currentVoice(nullptr, nullptr, nullptr));
}

// The edit buffer's first name character is set to 'Q' and must turn up in voice 7 of category 0.
// Unlike a load, which signals `false`, storing clears the modified flag silently.
TEST_F(VoiceEdit, StoringKeepsTheEditBufferAndTellsOfIt)
{
    ASSERT_TRUE(facade().SetValue(kNameBlock, 0, 0, 'Q'));
    voices().setModified(true);
    dirtySignals.clear();
    EXPECT_FALSE(voices().voiceStored());

    ASSERT_TRUE(voices().storeVoice(0, 7));
    EXPECT_EQ(StoredByte(0, 7, kNameOffset), 'Q');
    EXPECT_EQ(stored, (std::vector<Voice> {{0, 7}}));
    EXPECT_TRUE(voices().voiceStored());
    EXPECT_FALSE(voices().documentDirty());
    EXPECT_TRUE(dirtySignals.empty()) << "cleared without a signal";

    // The stored flag stays set after a store until it is taken back by this call.
    voices().setVoiceStored(false);
    EXPECT_FALSE(voices().voiceStored());
}

struct StoreFailure {
    const char* name;
    int category;
    int voice;
};

class StoreVoiceFails : public VoiceEdit, public ::testing::WithParamInterface<StoreFailure> {};

// The modified flag is set beforehand, since a failed store that cleared it would make unsaved
// edits look saved.
TEST_P(StoreVoiceFails, AndChangesNoFlag)
{
    voices().setModified(true);
    EXPECT_FALSE(voices().storeVoice(GetParam().category, GetParam().voice));
    EXPECT_TRUE(stored.empty());
    EXPECT_FALSE(voices().voiceStored());
    EXPECT_TRUE(voices().documentDirty());
}

// Voice 128 is one past the last of category 0. The other two cases use voice 0, so there the
// category alone makes the store fail.
INSTANTIATE_TEST_SUITE_P(Cases, StoreVoiceFails,
                         ::testing::Values(StoreFailure {"VoiceBeyondItsCategory", 0, 128},
                                           StoreFailure {"NoSuchCategory", 40, 0},
                                           StoreFailure {"TheCurrentVoiceCategory", 12, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a stored porta time t the edit buffer goes from t to t + 7 by the edit, shows t while
// comparing and returns to t + 7 afterwards. The stored voice keeps t throughout.
TEST_F(VoiceEdit, CompareShowsTheStoredVoiceAndBringsTheEditsBack)
{
    BindServices();
    // Compare needs a current voice to know which stored voice to show, and this load provides it.
    ASSERT_TRUE(voices().loadVoice(0, 5, false));
    const int storedTime = facade().GetValue(kCommon, 0, kPortaTime);
    ASSERT_TRUE(facade().SetValue(kCommon, 0, kPortaTime, storedTime + 7));
    // The whole image is kept, not just the porta time, because leaving compare mode must bring
    // back every edited byte.
    const QByteArray edited = EditBuffer();
    ASSERT_FALSE(edited.isEmpty());
    // Drops what the load announced, so that the lists below hold only the two switches of the
    // mode.
    loaded.clear();
    compare.clear();

    voices().setCompareMode(true);
    EXPECT_TRUE(voices().compareMode());
    EXPECT_EQ(facade().GetValue(kCommon, 0, kPortaTime), storedTime) << "the stored voice is shown";
    EXPECT_EQ(services.opened, (std::vector<Window> {{DialogsWindowKind, 36}}));
    EXPECT_EQ(loaded, (std::vector<Voice> {{-2, -2}}));
    EXPECT_EQ(compare, std::vector<bool> {true});

    voices().setCompareMode(false);
    EXPECT_FALSE(voices().compareMode());
    EXPECT_EQ(EditBuffer(), edited) << "the edits are back, byte for byte";
    // Window 36 is opened on entering compare mode and window 34 on leaving it.
    EXPECT_EQ(services.opened, (std::vector<Window> {{DialogsWindowKind, 36}, {DialogsWindowKind, 34}}));
    EXPECT_EQ(loaded, (std::vector<Voice> {{-2, -2}, {-2, -2}}));
    EXPECT_EQ(compare, (std::vector<bool> {true, false}));
    // The common block comes first in the image, so the parameter's low address 0x04 is also its
    // offset there.
    EXPECT_EQ(StoredByte(0, 5, kPortaTime), storedTime) << "comparing stores nothing";
}

// No voice was loaded, so there is no stored voice to put into the edit buffer. The mode still
// changes and window 36 still opens.
TEST_F(VoiceEdit, CompareWithoutACurrentVoiceOnlySwitchesTheMode)
{
    BindServices();
    const QByteArray before = EditBuffer();
    voices().setCompareMode(true);
    EXPECT_TRUE(voices().compareMode());
    EXPECT_EQ(EditBuffer(), before);
    EXPECT_EQ(services.opened, (std::vector<Window> {{DialogsWindowKind, 36}}));
}

// Compare mode is off at first, so switching it off changes nothing: no window and no reload, but
// the signal is sent all the same.
TEST_F(VoiceEdit, AnUnchangedCompareModeOnlyAnnouncesItself)
{
    BindServices();
    voices().setCompareMode(false);
    EXPECT_TRUE(services.opened.empty());
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(compare, std::vector<bool> {false});
}

// Without services the mode itself stays off and even the signal is missing, unlike the unchanged
// mode above.
TEST_F(VoiceEdit, CompareWithoutTheShellsServicesDoesNothing)
{
    voices().setCompareMode(true);
    EXPECT_FALSE(voices().compareMode());
    EXPECT_TRUE(compare.empty());
}

// The answer is true when the triple changed or the call is forced, and its first value is not -2.
// So (3, 4, 5) gives true, again false, and true when forced; (-2, 9, 9) differs but gives false.
// The triple is kept whatever the answer.
TEST_F(VoiceEdit, APendingSelectionAnswersWhetherItChangedAndNamesAVoice)
{
    std::vector<int> triple(3);
    voices().pendingSelection(&triple[0], &triple[1], &triple[2]);
    EXPECT_EQ(triple, (std::vector<int> {-2, -1, 0})) << "none at first";
    EXPECT_FALSE(voices().setPendingSelection(-2, -1, 0, false)) << "unchanged";
    EXPECT_TRUE(voices().setPendingSelection(3, 4, 5, false));
    EXPECT_FALSE(voices().setPendingSelection(3, 4, 5, false)) << "unchanged";
    EXPECT_TRUE(voices().setPendingSelection(3, 4, 5, true)) << "forced";
    EXPECT_FALSE(voices().setPendingSelection(-2, 9, 9, false)) << "changed, but no voice";
    voices().pendingSelection(&triple[0], &triple[1], &triple[2]);
    EXPECT_EQ(triple, (std::vector<int> {-2, 9, 9})) << "stored all the same";
}

// The steps follow a count that may fall below zero: 1, 2, 1, 0, -1, 0, 1, 0. The buffer is held
// only while the count is above zero, so the hold at step 5 merely makes up for the surplus
// release at step 4.
TEST_F(VoiceEdit, HoldsNestAndSurplusReleasesWaitForTheirHolds)
{
    // The flag is read from the voice map, which shows that a hold made on the interface reaches
    // it.
    CPrmCtrl& map = *facade().VoiceMap();
    const struct {
        bool hold;
        bool held;
    } steps[] = {{true, true}, {true, true}, {false, true}, {false, false},
                 {false, false}, {true, false}, {true, true}, {false, false}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        voices().holdEditBuffer(steps[i].hold);
        EXPECT_EQ(map.HoldFlag(), steps[i].held) << "step " << i;
    }
}

struct TransmitCase {
    const char* name;
    bool requested;
    Voice announced;
};

// Both cases must refresh the ranges in the same way; they differ only in the pair that is
// announced.
class TransmitEditBuffer : public VoiceEdit, public ::testing::WithParamInterface<TransmitCase> {};

// Wave bank 1 (user) has 64 waves, bank 0 512: the ranges follow the banks again.
TEST_P(TransmitEditBuffer, AppliesTheWaveBankLinksAndAnnouncesTheBuffer)
{
    constexpr int kElement = 0x44, kDrumKey = 0x4A, kNote = 0x30;
    // The drum key link is applied for the current drum key note, which would otherwise be 0x3C
    // and not the key written below.
    voices().setDrumKeyNote(kNote);
    const uint8_t userBank = 1;
    for (const auto& [high, middle] : {std::pair<int, int> {kElement, 2}, {kDrumKey, kNote}}) {
        ASSERT_EQ(facade().GetMaxValue(high, middle, 1), 511);
        // The address is high, middle, low. Low 0 holds the wave bank, and low 1 the wave number
        // whose range depends on it.
        const uint8_t bank[3] = {uint8_t(high), uint8_t(middle), 0};
        ASSERT_TRUE(facade().MultiMap()->WriteParamQuiet(0, bank, &userBank));
    }
    // The range is still the old one here, so the 63 found below can only come from
    // transmitEditBuffer. 64 waves counted from 0 end at 63, 512 at 511.
    ASSERT_EQ(facade().GetMaxValue(kElement, 2, 1), 511) << "a quiet write applies no link";

    voices().transmitEditBuffer(GetParam().requested);
    EXPECT_EQ(facade().GetMaxValue(kElement, 2, 1), 63);
    EXPECT_EQ(facade().GetMaxValue(kDrumKey, kNote, 1), 63);
    EXPECT_EQ(facade().GetMaxValue(kDrumKey, kNote + 1, 1), 511) << "only the key being edited";
    EXPECT_EQ(loaded, std::vector<Voice> {GetParam().announced});
}

// {-1, -1} is the same pair that a load sends ahead of the loaded voice.
INSTANTIATE_TEST_SUITE_P(Cases, TransmitEditBuffer,
                         ::testing::Values(TransmitCase {"Requested", true, {-2, -2}},
                                           TransmitCase {"AfterALoad", false, {-1, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// 0x3C is MIDI note 60. Only the setter signals; the start value is read without any announcement.
TEST_F(VoiceEdit, TheDrumKeyNoteStartsAtMiddleCAndIsAnnounced)
{
    EXPECT_EQ(voices().drumKeyNote(), 0x3C);
    voices().setDrumKeyNote(0x24);
    EXPECT_EQ(voices().drumKeyNote(), 0x24);
    EXPECT_EQ(notes, std::vector<int> {0x24});
}

TEST_F(VoiceEdit, TheMonitorFlagIsKept)
{
    EXPECT_FALSE(voices().monitor());
    voices().setMonitor(true);
    EXPECT_TRUE(voices().monitor());
}

// The arguments are category, first, last and target. Moving voice 3 before voice 10 shifts 4 to 9
// up to 3 to 8, so the moved voice lands at 9 and voice 10 stays where it was. Moving 9 before 3
// undoes this.
TEST_F(VoiceEdit, MovedVoicesStandBeforeTheVoiceThatWasAtTheTarget)
{
    voices().setVoiceName(0, 3, QStringLiteral("Moved"));
    voices().setVoiceName(0, 4, QStringLiteral("Next"));
    EXPECT_TRUE(voices().moveVoices(0, 3, 3, 10));
    EXPECT_EQ(StoredByte(0, 9, kNameOffset), 'M');
    EXPECT_EQ(StoredByte(0, 3, kNameOffset), 'N') << "the voices behind it moved up";
    EXPECT_TRUE(voices().moveVoices(0, 9, 9, 3));
    EXPECT_EQ(StoredByte(0, 3, kNameOffset), 'M') << "and back";
    EXPECT_FALSE(voices().moveVoices(0, 3, 3, 128)) << "beyond the category";
    EXPECT_FALSE(voices().moveVoices(0, 5, 4, 10)) << "last before first";
}

// The voice gets a name of its own first, so a leftover 'G' would show that initVoice had not
// replaced the image.
TEST_F(VoiceEdit, AnInitialisedVoiceHasTheDefaultImage)
{
    voices().setVoiceName(0, 9, QStringLiteral("Gone"));
    ASSERT_TRUE(voices().initVoice(0, 9));
    int size = 0;
    const uint8_t* initial = facade().GetDefaultVoiceImage(0, &size);
    ASSERT_NE(initial, nullptr);
    EXPECT_EQ(StoredByte(0, 9, kNameOffset), initial[kNameOffset]);
    EXPECT_NE(StoredByte(0, 9, kNameOffset), 'G');
}

// The first load has no earlier board to compare with, so nothing is searched. The second follows
// a change of board and looks for every board window; the third finds the same board and leaves
// the windows alone.
TEST_F(VoiceEdit, BoardEditorsCloseOnlyWhenTheBoardChanged)
{
    BindServices();
    // Only two windows exist. Number 28 is the last one searched for its kind, so it also shows
    // that the search reaches the end of that range.
    QWidget* b28 = services.place(BoardEditorWindowKindB, 28);
    QWidget* c1 = services.place(BoardEditorWindowKindC, 1);
    ASSERT_TRUE(voices().loadVoice(0, 1, false));
    EXPECT_TRUE(services.searched.empty()) << "the first board is only remembered";

    facade().VoiceMap()->SetCurrentBoard(-1, 1);
    ASSERT_TRUE(voices().loadVoice(0, 2, false));
    // One search for each window number, 37 in all, from kind A number 1 to kind D number 4.
    EXPECT_EQ(services.searched.size(), 4u + 28u + 1u + 4u);
    EXPECT_EQ(services.searched.front(), Window(BoardEditorWindowKindA, 1));
    EXPECT_EQ(services.searched.back(), Window(BoardEditorWindowKindD, 4));
    // Windows are closed in the order in which they are searched, kind B before kind C.
    EXPECT_EQ(services.closed, (std::vector<QWidget*> {b28, c1}));

    services.searched.clear();
    ASSERT_TRUE(voices().loadVoice(0, 3, false));
    EXPECT_TRUE(services.searched.empty()) << "the same board again";
}

} // namespace
