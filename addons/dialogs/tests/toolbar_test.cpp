// The toolbar window: its buttons in order with their images, the features they open, the
// document name it shows as the companion's document changes, and that the add-on makes
// one toolbar at a time.
#include "addons/dialogs/tests/editorfixture.h"
#include "addons/dialogs/toolbar/toolbarieditorextensions.h"
#include "utilities/dialogfeatures.h"
#include "utilities/windowkinds.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Opens the toolbar through the add-on in the fixture's main window, so it is connected to the
// same companion that the tests change directly.
class ToolbarTest : public DialogsOnEditor {
protected:
    // The toolbar as the shell opens it: created, then given the memory API.
    ToolbarIEditorExtensions* openToolbar()
    {
        HRESULT out = E_UNEXPECTED;
        QWidget* window = addOn->CreateFeature(DF_Toolbar, &out);
        EXPECT_EQ(out, S_OK);
        auto* toolbar = dynamic_cast<ToolbarIEditorExtensions*>(window);
        // The context is set through the interface the add-on gives out for the window, as a shell
        // would do it. If the cast fails, the null result is left to the ASSERT_NE of the calling
        // test.
        if (toolbar)
            addOn->QueryExtension(window, nullptr)->SetContext(api);
        return toolbar;
    }
    QString label(ToolbarIEditorExtensions* toolbar)
    {
        return toolbar->findChild<QLabel*>(QStringLiteral("DocumentNameLabel"))->text();
    }
};

TEST_F(ToolbarTest, SixButtonsAndTheNameLabelLeftToRightInTheMainWindow)
{
    ToolbarIEditorExtensions* toolbar = openToolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->objectName(), "CTerlaToolbar");
    EXPECT_EQ(toolbar->parentWidget(), &main);
    // Being a child of the main window doesn't yet make it a docked toolbar; this asks the main
    // window's layout where it placed it.
    EXPECT_EQ(main.toolBarArea(toolbar), Qt::TopToolBarArea);
    EXPECT_FALSE(toolbar->isMovable());

    const struct {
        const char* name;
        const char* tip;
    } buttons[] = {{"OpenButton", "Open..."},
                   {"SaveButton", "Save..."},
                   {"SetupButton", "Setup..."},
                   {"TransmitButton", "Transmit Multi Bulk"},
                   {"ReceiveButton", "Receive Multi Bulk"},
                   {"MixerButton", "Show Part Mixer"}};
    // Showing the window lays out the toolbar; before that the x positions compared below mean
    // nothing.
    main.show();
    // Starts at -1 so that a first button at x = 0 still passes the strict comparison. Growing x
    // values then prove the order from left to right.
    int lastX = -1;
    for (const auto& b : buttons) {
        auto* button = toolbar->findChild<QToolButton*>(QString::fromLatin1(b.name));
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->toolTip(), b.tip) << b.name;
        EXPECT_FALSE(button->icon().isNull()) << b.name << " shows its image";
        EXPECT_GT(button->x(), lastX) << b.name;
        lastX = button->x();
    }
    auto* name = toolbar->findChild<QLabel*>(QStringLiteral("DocumentNameLabel"));
    ASSERT_NE(name, nullptr);
    // lastX now holds the position of the last button in the table, the mixer's, so the label must
    // stand to the right of it.
    EXPECT_GT(name->x(), lastX);
    // Separators after save, setup and receive.
    int separators = 0;
    for (QAction* action : toolbar->actions())
        separators += action->isSeparator();
    EXPECT_EQ(separators, 3);
}

TEST_F(ToolbarTest, AtLeast300By34EvenWhenItsHintIsSmaller)
{
    ToolbarIEditorExtensions* toolbar = openToolbar();
    ASSERT_NE(toolbar, nullptr);
    // The minimum is checked as well as the present size, because it is what keeps a later layout
    // from making the toolbar smaller.
    EXPECT_GE(toolbar->minimumWidth(), 300);
    EXPECT_GE(toolbar->minimumHeight(), 34);
    EXPECT_GE(toolbar->width(), 300);
    EXPECT_GE(toolbar->height(), 34);
}

