// The arpeggio (and phrase) list and the wave list on the memory API of the shipped
// definitions: what they list, what they write as the user moves, OK and Cancel.
#include "addons/dialogs/voices/arpselectdialog.h"
#include "addons/dialogs/voices/tests/voicedialogfixture.h"
#include "addons/dialogs/voices/waveselectdialog.h"
#include "addons/dialogs/voices/zlistbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

// The common block's arpeggio type: 36 00 14.
constexpr int CommonElement = 0x36, ArpTypeParameter = 0x14;
// A normal element's wave: 44 (element - 1) 01; the drum key's: 4A note 01.
constexpr int ElementBlock = 0x44, DrumKeyBlock = 0x4A, WaveParameter = 0x01;
// Key 60 in decimal. The wave list is expected to use it as its instance when setElement() is not
// called or is given 5.
constexpr int StartingDrumKey = 0x3C;

// The API with a value of the arpeggio type that the test chooses and values without a text.
class ValueListAPI : public RecordingMemAPI {
public:
    using RecordingMemAPI::RecordingMemAPI;
    // While empty, reads go to the recording API. Once set, it answers every read of the arpeggio
    // type, even after the dialog has written another value.
    std::optional<int> arpType;
    // The value whose display text comes back empty; the default -1 lies below the arpeggio types,
    // so none is affected.
    int textless = -1;

    int32_t MAPI_getValue(int16_t element, int16_t parameter, int16_t instance, int32_t reserved,
                          HRESULT* err) override
    {
        // The instance is not compared, so the chosen value counts for whichever one is asked.
        if (arpType && element == CommonElement && parameter == ArpTypeParameter)
            return *arpType;
        return RecordingMemAPI::MAPI_getValue(element, parameter, instance, reserved, err);
    }
    HRESULT MAPI_valueText(int16_t instance, int32_t kind, QString* text, QPixmap* image, int32_t value,
                           int32_t flag, int16_t element, int16_t parameter) override
    {
        const HRESULT result
            = RecordingMemAPI::MAPI_valueText(instance, kind, text, image, value, flag, element, parameter);
        // Blanked after the base call, so the caller gets the normal result code with an empty
        // text. Asking for this value with kind 0 requires a text pointer.
        if (kind == 0 && value == textless)
            *text = QString();
        return result;
    }
};

// Answers the virtual calls through which the list form learns its API, address, range and
// caption. The API is borrowed, and one test releases it while the dialog is open.
class TestArpSelect : public ArpSelectDialog {
public:
    TestArpSelect(IMemAPI* api, const QString& address) : ArpSelectDialog(nullptr, {}, true, {}), api_(api), address_(address) {}
    IMemAPI* memAPI() override { return api_; }
    QString namedAddress() override { return address_; }
    bool useParameterRange() override { return true; }
    QString caption() override { return QStringLiteral("Arp Select Dialog"); }

private:
    IMemAPI* api_;
    QString address_;
};

// Gives only an API and an address; a test that wants an element calls setElement() before run().
class TestWaveSelect : public WaveSelectDialog {
public:
    TestWaveSelect(IMemAPI* api, const QString& address) : WaveSelectDialog(nullptr, {}, true, {}), api_(api), address_(address) {}
    IMemAPI* memAPI() override { return api_; }
    QString namedAddress() override { return address_; }

private:
    IMemAPI* api_;
    QString address_;
};

class ValueListDialogs : public VoiceDialogFixture {
protected:
    // Swaps the base fixture's API for one with adjustable values, releasing the old one first.
    // The new one gets the same writes list, and api and values point to one object, so a test
    // that releases it must reset both.
    ValueListDialogs()
    {
        api->Release();
        api = values = new ValueListAPI(writes);
    }
    TestArpSelect* newArpList() { return new TestArpSelect(api, QStringLiteral("00kCommon/kCommARPType")); }
    // The expected write of an arpeggio type, on instance 0.
    static Write arp(int value) { return {CommonElement, ArpTypeParameter, 0, value}; }
    // Asks the API for the text, so the expectations follow the loaded definitions and also see
    // the effect of textless.
    QString arpText(int value)
    {
        QString text;
        api->MAPI_valueText(0, 0, &text, nullptr, value, 0, CommonElement, ArpTypeParameter);
        return text;
    }

    ValueListAPI* values = nullptr;
};

