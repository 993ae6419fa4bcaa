// The dialogs add-on as the shell drives it: attaching applies the preferences (which opens
// the ports) only with both pointers, the knob mode follows the settings, its 50 features
// and their descriptors, the state codes, and what CreateFeature answers for ids without a
// window.
#include "addons/dialogs/dialogsaddon.h"
#include "addons/dialogs/tests/dialogsservices.h"
#include "memapi/stdimemapi.h"
#include "platform/persist.h"
#include "platform/uuidguid.h"
#include "utilities/configkeys.h"
#include "utilities/dialogfeatures.h"
#include "utilities/settings.h"
#include "utilities/tests/withapplication.h"
#include "utilities/windowkinds.h"
#include "widgets/knob.h"

#include <QLibrary>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Client services that note the port refresh in a list owned by the fixture. The memory API below
// writes to the same list, so the order of calls across the two objects can be checked.
class PortServices : public DialogsServices {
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

// The counterpart to PortServices for the memory API: it notes when the preferences are applied
// and otherwise keeps the behaviour of StdIMemAPI.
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
    // The call goes through a class derived from CDial, which has access to protected members as
    // well as public ones.
    static bool vertical() { return CDial::verticalMode(); }
};

class DialogsAddOnTest : public WithApplication {
protected:
    // The members are initialised before this body, the add-on included. The settings path is thus
    // ready for AttachHost, which reads the settings, but not yet while the add-on is being
    // constructed.
    DialogsAddOnTest()
    {
        // Each test has a temporary directory of its own, so it starts without stored settings and
        // leaves the user's settings alone.
        qputenv("TERLA_SETTINGS", home_.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
        CDial::setVerticalMode(false);
    }
    ~DialogsAddOnTest() override
    {
        // The add-on is released in the body, while the services and the memory API it was
        // attached to still exist; members are destroyed only afterwards.
        addOn_->Release();
        // The knob mode is shared by the whole process, so it is put back for the tests that
        // follow.
        CDial::setVerticalMode(false);
    }

    QTemporaryDir home_;
    // Must stay above services_ and api_: members are initialised in the order of their
    // declaration, and both are given a reference to this list.
    Calls calls_;
    PortServices services_ {calls_};
    PreferencesMemAPI api_ {calls_};
    DialogsAddOn* addOn_ = new DialogsAddOn;
};

TEST_F(DialogsAddOnTest, AttachingWithBothPointersRefreshesThePortListsThenAppliesThePreferences)
{
    EXPECT_EQ(addOn_->AttachHost(&api_, &services_), S_OK);
    // The order matters here, not just the presence of both calls: the port lists must be fresh
    // before applying the preferences opens the ports.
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
    // The same add-on is attached again in each round, so the checks also show that a later null
    // replaces a pointer kept from an earlier round.
    for (const auto& c : cases) {
        IMemAPI* api = c.api ? &api_ : nullptr;
        IClientServices* services = c.services ? &services_ : nullptr;
        EXPECT_EQ(addOn_->AttachHost(api, services), S_OK) << c.name;
        // The list is not cleared between the rounds, so a call made in one case fails that case
        // and the ones after it.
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
        // Only a value that reads as 1 turns the mode on: 2 does not count as "on", the text "1"
        // does, and text that is no number leaves it off.
        bool vertical;
    } cases[] = {{"no key", QVariant(), false},   {"1", 1, true},     {"0", 0, false},
                 {"2", 2, false},                 {"text 1", "1", true}, {"not a number", "yes", false}};
    for (const auto& c : cases) {
        {
            // The inner block ends the use of the settings before AttachHost reads them. A
            // QSettings object writes its pending changes at the latest when it is destroyed.
            const auto settings = NS_Utilities::openSettings();
            if (c.stored.isValid())
                settings->setValue(ConfigKeys::key(ConfigKeys::VerticalDials), c.stored);
            else
                settings->remove(ConfigKeys::key(ConfigKeys::VerticalDials));
        }
        // Starts from the opposite mode, so the check passes only if AttachHost really set it. For
        // the stored 2 the mode goes from true to false.
        CDial::setVerticalMode(!c.vertical);
        // The mode is set even when nothing else is attached.
        addOn_->AttachHost(nullptr, nullptr);
        EXPECT_EQ(KnobMode::vertical(), c.vertical) << c.name;
    }
}

// One expected descriptor. For the texts, null and "" are different answers: null means the
// descriptor has no such object, "" that it has an empty one.
struct DescriptorCase {
    const char* name;
    int id;
    const char* caption;     // null: none
    const char* accelerator; // null: none
    const char* menuPath;    // null: none
    // The orders place the entries and the ids identify them. File has order 1 and id 1040, Setup
    // order 2 and id 1020, so the ids do not follow the menu order.
    int menuOrder;
    int menuId;
    int itemOrder;
    // Within a menu the ids rise with the item order: Setup's items have 1107 plus the order,
    // File's 1112 plus the order. Features without a menu path have -1 for both ids.
    int itemId;
    int flags;
};

// Covers the named features, both ends of the part voice and element wave ranges, unused ids
// inside the count (35, 46, 50) and the two ids just outside it (0, 51). A new feature or a
// changed menu entry needs its row here.
const DescriptorCase DescriptorCases[] = {
    {"Manual", DF_Manual, "Manual", "F1", "&Help[/]&Manual...", 100, 1050, 0, 1150, 0x0009},
    {"About", DF_About, "About", "", "&Help[/]&About...", 100, 1050, 1, 1151, 0x000B},
    {"Receive voice bulk", DF_ReceiveVoiceBulk, "ReceiveVoice", "", "&Setup[/]Receive Voice Bulk", 2, 1020, 4, 1111,
     0x0009},
    {"Receive multi bulk", DF_ReceiveMultiBulk, "Receive Multi", "Ctrl+R", "&Setup[/]Receive Multi Bulk", 2, 1020, 2,
     1109, 0x0009},
    {"Setup", DF_Setup, "Setup", "", "&Setup[/]Set&up...", 2, 1020, 0, 1107, 0x0009},
    {"Transmit voice bulk", DF_TransmitVoiceBulk, "TransmitVoice", "", "&Setup[/]Transmit Voice Bulk...", 2, 1020, 3,
     1110, 0x0009},
    {"Transmit multi bulk", DF_TransmitMultiBulk, "Transmit Multi", "Ctrl+T", "&Setup[/]Transmit Multi Bulk", 2, 1020,
     1, 1108, 0x0009},
    {"Voice list", DF_VoiceList, "Voice List", nullptr, nullptr, 2100, -1, 2100, -1, 0x0009},
    {"Preset receive", DF_PresetReceive, "Receive Preset Voices", nullptr, nullptr, 2100, -1, 2100, -1, 0x0009},
    {"Arp select", DF_ArpSelect, "Arp Select", nullptr, nullptr, 2100, -1, 2100, -1, 0x0009},
    {"Toolbar is a lasting window", DF_Toolbar, "Toolbar", nullptr, nullptr, 2100, -1, 2100, -1, 0x0001},
    {"New", DF_FileNew, "New", "Ctrl+N", "&File[/]&New", 1, 1040, 1, 1113, 0x0019},
    {"Open", DF_FileOpen, "Open", "Ctrl+O", "&File[/]&Open...", 1, 1040, 2, 1114, 0x0019},
    {"Import voice", DF_ImportVoice, "Import", "Ctrl+I", "&File[/]&Import Voice...", 1, 1040, 3, 1115, 0x0019},
    {"Save", DF_FileSave, "Save", "Ctrl+S", "&File[/]&Save", 1, 1040, 4, 1116, 0x0019},
    {"Close", DF_Close, "Close", nullptr, nullptr, 2100, -1, 100, -1, 0x001B},
    {"First part voice", DF_PartVoice, "Part Voice", "", nullptr, 2100, -1, 2100, -1, 0x0009},
    {"Last part voice", 32, "Part Voice", "", nullptr, 2100, -1, 2100, -1, 0x0009},
    {"Save as", DF_FileSaveAs, "SaveAs", "", "&File[/]Save &As...", 1, 1040, 5, 1117, 0x0019},
    {"Monitor edit voice", DF_MonitorEditVoice, nullptr, nullptr, nullptr, 2100, -1, 2100, -1, 0x0009},
    {"35 has nothing", 35, nullptr, nullptr, nullptr, 2100, -1, 2100, -1, 0x0009},
    {"Monitor voice", DF_MonitorVoice, nullptr, nullptr, nullptr, 2100, -1, 2100, -1, 0x0009},
    {"Store", DF_Store, nullptr, nullptr, nullptr, 2100, -1, 2100, -1, 0x0009},
    {"Drum key wave", DF_DrumKeyWaveSelect, "Wave Select", nullptr, nullptr, 2100, -1, 2100, -1, 0x0009},
    {"Normal phrase", DF_NormalPhraseSelect, "Phrase Select", nullptr, nullptr, 2100, -1, 2100, -1, 0x0009},
    {"Drum phrase", DF_DrumPhraseSelect, "Phrase Select", nullptr, nullptr, 2100, -1, 2100, -1, 0x0009},
    {"Plug-in phrase", DF_PluginPhraseSelect, "Phrase Select", nullptr, nullptr, 2100, -1, 2100, -1, 0x0009},
    {"First element wave", DF_ElementWaveSelect, "Wave Select", nullptr, nullptr, 2100, -1, 2100, -1, 0x0009},
    {"Last element wave", 45, "Wave Select", nullptr, nullptr, 2100, -1, 2100, -1, 0x0009},
    {"46 has nothing", 46, nullptr, nullptr, nullptr, 2100, -1, 2100, -1, 0x0009},
    {"50 has nothing", 50, nullptr, nullptr, nullptr, 2100, -1, 2100, -1, 0x0009},
    {"0 is outside", 0, nullptr, nullptr, nullptr, 2100, -1, 2100, -1, 0x0009},
    {"51 is outside", 51, nullptr, nullptr, nullptr, 2100, -1, 2100, -1, 0x0009},
};

TEST_F(DialogsAddOnTest, FiftyFeaturesWhoseDescriptorsFollowTheTable)
{
    HRESULT out = E_UNEXPECTED;
    EXPECT_EQ(addOn_->GetFeatureCount(&out), 50);
    EXPECT_EQ(out, S_OK);
    for (const DescriptorCase& c : DescriptorCases) {
        // Reset in each round, so that an S_OK left from the round before cannot hide a call that
        // does not write its result.
        out = E_UNEXPECTED;
        FeatureDescriptor* d = addOn_->GetFeatureDescriptor(c.id, &out);
        // Unused and outside ids get a descriptor too, filled with defaults. The assertion ends
        // the test on null because the lines below dereference the pointer.
        ASSERT_NE(d, nullptr) << c.name;
        EXPECT_EQ(out, S_OK) << c.name;
        EXPECT_EQ(uuidFromGuid(d->addOnId), DialogsWindowKind) << c.name;
        EXPECT_EQ(d->provider, nullptr) << c.name;
        EXPECT_EQ(d->windowIndex, 0) << c.name;
        EXPECT_EQ(d->caption ? d->caption->toStdString() : "<none>", c.caption ? c.caption : "<none>") << c.name;
        EXPECT_EQ(d->accelerator ? d->accelerator->toString().toStdString() : "<none>",
                  c.accelerator ? c.accelerator : "<none>")
            << c.name;
        EXPECT_EQ(d->menuPath ? d->menuPath->toStdString() : "<none>", c.menuPath ? c.menuPath : "<none>") << c.name;
        EXPECT_EQ(d->menuOrder, c.menuOrder) << c.name;
        EXPECT_EQ(d->menuId, c.menuId) << c.name;
        EXPECT_EQ(d->itemOrder, c.itemOrder) << c.name;
        EXPECT_EQ(d->itemId, c.itemId) << c.name;
        EXPECT_EQ(d->flags, c.flags) << c.name;
        // A descriptor handed out belongs to the caller until it is given back to the add-on in
        // this way. Giving back null is refused with E_FAIL.
        EXPECT_EQ(addOn_->ReleaseFeatureDescriptor(d), S_OK) << c.name;
    }
    EXPECT_EQ(addOn_->ReleaseFeatureDescriptor(nullptr), E_FAIL);
}

TEST_F(DialogsAddOnTest, TheAlternateDescriptorIsTheSame)
{
    // Passing null for the result shows that the caller may leave it out.
    FeatureDescriptor* d = addOn_->GetAlternateFeatureDescriptor(DF_FileSave, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(*d->menuPath, "&File[/]&Save");
    addOn_->ReleaseFeatureDescriptor(d);
}

TEST_F(DialogsAddOnTest, TheUIBuiltCodeOpensTheToolbarAndOtherCodesOpenNothingAtOnce)
{
    addOn_->AttachHost(&api_, &services_);
    EXPECT_EQ(addOn_->Notify(EditorUIBuilt), S_OK);
    ASSERT_EQ(services_.requests.size(), 1u);
    EXPECT_EQ(services_.requests[0].kind, DialogsWindowKind);
    EXPECT_EQ(services_.requests[0].feature, DF_Toolbar);
    EXPECT_FALSE(services_.requests[0].geometry);
    EXPECT_TRUE(services_.requests[0].activate);
    // EditorWindowsRestored is among these codes because it only starts a delay. No event loop
    // runs in this test, so the timer cannot fire before the count is checked.
    for (int code : {int(EditorUIRemoved), int(EditorWindowsRestored), 7, -1})
        EXPECT_EQ(addOn_->Notify(code), S_OK) << code;
    EXPECT_EQ(services_.requests.size(), 1u);
}

TEST_F(DialogsAddOnTest, ThePresetReceiveDialogOpensOnceWhenTheDelayAfterTheRestoredWindowsIsOver)
{
    addOn_->AttachHost(&api_, &services_);
    addOn_->Notify(EditorWindowsRestored);
    // The helper carries the wait and deletes itself later, so it is watched through a QPointer.
    QPointer<DialogsAddOnHelper> helper = addOn_->pendingHelper();
    ASSERT_NE(helper, nullptr);
    QTimer* delay = helper->findChild<QTimer*>(QStringLiteral("presetReceiveDelay"));
    ASSERT_NE(delay, nullptr);
    EXPECT_TRUE(delay->isActive());
    EXPECT_TRUE(delay->isSingleShot());
    EXPECT_EQ(delay->interval(), PresetReceiveDelayMs);
    // The line above ties the timer to the constant, this one pins the constant's value, so
    // changing the delay has to be done on purpose in both places.
    EXPECT_EQ(PresetReceiveDelayMs, 250);
    EXPECT_TRUE(services_.requests.empty());

    // Emits the timer's signal at once, so the test does not have to wait the 250 ms.
    QMetaObject::invokeMethod(delay, "timeout");
    ASSERT_EQ(services_.requests.size(), 1u);
    EXPECT_EQ(services_.requests[0].kind, DialogsWindowKind);
    EXPECT_EQ(services_.requests[0].feature, DF_PresetReceive);
    EXPECT_TRUE(services_.requests[0].activate);
    // Delivers the helper's deferred deletion. Its timer is a child and goes with it, so the
    // dialog cannot be asked for a second time.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(helper, nullptr);
    EXPECT_EQ(services_.requests.size(), 1u);
}

TEST_F(DialogsAddOnTest, AHelperStillWaitingGoesWithTheAddOn)
{
    // Uses an add-on of its own, since the test releases it to the end. The fixture's destructor
    // still releases addOn_, which therefore must keep its reference.
    auto* addOn = new DialogsAddOn;
    addOn->AttachHost(&api_, &services_);
    addOn->Notify(EditorWindowsRestored);
    QPointer<DialogsAddOnHelper> helper = addOn->pendingHelper();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(addOn->Release(), 0u);
    // Null without any deferred deletion being delivered: the add-on deletes a waiting helper
    // directly, so no timer can fire later into an add-on that is gone.
    EXPECT_EQ(helper, nullptr);
    EXPECT_TRUE(services_.requests.empty());
}

TEST_F(DialogsAddOnTest, WithoutClientServicesTheStateCodesOpenNothing)
{
    addOn_->AttachHost(&api_, nullptr);
    EXPECT_EQ(addOn_->Notify(EditorUIBuilt), S_OK);
    EXPECT_EQ(addOn_->Notify(EditorUIRemoved), S_OK);
    EXPECT_EQ(addOn_->Notify(EditorWindowsRestored), S_OK);
    // The helper is created even without client services, so its timeout is fired too: the null
    // pointer has to be handled at that later moment as well.
    QMetaObject::invokeMethod(addOn_->pendingHelper()->timer(), "timeout");
    EXPECT_TRUE(services_.requests.empty());
    EXPECT_TRUE(services_.findRequests.empty());
}

// The main window the shell gives the memory API's workspace.
struct MainWindow {
    QMainWindow window;
    // Declared after window, which must exist to be its parent. The main window owns the workspace
    // and deletes it.
    QWidget* workspace = new QWidget(&window);
    MainWindow() { window.setCentralWidget(workspace); }
};

// The toolbar window the shell finds, counting the main window's events it filters.
struct FilteringWindow : QWidget {
    int seen = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Counts only User events, which the test sends itself, so events that Qt sends to the
        // window do not disturb the number. Returning false lets the event go on to its receiver.
        seen += event->type() == QEvent::User;
        return false;
    }
};

TEST_F(DialogsAddOnTest, TheUIRemovedCodeTakesTheToolbarOffTheMainWindowsEventFilters)
{
    MainWindow main;
    // The main window is given to the add-on only by way of this workspace, which the memory API
    // holds.
    api_.MAPI_setWorkspace(main.workspace);
    addOn_->AttachHost(&api_, &services_);
    FilteringWindow toolbar;
    main.window.installEventFilter(&toolbar);
    services_.found = &toolbar;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&main.window, &event);
    // Shows first that the filter is in place, with one event seen. Otherwise the unchanged count
    // at the end would say nothing.
    ASSERT_EQ(toolbar.seen, 1);

