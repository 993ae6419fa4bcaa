// The part's voice list on the memory API of the shipped definitions: its two modes, the
// writes to the part as the user moves through it, OK and Cancel, and its fall-backs.
#include "addons/dialogs/voices/tests/voicedialogfixture.h"
#include "addons/dialogs/voices/voicelist.h"
#include "addons/dialogs/voices/zlistbox.h"
#include "utilities/configkeys.h"
#include "utilities/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

// Drives a part's voice list from the callback given to run() and compares the writes recorded by
// the memory API with the expected bank and program messages. A test typically stores a search
// mode, puts the part on a voice with setPartVoice(), makes a list on the same API with newList()
// and then acts on its widgets. The record in writes is shared by the setup, the list and the
// checks, so it is cleared before the step under test. Changes that leave the bank alone are
// expected as one write, others as three.
constexpr int MixPart = 0x37;
constexpr int MSB = 0, LSB = 1, Program = 2;
constexpr int Part = 3;

// Bank rows of the shipped bank list.
constexpr int Preset1Row = 0, Preset2Row = 1, User2Row = 7, DrumPresetRow = 9;

// Hands the list the test's memory API by overriding memAPI(), without owning it, and makes
// currentEntry() public. The override is not yet in effect while the VoiceList constructor runs,
// as api_ is set only after it.
class TestVoiceList : public VoiceList {
public:
    explicit TestVoiceList(IMemAPI* api) : VoiceList(nullptr, {}, true, {}), api_(api) {}
    IMemAPI* memAPI() override { return api_; }
    using VoiceList::currentEntry;

private:
    IMemAPI* api_;
};

class VoiceListTest : public VoiceDialogFixture {
protected:
    // Clears the record last, so that writes holds only what the list sends afterwards.
    void setPartVoice(int msb, int lsb, int program)
    {
        api->MAPI_setValue(MixPart, MSB, Part, msb, 0, 1);
        api->MAPI_setValue(MixPart, LSB, Part, lsb, 0, 1);
        api->MAPI_setValue(MixPart, Program, Part, program, 0, 1);
        writes.clear();
    }
    void setSearchMode(int mode)
    {
        NS_Utilities::openSettings()->setValue(ConfigKeys::key(ConfigKeys::VoiceSeachMode), mode);
    }
    QVariant storedSearchMode()
    {
        return NS_Utilities::openSettings()->value(ConfigKeys::key(ConfigKeys::VoiceSeachMode));
    }
    // The list deletes itself after its run, so a test must neither delete it nor use the pointer
    // once run() has returned.
    TestVoiceList* newList()
    {
        auto* list = new TestVoiceList(api);
        list->setChannel(Part);
        return list;
    }
    // Reads the value back from memory, which shows the state reached and not just the writes
    // sent.
    int partValue(int parameter) { return api->MAPI_getValue(MixPart, parameter, Part, 0, nullptr); }

    // Vectors compare entry by entry, so this also fixes the order: MSB, LSB, then program.
    static std::vector<Write> bankAndProgram(int msb, int lsb, int program)
    {
        return {{MixPart, MSB, Part, msb}, {MixPart, LSB, Part, lsb}, {MixPart, Program, Part, program}};
    }
    // Equality with this single entry also proves that no bank write went out.
    static std::vector<Write> programOnly(int program) { return {{MixPart, Program, Part, program}}; }
};

TEST_F(VoiceListTest, TheStoredSearchModeChoosesWhatTheBankComboLists)
{
    const struct {
        const char* name;
        int stored; // -1: absent
        int mode;
        QString firstComboItem;
    } cases[] = {
        {"absent", -1, VoiceList::CategoryMode, "-------"},
        {"bank", 0, VoiceList::BankMode, "Normal Preset 1"},
        {"category", 1, VoiceList::CategoryMode, "-------"},
    };
    for (const auto& c : cases) {
        // The absent case has to stay first: the modes stored by the later cases remain in the
        // settings file for the rest of the test.
        if (c.stored >= 0)
            setSearchMode(c.stored);
        auto* list = newList();
        run<TestVoiceList>(list, [&](TestVoiceList& shown) {
            EXPECT_EQ(shown.searchMode(), c.mode) << c.name;
            EXPECT_EQ(shown.SearchModeComboBox->currentIndex(), c.mode) << c.name;
            EXPECT_EQ(shown.SearchModeComboBox->currentText(), c.mode == 0 ? "Bank" : "Category") << c.name;
            EXPECT_EQ(shown.BankComboBox->count(), c.mode == 0 ? 11 : 17) << c.name;
            EXPECT_EQ(shown.BankComboBox->itemText(0), c.firstComboItem) << c.name;
            EXPECT_TRUE(shown.AuditionCheckBox->isHidden()) << c.name;
        });
    }
}

