// The file commands as the shell opens them: each runs from the event loop a little after
// its creation, asks for a file name with the dialogs of the utilities seam, hands the work
// to the companion for the moment of one emit, and deletes itself.
#include "addons/dialogs/files/fileieditorextensions.h"
#include "addons/dialogs/tests/editorfixture.h"
#include "utilities/dialogfeatures.h"
#include "utilities/dialogscript.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using NS_Utilities::DialogKind;
using NS_Utilities::DialogRequest;
using NS_Utilities::DialogScript;

// Drives a command in two steps, create() and fire(), so a test can attach spies or script answers
// in between; run() joins both for tests that look at the outcome alone.
class DialogsFileCommandTest : public DialogsOnEditor {
protected:
    // Opens the feature; the command it left waiting in the main window.
    FileIEditorExtensions* create(int feature)
    {
        HRESULT out = E_UNEXPECTED;
        // A file command is no window for the shell to show, so CreateFeature returns nullptr
        // along with S_OK. The command has to be looked up among the main window's children
        // instead.
        EXPECT_EQ(addOn->CreateFeature(feature, &out), nullptr);
        EXPECT_EQ(out, S_OK);
        // A command that has run stays a child until its deferred deletion is dispatched, so
        // several may be present. New children are appended, which makes the last one the command
        // just created.
        const auto commands = main.findChildren<FileIEditorExtensions*>();
        return commands.isEmpty() ? nullptr : commands.last();
    }
    // The command's delay runs out.
    static void fire(FileIEditorExtensions* command)
    {
        // Invoking the timer's signal by name runs the connected slot at once, so the tests need
        // not wait out the 50 ms. It depends on the timer's object name.
        QMetaObject::invokeMethod(command->findChild<QTimer*>(QStringLiteral("executeDelay")), "timeout");
    }
    // Opens the feature and runs the command at once.
    void run(int feature)
    {
        FileIEditorExtensions* command = create(feature);
        // ASSERT_NE leaves run() but not the calling test, whose own expectations still follow.
        ASSERT_NE(command, nullptr);
        fire(command);
    }
    static QByteArray bytes(const QString& path)
    {
        QFile file(path);
        // A file that can't be opened reads as an empty array, the same as an empty file; tests
        // that must tell the two apart ask QFileInfo::exists().
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void write(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        // WriteOnly truncates, so the file holds exactly the given content. It is closed when the
        // local goes out of scope, before a command touches it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static std::vector<DialogRequest> ofKind(const DialogScript& script, DialogKind kind)
    {
        std::vector<DialogRequest> found;
        for (const DialogRequest& request : script.requests()) {
            if (request.kind == kind)
                found.push_back(request);
        }
        return found;
    }

    // As a member of the derived class it is built after the editor fixture and destroyed before
    // the fixture's destructor releases the add-on. Its request list grows over a whole test, so
    // loops compare against an earlier count or index from the end.
    DialogScript script;
};

TEST_F(DialogsFileCommandTest, TheCommandRunsFromTheEventLoopAfterItsDelayAndThenGoes)
{
    // The QPointer turns null when the command is deleted, which is how the last line of this test
    // sees that it went.
    QPointer<FileIEditorExtensions> command = create(DF_FileOpen);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->kind(), FileIEditorExtensions::Open);
    EXPECT_EQ(script.requestCount(), 0u) << "nothing is asked inside the shell's open call";
    auto* delay = command->findChild<QTimer*>(QStringLiteral("executeDelay"));
    ASSERT_NE(delay, nullptr);
    EXPECT_TRUE(delay->isActive());
    EXPECT_TRUE(delay->isSingleShot());
    EXPECT_EQ(delay->interval(), FileCommandDelayMs);
    EXPECT_EQ(FileCommandDelayMs, 50);

    // An empty name stands for a cancelled dialog. Answers are queued before fire(), because the
    // dialog takes its answer while the command runs.
    script.pushFileName(QString());
    fire(command);
    const auto asked = ofKind(script, DialogKind::OpenFileName);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Choose a File to Open");
    EXPECT_EQ(asked[0].filter, "TERLA-RACK Layer Desk files (*.ld1 *.ld5)");
    EXPECT_EQ(asked[0].name, "Open Layer Desk File");
    EXPECT_EQ(asked[0].directory, QDir::currentPath());
    EXPECT_EQ(asked[0].parent, &main);
    // Deferred deletions are carried out by the event loop, which the test doesn't run, so they
    // are dispatched by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(command, nullptr);
}

TEST_F(DialogsFileCommandTest, WithoutAMemoryAPITheCommandDoesNothingAndGoes)
{
    // Built directly and not through the add-on, so nobody calls SetContext on it. It must be on
    // the heap, since it deletes itself after Execute.
    auto* command = new FileIEditorExtensions(FileIEditorExtensions::SaveAs, addOn, &main);
    QPointer<FileIEditorExtensions> guard = command;
    EXPECT_EQ(command->Execute(), 0);
    EXPECT_EQ(script.requestCount(), 0u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(guard, nullptr);
}

TEST_F(DialogsFileCommandTest, SaveAsAppendsTheExtensionOnlyToANameWithoutOne)
{
    // Any extension counts: "a" becomes "a.ld5", but "c.txt" is written as it is and not as
    // "c.txt.ld5".
    const struct {
        const char* name;
        const char* chosen;
        const char* written;
    } cases[] = {{"no extension", "a", "a.ld5"},
                 {"the document's extension", "b.ld5", "b.ld5"},
                 {"another extension", "c.txt", "c.txt"}};
    for (const auto& c : cases) {
        FileIEditorExtensions* command = create(DF_FileSaveAs);
        ASSERT_NE(command, nullptr) << c.name;
        // The spy sees the name the command sends out, and the file check further down sees what
        // the companion made of it.
        QSignalSpy saved(command, &FileIEditorExtensions::fileSave);
        script.pushFileName(inHome(c.chosen));
        fire(command);
        ASSERT_EQ(saved.count(), 1) << c.name;
        EXPECT_EQ(saved[0][0].toString(), inHome(c.written)) << c.name;
        EXPECT_TRUE(QFileInfo::exists(inHome(c.written))) << c.name;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const auto asked = ofKind(script, DialogKind::SaveFileName);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].caption, "Choose a filename to save under");
    EXPECT_EQ(asked[0].filter, "TERLA-RACK Layer Desk files (*.ld5)");
    EXPECT_EQ(asked[0].name, "Save Layer Desk Information");
    // The file dialog's own overwrite question is switched off because the command asks one
    // itself; otherwise the user would be asked twice.
    EXPECT_TRUE(asked[0].options.testFlag(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(asked[0].directory, QDir::currentPath()) << "no document name yet";
    EXPECT_EQ(asked[1].directory, inHome("a.ld5")) << "then the document's name";
    EXPECT_TRUE(ofKind(script, DialogKind::Warning).empty());
}

TEST_F(DialogsFileCommandTest, SaveAsOverAnExistingFileWritesOnlyAfterYes)
{
    const QByteArray old("old content");
    const struct {
        const char* name;
        std::optional<int> answer; // none: nobody answers, the escape button counts
        // The numbers are button indexes: 0 is "&Yes" and 1 is "&No". Escape has index 1 too, so
        // leaving the question unanswered ends like "No".
        bool written;
    } cases[] = {{"No", 1, false}, {"Escape", std::nullopt, false}, {"Yes", 0, true}};
    for (const auto& c : cases) {
        const QString path = inHome("existing.ld5");
        write(path, old);
        // Answers are used in the order they are pushed: the file name for the save dialog first,
        // then the button for the overwrite question.
        script.pushFileName(path);
        if (c.answer) {
            NS_Utilities::DialogAnswer answer;
            answer.result = *c.answer;
            script.push(answer);
        }
        // The script keeps the requests of earlier cases. Each case adds two, the save dialog and
        // the question, so the count before it is 0, 2 and then 4.
        const size_t before = script.requestCount();
        FileIEditorExtensions* command = create(DF_FileSaveAs);
        ASSERT_NE(command, nullptr) << c.name;
        QSignalSpy declined(command, &FileIEditorExtensions::fileSaveDeclined);
        fire(command);
        // A refused overwrite has to be reported by fileSaveDeclined, and a save that goes ahead
        // must not send it.
        EXPECT_EQ(declined.count(), c.written ? 0 : 1) << c.name;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto requests = script.requests();
        ASSERT_EQ(requests.size(), before + 2) << c.name;
        const DialogRequest& question = requests.back();
        EXPECT_EQ(question.kind, DialogKind::Warning) << c.name;
        EXPECT_EQ(question.caption, "TERLA-RACK Editor") << c.name;
        EXPECT_EQ(question.text, "Overwrite \n'" + path + "'?") << c.name;
        EXPECT_EQ(question.buttonTexts, QStringList({"&Yes", "&No"})) << c.name;
        EXPECT_EQ(question.defaultIndex, 1) << c.name;
        EXPECT_EQ(question.escapeIndex, 1) << c.name;
        EXPECT_EQ(bytes(path) != old, c.written) << c.name;
    }
}

TEST_F(DialogsFileCommandTest, ACancelledSaveDialogWritesNothing)
{
    // A bare ".ld5" has no file name in front of the extension and is handled like a cancelled
    // dialog: no question, no file and no document name.
    const struct {
        const char* name;
        const char* chosen;
    } cases[] = {{"cancelled", ""}, {"only an extension", ".ld5"}};
    for (const auto& c : cases) {
        FileIEditorExtensions* command = create(DF_FileSaveAs);
        ASSERT_NE(command, nullptr) << c.name;
        QSignalSpy declined(command, &FileIEditorExtensions::fileSaveDeclined);
        // The empty entry has to become an empty QString; inHome("") would yield a path in the
        // test folder and no longer mean a cancel.
        script.pushFileName(c.chosen[0] ? inHome(c.chosen) : QString());
        fire(command);
        EXPECT_EQ(declined.count(), 1) << c.name << ": the companion hears that no save comes";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(QDir(home.path()).entryList({"*.ld5"}, QDir::Files).isEmpty()) << c.name;
        EXPECT_TRUE(ofKind(script, DialogKind::Warning).empty()) << c.name;
        EXPECT_TRUE(companion().currentFileName().isEmpty()) << c.name;
    }
}

TEST_F(DialogsFileCommandTest, SaveWithADocumentNameWritesAtOnceWithoutAsking)
{
    const QString path = inHome("doc.ld5");
    write(path, "old");
    companion().setCurrentFileName(path);
    // The flag is set so that the save has something to clear; isModified() turning false shows
    // that the companion took the save as done.
    companion().setModified(true);
    run(DF_FileSave);
    EXPECT_EQ(script.requestCount(), 0u);
    EXPECT_NE(bytes(path), QByteArray("old"));
    EXPECT_FALSE(companion().isModified());
}

TEST_F(DialogsFileCommandTest, SaveWithoutADocumentNameAsksLikeSaveAs)
{
    // The name has no extension, so the file "first.ld5" also shows that Save follows the same
    // naming rule as SaveAs here.
    script.pushFileName(inHome("first"));
    run(DF_FileSave);
    EXPECT_EQ(ofKind(script, DialogKind::SaveFileName).size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(inHome("first.ld5")));
}

TEST_F(DialogsFileCommandTest, OpenAndImportHandTheChosenNameOnAndACancelNothing)
{
    const struct {
        const char* name;
        int feature;
        const char* chosen; // empty: cancelled
        const char* filter;
        const char* dialogName;
        bool import;
    } cases[] = {
        {"open", DF_FileOpen, "doc.ld5", "TERLA-RACK Layer Desk files (*.ld1 *.ld5)", "Open Layer Desk File", false},
        {"import", DF_ImportVoice, "voices.td6", "TERLA-RACK Tone Desk files (*.td6)", "Open Tone Desk File", true},
        {"cancelled open", DF_FileOpen, "", "TERLA-RACK Layer Desk files (*.ld1 *.ld5)", "Open Layer Desk File",
         false},
    };
    for (const auto& c : cases) {
        FileIEditorExtensions* command = create(c.feature);
        ASSERT_NE(command, nullptr) << c.name;
        QSignalSpy opened(command, &FileIEditorExtensions::fileOpen);
        const QString chosen = c.chosen[0] ? inHome(c.chosen) : QString();
        script.pushFileName(chosen);
        fire(command);
        // A chosen name leads to two requests, the dialog and the companion's message about the
        // missing file; a cancel leads to the dialog alone. The dialog is therefore second from
        // last or last: index 0 of 2, then 2 of 4, then 4 of 5.
        const DialogRequest asked = script.requests().at(script.requestCount() - (c.chosen[0] ? 2 : 1));
        EXPECT_EQ(asked.kind, DialogKind::OpenFileName) << c.name;
        EXPECT_EQ(asked.filter, c.filter) << c.name;
        EXPECT_EQ(asked.name, c.dialogName) << c.name;
        if (!c.chosen[0]) {
            EXPECT_EQ(opened.count(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(opened.count(), 1) << c.name;
        EXPECT_EQ(opened[0][0].toString(), chosen) << c.name;
        // Open and import share the fileOpen signal, and this second argument is what tells the
        // receiver which of the two was meant.
        EXPECT_EQ(opened[0][1].toBool(), c.import) << c.name;
        // The files do not exist: the companion says so.
        EXPECT_EQ(script.requests().back().kind, DialogKind::Information) << c.name;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DialogsFileCommandTest, NewEmitsFileNew)
{
    // The name gives New something to reset, since an empty name afterwards proves that fileNew
    // reached the companion. The document isn't marked as modified, so no save question may come
    // up.
    companion().setCurrentFileName(inHome("doc.ld5"));
    run(DF_FileNew);
    EXPECT_TRUE(companion().currentFileName().isEmpty());
    EXPECT_EQ(script.requestCount(), 0u) << "an unchanged document is not asked about";
}

TEST_F(DialogsFileCommandTest, NoConnectionOutlivesTheCommand)
{
    FileIEditorExtensions* command = create(DF_FileSaveAs);
    ASSERT_NE(command, nullptr);
    script.pushFileName(inHome("once"));
    fire(command);
    ASSERT_TRUE(QFileInfo::exists(inHome("once.ld5")));
    // Emitted again after the run, the signals reach nobody.
    const size_t asked = script.requestCount();
    // The command can still be used here: its deletion waits for a DeferredDelete event, and this
    // test dispatches none.
    emit command->fileSave(inHome("again.ld5"));
    emit command->fileOpen(inHome("once.ld5"), false);
    const QString name = companion().currentFileName();
    // With a modified document a fileNew that still got through would be noticed, either by a save
    // question in the script or by the flag being cleared.
    companion().setModified(true);
    emit command->fileNew();
    EXPECT_FALSE(QFileInfo::exists(inHome("again.ld5")));
    EXPECT_EQ(companion().currentFileName(), name);
    EXPECT_TRUE(companion().isModified());
    EXPECT_EQ(script.requestCount(), asked) << "no save question either";
}

} // namespace
