// The voice features as the shell creates them: each id gives its dialog window, set up for
// its part, element, parameter and caption.
#include "addons/dialogs/dialogsaddon.h"
#include "addons/dialogs/tests/dialogsservices.h"
#include "addons/dialogs/voices/listselectieditorextensions.h"
#include "addons/dialogs/voices/storedialog.h"
#include "addons/dialogs/voices/voicelist.h"
#include "addons/dialogs/voices/voicelistcategory.h"
#include "addons/dialogs/voices/wavelistieditorextensions.h"
#include "addons/dialogs/voices/zlistbox.h"
#include "utilities/dialogfeatures.h"

#include <QApplication>
#include <QComboBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Asks a real DialogsAddOn for widgets by feature id and checks their class and settings through
// dynamic_cast and accessors; none of these tests runs a dialog. The fixture creates the
// application, the services and the add-on in that order, then attaches the add-on to the services
// before a test body starts. Windows come from create(), whose unique_ptr destroys them inside the
// test, before the fixture releases the add-on.
class VoiceFeatures : public ::testing::Test {
protected:
    VoiceFeatures()
    {
        addOn->AttachHost(nullptr, &services);
    }
    // A destructor's body runs before the members are destroyed, so the add-on is released while
    // services and app still exist.
    ~VoiceFeatures() override { addOn->Release(); }

    std::unique_ptr<QWidget> create(int id) { return std::unique_ptr<QWidget>(addOn->CreateFeature(id, nullptr)); }

    // Must stay declared before app: members are initialised in this order, and QApplication holds
    // on to argc and argv for its whole life.
    int argc = 1;
    char name[8] = "tests";
    char* argv[2] = {name, nullptr};
    QApplication app {argc, argv};
    DialogsServices services;
    DialogsAddOn* addOn = new DialogsAddOn;
};

TEST_F(VoiceFeatures, PartVoiceIdsGiveTheVoiceListOfTheirPart)
{
    // Part ids run upwards from DF_PartVoice, so the offset is the channel: DF_PartVoice + 3 must
    // give channel 3.
    for (const auto& [id, part] : {std::pair<int, int> {DF_PartVoice, 0}, {DF_PartVoice + 3, 3}, {DF_PartVoice + 15, 15}}) {
        const std::unique_ptr<QWidget> window = create(id);
        auto* list = dynamic_cast<VoiceList*>(window.get());
        ASSERT_NE(list, nullptr) << id;
        EXPECT_EQ(list->channel(), part) << id;
        EXPECT_NE(addOn->QueryExtension(window.get(), nullptr), nullptr) << id;
        EXPECT_EQ(list->objectName(), "VoiceList");
        EXPECT_EQ(list->windowTitle(), "Voice List");
    }
}

TEST_F(VoiceFeatures, WaveIdsGiveTheWaveListOfTheirParameterAndElement)
{
    const struct {
        int id;
        const char* address;
        // Normal elements count from 1, so DF_ElementWaveSelect + 2 expects element 3; the drum
        // key's wave expects 0.
        int element;
    } cases[] = {
        {DF_DrumKeyWaveSelect, "FEkDrumKey/kDrmKeyWaveNumber", 0},
        {DF_ElementWaveSelect, "FEkNormalElement/kNrmElmWaveNumber", 1},
        {DF_ElementWaveSelect + 2, "FEkNormalElement/kNrmElmWaveNumber", 3},
        {DF_ElementWaveSelect + 3, "FEkNormalElement/kNrmElmWaveNumber", 4},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<QWidget> window = create(c.id);
        auto* waves = dynamic_cast<WaveListIEditorExtensions*>(window.get());
        ASSERT_NE(waves, nullptr) << c.id;
        EXPECT_EQ(waves->namedAddress(), c.address) << c.id;
        EXPECT_EQ(waves->element(), c.element) << c.id;
    }
}

TEST_F(VoiceFeatures, ListIdsGiveTheListOfTheirParameterWithItsRangeAndCaption)
{
    const struct {
        int id;
        const char* address;
        const char* caption;
    } cases[] = {
        {DF_ArpSelect, "00kCommon/kCommARPType", "Arp Select Dialog"},
        {DF_NormalPhraseSelect, "00kNormalAudition/kNrmAudPhraseNumber", "Audition Phrase List"},
        {DF_DrumPhraseSelect, "00kDrumAudition/kDrmAudPhraseNumber", "Audition Phrase List"},
        {DF_PluginPhraseSelect, "00kPluginAudition/kPlgAudPhraseNumber", "Audition Phrase List"},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<QWidget> window = create(c.id);
        auto* list = dynamic_cast<ListSelectIEditorExtensions*>(window.get());
        // A window of another class makes the cast null, and ASSERT_NE then leaves the test before
        // the pointer is used.
        ASSERT_NE(list, nullptr) << c.id;
        EXPECT_EQ(list->namedAddress(), c.address) << c.id;
        EXPECT_TRUE(list->useParameterRange()) << c.id;
        EXPECT_EQ(list->caption(), c.caption) << c.id;
    }
}

TEST_F(VoiceFeatures, TheStoreAndTheFixedVoiceListIdsGiveTheirDialogs)
{
    const std::unique_ptr<QWidget> store = create(DF_Store);
    EXPECT_NE(dynamic_cast<StoreDialog*>(store.get()), nullptr);
    const std::unique_ptr<QWidget> fixed = create(DF_VoiceList);
    auto* category = dynamic_cast<VoiceListCategory*>(fixed.get());
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->windowTitle(), "Voice List");
    EXPECT_EQ(category->listBox2->count(), 11);
    // Rows count from 0: row 7 is the eighth letter, H, and row 2 below is the voice numbered 03.
    EXPECT_EQ(category->listBox3->item(7)->text(), "BANK H");
    EXPECT_EQ(category->listBox4->item(2)->text(), "PRE1 A03 Voice Three");
    EXPECT_EQ(category->CategoryComboBox->itemText(1), "Bank");
}

} // namespace