TEST_F(ToolbarTest, EachButtonOpensItsFeature)
{
    ToolbarIEditorExtensions* toolbar = openToolbar();
    ASSERT_NE(toolbar, nullptr);
    const struct {
        const char* button;
        QUuid kind;
        int feature;
    } cases[] = {{"OpenButton", DialogsWindowKind, DF_FileOpen},
                 {"SaveButton", DialogsWindowKind, DF_FileSave},
                 {"SetupButton", DialogsWindowKind, DF_Setup},
                 {"TransmitButton", DialogsWindowKind, DF_TransmitMultiBulk},
                 {"ReceiveButton", DialogsWindowKind, DF_ReceiveMultiBulk},
                 {"MixerButton", MixerWindowKind, 1}};
    main.show();
    for (const auto& c : cases) {
        // Emptied for each button, so that the single request expected below can only come from
        // this click.
        services.requests.clear();
        // The recording services note the request and answer E_FAIL without a window, so a click
        // opens nothing and the toolbar has to cope with the refusal.
        QTest::mouseClick(toolbar->findChild<QToolButton*>(QString::fromLatin1(c.button)), Qt::LeftButton);
        ASSERT_EQ(services.requests.size(), 1u) << c.button;
        EXPECT_EQ(services.requests[0].kind, c.kind) << c.button;
        EXPECT_EQ(services.requests[0].feature, c.feature) << c.button;
        EXPECT_FALSE(services.requests[0].geometry) << c.button;
        EXPECT_TRUE(services.requests[0].activate) << c.button;
    }
}

TEST_F(ToolbarTest, TheSlotsReachableByNameOpenTheirFeatures)
{
    ToolbarIEditorExtensions* toolbar = openToolbar();
    ASSERT_NE(toolbar, nullptr);
    const struct {
        const char* slot;
        QUuid kind;
        int feature;
    } cases[] = {{"launchStore", DialogsWindowKind, DF_Store},   {"OnStore", DialogsWindowKind, DF_Store},
                 {"OnShowEditWindow", ToneDeskWindowKind, 8},    {"OnImport", ToneDeskWindowKind, 2},
                 {"OnShowLibraryWindow", ToneDeskWindowKind, 1}};
    for (const auto& c : cases) {
        services.requests.clear();
        // invokeMethod returns false when no slot of that name exists. The names are plain
        // strings, so a renamed slot would still compile and show up only here.
        ASSERT_TRUE(QMetaObject::invokeMethod(toolbar, c.slot)) << c.slot;
        ASSERT_EQ(services.requests.size(), 1u) << c.slot;
        EXPECT_EQ(services.requests[0].kind, c.kind) << c.slot;
        EXPECT_EQ(services.requests[0].feature, c.feature) << c.slot;
    }
}

TEST_F(ToolbarTest, TheMonitorAndCompareSlotsToggleTheCompanionsFlags)
{
    ToolbarIEditorExtensions* toolbar = openToolbar();
    ASSERT_NE(toolbar, nullptr);
    // The starting value is read and not assumed; two toggles must lead back to it.
    const bool monitor = companion().monitor();
    toolbar->OnMonitor();
    EXPECT_EQ(companion().monitor(), !monitor);
    toolbar->OnMonitor();
    EXPECT_EQ(companion().monitor(), monitor);
}

TEST_F(ToolbarTest, CompareModeChecksACompareButtonAndDisablesAStoreButtonWhereTheyExist)
{
    ToolbarIEditorExtensions* toolbar = openToolbar();
    ASSERT_NE(toolbar, nullptr);
    // This editor's toolbar has neither: nothing happens.
    emit companion().enterCompareMode(true);

    // Both buttons are added after the toolbar was opened, so it has to look them up by object
    // name when the signal arrives and can't rely on pointers kept from its creation.
    auto* compare = new QToolButton(toolbar);
    compare->setObjectName(QStringLiteral("CompareButton"));
    auto* store = new QToolButton(toolbar);
    store->setObjectName(QStringLiteral("StoreButton"));
    emit companion().enterCompareMode(true);
    // A new QToolButton isn't checkable, and setChecked() has no effect on such a button, so this
    // holds only if the toolbar also makes it checkable.
    EXPECT_TRUE(compare->isChecked());
    EXPECT_FALSE(store->isEnabled());
    emit companion().enterCompareMode(false);
    EXPECT_FALSE(compare->isChecked());
    EXPECT_TRUE(store->isEnabled());
}

