/*
 * Tests the layer that message boxes, modal runs and file dialogs pass through, so that code using
 * them can run unattended. With no handler installed a request gets a default answer; while a
 * DialogScript lives, it answers from its queue or its callback and records what was asked. The
 * tests go from default answers to scripted ones, then to calls from other threads, nested scripts
 * and a process without an application object. Scripts are local objects, so each handler ends
 * with its scope.
 */
#include "utilities/dialogs.h"
#include "utilities/dialogscript.h"

#include "withapplication.h"

#include <QDialog>
#include <QThread>

#include <thread>

#include <gtest/gtest.h>

namespace NS_Utilities {
namespace {

using MB = QMessageBox;

using DialogSeam = WithApplication;

// The tests of default answers rest on this: a dialog that could be shown would wait for a user.
TEST_F(DialogSeam, NothingIsShownOffscreen)
{
    EXPECT_FALSE(dialogsCanBeShown());
}

// One message box request, with the button expected when nobody answers it.
struct DefaultCase {
    const char* name;
    MB::StandardButtons buttons;
    MB::StandardButton defaultButton;
    MB::StandardButton escapeButton;
    MB::StandardButton expected;
};

// The cases fix the order of choice: the escape button given, then Cancel, then No, then the
// default button, then the first one. Yes, No and Cancel with default Yes and no escape button
// therefore gives Cancel, not Yes.
TEST_F(DialogSeam, UnansweredMessageBoxesTakeTheEscapeAnswer)
{
    const DefaultCase cases[] = {
        {"ok only", MB::Ok, MB::NoButton, MB::NoButton, MB::Ok},
        {"escape given", MB::Yes | MB::No | MB::Cancel, MB::Yes, MB::Cancel, MB::Cancel},
        {"escape not the usual one", MB::Yes | MB::No, MB::No, MB::Yes, MB::Yes},
        {"cancel before no", MB::Yes | MB::No | MB::Cancel, MB::Yes, MB::NoButton, MB::Cancel},
        {"no before ok", MB::Ok | MB::No, MB::NoButton, MB::NoButton, MB::No},
        {"then the default", MB::Save | MB::Discard, MB::Discard, MB::NoButton, MB::Discard},
        {"then the first", MB::Save | MB::Discard, MB::NoButton, MB::NoButton, MB::Save},
    };
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(showMessageBox(DialogKind::Question, nullptr, "Caption", "Text", c.buttons, c.defaultButton,
                                 c.escapeButton),
                  c.expected);
    }
}

TEST_F(DialogSeam, UnansweredOwnButtonsModalRunsAndFileDialogs)
{
    const QStringList yesNo = {"&Yes", "&No"};
    // Own buttons are answered by index. Escape index 1 is taken as it is; -1 falls back to
    // default index 0; and with default -1 and escape 5, neither of which names one of the two
    // buttons, the first is taken.
    EXPECT_EQ(showMessageBoxWithButtons(DialogKind::Warning, nullptr, "Overwrite", "Sure?", yesNo, 1, 1), 1);
    EXPECT_EQ(showMessageBoxWithButtons(DialogKind::Question, nullptr, "Overwrite", "Sure?", yesNo, 0, -1), 0);
    EXPECT_EQ(showMessageBoxWithButtons(DialogKind::Question, nullptr, "Overwrite", "Sure?", yesNo, -1, 5), 0);

    QDialog dialog;
    // Set to Accepted beforehand, so the checks show that an unanswered run overwrites an old
    // result.
    dialog.setResult(QDialog::Accepted);
    EXPECT_EQ(execDialog(&dialog), QDialog::Rejected);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(execDialog(nullptr), QDialog::Rejected);

    QString filter = "Text (*.txt)";
    EXPECT_TRUE(getOpenFileName(nullptr, "Open", "/tmp", "Text (*.txt);;All (*)", &filter).isEmpty());
    // A file dialog without an answer leaves the caller's filter as it was.
    EXPECT_EQ(filter, "Text (*.txt)");
    EXPECT_TRUE(getSaveFileName(nullptr, "Save", "/tmp/a.txt", "Text (*.txt)").isEmpty());
}

TEST_F(DialogSeam, ScriptAnswersInOrderAndRecordsEveryRequest)
{
    QWidget parent;
    DialogScript script;
    // For standard buttons the result is the button's value; for own buttons, as in the next
    // answer, it is an index.
    script.push(DialogAnswer{MB::Yes, {}, {}});
    // Index 0 differs from the default and escape index 1 used below, so getting 0 proves that the
    // script answered.
    script.push(DialogAnswer{0, {}, {}});
    script.pushFileName("/tmp/chosen.ld5", "Layer Desk (*.ld5)");

    EXPECT_EQ(showMessageBox(DialogKind::Question, &parent, "Save Changes...", "Save changes to A?",
                             MB::Yes | MB::No | MB::Cancel, MB::Yes, MB::Cancel),
              MB::Yes);
    EXPECT_EQ(showMessageBoxWithButtons(DialogKind::Warning, &parent, "Editor", "Overwrite?", {"&Yes", "&No"}, 1, 1),
              0);
    // Starts empty, so the filter checked afterwards can have come from the script alone.
    QString filter;
    EXPECT_EQ(getSaveFileName(&parent, "Choose a filename to save under", "/tmp/start.ld5", "Layer Desk (*.ld5)",
                              &filter, QFileDialog::DontConfirmOverwrite, "Save Layer Desk Information"),
              "/tmp/chosen.ld5");
    EXPECT_EQ(filter, "Layer Desk (*.ld5)");
    // Answers used up: the default answer follows.
    EXPECT_EQ(showMessageBox(DialogKind::Critical, nullptr, "Error", "Failed"), MB::Ok);

    const auto requests = script.requests();
    // An assertion that stops the test, since the lines below index into the list. The fourth
    // request counts although no queued answer was left for it.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].kind, DialogKind::Question);
    EXPECT_EQ(requests[0].parent, &parent);
    EXPECT_EQ(requests[0].caption, "Save Changes...");
    EXPECT_EQ(requests[0].text, "Save changes to A?");
    EXPECT_EQ(requests[0].buttons, MB::Yes | MB::No | MB::Cancel);
    EXPECT_EQ(requests[0].defaultButton, MB::Yes);
    EXPECT_EQ(requests[0].escapeButton, MB::Cancel);
    EXPECT_EQ(requests[1].kind, DialogKind::Warning);
    EXPECT_EQ(requests[1].buttonTexts, QStringList({"&Yes", "&No"}));
    EXPECT_EQ(requests[1].defaultIndex, 1);
    EXPECT_EQ(requests[1].escapeIndex, 1);
    EXPECT_EQ(requests[2].kind, DialogKind::SaveFileName);
    // The starting path is recorded whole, file name included.
    EXPECT_EQ(requests[2].directory, "/tmp/start.ld5");
    EXPECT_EQ(requests[2].filter, "Layer Desk (*.ld5)");
    EXPECT_TRUE(requests[2].options.testFlag(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(requests[2].name, "Save Layer Desk Information");
    EXPECT_EQ(requests[3].kind, DialogKind::Critical);
    EXPECT_EQ(requests[3].buttons, MB::Ok);
}

TEST_F(DialogSeam, ScriptedModalRunCanDriveTheDialog)
{
    QWidget parent;
    // Owned by parent, which deletes it at the end of the test.
    auto* dialog = new QDialog(&parent);
    dialog->setWindowTitle("Setup");
    dialog->setObjectName("SetupDialog");
    bool acceptedSeen = false;
    QObject::connect(dialog, &QDialog::accepted, [&] { acceptedSeen = true; });

    // The callback plays the user: accept() raises the signal and sets the dialog's result, while
    // the returned answer supplies what execDialog gives back.
    DialogScript script([](const DialogRequest& request) {
        request.dialog->accept();
        return DialogAnswer{QDialog::Accepted, {}, {}};
    });
    EXPECT_EQ(execDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(acceptedSeen);

    const auto requests = script.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, DialogKind::ModalRun);
    EXPECT_EQ(requests[0].dialog, dialog);
    // execDialog takes just the dialog, so the recorded parent, caption and name come from the
    // dialog's own parent, window title and object name.
    EXPECT_EQ(requests[0].parent, &parent);
    EXPECT_EQ(requests[0].caption, "Setup");
    EXPECT_EQ(requests[0].name, "SetupDialog");
}

// Requests made on a worker must reach the handler on the thread of the application object, and
// the answers must come back to the worker.
TEST_F(DialogSeam, OtherThreadsAreAnsweredOnTheGuiThread)
{
    QThread* answeredOn = nullptr;
    DialogScript script([&](const DialogRequest& request) {
        answeredOn = QThread::currentThread();
        DialogAnswer answer;
        // No is chosen because the default answer for Yes, No and Cancel would be Cancel, so it
        // can come from this handler alone.
        answer.result = request.kind == DialogKind::Warning ? MB::No : MB::Ok;
        answer.fileName = request.kind == DialogKind::OpenFileName ? "/tmp/open.ld1" : QString();
        return answer;
    });

    MB::StandardButton button = MB::NoButton;
    QString fileName;
    runOnWorker([&] {
        button = showMessageBox(DialogKind::Warning, nullptr, "Save", "Save data?", MB::Yes | MB::No | MB::Cancel);
        fileName = getOpenFileName(nullptr, "Open", "", "*.ld1");
    });
    EXPECT_EQ(button, MB::No);
    EXPECT_EQ(fileName, "/tmp/open.ld1");
    EXPECT_EQ(answeredOn, m_app.thread());
    EXPECT_EQ(script.requestCount(), 2u);
}

TEST_F(DialogSeam, OtherThreadsGetTheDefaultAnswerWithoutAHandler)
{
    MB::StandardButton button = MB::NoButton;
    // Neither Rejected (0) nor Accepted (1), so the final check proves that the worker stored a
    // result.
    int run = -1;
    QDialog dialog;
    runOnWorker([&] {
        button = showMessageBox(DialogKind::Information, nullptr, "Timeout", "Bulk Data Timeout Error!");
        run = execDialog(&dialog);
    });
    EXPECT_EQ(button, MB::Ok);
    EXPECT_EQ(run, QDialog::Rejected);
}

TEST_F(DialogSeam, ScriptsNestAndRestoreTheHandlerBefore)
{
    DialogScript outer([](const DialogRequest&) { return DialogAnswer{MB::Retry, {}, {}}; });
    {
        DialogScript inner;
        // The inner script answers Abort where the outer one would say Retry, so each result shows
        // which handler was in force.
        inner.push(DialogAnswer{MB::Abort, {}, {}});
        EXPECT_EQ(showMessageBox(DialogKind::Critical, nullptr, "c", "t", MB::Abort | MB::Retry), MB::Abort);
    }
    EXPECT_EQ(showMessageBox(DialogKind::Critical, nullptr, "c", "t", MB::Abort | MB::Retry), MB::Retry);
    // The request answered by the inner script was not passed on to the outer one.
    EXPECT_EQ(outer.requestCount(), 1u);
}

// Uses no fixture, because the fixture would supply an application. With no GUI thread to hand the
// request to, the handler has to run where the call was made.
TEST(DialogSeamWithoutApplication, HandlerAnswersOnTheCallingThread)
{
    // Fails at once if an application object is still alive, since the rest would then test
    // another case.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_FALSE(dialogsCanBeShown());
    EXPECT_EQ(showMessageBox(DialogKind::Warning, nullptr, "c", "t", MB::Yes | MB::No), MB::No);

    // Starts as the id of no thread, so it cannot match caller unless the handler ran.
    std::thread::id answeredOn;
    DialogScript script([&](const DialogRequest&) {
        answeredOn = std::this_thread::get_id();
        return DialogAnswer{MB::Yes, {}, {}};
    });
    std::thread::id caller;
    MB::StandardButton button = MB::NoButton;
    std::thread worker([&] {
        caller = std::this_thread::get_id();
        button = showMessageBox(DialogKind::Warning, nullptr, "c", "t", MB::Yes | MB::No);
    });
    // Joined before the results are read, as the worker writes caller and button without a lock.
    worker.join();
    EXPECT_EQ(button, MB::Yes);
    EXPECT_EQ(answeredOn, caller);
}

} // namespace
} // namespace NS_Utilities