    EXPECT_EQ(addOn_->Notify(EditorUIRemoved), S_OK);
    ASSERT_EQ(services_.findRequests.size(), 1u);
    EXPECT_EQ(services_.findRequests[0].first, DialogsWindowKind);
    EXPECT_EQ(services_.findRequests[0].second, DF_Toolbar);
    // The same event object can be sent again: sendEvent delivers at once and does not take
    // ownership. The count stays at 1 because the filter is off.
    QCoreApplication::sendEvent(&main.window, &event);
    EXPECT_EQ(toolbar.seen, 1);
}

TEST_F(DialogsAddOnTest, TheUIRemovedCodeNeedsTheMemoryAPI)
{
    MainWindow main;
    api_.MAPI_setWorkspace(main.workspace);
    // With client services but no memory API the code stops before it even looks for the toolbar,
    // so no find request is noted and the filter still sees the event sent below.
    addOn_->AttachHost(nullptr, &services_);
    FilteringWindow toolbar;
    main.window.installEventFilter(&toolbar);
    services_.found = &toolbar;
    EXPECT_EQ(addOn_->Notify(EditorUIRemoved), S_OK);
    EXPECT_TRUE(services_.findRequests.empty());
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&main.window, &event);
    EXPECT_EQ(toolbar.seen, 1);
}

