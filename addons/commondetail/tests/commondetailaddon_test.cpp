// The common-detail add-on object: interfaces, its one descriptor, its window and its images.
#include "addons/commondetail/commondetailaddon.h"

#include "addons/commondetail/commondetailieditorextensions.h"
#include "addons/framework/tests/addontesting.h"
#include "platform/uuidguid.h"
#include "utilities/imageregistry.h"
#include "utilities/windowkinds.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// QApplication takes argc by reference and expects it and argv to stay valid for its whole life,
// so they live at namespace level rather than in a test.
int argc = 1;
char arg0[] = "test";
char* argv[] = {arg0, nullptr};

using AddOn = HeldAddOn<CommonDetailAddOn>;

} // namespace

TEST(CommonDetailAddOn, AnswersItsInterfacesOnly)
{
    AddOn addOn;
    void* out = nullptr;
    EXPECT_EQ(addOn.object->QueryInterface(IID_IGenericEditorPluginInterface, &out), S_OK);
    EXPECT_EQ(out, static_cast<IGenericEditorPluginInterface*>(addOn.object));
    // The successful query added a reference, which is given back here.
    addOn.object->Release();
    // An id that matches no interface. As out still holds the pointer of the first query, the null
    // check below shows that a refused query clears it.
    const IID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(addOn.object->QueryInterface(other, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(addOn.object->Reserved(), S_OK);
    EXPECT_EQ(addOn.object->Notify(EditorUIBuilt), S_OK);
    EXPECT_EQ(addOn.object->FeatureOpened(nullptr, 1), E_NOTIMPL);
}

// Every id is answered with the one descriptor.
TEST(CommonDetailAddOn, DescribesItsOneFeatureForEveryId)
{
    AddOn addOn;
    HRESULT result = E_FAIL;
    EXPECT_EQ(addOn.object->GetFeatureCount(&result), 1);
    for (int id : {1, 0, 2, -1}) {
        // Reset on each pass, so that S_OK must come from this call and not from the one before.
        result = E_FAIL;
        FeatureDescriptor* d = addOn.object->GetFeatureDescriptor(id, &result);
        ASSERT_NE(d, nullptr) << id;
        EXPECT_EQ(result, S_OK) << id;
        EXPECT_TRUE(d->addOnId == guidFromUuid(CommonDetailWindowKind)) << id;
        EXPECT_EQ(*d->caption, "Common Detail") << id;
        EXPECT_EQ(*d->menuPath, "&Windows[/]Common Detail") << id;
        ASSERT_NE(d->accelerator, nullptr) << id;
        EXPECT_EQ(*d->accelerator, QKeySequence("Ctrl+2")) << id;
        EXPECT_EQ(d->menuOrder, 4) << id;
        EXPECT_EQ(d->itemOrder, 4) << id;
        EXPECT_EQ(d->flags, 0x0101) << id;
        EXPECT_EQ(d->menuId, -1) << id;
        EXPECT_EQ(d->itemId, -1) << id;
        EXPECT_EQ(addOn.object->ReleaseFeatureDescriptor(d), S_OK) << id;
    }
    EXPECT_EQ(addOn.object->ReleaseFeatureDescriptor(nullptr), E_FAIL);
}

TEST(CommonDetailAddOn, OneWindowWhichASecondCreateOnlyFocuses)
{
    // Widgets need a QApplication. It is declared before the add-on so that it is destroyed after
    // it.
    QApplication app(argc, argv);
    AddOn addOn;
    HRESULT result = E_FAIL;
    QWidget* window = addOn.object->CreateFeature(1, &result);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(window->windowTitle(), "Common Detail ");
    // The height is the 40 pixels of the tab strip plus the 359 of a page. The equal maximum size
    // keeps the window from growing past its images.
    EXPECT_EQ(window->size(), QSize(616, 399));
    EXPECT_EQ(window->maximumSize(), QSize(616, 399));
    // While the first window exists, a second create hands out no widget.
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
    EXPECT_EQ(extensions->RestorePrivateData(nullptr), 0);

    // A widget that is not the add-on's window has no extension, yet the call still reports S_OK.
    // The result is set to E_FAIL first to prove that it is written.
    QWidget other;
    result = E_FAIL;
    EXPECT_EQ(addOn.object->QueryExtension(&other, &result), nullptr);
    EXPECT_EQ(result, S_OK);

    // Once the window is gone, the next create makes a new one.
    delete window;
    // Deleting the window from outside must also clear the add-on's own pointer to it, or the next
    // create would take it for still open.
    EXPECT_EQ(addOn.object->window(), nullptr);
    QWidget* again = addOn.object->CreateFeature(1, &result);
    EXPECT_NE(again, nullptr);
    delete again;
}

TEST(CommonDetailAddOn, AWindowThatOutlivesItsAddOnHasNoOwner)
{
    QApplication app(argc, argv);
    expectNoOwnerOnceTheAddOnGoes<CommonDetailAddOn>(1);
}

TEST(CommonDetailAddOn, ServesItsNineteenImagesAtTheirSizes)
{
    QApplication app(argc, argv);
    std::vector<ServedImage> images;
    // Eight tab images, numbered 0 to 7, eight page backgrounds and three others make the
    // nineteen.
    for (int n = 0; n <= 7; ++n)
        images.push_back({QStringLiteral("terla_Com-%1-TabBtn.png").arg(n), {56, 51}});
    for (const char* page : {"Chorus", "MasterEffect", "MEQ", "Reverb", "Arpeggiator", "ControlNumber", "Name",
                             "InsertionSw"})
        images.push_back({QStringLiteral("terla_CommonDetail%1.png").arg(QLatin1String(page)), {616, 359}});
    images.push_back({"terla_knob1states.png", {26, 754}});
    images.push_back({"terla_OFF_TRX.png", {31, 50}});
    images.push_back({"terla_CommonDetailTab.png", {616, 40}});

    EXPECT_EQ(commonDetailImageNames().size(), 19);
    expectServed(commonDetailImageNames(), images);
    // An image outside this add-on's list stays unregistered, so asking for it gives a null image.
    EXPECT_TRUE(NS_Utilities::registeredImage("terla_PartDetailTab.png").isNull());
}
