/*
 * Drives the save, load and discard operations of a document with scripted dialog answers and
 * checks the outcome: the result code, the dialogs asked for, the dirty and saved flags, and the
 * files on disk. TestDocument lets a case choose what its writer, reader and load test return, and
 * records what they were called with. The main test walks a table, giving each row a new temporary
 * folder and a new document. Answers have to be pushed into the DialogScript before the operation
 * starts, because they are used up in the order pushed while it runs.
 */
#include "utilities/docusaveload.h"

#include "utilities/dialogscript.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>

#include "platform/tests/filesizelimit.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using NS_Utilities::DialogAnswer;
using NS_Utilities::DialogKind;
using NS_Utilities::DialogRequest;
using NS_Utilities::DialogScript;
using NS_Utilities::TDocuSaveLoad;

namespace {

// A filter is the description, then "( *", the extension and ")". A scripted file answer hands one
// of these back to say which format was picked; the table also has one written with .LD1, which
// still selects .ld1.
const QString OwnFilter = QStringLiteral("Multi Documents( *.ld5)");
const QString OldFilter = QStringLiteral("Old Multi Documents( *.ld1)");

// A document whose writer and reader do what the case asks.
class TestDocument : public TDocuSaveLoad {
public:
    // The order of registration gives each format its index: .ld5 is 0 and .ld1 is 1. DSL_write
    // and DSL_read receive that index, DSL_replaceExtension takes it, and the first format is the
    // one used when no filter is chosen.
    TestDocument()
    {
        DSL_registerExtension(QStringLiteral(".ld5"), QStringLiteral("Multi Documents"));
        DSL_registerExtension(QStringLiteral(".ld1"), QStringLiteral("Old Multi Documents"));
    }

    // Differs from the "old" and "older" already on disk, so the bytes in a file tell whether this
    // document wrote it.
    QByteArray content = "new";
    HRESULT writeResult = S_OK;
    HRESULT loadTestResult = S_OK;
    HRESULT readResult = S_OK;
    QByteArray loaded;
    // Stays -1 until the writer or the reader is called. The load test does not set it, so a load
    // refused there still shows -1.
    int usedExtension = -1;
    // Collects the names handed to DSL_documentFileChanged. A save in the .ld1 format succeeds but
    // adds nothing here, and the document then keeps its dirty flag.
    QStringList changedFiles;
    QString kind;

    using TDocuSaveLoad::DSL_discardCurrentDocument;
    using TDocuSaveLoad::DSL_documentName;
    using TDocuSaveLoad::DSL_documentSaved;
    using TDocuSaveLoad::DSL_replaceExtension;
    using TDocuSaveLoad::DSL_setDocumentName;
    using TDocuSaveLoad::DSL_setDocumentSaved;