TEST_F(ValueListDialogs, TheArpListShowsTheTypesNamesAndOpensAtTheCurrentOne)
{
    // A real write, as arpType is empty here and the dialog reads the value from the API itself.
    api->MAPI_setValue(CommonElement, ArpTypeParameter, 0, 20, 0, 1);
    writes.clear();
    auto* list = newArpList();
    run<TestArpSelect>(list, [&](TestArpSelect& shown) {
        EXPECT_EQ(shown.windowTitle(), "Arp Select Dialog");
        // One entry for each value from 0 to 127, so row 20 holds value 20.
        EXPECT_EQ(shown.ArpListBox->count(), 128);
        EXPECT_EQ(shown.ArpListBox->item(20)->text(), arpText(20));
        EXPECT_EQ(shown.ArpListBox->currentRow(), 20);
        EXPECT_TRUE(shown.BankCombo->isHidden());
        EXPECT_TRUE(shown.textLabel1->isHidden());
        EXPECT_TRUE(shown.MonitorCheck->isHidden());
    });
    // Two empty texts would also have compared equal above, so this makes sure there was a name to
    // compare.
    EXPECT_FALSE(arpText(20).isEmpty());
}

// A start of 16383 gives the single entry "No Type" and is written back as it is. 200 lies beyond
// the 128 types, so the list opens at the first one and writes 0. 7 is in range and stays 7.
TEST_F(ValueListDialogs, TheStartingArpValueDecidesTheListAndTheFirstWrite)
{
    const struct {
        const char* name;
        int start;
        int entries;
        QString firstText; // empty: the type's own name
        int written;
    } cases[] = {
        {"no type", 16383, 1, "No Type", 16383},
        {"outside the range", 200, 128, {}, 0},
        {"in the range", 7, 128, {}, 7},
    };
    for (const auto& c : cases) {
        values->arpType = c.start;
        auto* list = newArpList();
        const int result = run<TestArpSelect>(list, [&](TestArpSelect& shown) {
            EXPECT_EQ(shown.ArpListBox->count(), c.entries) << c.name;
            EXPECT_EQ(shown.ArpListBox->item(0)->text(), c.firstText.isEmpty() ? arpText(0) : c.firstText) << c.name;
            EXPECT_EQ(writes, std::vector<Write> {arp(c.written)}) << c.name << ": the entry opened at is written";
            // Separates the write made on opening from the one that OK makes.
            writes.clear();
            QTest::mouseClick(shown.OKButton, Qt::LeftButton);
        });
        EXPECT_EQ(result, QDialog::Accepted) << c.name;
        EXPECT_EQ(writes, std::vector<Write> {arp(c.written)}) << c.name << ": OK writes it again";
        // The next case compares the whole list of writes, so nothing may be left over.
        writes.clear();
    }
}

