// The part-detail add-on object: its 32 features, a window per part, its images.
#include "addons/partdetail/partdetailaddon.h"

#include "addons/framework/tests/addontesting.h"
#include "addons/partdetail/partdetailieditorextensions.h"
#include "platform/uuidguid.h"
#include "utilities/imageregistry.h"
#include "utilities/windowkinds.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// QApplication keeps a reference to argc and uses argv for as long as it lives, so both have
// static lifetime here. The closing null matches what main() receives.
int argc = 1;
char arg0[] = "test";
char* argv[] = {arg0, nullptr};

using AddOn = HeldAddOn<PartDetailAddOn>;

} // namespace

// Checks the fixed answers of the interface; no QApplication is needed because no widget is made.
TEST(PartDetailAddOn, AnswersItsInterfacesAndCountsThirtyTwoFeatures)
{
    AddOn addOn;
    void* out = nullptr;
    EXPECT_EQ(addOn.object->QueryInterface(IID_IGenericEditorPluginInterface, &out), S_OK);
    // The pointer is compared after a cast to the interface, since a base's address inside the
    // object may differ from the object's own.
    EXPECT_EQ(out, static_cast<IGenericEditorPluginInterface*>(addOn.object));
    // Gives back the reference that a successful QueryInterface adds.
    addOn.object->Release();
    // Starts as a failure so that the S_OK below proves the call wrote it.
    HRESULT result = E_FAIL;
    EXPECT_EQ(addOn.object->GetFeatureCount(&result), 32);
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(addOn.object->Reserved(), S_OK);
    EXPECT_EQ(addOn.object->Notify(EditorUIBuilt), S_OK);
    EXPECT_EQ(addOn.object->FeatureOpened(nullptr, 1), E_NOTIMPL);
}

TEST(PartDetailAddOn, DescribesMenuEntriesForTheSixteenPartsAndExclusiveTwins)
{
    AddOn addOn;
    // Menu features 1 to 16 have item order id + 3, so 5 gives 8 and 16 gives 19, and window index
    // 0. Features 17 to 32 have no menu entry, carry the extra flag bit 0x0200 and use id - 16 as
    // window index, so 21 gives 5. Both kinds share the caption of their part.
    const struct {
        int id;
        const char* caption;
        const char* menuPath; // null: no menu entry
        int menuOrder, itemOrder, flags, windowIndex;
    } cases[] = {
        {1, "Part Detail 1", "&Windows[/]Part Detail [/]Part 1", 100, 4, 0x0101, 0},
        {5, "Part Detail 5", "&Windows[/]Part Detail [/]Part 5", 100, 8, 0x0101, 0},
        {16, "Part Detail 16", "&Windows[/]Part Detail [/]Part 16", 100, 19, 0x0101, 0},
        {17, "Part Detail 1", nullptr, 0, 0, 0x0301, 1},
        {21, "Part Detail 5", nullptr, 0, 0, 0x0301, 5},
        {32, "Part Detail 16", nullptr, 0, 0, 0x0301, 16},
    };
    for (const auto& c : cases) {
        HRESULT result = E_FAIL;
        FeatureDescriptor* d = addOn.object->GetFeatureDescriptor(c.id, &result);
        ASSERT_NE(d, nullptr) << c.id;
        EXPECT_EQ(result, S_OK) << c.id;
        EXPECT_TRUE(d->addOnId == guidFromUuid(PartDetailWindowKind)) << c.id;
        // The descriptor holds pointers to its strings, and an absent one is null, so each is
        // checked before it is dereferenced.
        ASSERT_NE(d->caption, nullptr) << c.id;
        EXPECT_EQ(*d->caption, c.caption) << c.id;
        if (c.menuPath) {
            ASSERT_NE(d->menuPath, nullptr) << c.id;
            EXPECT_EQ(*d->menuPath, c.menuPath) << c.id;
        } else {
            EXPECT_EQ(d->menuPath, nullptr) << c.id;
        }
        EXPECT_EQ(d->accelerator, nullptr) << c.id;
        EXPECT_EQ(d->menuOrder, c.menuOrder) << c.id;
        EXPECT_EQ(d->itemOrder, c.itemOrder) << c.id;
        EXPECT_EQ(d->flags, c.flags) << c.id;
        EXPECT_EQ(d->windowIndex, c.windowIndex) << c.id;
        EXPECT_EQ(d->menuId, -1) << c.id;
        EXPECT_EQ(d->itemId, -1) << c.id;
        // Each descriptor obtained is handed back to the add-on that made it.
        EXPECT_EQ(addOn.object->ReleaseFeatureDescriptor(d), S_OK) << c.id;
    }
    // The ids just outside 1 to 32, and a negative one. The result starts as S_OK so that E_FAIL
    // must have been written by the call.
    for (int id : {0, 33, -1}) {
        HRESULT result = S_OK;
        EXPECT_EQ(addOn.object->GetFeatureDescriptor(id, &result), nullptr) << id;
        EXPECT_EQ(result, E_FAIL) << id;
    }
}