TEST_F(VoiceListTest, OpeningShowsThePartsVoiceAndWritesNothing)
{
    setSearchMode(VoiceList::BankMode);
    // Bank 63, 1 is the second row of the bank list and program 5 is voice row 5, both counted
    // from 0.
    setPartVoice(63, 1, 5);
    auto* list = newList();
    run<TestVoiceList>(list, [&](TestVoiceList& shown) {
        EXPECT_EQ(shown.BankComboBox->currentIndex(), Preset2Row);
        EXPECT_EQ(shown.VoiceListBox->currentRow(), 5);
        EXPECT_EQ(shown.VoiceListBox->count(), 128);
        EXPECT_TRUE(shown.OKButton->isEnabled());
        EXPECT_TRUE(writes.empty());
    });
}

TEST_F(VoiceListTest, EachHighlightedVoiceIsWrittenWithTheBankOnlyWhenItChanges)
{
    setSearchMode(VoiceList::BankMode);
    setPartVoice(63, 0, 0);
    auto* list = newList();
    run<TestVoiceList>(list, [&](TestVoiceList& shown) {
        shown.VoiceListBox->setCurrentRow(5);
        EXPECT_EQ(writes, programOnly(5)) << "same bank";
        writes.clear();

        shown.BankComboBox->setCurrentIndex(User2Row);
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex(), so the
        // test emits it itself.
        emit shown.BankComboBox->activated(User2Row);
        EXPECT_EQ(writes, bankAndProgram(63, 9, 0)) << "another bank: its first voice";
        writes.clear();

        QTest::keyClick(shown.VoiceListBox, Qt::Key_Down);
        EXPECT_EQ(writes, programOnly(1)) << "moving down in the new bank";
    });
}

TEST_F(VoiceListTest, InCategoryModeAVoiceOfAnotherBankWritesItsBank)
{
    // Two acoustic pianos: voice 4 of Normal Preset 1 and voice 2 of Normal User 2.
    setVoiceCategory(3, 4, 0x01);
    // The voice memory's category number is not a bank row: category 1 is the bank at row 7, which
    // the part is sent as 63, 9.
    setVoiceCategory(1, 2, 0x01);
    setPartVoice(63, 0, 4);
    auto* list = newList();
    run<TestVoiceList>(list, [&](TestVoiceList& shown) {
        EXPECT_EQ(shown.BankComboBox->currentText(), "A.Piano");
        // Just the two voices given this code are listed, and the one the part plays is current.
        ASSERT_EQ(shown.VoiceListBox->count(), 2);
        EXPECT_EQ(shown.VoiceListBox->currentRow(), 0);
        EXPECT_TRUE(shown.VoiceListBox->item(0)->text().startsWith(voiceData().bankName(63, 0) + "-"));
        EXPECT_TRUE(writes.empty());

        QTest::keyClick(shown.VoiceListBox, Qt::Key_Down);
        // Row 1 is program 2 of bank 63, 9. The LSB goes from 0 to 9, so all three values are
        // written, and again on the way back up.
        EXPECT_EQ(writes, bankAndProgram(63, 9, 2));
        writes.clear();
        QTest::keyClick(shown.VoiceListBox, Qt::Key_Up);
        EXPECT_EQ(writes, bankAndProgram(63, 0, 4));
    });
}

TEST_F(VoiceListTest, CancelWritesTheStartingVoiceBackWithItsBank)
{
    // Cancel writes the starting voice even when nothing was moved, so both cases expect the same
    // three writes.
    const struct {
        const char* name;
        int moveTo; // -1: nothing highlighted
    } cases[] = {{"unchanged", -1}, {"after a move", 7}};
    setSearchMode(VoiceList::BankMode);
    for (const auto& c : cases) {
        setPartVoice(63, 2, 3);
        auto* list = newList();
        const int result = run<TestVoiceList>(list, [&](TestVoiceList& shown) {
            if (c.moveTo >= 0)
                shown.VoiceListBox->setCurrentRow(c.moveTo);
            // Drops the write made by the move to row 7, leaving Cancel's own writes to compare.
            writes.clear();
            QTest::mouseClick(shown.CancelButton, Qt::LeftButton);
        });
        EXPECT_EQ(result, QDialog::Rejected) << c.name;
        EXPECT_EQ(writes, bankAndProgram(63, 2, 3)) << c.name;
        EXPECT_EQ(partValue(Program), 3) << c.name;
    }
}

