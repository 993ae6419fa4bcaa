// The dialogs add-on as the shell drives it: attaching applies the preferences (which opens
// the ports) only with both pointers, the knob mode follows the settings, and until its
// dialogs exist it offers no feature and opens nothing.
#include "addons/dialogs/dialogsaddon.h"
#include "utilities/windowkinds.h"
#include "addons/mixer/tests/recordingservices.h"
#include "memapi/stdimemapi.h"
#include "platform/persist.h"
#include "platform/uuidguid.h"
#include "utilities/configkeys.h"
#include "utilities/settings.h"
#include "widgets/knob.h"

#include <QLibrary>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

class PortServices : public RecordingServices {
public:
    explicit PortServices(Calls& calls) : calls_(calls) {}
    HRESULT UI_refreshMidiPorts() override
    {
        calls_.push_back("refresh");
        return S_OK;
    }

private:
    Calls& calls_;
};

class PreferencesMemAPI : public StdIMemAPI {
public:
    explicit PreferencesMemAPI(Calls& calls) : calls_(calls) {}
    HRESULT MAPI_applyPreferences() override
    {
        calls_.push_back("apply");
        return S_OK;
    }

private:
    Calls& calls_;
};

// Reads the process-wide knob mode.
struct KnobMode : CDial {
    static bool vertical() { return CDial::verticalMode(); }
};

class DialogsAddOnTest : public ::testing::Test {
protected:
    DialogsAddOnTest()
    {
        qputenv("TERLA_SETTINGS", home_.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
        CDial::setVerticalMode(false);
    }
    ~DialogsAddOnTest() override
    {
        addOn_->Release();
        CDial::setVerticalMode(false);
    }

    QTemporaryDir home_;
    Calls calls_;
    PortServices services_ {calls_};
    PreferencesMemAPI api_ {calls_};
    DialogsAddOn* addOn_ = new DialogsAddOn;
};

TEST_F(DialogsAddOnTest, AttachingWithBothPointersRefreshesThePortListsThenAppliesThePreferences)
{
    EXPECT_EQ(addOn_->AttachHost(&api_, &services_), S_OK);
    EXPECT_EQ(calls_, (Calls {"refresh", "apply"}));
    EXPECT_EQ(addOn_->memApi(), &api_);
    EXPECT_EQ(addOn_->clientServices(), &services_);
}

TEST_F(DialogsAddOnTest, AttachingWithAMissingPointerKeepsThemButOpensNoPorts)
{
    const struct {
        const char* name;
        bool api;
        bool services;
    } cases[] = {{"no memory API", false, true}, {"no client services", true, false}, {"neither", false, false}};
    for (const auto& c : cases) {
        IMemAPI* api = c.api ? &api_ : nullptr;
        IClientServices* services = c.services ? &services_ : nullptr;
        EXPECT_EQ(addOn_->AttachHost(api, services), S_OK) << c.name;
        EXPECT_TRUE(calls_.empty()) << c.name;
        EXPECT_EQ(addOn_->memApi(), api) << c.name;
        EXPECT_EQ(addOn_->clientServices(), services) << c.name;
    }
}

TEST_F(DialogsAddOnTest, TheKnobsDragUpAndDownOnlyWhenVerticalDialsIsOne)
{
    const struct {
        const char* name;
        QVariant stored; // invalid: no key
        bool vertical;
    } cases[] = {{"no key", QVariant(), false},   {"1", 1, true},     {"0", 0, false},
                 {"2", 2, false},                 {"text 1", "1", true}, {"not a number", "yes", false}};
    for (const auto& c : cases) {
        {
            const auto settings = NS_Utilities::openSettings();
            if (c.stored.isValid())
                settings->setValue(ConfigKeys::key(ConfigKeys::VerticalDials), c.stored);
            else
                settings->remove(ConfigKeys::key(ConfigKeys::VerticalDials));
        }
        CDial::setVerticalMode(!c.vertical);
        // The mode is set even when nothing else is attached.
        addOn_->AttachHost(nullptr, nullptr);
        EXPECT_EQ(KnobMode::vertical(), c.vertical) << c.name;
    }
}

TEST_F(DialogsAddOnTest, OffersNoFeatureYetAndOpensNothingOnAnyStateCode)
{
    addOn_->AttachHost(&api_, &services_);
    HRESULT out = E_UNEXPECTED;
    EXPECT_EQ(addOn_->GetFeatureCount(&out), 0);
    EXPECT_EQ(out, S_OK);
    for (int code : {int(EditorUIBuilt), int(EditorUIRemoved), int(EditorWindowsRestored), 7})
        EXPECT_EQ(addOn_->Notify(code), S_OK) << code;
    EXPECT_TRUE(services_.requests.empty());
    for (int id : {0, 5, 11, 35, 51}) {
        out = E_UNEXPECTED;
        EXPECT_EQ(addOn_->CreateFeature(id, &out), nullptr) << id;
        EXPECT_EQ(out, S_OK) << id;
    }
}

TEST_F(DialogsAddOnTest, AnyIdGetsTheBareDescriptorOfThisAddOn)
{
    for (int id : {1, 35, 50, 51}) {
        HRESULT out = E_UNEXPECTED;
        FeatureDescriptor* descriptor = addOn_->GetFeatureDescriptor(id, &out);
        ASSERT_NE(descriptor, nullptr) << id;
        EXPECT_EQ(out, S_OK);
        EXPECT_EQ(uuidFromGuid(descriptor->addOnId), DialogsWindowKind) << id;
        EXPECT_EQ(descriptor->flags, FD_SingleInstance | FD_Command) << id;
        EXPECT_EQ(descriptor->caption, nullptr) << id;
        EXPECT_EQ(descriptor->menuPath, nullptr) << id;
        EXPECT_EQ(descriptor->menuOrder, 2100);
        EXPECT_EQ(descriptor->itemOrder, 2100);
        EXPECT_EQ(addOn_->ReleaseFeatureDescriptor(descriptor), S_OK);
    }
}

TEST_F(DialogsAddOnTest, AnswersItsInterfaceAndIsDeletedByItsLastRelease)
{
    void* object = nullptr;
    ASSERT_EQ(addOn_->QueryInterface(IID_IGenericEditorPluginInterface, &object), S_OK);
    EXPECT_EQ(object, static_cast<IGenericEditorPluginInterface*>(addOn_));
    EXPECT_EQ(addOn_->referenceCount(), 2u);
    EXPECT_EQ(addOn_->Release(), 1u);
    EXPECT_EQ(addOn_->QueryInterface(IID_IPersistStream, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
}

TEST(DialogsLibrary, ExportsTheAddOnFactory)
{
    QLibrary library(QStringLiteral(TERLA_DIALOGS_LIBRARY));
    auto factory = reinterpret_cast<AddOnFactoryFunction>(library.resolve(AddOnFactoryExport));
    ASSERT_NE(factory, nullptr) << library.errorString().toStdString();
    IGenericEditorPluginInterface* addOn = factory();
    ASSERT_NE(addOn, nullptr);
    HRESULT out = E_UNEXPECTED;
    EXPECT_EQ(addOn->GetFeatureCount(&out), 0);
    EXPECT_EQ(addOn->Release(), 0u);
}

} // namespace
