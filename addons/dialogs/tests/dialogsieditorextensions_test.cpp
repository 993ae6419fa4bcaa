// The window template of the dialogs: a form with the editor's window interface, which
// hands the form the memory API it was given, runs it on Execute and opens the setup
// dialog for the forms that ask for it.
#include "addons/dialogs/dialogsieditorextensions.h"
#include "addons/dialogs/tests/dialogsservices.h"
#include "memapi/stdimemapi.h"
#include "utilities/tests/withapplication.h"

#include <QDialog>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

// A form as the dialogs are written: it sees the memory API only through memAPI().
class SampleForm : public QDialog {
    Q_OBJECT
public:
    SampleForm(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
        : QDialog(parent, flags)
    {
        // With an empty name the object name stays empty; the test of the modal dialog relies on
        // that when it opens a window without naming it.
        if (!name.isEmpty())
            setObjectName(name);
        setModal(modal);
    }
    // Virtual, because execute() below calls it on the form's own type: the window template
    // answers with its API there, while a bare form gets this nullptr.
    virtual IMemAPI* memAPI() { return nullptr; }

    int runs = 0;
    IMemAPI* seenAtRun = nullptr;

public slots:
    void execute()
    {
        ++runs;
        // Read during the run and kept, so a test can tell what the form could reach while
        // executing, not just what memAPI() answers afterwards.
        seenAtRun = memAPI();
    }
    // As the preset-receive form: empty here, the template opens the setup dialog.
    virtual void setupDialog() {}
    void launchSetup() { setupDialog(); }
};

using SampleWindow = DialogsIEditorExtensions<SampleForm>;

struct TestMemAPI : StdIMemAPI {};

class DialogsIEditorExtensionsTest : public WithApplication {
protected:
    DialogsServices services_;
    TestMemAPI api_;
    DialogsAddOn* addOn_ = new DialogsAddOn;
    QWidget parent_;
    // The destructor body runs before the members go, so the add-on is released while services_,
    // api_ and parent_ still exist. The windows are locals of the test bodies and are gone by
    // then.
    ~DialogsIEditorExtensionsTest() override { addOn_->Release(); }
};

TEST_F(DialogsIEditorExtensionsTest, TheFormReachesTheMemoryAPIOnlyThroughTheWindow)
{
    SampleForm bare(nullptr, QString(), true, {});
    bare.execute();
    EXPECT_EQ(bare.seenAtRun, nullptr);

    SampleWindow window(addOn_, &services_, &parent_);
    EXPECT_EQ(window.memAPI(), nullptr);
    EXPECT_EQ(window.SetContext(&api_), 0);
    // Handing over the same API a second time is allowed: it answers 0 again and the pointer stays
    // as it was.
    EXPECT_EQ(window.SetContext(&api_), 0);
    EXPECT_EQ(window.memAPI(), &api_);
    EXPECT_EQ(window.Execute(), 0);
    EXPECT_EQ(window.runs, 1);
    EXPECT_EQ(window.seenAtRun, &api_);
    // A null context is accepted as well and takes the API away again, so the window is back where
    // it started.
    EXPECT_EQ(window.SetContext(nullptr), 0);
    EXPECT_EQ(window.memAPI(), nullptr);
}

TEST_F(DialogsIEditorExtensionsTest, AModalDialogWithTitleAndSystemMenuOnly)
{
    SampleWindow window(addOn_, &services_, &parent_);
    EXPECT_EQ(window.parentWidget(), &parent_);
    EXPECT_TRUE(window.isModal());
    EXPECT_TRUE(window.objectName().isEmpty());
    const Qt::WindowFlags flags = window.windowFlags();
    // Qt::Dialog is a window type of several bits that include Qt::Window, so the type is cut out
    // with the mask and compared as a whole.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    for (Qt::WindowType on : {Qt::CustomizeWindowHint, Qt::WindowTitleHint, Qt::WindowSystemMenuHint})
        EXPECT_TRUE(flags.testFlag(on)) << on;
    for (Qt::WindowType off : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                               Qt::WindowContextHelpButtonHint})
        EXPECT_FALSE(flags.testFlag(off)) << off;

    SampleWindow named(addOn_, &services_, &parent_, QStringLiteral("About box"));
    EXPECT_EQ(named.objectName(), "About box");
}

TEST_F(DialogsIEditorExtensionsTest, KeepsNoPrivateDataAndNamesItsAddOn)
{
    SampleWindow window(addOn_, &services_, &parent_);
    QVariant data;
    // The variant starts out invalid, so finding it still invalid after a result of 0 shows that
    // saving succeeds without storing a value.
    EXPECT_EQ(window.SavePrivateData(&data), 0);
    EXPECT_FALSE(data.isValid());
    EXPECT_EQ(window.RestorePrivateData(&data), 0);

    IGenericEditorPluginInterface* owner = nullptr;
    EXPECT_EQ(window.GetAddOn(&owner), S_OK);
    EXPECT_EQ(owner, addOn_);
    EXPECT_EQ(window.GetAddOn(nullptr), E_FAIL);
    // The out pointer is good here; the missing add-on alone makes GetAddOn fail.
    SampleWindow orphan(nullptr, &services_, &parent_);
    EXPECT_EQ(orphan.GetAddOn(&owner), E_FAIL);
}

TEST_F(DialogsIEditorExtensionsTest, TheFormsSetupSlotOpensTheSetupDialogThroughTheShell)
{
    SampleWindow window(addOn_, &services_, &parent_);
    // launchSetup() calls the virtual setupDialog(), which is empty in the form, so the request
    // can come only from the template's override. Window and test share a thread, so the call is
    // direct and the request is recorded on return.
    QMetaObject::invokeMethod(&window, "launchSetup");
    ASSERT_EQ(services_.requests.size(), 1u);
    EXPECT_EQ(services_.requests[0].kind, DialogsWindowKind);
    EXPECT_EQ(services_.requests[0].feature, DF_Setup);
    EXPECT_FALSE(services_.requests[0].geometry);
    EXPECT_TRUE(services_.requests[0].activate);

    // Without services the slot must return quietly. The count stays at the 1 left by the first
    // window.
    SampleWindow alone(addOn_, nullptr, &parent_);
    QMetaObject::invokeMethod(&alone, "launchSetup");
    EXPECT_EQ(services_.requests.size(), 1u);
}

} // namespace

#include "dialogsieditorextensions_test.moc"