    QString DSL_applicationCaption() override { return QStringLiteral("Editor"); }
    int DSL_closeDocument() override { return 0; }

protected:
    HRESULT DSL_write(QDataStream& stream, int extension) override
    {
        // Recorded before the outcome is known, so a failed write still shows which format was
        // tried.
        usedExtension = extension;
        // A failing writer has already written part of the file.
        stream.writeRawData(content.constData(), writeResult == S_OK ? content.size() : 1);
        return writeResult;
    }
    HRESULT DSL_read(QDataStream& stream, int extension) override
    {
        usedExtension = extension;
        // Reads from the current position to the end, so a byte consumed by DSL_loadTest would be
        // missing here if the stream were not set back.
        loaded = stream.device()->readAll();
        return readResult;
    }
    HRESULT DSL_loadTest(QDataStream& stream, int) override
    {
        // Reads ahead, as a real test does: the load must start again at the beginning.
        stream.device()->read(1);
        return loadTestResult;
    }
    void DSL_aboutToLoad(int) override {}
    // Takes over the new name and marks the document saved and clean. The order matters little
    // here, but all three are needed: without them a successful save or load would leave the old
    // name and flags in place.
    void DSL_documentFileChanged(const QString& fileName) override
    {
        changedFiles.append(fileName);
        DSL_setDocumentName(fileName);
        DSL_setDocumentSaved(true);
        DSL_setDocumentDirty(false);
    }
    const char* DSL_applicationName() override { return "editor"; }
    QString DSL_documentKind() const override { return kind; }
};

// Discard and Load begin with the save question when the document is dirty. Save asks for a file
// name only if the document is not marked saved, while SaveAs asks even if it is.
enum class Operation { Discard, Save, SaveAs, Load };

// One dialog that an operation is expected to raise. A case lists them in the order in which they
// must appear, and an empty list means the user is not disturbed at all.
struct Asked {
    DialogKind kind;
    QString caption;
    // Message text, or for a file dialog its start folder; a trailing '*' matches any rest.
    QString text;
};

struct DocumentCase {
    const char* name;
    Operation operation;
    bool dirty;
    bool saved;
    // Empty for a document without a name, which then shows up as "Untitled 1" in captions and
    // start folders.
    QString documentName;
    std::vector<DialogAnswer> answers;
    // May be left empty; it runs after the flags and the name are set and before the operation.
    std::function<void(TestDocument&)> prepare;
    HRESULT result;
    std::vector<Asked> asked;
    // A reader that fails turns a clean document dirty, whereas a refusal by the load test leaves
    // it clean, because nothing has been read into it at that point.
    bool dirtyAfter;
    bool savedAfter;
    // Path and expected bytes of one file to look at afterwards. Without a value no file is
    // compared, as in the cases that end before anything is written.
    std::optional<std::pair<QString, QByteArray>> fileAfter;
    QStringList changedFiles;
    int usedExtension;
};

// Answers a message box. The save question takes QMessageBox values, but the overwrite question
// takes positions: 0 accepts and 1 declines.
DialogAnswer button(int result)
{
    return DialogAnswer {result, {}, {}};
}

// Answers a file dialog. An empty name means the user cancelled, which ends the operation with
// E_ABORT.
DialogAnswer file(const QString& name, const QString& filter = QString())
{
    return DialogAnswer {0, name, filter};
}

// The name "Untitled 1" holds for the table because each row makes a new document, whose numbering
// starts again at 1.
const Asked SaveDialog {DialogKind::SaveFileName, "Choose a filename to save under", "Untitled 1"};
const Asked OpenDialog {DialogKind::OpenFileName, "Choose a document to load", ""};
const Asked SaveQuestion {DialogKind::Question, "Save Changes...", "Save changes to Untitled 1?"};

// Paths in the table are relative to the case's folder, written as "%T".
std::vector<DocumentCase> documentCases()
{
    // Reports failure after DSL_write has put one byte into the stream. The case using it expects
    // "old" in the file, so that byte must not reach the document's real path.
    const auto failingWriter = [](TestDocument& d) { d.writeResult = E_FAIL; };
    // Traced for "yes saves first": Yes answers the question, the file dialog returns %T/multi
    // with the .ld5 filter, the extension is added to give %T/multi.ld5, the writer is called with
    // index 0, and the document ends clean and saved. For "saved document is written under its
    // name in its own format" no dialog appears, yet old.ld1 becomes old.ld5, so the older format
    // is not overwritten by a plain save.
    return {
        {"clean document is discarded without a question", Operation::Discard, false, false, {}, {}, {}, S_OK, {},
            false, false, {}, {}, -1},
        {"cancel keeps the changes", Operation::Discard, true, false, {}, {button(QMessageBox::Cancel)}, {}, E_ABORT,
            {SaveQuestion}, true, false, {}, {}, -1},
        {"no drops the changes", Operation::Discard, true, true, "%T/multi.ld5", {button(QMessageBox::No)}, {}, S_OK,
            {{DialogKind::Question, "Save Changes...", "Save changes to %T/multi.ld5?"}}, false, false, {}, {}, -1},
        {"yes saves first", Operation::Discard, true, false, {}, {button(QMessageBox::Yes), file("%T/multi", OwnFilter)},
            {}, S_OK, {SaveQuestion, SaveDialog}, false, true, {{"%T/multi.ld5", "new"}}, {"%T/multi.ld5"}, 0},
        {"cancelled save dialog", Operation::Save, true, false, {}, {file("")}, {}, E_ABORT, {SaveDialog}, true, false,
            {}, {}, -1},
        {"selected filter picks another format", Operation::Save, true, false, {},
            {file("%T/multi.ld5", "Old Multi Documents( *.LD1)")}, {}, S_OK, {SaveDialog}, true, false,
            {{"%T/multi.ld1", "new"}}, {}, 1},
        {"dot in a folder name stays", Operation::Save, true, false, {}, {file("%T/a.b/multi")}, {}, S_OK, {SaveDialog},
            false, true, {{"%T/a.b/multi.ld5", "new"}}, {"%T/a.b/multi.ld5"}, 0},
        {"declined overwrite is not saved", Operation::Save, true, false, {}, {file("%T/old", OwnFilter), button(1)}, {},
            E_FAIL,
            {SaveDialog,
                {DialogKind::Question, "Overwrite File?", "A file called %T/old.ld5 already exists. Do you want to overwrite it?"},
                {DialogKind::Critical, "Editor", "Document \"%T/old.ld5\" not saved."}},
            true, false, {{"%T/old.ld5", "old"}}, {}, -1},
        {"accepted overwrite replaces the file", Operation::Save, true, false, {}, {file("%T/old", OwnFilter), button(0)},
            {}, S_OK, {SaveDialog, {DialogKind::Question, "Overwrite File?", "A file called %T/old.ld5*"}}, false, true,
            {{"%T/old.ld5", "new"}}, {"%T/old.ld5"}, 0},
        {"failing writer keeps the old file", Operation::Save, false, true, "%T/old.ld5", {}, failingWriter, E_FAIL, {},
            true, false, {{"%T/old.ld5", "old"}}, {}, 0},
        {"saved document is written under its name in its own format", Operation::Save, true, true, "%T/old.ld1", {}, {},
            S_OK, {}, false, true, {{"%T/old.ld5", "new"}}, {"%T/old.ld5"}, 0},
        {"folder that does not exist", Operation::Save, true, false, {}, {file("%T/missing/multi")}, {}, E_FAIL,
            {SaveDialog, {DialogKind::Critical, "Editor", "Could not open '%T/missing/multi.ld5' for writing: *"}}, true,
            false, {}, {}, -1},
        {"save as asks for a name again", Operation::SaveAs, false, true, "%T/old.ld5", {file("")}, {}, E_ABORT,
            {{DialogKind::SaveFileName, "Choose a filename to save under", "%T/old.ld5"}}, false, false,
            {{"%T/old.ld5", "old"}}, {}, -1},
        {"cancelled load after no stays dirty", Operation::Load, true, false, {},
            {button(QMessageBox::No), file("")}, {}, E_ABORT, {SaveQuestion, OpenDialog}, true, false, {}, {}, -1},
        {"load in the own format", Operation::Load, false, false, {}, {file("%T/old.ld5", OwnFilter)}, {}, S_OK,
            {OpenDialog}, false, true, {}, {"%T/old.ld5"}, 0},
        {"load of a missing file", Operation::Load, true, false, {},
            {button(QMessageBox::No), file("%T/none.ld5", OwnFilter)}, {}, E_FAIL,
            {SaveQuestion, OpenDialog, {DialogKind::Critical, "Editor", "Could not open '%T/none.ld5' for reading: *"}},
            true, false, {}, {}, -1},
        {"refused by the load test", Operation::Load, false, false, {}, {file("%T/old", OwnFilter)},
            [](TestDocument& d) { d.loadTestResult = E_FAIL; }, E_FAIL,
            {OpenDialog, {DialogKind::Critical, "Editor", "Different Kinds of Data!"}}, false, false, {}, {}, -1},
        {"failing reader leaves the document dirty", Operation::Load, false, false, {}, {file("%T/old.ld1", OldFilter)},
            [](TestDocument& d) { d.readResult = E_FAIL; }, E_FAIL, {OpenDialog}, true, false, {}, {}, 1},
    };
}

// Works on a copy, since replace() changes the string in place and the table entries must keep
// their "%T". Text without that mark comes back unchanged.
QString inFolder(QString text, const QString& folder)
{
    return text.replace(QStringLiteral("%T"), folder);
}

// Returns void because a fatal assertion can only leave a void function. It ends this helper
// alone, so the calling test goes on. The file is flushed and closed when the QFile goes out of
// scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

// The marker keeps a file that cannot be opened apart from an empty one.
QByteArray readFile(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
}

void expectAsked(const std::vector<DialogRequest>& requests, const std::vector<Asked>& asked, const QString& folder)
{
    // The sizes are settled first because the loop indexes both lists by the length of the second.
    // A mismatch leaves this helper but not the test, which still checks flags and files.
    ASSERT_EQ(requests.size(), asked.size());
    for (size_t i = 0; i < asked.size(); ++i) {
        SCOPED_TRACE(i);
        const DialogRequest& request = requests[i];
        EXPECT_EQ(request.kind, asked[i].kind);
        EXPECT_EQ(request.caption, asked[i].caption);
        // File dialogs carry no message, so their start folder is compared instead.
        const bool fileDialog = request.kind == DialogKind::SaveFileName || request.kind == DialogKind::OpenFileName;
        const QString actual = fileDialog ? request.directory : request.text;
        const QString expected = inFolder(asked[i].text, folder);
        // Used where the end of the message is not fixed, such as the reason a file could not be
        // opened. The star is cut off and the rest must be a prefix of the actual text.
        if (expected.endsWith(QLatin1Char('*'))) {
            EXPECT_TRUE(actual.startsWith(expected.chopped(1))) << actual.toStdString();
        } else {
            EXPECT_EQ(actual, expected);
        }
        if (fileDialog) {
            // Both formats are offered in order of registration, so the document's own format
            // comes first.
            EXPECT_EQ(request.filter, OwnFilter + QStringLiteral(";;") + OldFilter);
        }
        if (request.kind == DialogKind::SaveFileName) {
            // The dialog may return %T/old while the file written is %T/old.ld5. Only after the
            // extension is added can the right file be checked, so the document asks the overwrite
            // question itself.
            EXPECT_TRUE(request.options.testFlag(QFileDialog::DontConfirmOverwrite));
        }
    }
}

} // namespace