TEST(PartDetailAddOn, EveryCreateMakesANewWindowBoundToItsPart)
{
    QApplication app(argc, argv);
    AddOn addOn;
    // Layers count from zero, so feature 5 gives layer 4, and its twin 21 gives 21 - 16 - 1 = 4 as
    // well. Feature 32 ends on layer 15, shown as part 16.
    const struct {
        int id;
        const char* title;
        int layer;
    } cases[] = {{5, "Part Detail 5", 4}, {21, "Part Detail 5", 4}, {1, "Part Detail 1", 0}, {32, "Part Detail 16", 15}};
    for (const auto& c : cases) {
        HRESULT result = E_FAIL;
        // The window belongs to the caller, which is why a unique_ptr takes it and deletes it at
        // the end of each round.
        std::unique_ptr<QWidget> window(addOn.object->CreateFeature(c.id, &result));
        ASSERT_NE(window, nullptr) << c.id;
        EXPECT_EQ(result, S_OK) << c.id;
        EXPECT_EQ(window->windowTitle(), c.title) << c.id;
        EXPECT_EQ(window->size(), QSize(616, 196)) << c.id;
        // The window is only a frame around the view; QueryExtension is the way from one to the
        // other.
        auto* view = dynamic_cast<PartDetailIEditorExtensions*>(addOn.object->QueryExtension(window.get(), &result));
        ASSERT_NE(view, nullptr) << c.id;
        EXPECT_EQ(view->size(), QSize(616, 196)) << c.id;
        EXPECT_EQ(view->layerNumber(), c.layer) << c.id;
        EXPECT_EQ(view->PartNumber->text(), QString::number(c.layer + 1)) << c.id;
        IGenericEditorPluginInterface* owner = nullptr;
        EXPECT_EQ(view->GetAddOn(&owner), S_OK) << c.id;
        EXPECT_EQ(owner, addOn.object) << c.id;
    }
    // The result pointer may be null. Both windows are alive at the same time, so different
    // addresses really mean two objects.
    std::unique_ptr<QWidget> first(addOn.object->CreateFeature(3, nullptr));
    std::unique_ptr<QWidget> second(addOn.object->CreateFeature(3, nullptr));
    EXPECT_NE(first, second) << "the shell reuses windows, not the add-on";

    // A widget the add-on did not make yields null with S_OK: having no extension is not an error,
    // whereas an unknown feature id below is.
    QWidget other;
    HRESULT result = E_FAIL;
    EXPECT_EQ(addOn.object->QueryExtension(&other, &result), nullptr);
    EXPECT_EQ(result, S_OK);
    for (int id : {0, 33}) {
        result = S_OK;
        EXPECT_EQ(addOn.object->CreateFeature(id, &result), nullptr) << id;
        EXPECT_EQ(result, E_FAIL) << id;
    }
}

TEST(PartDetailAddOn, AWindowThatOutlivesItsAddOnHasNoOwner)
{
    QApplication app(argc, argv);
    // Feature 2 serves as the sample; the helper creates the add-on itself, so none is held here.
    expectNoOwnerOnceTheAddOnGoes<PartDetailAddOn>(2);
}

TEST(PartDetailAddOn, ServesItsSeventeenImagesAtTheirSizes)
{
    QApplication app(argc, argv);
    EXPECT_EQ(partDetailImageNames().size(), 17);
    // removeDuplicates() returns how many entries it dropped, so 0 means that all 17 names differ.
    EXPECT_EQ(partDetailImageNames().removeDuplicates(), 0);
    // Sizes are given for 13 of the 17 names, with tabs 0, 3 and 6 as samples of the tab images.
    // Each of those is 51 high, three times the 17 pixels of a tab button in the view.
    expectServed(partDetailImageNames(), {
                                             {"terla_knob1states.png", {26, 754}},
                                             {"terla_OFF_TRX.png", {31, 50}},
                                             {"terla_Prt-0-TabBtn.png", {56, 51}},
                                             {"terla_Prt-3-TabBtn.png", {56, 51}},
                                             {"terla_Prt-6-TabBtn.png", {56, 51}},
                                             {"terla_PartDetailAEG.png", {616, 155}},
                                             {"terla_PartDetailFEG.png", {616, 155}},
                                             {"terla_PartDetailGeneral.png", {616, 155}},
                                             {"terla_PartDetailNoteVelo.png", {616, 155}},
                                             {"terla_PartDetailPartEQ.png", {616, 155}},
                                             {"terla_PartDetailPitch.png", {616, 155}},
                                             {"terla_PartDetailRcvSw.png", {616, 155}},
                                             {"terla_PartDetailTab.png", {616, 40}},
                                         });
    // An unregistered name yields a null image. This tab image must not come along with the
    // part-detail set.
    EXPECT_TRUE(NS_Utilities::registeredImage("terla_Com-0-TabBtn.png").isNull());
}
