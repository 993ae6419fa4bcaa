// The store dialog on the memory API of the shipped definitions: the user banks it offers,
// the rows it lists, the name rules and what Store and Cancel leave in the voice memory.
#include "addons/dialogs/voices/storedialog.h"
#include "addons/dialogs/voices/tests/voicedialogfixture.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Opens the store dialog on a memory API, works its widgets inside the callback given to run(),
// and compares the result with what the voice data holds. TestStoreDialog supplies the API; one
// test uses the plain StoreDialog to see the form without it. Elsewhere loadVoice() precedes the
// dialog, because the current voice decides the banks, the opening name and the highlighted row.
// The dialogs are created with new, as StoreDialog::execute() ends by scheduling their deletion.
constexpr int NormalUser1 = 0, NormalUser2 = 1, DrumUser = 2, PluginUser = 11;

// Hands execute() an API through the virtual memAPI(). The pointer is only borrowed: this class
// never releases it.
class TestStoreDialog : public StoreDialog {
public:
    explicit TestStoreDialog(IMemAPI* api) : StoreDialog(nullptr, {}, true, {}), api_(api) {}
    IMemAPI* memAPI() override { return api_; }

private:
    IMemAPI* api_;
};

class StoreDialogTest : public VoiceDialogFixture {
protected:
    // A failed ASSERT leaves only this helper, so the failure is reported but the calling test
    // carries on.
    void loadVoice(int category, int voice) { ASSERT_TRUE(api->synthMemory()->LoadVoice(category, voice)); }
    // The stored name, up to the zeros that fill its ten characters.
    QString storedName(int category, int voice)
    {
        const QString name = voiceData().voiceHeaderItems(category, voice, nullptr);
        // A name that fills all ten characters has no zero: indexOf() gives -1, and left(-1)
        // returns the whole string.
        return name.left(name.indexOf(QChar(0)));
    }
    static QStringList comboItems(const QComboBox* combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    // Types the name, picks the row and presses Store; the warnings the dialog showed.
    int store(TestStoreDialog& shown, const QString& name, int row, NS_Utilities::DialogScript* warnings = nullptr)
    {
        shown.cVoiceNameEdit->setText(name);
        shown.cVoiceList->setCurrentItem(shown.cVoiceList->topLevelItem(row));
        // Taken before the click, so the result counts only the warnings of this press. Without a
        // script the result is 0.
        const size_t before = warnings ? warnings->requestCount() : 0;
        QTest::mouseClick(shown.StoreButton, Qt::LeftButton);
        return warnings ? int(warnings->requestCount() - before) : 0;
    }
};

// The expected entry depends on whether the voice's own category is offered: Normal User 2 opens
// at entry 1, while a preset from category 4 is not in the combo and falls back to entry 0.
TEST_F(StoreDialogTest, TheBankComboOffersTheUserBanksOfTheCurrentVoicesKind)
{
    const struct {
        const char* name;
        int category, voice;
        QStringList banks;
        std::vector<int> memBanks;
        int current;
    } cases[] = {
        {"a normal user voice", NormalUser2, 5, {"Normal User 1", "Normal User 2"}, {NormalUser1, NormalUser2}, 1},
        {"a normal preset voice", 4, 0, {"Normal User 1", "Normal User 2"}, {NormalUser1, NormalUser2}, 0},
        {"a drum voice", DrumUser, 3, {"Drum User"}, {DrumUser}, 0},
        {"a plug-in voice", PluginUser, 0, {"Plug-in User"}, {PluginUser}, 0},
    };
    for (const auto& c : cases) {
        loadVoice(c.category, c.voice);
        auto* dialog = new TestStoreDialog(api);
        run<TestStoreDialog>(dialog, [&](TestStoreDialog& shown) {
            EXPECT_EQ(comboItems(shown.MemBankComboBox), c.banks) << c.name;
            EXPECT_EQ(shown.memBanks(), c.memBanks) << c.name;
            EXPECT_EQ(shown.MemBankComboBox->currentIndex(), c.current) << c.name;
        });
    }
}

TEST_F(StoreDialogTest, RowsAreNumberedFromOneInThreeRightAlignedPlaces)
{
    loadVoice(NormalUser2, 5);
    auto* dialog = new TestStoreDialog(api);
    run<TestStoreDialog>(dialog, [&](TestStoreDialog& shown) {
        // Fatal, because the rows read below, up to 127, would be null pointers in a shorter list.
        ASSERT_EQ(shown.cVoiceList->topLevelItemCount(), 128);
        EXPECT_EQ(shown.cVoiceList->topLevelItem(0)->text(0), "  1");
        EXPECT_EQ(shown.cVoiceList->topLevelItem(9)->text(0), " 10");
        EXPECT_EQ(shown.cVoiceList->topLevelItem(127)->text(0), "128");
        EXPECT_EQ(shown.cVoiceList->topLevelItem(3)->text(1), voiceData().voiceHeaderItems(NormalUser2, 3, nullptr));
        EXPECT_EQ(shown.cVoiceList->headerItem()->text(0), "No.");
        EXPECT_EQ(shown.cVoiceList->headerItem()->text(1), "Voice Name");
        EXPECT_EQ(shown.cVoiceList->indexOfTopLevelItem(shown.cVoiceList->currentItem()), 5)
            << "the current voice's row";

        // Changing the index from code does not emit activated(), so the signal is sent by hand to
        // make the dialog list the other bank.
        shown.MemBankComboBox->setCurrentIndex(0);
        emit shown.MemBankComboBox->activated(0);
        EXPECT_EQ(shown.cVoiceList->topLevelItem(3)->text(1), voiceData().voiceHeaderItems(NormalUser1, 3, nullptr));
    });
}

TEST_F(StoreDialogTest, AYenSignTurnsIntoABackslashAsItIsTyped)
{
    loadVoice(NormalUser1, 0);
    auto* dialog = new TestStoreDialog(api);
    run<TestStoreDialog>(dialog, [&](TestStoreDialog& shown) {
        // The field takes at most ten characters, so the opening name could leave no room for the
        // typed ones.
        shown.cVoiceNameEdit->clear();
        QTest::keyClicks(shown.cVoiceNameEdit, QStringLiteral("A") + QChar(0x00A5) + "B");
        EXPECT_EQ(shown.cVoiceNameEdit->text(), "A\\B");
    });
}

// The last two cases pass the Latin-1 check in different ways: the yen sign is replaced before it,
// and pi lies above its range and ends up as a question mark.
TEST_F(StoreDialogTest, StoreWritesTheNameIntoTheChosenPosition)
{
    const struct {
        const char* name;
        QString typed;
        QString stored;
    } cases[] = {
        {"plain", "Grand", "Grand"},
        {"blanks only", "   ", "Untitled"},
        {"empty", "", "Untitled"},
        {"yen sign", QStringLiteral("Yen") + QChar(0x00A5), "Yen\\"},
        {"above U+00FF", QStringLiteral("Pi") + QChar(0x03C0), "Pi?"},
    };
    // Each case gets a row of its own, 10 to 14, so none can pass on a name stored by an earlier
    // one.
    int row = 10;
    for (const auto& c : cases) {
        // The previous round renamed the edited voice, so it is loaded afresh.
        loadVoice(NormalUser1, 0);
        auto* dialog = new TestStoreDialog(api);
        NS_Utilities::DialogScript* warnings = nullptr;
        const int result = run<TestStoreDialog>(dialog, [&](TestStoreDialog& shown) {
            // Entry 1 is Normal User 2 while the loaded voice sits in Normal User 1, so a store
            // that ignored the chosen bank would be noticed.
            shown.MemBankComboBox->setCurrentIndex(1);
            emit shown.MemBankComboBox->activated(1);
            store(shown, c.typed, row, warnings);
        });
        EXPECT_EQ(result, QDialog::Accepted) << c.name;
        EXPECT_EQ(storedName(NormalUser2, row), c.stored) << c.name;
        ++row;
    }
}

TEST_F(StoreDialogTest, ALatin1LetterIsRefusedAndTheNameAtOpeningComesBack)
{
    loadVoice(NormalUser1, 0);
    const QString before = storedName(NormalUser1, 4);
    auto* dialog = new TestStoreDialog(api);
    std::vector<NS_Utilities::DialogRequest> warnings;
    QString opened;
    run<TestStoreDialog>(dialog, [&](TestStoreDialog& shown) {
        // The same text that the dialog keeps in acceptedName_ and should show again after the
        // refusal.
        opened = shown.cVoiceNameEdit->text();
        // Exists only inside the callback, so its requests are copied to the outer vector for the
        // checks after run().
        NS_Utilities::DialogScript script;
        store(shown, QStringLiteral("Caf") + QChar(0x00E9), 4);
        warnings = script.requests();
        EXPECT_TRUE(shown.isVisible()) << "the dialog stays open";
        EXPECT_EQ(shown.cVoiceNameEdit->text(), opened);
        // The refusal left the dialog open; Cancel ends it.
        QTest::mouseClick(shown.CancelButton, Qt::LeftButton);
    });
    // Fatal, since the checks below read warnings[0].
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].kind, NS_Utilities::DialogKind::Warning);
    EXPECT_EQ(warnings[0].caption, "TERLA-RACK Editor");
    EXPECT_EQ(warnings[0].text, "Use the ASCII characters only");
    EXPECT_EQ(storedName(NormalUser1, 4), before) << "nothing stored";
}