TEST_F(DialogsAddOnTest, CloseAsksTheShellToCloseTheTopLevelWindow)
{
    addOn_->AttachHost(&api_, &services_);
    HRESULT out = E_UNEXPECTED;
    // Close is an action, not a window: null with S_OK is its normal answer, and the call to the
    // services is the only effect.
    EXPECT_EQ(addOn_->CreateFeature(DF_Close, &out), nullptr);
    EXPECT_EQ(out, S_OK);
    EXPECT_EQ(services_.closes, 1);
}

TEST_F(DialogsAddOnTest, IdsWithoutAWindowGiveNullWithSuccess)
{
    addOn_->AttachHost(&api_, &services_);
    // Takes ids that are unused within 1 to 50 as well as zero, negative and too large ones. None
    // may fail, ask the shell for a window or close one.
    for (int id : {35, 46, 50, 0, -3, 51, 1000}) {
        HRESULT out = E_UNEXPECTED;
        EXPECT_EQ(addOn_->CreateFeature(id, &out), nullptr) << id;
        EXPECT_EQ(out, S_OK) << id;
    }
    EXPECT_TRUE(services_.requests.empty());
    EXPECT_EQ(services_.closes, 0);
}

TEST_F(DialogsAddOnTest, AnswersItsInterfaceAndIsDeletedByItsLastRelease)
{
    void* object = nullptr;
    ASSERT_EQ(addOn_->QueryInterface(IID_IGenericEditorPluginInterface, &object), S_OK);
    // The cast matters: the void pointer must hold the address of the interface part, which can
    // differ from that of the whole object when a class has several bases.
    EXPECT_EQ(object, static_cast<IGenericEditorPluginInterface*>(addOn_));
    // The add-on starts with one reference and a successful query adds another. The release below
    // returns to 1, which is the one the fixture's destructor gives back.
    EXPECT_EQ(addOn_->referenceCount(), 2u);
    EXPECT_EQ(addOn_->Release(), 1u);
    EXPECT_EQ(addOn_->QueryInterface(IID_IPersistStream, &object), E_NOINTERFACE);
    // The variable still held the pointer from the first query, so null here shows that a refused
    // query clears it.
    EXPECT_EQ(object, nullptr);
}

TEST(DialogsLibrary, ExportsTheAddOnFactory)
{
    QLibrary library(QStringLiteral(TERLA_DIALOGS_LIBRARY));
    // The function is looked up by its exported name, the way a host loads the add-on. A missing
    // export gives null, and the library's error text is printed.
    auto factory = reinterpret_cast<AddOnFactoryFunction>(library.resolve(AddOnFactoryExport));
    ASSERT_NE(factory, nullptr) << library.errorString().toStdString();
    IGenericEditorPluginInterface* addOn = factory();
    ASSERT_NE(addOn, nullptr);
    HRESULT out = E_UNEXPECTED;
    EXPECT_EQ(addOn->GetFeatureCount(&out), 50);
    // The factory hands over exactly one reference, so a single release must delete the add-on.
    EXPECT_EQ(addOn->Release(), 0u);
}

} // namespace
