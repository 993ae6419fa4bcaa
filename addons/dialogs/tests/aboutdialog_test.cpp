// The about box and the manual as the Help menu opens them: the about box opens without a
// memory API and shows the version line; the manual is the file beside the add-on, and
// its absence is said.
#include "addons/dialogs/about/aboutdialog.h"
#include "addons/dialogs/dialogsaddon.h"
#include "addons/dialogs/tests/dialogsservices.h"
#include "utilities/dialogfeatures.h"
#include "utilities/dialogscript.h"
#include "utilities/helpdocument.h"
#include "utilities/tests/withapplication.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using NS_Utilities::DialogAnswer;
using NS_Utilities::DialogKind;
using NS_Utilities::DialogRequest;
using NS_Utilities::DialogScript;

class HelpMenuTest : public WithApplication {
protected:
    // Gives up the reference that came with the new add-on. The destructor body runs before the
    // members are destroyed, so services still exists while the add-on goes.
    ~HelpMenuTest() override { addOn->Release(); }
    DialogsServices services;
    DialogsAddOn* addOn = new DialogsAddOn;
};

TEST_F(HelpMenuTest, TheAboutBoxOpensWithoutAMemoryAPIAndShowsTheVersion)
{
    addOn->AttachHost(nullptr, &services);
    QString version, copyright, caption, name;
    bool icon = false;
    // The callback runs while the box is being executed, so the labels are read there and compared
    // after Execute has returned. A request of another kind leaves the variables empty, and the
    // checks below then fail.
    DialogScript script([&](const DialogRequest& request) {
        if (request.kind == DialogKind::ModalRun && request.dialog) {
            version = request.dialog->findChild<QLabel*>(QStringLiteral("VersionTextLabel"))->text();
            copyright = request.dialog->findChild<QLabel*>(QStringLiteral("CopyrightTextLabel"))->text();
            icon = !request.dialog->findChild<QLabel*>(QStringLiteral("IconPixmapLabel"))->pixmap().isNull();
            caption = request.caption;
            name = request.name;
        }
        DialogAnswer answer;
        answer.result = QDialog::Accepted;
        return answer;
    });

    HRESULT out = E_UNEXPECTED;
    // A QPointer turns null when its widget is deleted, which lets the test see both that the
    // window survives Execute and when it goes.
    QPointer<QWidget> window = addOn->CreateFeature(DF_About, &out);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(out, S_OK);
    EXPECT_GE(window->minimumWidth(), 379);
    EXPECT_GE(window->minimumHeight(), 228);
    // The command interface belongs to the window just created: the context is set first, here to
    // null, and only then is the command run.
    IEditorExtensions* extensions = addOn->QueryExtension(window, &out);
    ASSERT_NE(extensions, nullptr);
    EXPECT_EQ(extensions->SetContext(nullptr), 0);
    EXPECT_EQ(extensions->Execute(), 0);

    EXPECT_EQ(version, "TERLA-RACK Layer Desk Ver: 2.1.6");
    EXPECT_FALSE(copyright.isEmpty());
    EXPECT_NE(copyright, "Copyright") << "the placeholder was replaced";
    EXPECT_TRUE(icon);
    EXPECT_EQ(caption, "About");
    EXPECT_EQ(name, "About box");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->windowIcon().isNull());
    // Deferred deletions are carried out by an event loop, and none is running here, so the test
    // delivers them by hand. Before this line the window must still be there, after it no more.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window, nullptr) << "goes after its run";
}

