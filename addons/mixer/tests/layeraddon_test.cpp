// The mixer add-on object: interfaces, its one descriptor, its window and its images.
#include "addons/mixer/layeraddon.h"

#include "addons/framework/tests/addontesting.h"
#include "addons/mixer/layerieditorextensions.h"
#include "platform/uuidguid.h"
#include "utilities/imageregistry.h"
#include "utilities/windowkinds.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// QApplication keeps references to argc and argv, so they live at namespace scope and outlast each
// application object. The argument is a writable array and the list ends in a null, as for main.
int argc = 1;
char arg0[] = "test";
char* argv[] = {arg0, nullptr};

using AddOn = HeldAddOn<LayerAddOn>;

} // namespace

// Checks the COM rules: a successful QueryInterface adds a reference that the caller must release,
// and a failed one nulls the output.
TEST(LayerAddOn, AnswersItsInterfacesOnly)
{
    AddOn addOn;
    void* out = nullptr;
    EXPECT_EQ(addOn.object->QueryInterface(IID_IGenericEditorPluginInterface, &out), S_OK);
    EXPECT_EQ(out, static_cast<IGenericEditorPluginInterface*>(addOn.object));
    EXPECT_EQ(addOn.object->QueryInterface(IID_IUnknown, &out), S_OK);
    // One reference held by the fixture plus one from each of the two successful queries; the two
    // releases below bring it back to one.
    EXPECT_EQ(addOn.object->referenceCount(), 3u);
    addOn.object->Release();
    addOn.object->Release();
    const IID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    // Starts as a non-null pointer, so the null found afterwards must have been written by the
    // failing call.
    out = &addOn;
    EXPECT_EQ(addOn.object->QueryInterface(other, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(addOn.object->Reserved(), S_OK);
    EXPECT_EQ(addOn.object->Notify(EditorUIBuilt), S_OK);
    EXPECT_EQ(addOn.object->FeatureOpened(nullptr, 1), E_NOTIMPL);
}

// Feature ids start at 1: with one feature, 1 is the only valid id. The descriptor is handed back
// through ReleaseFeatureDescriptor.
TEST(LayerAddOn, DescribesItsOneFeature)
{
    AddOn addOn;
    HRESULT result = E_FAIL;
    EXPECT_EQ(addOn.object->GetFeatureCount(&result), 1);
    FeatureDescriptor* d = addOn.object->GetFeatureDescriptor(1, &result);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(result, S_OK);
    EXPECT_TRUE(d->addOnId == guidFromUuid(MixerWindowKind));
    EXPECT_EQ(*d->caption, "Part Mixer");
    EXPECT_EQ(*d->menuPath, "&Windows[/]Part Mixer");
    ASSERT_NE(d->accelerator, nullptr);
    EXPECT_EQ(*d->accelerator, QKeySequence("Ctrl+1"));
    EXPECT_EQ(d->menuOrder, 4);
    EXPECT_EQ(d->itemOrder, 3);
    EXPECT_EQ(d->flags, 0x0141);
    EXPECT_EQ(addOn.object->ReleaseFeatureDescriptor(d), S_OK);
    // Just below and just above the valid id, and a negative one; each gives null together with
    // E_FAIL.
    for (int id : {0, 2, -1}) {
        EXPECT_EQ(addOn.object->GetFeatureDescriptor(id, &result), nullptr) << id;
        EXPECT_EQ(result, E_FAIL) << id;
    }
    // Releasing a null descriptor is reported as a failure and does not crash.
    EXPECT_EQ(addOn.object->ReleaseFeatureDescriptor(nullptr), E_FAIL);
}

TEST(LayerAddOn, OneWindowWhichASecondCreateOnlyFocuses)
{
    // Declared before the add-on, so it is destroyed after it; widgets need a living QApplication.
    QApplication app(argc, argv);
    AddOn addOn;
    HRESULT result = E_FAIL;
    QWidget* window = addOn.object->CreateFeature(1, &result);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Part Mixer");
    EXPECT_EQ(window->size(), QSize(841, 511));
    // The window still exists, so the second call makes none and returns null; callers must not
    // take that null for a missing feature.
    EXPECT_EQ(addOn.object->CreateFeature(1, &result), nullptr);

    IEditorExtensions* extensions = addOn.object->QueryExtension(window, &result);
    ASSERT_NE(extensions, nullptr);
    EXPECT_EQ(result, S_OK);
    IGenericEditorPluginInterface* owner = nullptr;
    EXPECT_EQ(extensions->GetAddOn(&owner), S_OK);
    EXPECT_EQ(owner, addOn.object);
    EXPECT_EQ(extensions->GetAddOn(nullptr), E_FAIL);
    EXPECT_EQ(extensions->Execute(), E_NOTIMPL);
    EXPECT_EQ(extensions->SavePrivateData(nullptr), 0);

    QWidget other;
    // Reset so that the S_OK below can only come from this call: a window that is not the add-on's
    // gives null, yet counts as success.
    result = E_FAIL;
    EXPECT_EQ(addOn.object->QueryExtension(&other, &result), nullptr);
    EXPECT_EQ(result, S_OK);
    // Both arguments may be null; the result pointer is optional.
    EXPECT_EQ(addOn.object->QueryExtension(nullptr, nullptr), nullptr);

    // Once the window is gone, the next create makes a new one.
    delete window;
    QWidget* again = addOn.object->CreateFeature(1, &result);
    EXPECT_NE(again, nullptr);
    // The test owns the window that CreateFeature returned and deletes it while the add-on and the
    // application still exist.
    delete again;
}

// The order under test is the reverse of the usual one: the add-on goes first, while its window
// lives on.
TEST(LayerAddOn, AWindowThatOutlivesItsAddOnHasNoOwner)
{
    QApplication app(argc, argv);
    expectNoOwnerOnceTheAddOnGoes<LayerAddOn>(1);
}

TEST(LayerAddOn, ServesItsThirteenImagesAtTheirSizes)
{
    QApplication app(argc, argv);
    // Checked apart from the size table, so an image added to the list must be added here too.
    EXPECT_EQ(mixerImageNames().size(), 13);
    expectServed(mixerImageNames(), {
                                        {"terla_ChannelHeaders.png", {43, 210}},
                                        {"terla_ChannelStrip.png", {43, 501}},
                                        {"terla_Detail.png", {31, 60}},
                                        {"terla_INS_EF.png", {31, 50}},
                                        {"terla_knob1states.png", {26, 754}},
                                        {"terla_knob2states.png", {36, 1044}},
                                        {"terla_MuteBtn.png", {31, 60}},
                                        {"terla_OFF_TRX.png", {31, 50}},
                                        {"terla_SliderKnob.png", {16, 33}},
                                        {"terla_MasterSliderKnob.png", {16, 33}},
                                        {"terla_SoloBtn.png", {31, 60}},
                                        {"terla_MainMixerView.png", {841, 511}},
                                        {"terla_MasterStrip.png", {91, 428}},
                                    });
    // A name outside the mixer's list gives a null image.
    EXPECT_TRUE(NS_Utilities::registeredImage("terla_Com-0-TabBtn.png").isNull());
}