TEST_F(StoreDialogTest, WithoutARowOrOnCancelNothingIsStored)
{
    loadVoice(NormalUser1, 0);
    const QString before = storedName(NormalUser1, 0);
    auto* dialog = new TestStoreDialog(api);
    const int result = run<TestStoreDialog>(dialog, [&](TestStoreDialog& shown) {
        shown.cVoiceNameEdit->setText("Other");
        // Opening highlighted the loaded voice's row. With no current row, StoreButton_clicked()
        // returns before it even sets the name.
        shown.cVoiceList->setCurrentItem(nullptr);
        QTest::mouseClick(shown.StoreButton, Qt::LeftButton);
        EXPECT_TRUE(shown.isVisible()) << "Store without a row does nothing";
        // With a row chosen again, Store would now work, so it is Cancel alone that keeps the
        // memory unchanged.
        shown.cVoiceList->setCurrentItem(shown.cVoiceList->topLevelItem(0));
        QTest::mouseClick(shown.CancelButton, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(storedName(NormalUser1, 0), before);
}

// The base memAPI() returns null, so there is no voice data: the combo and the list stay empty,
// and Store returns early with the dialog still open.
TEST_F(StoreDialogTest, TheBareFormListsNothingAndStoresNothing)
{
    auto* dialog = new StoreDialog(nullptr, {}, true, {});
    run<StoreDialog>(dialog, [&](StoreDialog& shown) {
        EXPECT_EQ(shown.MemBankComboBox->count(), 0);
        EXPECT_EQ(shown.cVoiceList->topLevelItemCount(), 0);
        shown.cVoiceNameEdit->setText("Name");
        QTest::mouseClick(shown.StoreButton, Qt::LeftButton);
        EXPECT_TRUE(shown.isVisible());
        QTest::mouseClick(shown.CancelButton, Qt::LeftButton);
    });
}

} // namespace

namespace {

TEST_F(StoreDialogTest, Renders)
{
    loadVoice(NormalUser2, 5);
    // save() does not create folders. mkpath() makes the missing ones and also succeeds when they
    // already exist.
    QDir().mkpath(TERLA_RENDER_DIR);
    auto* dialog = new TestStoreDialog(api);
    run<TestStoreDialog>(dialog, [&](TestStoreDialog& shown) {
        // The constructor sets a minimum size but no actual size, and the image is compared with
        // that minimum.
        shown.resize(shown.minimumSize());
        const QImage shot = shown.grab().toImage();
        EXPECT_TRUE(shot.save(QStringLiteral(TERLA_RENDER_DIR "/storedialog.png")));
        // Expects a device pixel ratio of 1, as grab() delivers an image in device pixels.
        EXPECT_EQ(shot.size(), QSize(294, 373));
    });
}

} // namespace