TEST(DocuSaveLoad, QuestionsAndOutcomes)
{
    for (const DocumentCase& c : documentCases()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString folder = dir.path();
        // A folder with a dot in its name, for the case where a.b/multi must become a.b/multi.ld5
        // and not have its extension cut at the folder's dot.
        ASSERT_TRUE(QDir(folder).mkdir("a.b"));
        writeFile(folder + "/old.ld5", "old");
        writeFile(folder + "/old.ld1", "older");

        TestDocument document;
        document.DSL_setDocumentDirty(c.dirty);
        document.DSL_setDocumentSaved(c.saved);
        document.DSL_setDocumentName(inFolder(c.documentName, folder));
        // Calling an empty std::function would throw.
        if (c.prepare)
            c.prepare(document);
        DialogScript script;
        // Taken by value, since the file name is rewritten with this round's folder before it is
        // pushed.
        for (DialogAnswer answer : c.answers) {
            answer.fileName = inFolder(answer.fileName, folder);
            script.push(answer);
        }

        HRESULT result = S_OK;
        switch (c.operation) {
        case Operation::Discard: result = document.DSL_discardCurrentDocument(nullptr, 5); break;
        case Operation::Save: result = document.DSL_save(nullptr, 5); break;
        case Operation::SaveAs: result = document.DSL_saveAs(nullptr, 5); break;
        case Operation::Load: result = document.DSL_load(nullptr, 5); break;
        }

        EXPECT_EQ(result, c.result);
        expectAsked(script.requests(), c.asked, folder);
        EXPECT_EQ(document.DSL_documentDirty(), c.dirtyAfter);
        EXPECT_EQ(document.DSL_documentSaved(), c.savedAfter);
        // Reads the file back from disk, so a save that reported success without replacing the
        // file would show here.
        if (c.fileAfter) {
            EXPECT_EQ(readFile(inFolder(c.fileAfter->first, folder)), c.fileAfter->second);
        }
        QStringList changed;
        for (const QString& name : c.changedFiles)
            changed.append(inFolder(name, folder));
        EXPECT_EQ(document.changedFiles, changed);
        EXPECT_EQ(document.usedExtension, c.usedExtension);
        // Nothing is left behind beside the documents.
        EXPECT_TRUE(QDir(folder).entryList({"*.ld?.*"}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

// DSL_loadTest takes one byte from "abc", so a load that did not rewind would give "bc". The name
// is pushed without an extension and the filter supplies .ld5.
TEST(DocuSaveLoad, LoadReadsTheWholeFileAfterTheTest)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("doc.ld5"), "abc");
    TestDocument document;
    DialogScript script;
    script.pushFileName(dir.filePath("doc"), OwnFilter);
    EXPECT_EQ(document.DSL_load(nullptr, 0), S_OK);
    EXPECT_EQ(document.loaded, QByteArray("abc"));
}

// A number is taken when the name is first asked for and then kept, so two calls in a row give the
// same name. Clearing the name leads to the next number. The copy carries the count along and goes
// on with 3 after the original's 2.
TEST(DocuSaveLoad, UntitledNamesCountUp)
{
    TestDocument document;
    EXPECT_EQ(document.DSL_documentName(), QStringLiteral("Untitled 1"));
    EXPECT_EQ(document.DSL_documentName(), QStringLiteral("Untitled 1"));
    document.DSL_setDocumentName(QString());
    EXPECT_EQ(document.DSL_documentName(), QStringLiteral("Untitled 2"));
    TestDocument copy(document);
    copy.DSL_setDocumentName(QString());
    EXPECT_EQ(copy.DSL_documentName(), QStringLiteral("Untitled 3"));
}

// Two formats are registered, so 0 and 1 are the valid indexes; 2 and -1 must be ignored, which
// the unchanged second filter shows. The answer names no filter, so the first format applies and
// multi.txt is saved as multi.ld6.
TEST(DocuSaveLoad, ReplacedExtensionIsWrittenAndOutOfRangeChangesNothing)
{
    QTemporaryDir dir;
    TestDocument document;
    document.DSL_replaceExtension(0, ".ld6");
    document.DSL_replaceExtension(2, ".xxx");
    document.DSL_replaceExtension(-1, ".yyy");
    DialogScript script;
    script.pushFileName(dir.filePath("multi.txt"));
    EXPECT_EQ(document.DSL_save(nullptr, 0), S_OK);
    EXPECT_TRUE(QFile::exists(dir.filePath("multi.ld6")));
    EXPECT_EQ(script.requests().at(0).filter, QStringLiteral("Multi Documents( *.ld6);;") + OldFilter);
}

TEST(DocuSaveLoad, FileFormatDescriptors)
{
    struct Case {
        const char* descriptor;
        QString kind;
        float version;
        bool kindMatches;
        bool versionMatches;
    };
    const std::vector<Case> cases = {
        {"a;1.5;c;Multi", "Multi", 1.0f, true, true},
        {"a;1.5;c;Multi", "multi", 1.99f, false, true},
        {"a;1.5;c;Multi", "Multi", 2.0f, true, false},
        {"a;1.5;c;Multi", "Multi", 0.9f, true, false},
        {"a;;1.5;c;Multi", "Multi", 1.2f, true, true},
        {"a;1.5;Multi", "Multi", 1.5f, false, false},
        {"a;x;c;Multi", "Multi", 0.0f, true, false},
        {"", "", 0.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.descriptor);
        // The type of the first argument selects the overload: a QString checks the kind, a float
        // the version.
        EXPECT_EQ(TDocuSaveLoad::DSL_checkFileFormat(c.kind, QVariant(QString(c.descriptor))), c.kindMatches);
        EXPECT_EQ(TDocuSaveLoad::DSL_checkFileFormat(c.version, QVariant(QString(c.descriptor))), c.versionMatches);
    }
}

namespace {

// A document that is a widget as well, so that dialogs can take their parent and title from it.
class WidgetDocument : public QWidget, public TestDocument {
};

} // namespace

TEST(DocuSaveLoad, WidgetDocumentParentsAndTitlesItsDialogs)
{
    // QApplication keeps references to argc and argv, so they are declared first and outlive it.
    // The widget comes after the application because it cannot exist without one.
    int argc = 1;
    char name[] = "utilities_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    WidgetDocument document;
    document.setWindowTitle("Multi Editor");
    document.kind = "Multi";
    document.DSL_setDocumentDirty(true);
    DialogScript script;
    script.push(button(QMessageBox::Cancel));
    EXPECT_EQ(document.DSL_discardCurrentDocument(nullptr, 0), E_ABORT);
    ASSERT_EQ(script.requests().size(), 1u);
    // No parent was passed, so the document itself has to be used. The caption joins the window
    // title and the kind with " - " in place of the "Save Changes..." seen for a document that is
    // no widget.
    EXPECT_EQ(script.requests().at(0).parent, static_cast<QWidget*>(&document));
    EXPECT_EQ(script.requests().at(0).caption, QStringLiteral("Multi Editor - Multi"));
}

// A disk that fills up while the document is written: the old file stays as it was and
// the user is told.
TEST(DocuSaveLoad, ShortWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + "/old.ld5";
    writeFile(path, "old");

    TestDocument document;
    // Far more than the 100 bytes allowed below. DSL_write ignores the result of writeRawData and
    // returns S_OK, so the save has to notice the short write by itself.
    document.content = QByteArray(4096, 'x');
    document.DSL_setDocumentDirty(true);
    document.DSL_setDocumentSaved(true);
    document.DSL_setDocumentName(path);
    DialogScript script;

    HRESULT result = S_OK;
    {
        // The limit object lives only as long as the save; the result is declared outside the
        // block so that it can be checked afterwards.
        FileSizeLimit full(100);
        ASSERT_TRUE(full.active());
        result = document.DSL_save(nullptr, 0);
    }

    EXPECT_EQ(result, E_FAIL);
    EXPECT_EQ(readFile(path), QByteArray("old"));
    EXPECT_TRUE(document.DSL_documentDirty());
    // The flag was true before the call, so a failed write has to clear it.
    EXPECT_FALSE(document.DSL_documentSaved());
    ASSERT_EQ(script.requests().size(), 1u);
    EXPECT_EQ(script.requests()[0].kind, DialogKind::Critical);
    EXPECT_TRUE(script.requests()[0].text.startsWith("Could not open '" + path + "' for writing: "));
    // The one name in the list shows that no partly written file was left next to the document.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {"old.ld5"});
}