TEST_F(ValueListDialogs, MovingThroughTheArpListWritesEachTypeAndCancelTheStartingOne)
{
    values->arpType = 3;
    auto* list = newArpList();
    const int result = run<TestArpSelect>(list, [&](TestArpSelect& shown) {
        // Drops the write made on opening, leaving only those caused by the keys.
        writes.clear();
        QTest::keyClick(shown.ArpListBox, Qt::Key_Down);
        QTest::keyClick(shown.ArpListBox, Qt::Key_Down);
        // From row 3 the two presses reach 4 and 5, and each is written at once, without waiting
        // for OK.
        EXPECT_EQ(writes, (std::vector<Write> {arp(4), arp(5)}));
        writes.clear();
        QTest::mouseClick(shown.CancelButton, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // Cancel makes one write, the starting value 3, which takes back both moves.
    EXPECT_EQ(writes, std::vector<Write> {arp(3)});
}

// A value without a text is not listed; the entries after it write their own values.
TEST_F(ValueListDialogs, AnArpEntryWritesItsOwnValuePastAValueWithoutText)
{
    values->arpType = 1;
    // The list now holds 0, 1, 3, 4 and so on, 127 entries, so value 3 sits in row 2. Down from
    // row 1 must therefore write 3; writing the row number would give 2.
    values->textless = 2;
    auto* list = newArpList();
    run<TestArpSelect>(list, [&](TestArpSelect& shown) {
        EXPECT_EQ(shown.ArpListBox->count(), 127);
        writes.clear();
        QTest::keyClick(shown.ArpListBox, Qt::Key_Down);
        EXPECT_EQ(shown.ArpListBox->currentRow(), 2);
        EXPECT_EQ(writes, std::vector<Write> {arp(3)});
    });
}

TEST_F(ValueListDialogs, AnArpListWhoseMemoryAPIGoesClosesWithoutWriting)
{
    values->arpType = 3;
    auto* list = newArpList();
    const int result = run<TestArpSelect>(list, [&](TestArpSelect& shown) {
        writes.clear();
        // Releases the API under the open dialog. Both pointers are cleared next, so the fixture
        // keeps none to the released object.
        api->Release();
        api = values = nullptr;
        // Checked before any input, so it is the release that closes the dialog and not the Cancel
        // click below.
        EXPECT_FALSE(shown.isVisible());
        // The key and the click reach a dialog that is already closed, to show that its handlers
        // no longer write.
        QTest::keyClick(shown.ArpListBox, Qt::Key_Down);
        QTest::mouseClick(shown.CancelButton, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(writes.empty());
}

// Uses the two dialog classes without the overrides above. One is left by Cancel and the other by
// OK, so both ways out are checked for stray writes.
TEST_F(ValueListDialogs, TheBareFormsListNothingAndWriteNothing)
{
    auto* arpList = new ArpSelectDialog(nullptr, {}, true, {});
    run<ArpSelectDialog>(arpList, [&](ArpSelectDialog& shown) {
        EXPECT_EQ(shown.ArpListBox->count(), 0);
        QTest::mouseClick(shown.CancelButton, Qt::LeftButton);
    });
    auto* waveList = new WaveSelectDialog(nullptr, {}, true, {});
    run<WaveSelectDialog>(waveList, [&](WaveSelectDialog& shown) {
        EXPECT_EQ(shown.WaveListBox->count(), 0);
        QTest::mouseClick(shown.OKButton, Qt::LeftButton);
    });
    EXPECT_TRUE(writes.empty());
}

// Elements count from 1 and instances from 0, so element 3 is expected at instance 2. With no
// element, or with 5, the writes must go to the drum key block at key 60.
TEST_F(ValueListDialogs, TheWaveListWorksOnItsElementOrOnTheDrumKey)
{
    const struct {
        const char* name;
        const char* address;
        int element; // given to setElement; 0: none
        int block, instance;
    } cases[] = {
        {"element 3", "FEkNormalElement/kNrmElmWaveNumber", 3, ElementBlock, 2},
        {"element 1", "FEkNormalElement/kNrmElmWaveNumber", 1, ElementBlock, 0},
        {"drum key", "FEkDrumKey/kDrmKeyWaveNumber", 0, DrumKeyBlock, StartingDrumKey},
        {"element 5 is no element: drum key", "FEkDrumKey/kDrmKeyWaveNumber", 5, DrumKeyBlock, StartingDrumKey},
    };
    for (const auto& c : cases) {
        // Read before the dialog opens: it is the row expected at the start and the value that
        // Cancel has to restore.
        const int start = api->MAPI_getValue(c.block, WaveParameter, c.instance, 0, nullptr);
        auto* list = new TestWaveSelect(api, QString::fromLatin1(c.address));
        if (c.element)
            list->setElement(c.element);
        writes.clear();
        const int result = run<TestWaveSelect>(list, [&](TestWaveSelect& shown) {
            // Down needs a second entry to move to; with only one, the write expected below could
            // not happen.
            EXPECT_GT(shown.WaveListBox->count(), 1) << c.name;
            EXPECT_EQ(shown.WaveListBox->currentRow(), start) << c.name;
            EXPECT_TRUE(shown.BankCombo->isHidden()) << c.name;
            // Opening may have written already; only the effect of the key is compared next.
            writes.clear();
            QTest::keyClick(shown.WaveListBox, Qt::Key_Down);
            EXPECT_EQ(writes, (std::vector<Write> {{c.block, WaveParameter, c.instance, start + 1}})) << c.name;
            writes.clear();
            QTest::mouseClick(shown.CancelButton, Qt::LeftButton);
        });
        EXPECT_EQ(result, QDialog::Rejected) << c.name;
        EXPECT_EQ(writes, (std::vector<Write> {{c.block, WaveParameter, c.instance, start}})) << c.name;
    }
}

TEST_F(ValueListDialogs, OKInTheWaveListKeepsTheHighlightedWave)
{
    auto* list = new TestWaveSelect(api, QStringLiteral("FEkNormalElement/kNrmElmWaveNumber"));
    list->setElement(2);
    const int result = run<TestWaveSelect>(list, [&](TestWaveSelect& shown) {
        // Moving the highlight can write too, so the row is set before the list of writes is
        // cleared.
        shown.WaveListBox->setCurrentRow(5);
        writes.clear();
        // Return inside the list counts as OK: the dialog is accepted and the highlighted wave, 5,
        // is written.
        QTest::keyClick(shown.WaveListBox, Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // Element 2 appears as instance 1.
    EXPECT_EQ(writes, (std::vector<Write> {{ElementBlock, WaveParameter, 1, 5}}));
    // Reads the value back, so it has reached the memory and not just the record of writes.
    EXPECT_EQ(api->MAPI_getValue(ElementBlock, WaveParameter, 1, 0, nullptr), 5);
}

} // namespace