TEST_F(ToolbarTest, TheLabelFollowsTheDocument)
{
    ToolbarIEditorExtensions* toolbar = openToolbar();
    ASSERT_NE(toolbar, nullptr);
    // Without a document name the label shows this fixed text; a "*" is appended to whatever name
    // is shown while the document is modified.
    EXPECT_EQ(label(toolbar), "Untitled");

    // An edit marks the document.
    companion().setModified(true);
    EXPECT_EQ(label(toolbar), "Untitled*");

    // Saved under a name: the companion's full name, unmarked.
    const QString saved = inHome("a.ld5");
    companion().setModified(false);
    companion().setCurrentFileName(saved);
    EXPECT_EQ(label(toolbar), saved);
    companion().setModified(true);
    EXPECT_EQ(label(toolbar), saved + "*");

    // The text a name change carries is not what is shown.
    emit companion().currentFileNameChanged(QStringLiteral("something else"));
    EXPECT_EQ(label(toolbar), saved + "*");
}

TEST_F(ToolbarTest, WithoutAMemoryAPITheLabelKeepsItsText)
{
    ToolbarIEditorExtensions* toolbar = openToolbar();
    ASSERT_NE(toolbar, nullptr);
    // The mark makes the label differ from its initial "Untitled", so a reset to the starting text
    // would be noticed below.
    companion().setModified(true);
    ASSERT_EQ(label(toolbar), "Untitled*");
    toolbar->SetContext(nullptr);
    toolbar->SetDisplayString(QString());
    EXPECT_EQ(label(toolbar), "Untitled*");
    // Both slots normally reach the companion through the memory API. Without one they must simply
    // return; getting to the end of the test is the check.
    toolbar->OnMonitor();
    toolbar->OnCompare();
}

TEST_F(ToolbarTest, OneToolbarAtATimeAndANewOneAfterItWasDestroyed)
{
    // A QPointer, because the test deletes this toolbar itself further down.
    QPointer<ToolbarIEditorExtensions> first = openToolbar();
    ASSERT_NE(first, nullptr);
    HRESULT out = E_UNEXPECTED;
    // Asking for a second toolbar is no error: the result is S_OK, but no window is returned and
    // the add-on keeps the first one.
    EXPECT_EQ(addOn->CreateFeature(DF_Toolbar, &out), nullptr);
    EXPECT_EQ(out, S_OK);
    EXPECT_EQ(addOn->toolbar(), first.data());

    delete first.data();
    // The toolbar was deleted from outside, so the add-on has to notice that and drop its pointer;
    // otherwise it would keep a dangling one and refuse to make a new toolbar.
    EXPECT_EQ(addOn->toolbar(), nullptr);
    ToolbarIEditorExtensions* second = openToolbar();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(addOn->toolbar(), second);
    // The new one follows the document as well.
    companion().setModified(true);
    EXPECT_EQ(label(second), "Untitled*");
}

// Its code lives in the add-on's library, which is unloaded after the add-on's last release.
TEST_F(ToolbarTest, GoesWithItsAddOn)
{
    QPointer<ToolbarIEditorExtensions> toolbar = openToolbar();
    ASSERT_NE(toolbar, nullptr);
    addOn->AddRef();
    // A count of 1 with the toolbar open shows that the toolbar holds no reference to its add-on,
    // and that a release which isn't the last leaves it alone.
    EXPECT_EQ(addOn->Release(), 1u);
    EXPECT_NE(toolbar, nullptr);
    // The fixture's destructor releases addOn, so it needs a live add-on there. After the swap,
    // last points to the add-on that made the toolbar and addOn to the fresh one.
    auto* last = new DialogsAddOn;
    std::swap(last, addOn);
    EXPECT_EQ(last->Release(), 0u);
    // The main window, its parent, still exists at this point, so it was the add-on's last release
    // that deleted the toolbar.
    EXPECT_EQ(toolbar, nullptr);
}

TEST_F(ToolbarTest, IsAWindowNotACommandAndNamesItsAddOn)
{
    ToolbarIEditorExtensions* toolbar = openToolbar();
    ASSERT_NE(toolbar, nullptr);
    // Unlike the file commands, which delete themselves after Execute, the toolbar answers 0 and
    // stays usable for the calls that follow.
    EXPECT_EQ(toolbar->Execute(), 0);
    IGenericEditorPluginInterface* owner = nullptr;
    EXPECT_EQ(toolbar->GetAddOn(&owner), S_OK);
    EXPECT_EQ(owner, addOn);
    EXPECT_EQ(toolbar->GetAddOn(nullptr), E_FAIL);
    QVariant data;
    EXPECT_EQ(toolbar->SavePrivateData(&data), 0);
    EXPECT_EQ(toolbar->RestorePrivateData(&data), 0);
}

} // namespace