TEST_F(HelpMenuTest, TheAboutBoxShowsItsBadgesAndCloseswithOK)
{
    // This dialog lives on the stack because it is only shown and clicked. It is not run through
    // execute(), after which a dialog is deleted by a deferred delete.
    AboutDialog dialog(nullptr, QString(), true, {});
    for (const char* label : {"KVBPixmapLabel", "KVBPixmapLabel_2", "RLLabel"})
        EXPECT_FALSE(dialog.findChild<QLabel*>(QString::fromLatin1(label))->pixmap().isNull()) << label;
    for (const char* label : {"KVBTextLabel", "RigLinkTextLabel"})
        EXPECT_FALSE(dialog.findChild<QLabel*>(QString::fromLatin1(label))->text().isEmpty()) << label;
    EXPECT_EQ(dialog.memAPI(), nullptr);
    dialog.show();
    dialog.findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    // A fresh QDialog has the result Rejected, so Accepted can only come from the click.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(HelpMenuTest, WritesTheAboutBoxForLooking)
{
    // The dialog must be on the heap, as it is deleted through a deferred delete after execute().
    // The guard turns null then and shows that the test need not delete it.
    auto* dialog = new AboutDialog(nullptr, QString(), true, {});
    QPointer<AboutDialog> guard = dialog;
    QImage shot;
    DialogScript script([&](const DialogRequest& request) {
        // The size is settled before the grab, so that the picture has the dialog's laid-out size,
        // at least the 379 pixels checked below.
        request.dialog->adjustSize();
        shot = request.dialog->grab().toImage();
        return DialogAnswer();
    });
    dialog->execute();
    ASSERT_FALSE(shot.isNull());
    EXPECT_GE(shot.width(), 379);
    // QImage::save does not create directories, so the target directory is made first.
    QDir().mkpath(QStringLiteral(TERLA_RENDER_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(TERLA_RENDER_DIR "/aboutbox.png")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(guard, nullptr);
}

// The manual as the shipped add-on finds it beside itself.
TEST_F(HelpMenuTest, TheManualIsTheFileBesideTheAddOn)
{
    // The add-on is loaded from its own library, not taken from this program, because the manual
    // is looked for beside the module that holds the add-on's code.
    QLibrary library(QStringLiteral(TERLA_DIALOGS_LIBRARY));
    auto factory = reinterpret_cast<AddOnFactoryFunction>(library.resolve(AddOnFactoryExport));
    ASSERT_NE(factory, nullptr);
    IGenericEditorPluginInterface* shipped = factory();
    QList<QUrl> opened;
    // The launcher only notes the file and reports success, so no viewer starts. It holds a
    // reference to the local list and must be replaced before the test returns.
    NS_Utilities::setHelpLauncher([&](const QUrl& file, QWidget*) {
        opened << file;
        return true;
    });
    DialogScript script;
    HRESULT out = E_UNEXPECTED;
    // The manual is no editor window: the feature does its work inside CreateFeature and answers
    // null together with S_OK.
    EXPECT_EQ(shipped->CreateFeature(DF_Manual, &out), nullptr);
    EXPECT_EQ(out, S_OK);
    NS_Utilities::setHelpLauncher({});
    shipped->Release();

    const QString expected = QFileInfo(QStringLiteral(TERLA_DIALOGS_LIBRARY)).absolutePath() + "/Manual.pdf";
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toLocalFile(), expected);
    EXPECT_TRUE(QFileInfo(expected).size() > 1000) << "the manual is built beside the add-on";
    // No dialog request at all means that the warning about a missing manual was not raised.
    EXPECT_EQ(script.requestCount(), 0u);
}

// Linked into this test program, the add-on looks beside the program, where no manual is.
TEST_F(HelpMenuTest, AMissingManualIsSaid)
{
    int launches = 0;
    // Counts each launch and answers true. The count must stay 0, because a missing file is
    // noticed before the launcher is asked.
    NS_Utilities::setHelpLauncher([&](const QUrl&, QWidget*) { return ++launches > 0; });
    DialogScript script;
    addOn->CreateFeature(DF_Manual, nullptr);
    NS_Utilities::setHelpLauncher({});
    EXPECT_EQ(launches, 0);
    // The test stops here unless there is exactly one request, since the next line reads the first
    // element.
    ASSERT_EQ(script.requestCount(), 1u);
    const DialogRequest warning = script.requests()[0];
    EXPECT_EQ(warning.kind, DialogKind::Warning);
    EXPECT_EQ(warning.caption, "TERLA-RACK Layer Desk");
    EXPECT_TRUE(warning.text.startsWith("Failed to load \"")) << warning.text.toStdString();
    EXPECT_TRUE(warning.text.contains("Manual.pdf"));
}

} // namespace