TEST_F(VoiceListTest, ReturnInTheListPressesOKWhichKeepsTheVoice)
{
    setSearchMode(VoiceList::BankMode);
    setPartVoice(63, 0, 0);
    auto* list = newList();
    const int result = run<TestVoiceList>(list, [&](TestVoiceList& shown) {
        shown.VoiceListBox->setFocus();
        QTest::keyClick(shown.VoiceListBox, Qt::Key_Down);
        // Forgets the program write of the Down key, so that what follows comes from OK alone.
        writes.clear();
        QTest::keyClick(shown.VoiceListBox, Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(writes, bankAndProgram(63, 0, 1)) << "OK writes the bank too";
    EXPECT_EQ(partValue(Program), 1);
    EXPECT_EQ(storedSearchMode().toInt(), int(VoiceList::BankMode));
}

TEST_F(VoiceListTest, EnterInTheListIsLeftToTheDialog)
{
    ZListBox box;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // The event starts out accepted, so finding it not accepted afterwards shows that the box
        // passed it on. The box has no parent that could take the key instead.
        press.accept();
        QApplication::sendEvent(&box, &press);
        EXPECT_FALSE(press.isAccepted()) << key;
    }
}

TEST_F(VoiceListTest, SwitchingToCategoryModeAndBackKeepsTheVoice)
{
    setSearchMode(VoiceList::BankMode);
    setPartVoice(63, 8, 9);
    auto* list = newList();
    run<TestVoiceList>(list, [&](TestVoiceList& shown) {
        ASSERT_EQ(shown.VoiceListBox->currentRow(), 9);
        shown.selectSearchMode(VoiceList::CategoryMode);
        int voice = -1, row = -1;
        ASSERT_TRUE(shown.currentEntry(&voice, &row));
        EXPECT_EQ(voice, 9);
        // This row belongs to the bank list, not to the voice box: bank 63, 8 stands at row 6, the
        // same index the bank combo shows again in bank mode.
        EXPECT_EQ(row, 6);
        EXPECT_EQ(shown.BankComboBox->count(), 17);

        shown.selectSearchMode(VoiceList::BankMode);
        EXPECT_EQ(shown.BankComboBox->currentIndex(), 6);
        EXPECT_EQ(shown.VoiceListBox->currentRow(), 9);
        EXPECT_TRUE(writes.empty()) << "the voice stayed";
    });
}

// A bank the list does not hold, or a program past the bank's voices, falls back to the
// first voice of the first bank, which the part then plays.
TEST_F(VoiceListTest, AVoiceTheListDoesNotHoldFallsBackToTheFirstVoice)
{
    const struct {
        const char* name;
        int mode;
        int msb, lsb, program;
    } cases[] = {
        {"unknown bank, bank mode", VoiceList::BankMode, 5, 5, 0},
        {"program past the drum presets, bank mode", VoiceList::BankMode, 127, 0, 20},
        {"unknown bank, category mode", VoiceList::CategoryMode, 5, 5, 0},
    };
    for (const auto& c : cases) {
        setSearchMode(c.mode);
        setPartVoice(c.msb, c.lsb, c.program);
        auto* list = newList();
        run<TestVoiceList>(list, [&](TestVoiceList& shown) {
            EXPECT_EQ(shown.VoiceListBox->currentRow(), 0) << c.name;
            // In category mode the combo lists categories, so its index says nothing about the
            // bank.
            if (c.mode == VoiceList::BankMode)
                EXPECT_EQ(shown.BankComboBox->currentIndex(), Preset1Row) << c.name;
            // Unlike opening on a voice the list holds, the fall-back writes at once, without any
            // move by the user.
            EXPECT_EQ(writes, bankAndProgram(63, 0, 0)) << c.name;
            EXPECT_TRUE(shown.OKButton->isEnabled()) << c.name;
        });
    }
}

// A first bank without voices: the fall-back happens once and leaves the list empty.
class NoFirstBankVoices : public RecordingMemAPI {
public:
    using RecordingMemAPI::RecordingMemAPI;
    HRESULT MAPI_valueText(int16_t instance, int32_t kind, QString* text, QPixmap* image, int32_t value,
                           int32_t flag, int16_t element, int16_t parameter) override
    {
        const HRESULT result
            = RecordingMemAPI::MAPI_valueText(instance, kind, text, image, value, flag, element, parameter);
        // The normal call has already run; only the text is emptied, for the numbers 0 and 63 that
        // are the first bank's LSB and MSB. The result code stays as it was.
        if (kind == 7 && element == 0 && parameter == 63)
            *text = QString();
        return result;
    }
};

TEST_F(VoiceListTest, AFirstBankWithoutVoicesLeavesTheListEmptyAndOKDisabled)
{
    // Swaps the API before the part is set and the list is made, as both use the current one. The
    // fixture's destructor releases the replacement.
    api->Release();
    api = new NoFirstBankVoices(writes);
    setSearchMode(VoiceList::BankMode);
    // An unknown bank forces the fall-back to the first bank, which has no voice to offer here, so
    // nothing is written.
    setPartVoice(5, 5, 0);
    auto* list = newList();
    const int result = run<TestVoiceList>(list, [&](TestVoiceList& shown) {
        EXPECT_EQ(shown.VoiceListBox->count(), 0);
        EXPECT_FALSE(shown.OKButton->isEnabled());
        EXPECT_TRUE(writes.empty());
        // Called directly, because a disabled OK button does not react to clicks.
        shown.accept();
        EXPECT_TRUE(shown.isVisible()) << "OK without a voice keeps the list open";
        QTest::mouseClick(shown.CancelButton, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST_F(VoiceListTest, TheBareFormIsNotShownAndGoes)
{
    // QPointer turns null when the object is deleted, which is how the test sees that the list is
    // gone.
    QPointer<VoiceList> bare = new VoiceList(nullptr, {}, true, {});
    NS_Utilities::DialogScript script;
    bare->execute();
    // No event loop runs here, so the deferred delete has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(bare.isNull());
    EXPECT_EQ(script.requestCount(), 0u);
}

// The companion holds its copy of the voice parameters while the list is open; OK drops
// it and Cancel puts it back, either way it is gone afterwards.
TEST_F(VoiceListTest, TheCompanionKeepsItsVoiceCopyWhileTheListIsOpen)
{
    const struct {
        const char* name;
        int result;
    } cases[] = {{"OK", QDialog::Accepted}, {"Cancel", QDialog::Rejected}};
    setSearchMode(VoiceList::BankMode);
    // A reference to the live buffer, so the checks during and after the run see what the list did
    // to it.
    QByteArray& copy = api->synthMemory()->MultiMap()->VoiceParameterBuffer();
    for (const auto& c : cases) {
        auto* list = newList();
        const int result = run<TestVoiceList>(list, [&](TestVoiceList& shown) {
            EXPECT_FALSE(copy.isEmpty()) << c.name;
            QTest::mouseClick(c.result == QDialog::Accepted ? shown.OKButton : shown.CancelButton, Qt::LeftButton);
        });
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_TRUE(copy.isEmpty()) << c.name;
    }
}

TEST_F(VoiceListTest, AListWhoseMemoryAPIGoesClosesWithoutWriting)
{
    setSearchMode(VoiceList::BankMode);
    auto* list = newList();
    const int result = run<TestVoiceList>(list, [&](TestVoiceList& shown) {
        writes.clear();
        api->Release();
        // Keeps the fixture's destructor from releasing the API a second time. The record belongs
        // to the fixture, so it can still be read.
        api = nullptr;
        EXPECT_FALSE(shown.isVisible());
        QTest::mouseClick(shown.CancelButton, Qt::LeftButton);
        EXPECT_TRUE(writes.empty());
    });
    EXPECT_EQ(result, QDialog::Rejected);
}

} // namespace

namespace {

TEST_F(VoiceListTest, RendersInBothModes)
{
    setVoiceCategory(3, 4, 0x01);
    setVoiceCategory(1, 2, 0x01);
    setPartVoice(63, 0, 4);
    // QImage::save() does not create missing folders.
    QDir().mkpath(TERLA_RENDER_DIR);
    for (const auto& [mode, file] : {std::pair<int, const char*> {VoiceList::BankMode, "/voicelist-bank.png"},
                                     {VoiceList::CategoryMode, "/voicelist-category.png"}}) {
        setSearchMode(mode);
        auto* list = newList();
        run<TestVoiceList>(list, [&](TestVoiceList& shown) {
            shown.resize(shown.minimumSize());
            const QImage shot = shown.grab().toImage();
            EXPECT_TRUE(shot.save(QString::fromLatin1(TERLA_RENDER_DIR) + QLatin1String(file))) << file;
            // The image is measured in device pixels, so a display scale other than 1 would change
            // this size.
            EXPECT_EQ(shot.size(), QSize(273, 313)) << file;
        });
    }
}

} // namespace
