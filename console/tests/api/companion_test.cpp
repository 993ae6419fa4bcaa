// The memory API's companion: work from other threads reaching the GUI thread once, the
// window, focus and dirty signals, surface input, and the file commands New, Open and Save.
#include "console/map/prmctrlhooks.h"
#include "console/memory/librarydocument.h"
#include "console/tests/api/apifixture.h"
#include "console/tests/api/recordingservices.h"
#include "console/tests/fixtures/documentwithoutvoices.h"
#include "utilities/dialogscript.h"
#include "utilities/windowkinds.h"

#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using Triple = std::tuple<int, int, int>;

// What the companion emitted, in order.
struct Emitted {
    // The lists keep every emission, repeats included, so a test can check how often a signal came
    // as well as its values.
    std::vector<bool> dirty;
    std::vector<Triple> windows;
    std::vector<Triple> focus;
    std::vector<QString> names;
    std::vector<int> errors;
    int newDocs = 0;
    int saved = 0;
};

// The lambdas have no receiver object, so Qt runs them directly on the thread that emits. A signal
// wrongly emitted on a worker thread would therefore be recorded at once, which the checks made
// before DeliverPosted rely on. They hold a reference, so `emitted` must outlive the companion's
// last signal.
void Record(TerlaIMemAPIQObject& companion, Emitted& emitted)
{
    QObject::connect(&companion, &TerlaIMemAPIQObject::onDirty, [&emitted](bool d) { emitted.dirty.push_back(d); });
    QObject::connect(&companion, &TerlaIMemAPIQObject::openGuiWindow,
                     [&emitted](int x, int y, int z) { emitted.windows.emplace_back(x, y, z); });
    QObject::connect(&companion, &TerlaIMemAPIQObject::remoteControlFocus,
                     [&emitted](int x, int y, int z) { emitted.focus.emplace_back(x, y, z); });
    QObject::connect(&companion, &TerlaIMemAPIQObject::currentFileNameChanged,
                     [&emitted](const QString& name) { emitted.names.push_back(name); });
    QObject::connect(&companion, &TerlaIMemAPIQObject::bulkRcvErrorOccurred,
                     [&emitted](int code) { emitted.errors.push_back(code); });
    QObject::connect(&companion, &TerlaIMemAPIQObject::newDoc, [&emitted] { ++emitted.newDocs; });
    QObject::connect(&companion, &TerlaIMemAPIQObject::voiceLibrarySaved, [&emitted] { ++emitted.saved; });
}

// Joins before it returns, so all that the work has posted is waiting by then, and the test reads
// its results without a race. The GUI thread handles no events meanwhile.
void RunOnAnotherThread(const std::function<void()>& work)
{
    std::thread thread(work);
    thread.join();
}

// Handles the events posted to objects of the calling thread without running an event loop, so a
// test decides when queued work arrives.
void DeliverPosted()
{
    QCoreApplication::sendPostedEvents();
}

// An answer has to be pushed before the command that asks, because the question is put and
// answered inside that call.
NS_Utilities::DialogAnswer Answer(QMessageBox::StandardButton button)
{
    NS_Utilities::DialogAnswer answer;
    answer.result = button;
    return answer;
}

class CompanionTest : public ApiFixture {
protected:
    void SetUp() override
    {
        // The base has to run first, since companion() goes through the API object made there.
        ApiFixture::SetUp();
        Record(companion(), emitted);
    }
    // As a member it lives past TearDown, where the API is released, so the recording lambdas stay
    // valid until then.
    Emitted emitted;
};

// Requests made before the GUI thread gets to run are merged into one, and the values of the last
// one win.
TEST_F(CompanionTest, TwentyFocusRequestsFromAnotherThreadGiveOneSignalWithTheLast)
{
    RunOnAnotherThread([this] {
        for (int i = 0; i < 20; ++i)
            companion().internalRemoteControlFocus(0x37, i % 16, i);
    });
    EXPECT_TRUE(emitted.focus.empty()) << "nothing before the GUI thread runs";
    DeliverPosted();
    // The last request has i = 19, so the instance is 19 % 16 = 3 and the parameter 19.
    EXPECT_EQ(emitted.focus, (std::vector<Triple> {{0x37, 19 % 16, 19}}));

    // Guards against a pending mark that is not taken back on delivery, which would swallow all
    // later requests.
    RunOnAnotherThread([this] { companion().internalRemoteControlFocus(0x36, 1, 2); });
    DeliverPosted();
    EXPECT_EQ(emitted.focus.size(), 2u) << "a later burst posts again";
}

TEST_F(CompanionTest, FocusOnTheGuiThreadIsEmittedAtOnce)
{
    companion().internalRemoteControlFocus(0x37, 4, 0x0D);
    EXPECT_EQ(emitted.focus, (std::vector<Triple> {{0x37, 4, 0x0D}}));
}

// The flag and its signal part ways here: the flag can be read at once from any point after the
// call, while the signal waits for the GUI thread.
TEST_F(CompanionTest, DirtyFromAnotherThreadReachesTheGuiThreadQueued)
{
    RunOnAnotherThread([this] { companion().dirty(true); });
    EXPECT_TRUE(companion().documentDirty()) << "the flag is stored at once";
    EXPECT_TRUE(emitted.dirty.empty());
    DeliverPosted();
    EXPECT_EQ(emitted.dirty, std::vector<bool> {true});
    // The flag is already true, and only a change of it is signalled.
    companion().dirty(true);
    EXPECT_EQ(emitted.dirty.size(), 1u) << "an unchanged flag emits nothing";
}

TEST_F(CompanionTest, NotifyAllFromAnotherThreadRefreshesOnceOnTheGuiThread)
{
    // A local, so it leaves the API before TearDown releases it.
    CountingObserver observer(api, 0x37, 0x0D, 0);
    RunOnAnotherThread([this] {
        for (int i = 0; i < 5; ++i)
            companion().notifyAllObservers();
    });
    // Observers must not be alerted on the worker's thread; the five calls wait as one refresh.
    EXPECT_EQ(observer.alerts, 0);
    DeliverPosted();
    EXPECT_EQ(observer.alerts, 1);
    companion().notifyAllObservers();
    EXPECT_EQ(observer.alerts, 2) << "on the GUI thread at once";
}

TEST_F(CompanionTest, WindowRequests)
{
    companion().internalOpenGuiWindow(-1, -1, -1);
    EXPECT_TRUE(emitted.windows.empty());
    EXPECT_EQ(emitted.dirty, std::vector<bool> {true}) << "the triple of -1 only marks the document";
    companion().internalOpenGuiWindow(1, 2, 3);
    // The call on the GUI thread above has already emitted its window, so this one comes second in
    // the list after delivery.
    RunOnAnotherThread([this] { companion().internalOpenGuiWindow(4, 5, 6); });
    DeliverPosted();
    EXPECT_EQ(emitted.windows, (std::vector<Triple> {{1, 2, 3}, {4, 5, 6}}));
}

TEST_F(CompanionTest, ReceiveErrorsCarryTheirCodeUnchanged)
{
    for (int code : {1, 2, 3})
        companion().OnRcvErrorOccured(code);
    EXPECT_EQ(emitted.errors, (std::vector<int> {1, 2, 3}));
}

// The first call marks both dirty flags and the second clears them. The one from another thread
// takes effect only on delivery.
TEST_F(CompanionTest, RecallCompletion)
{
    companion().OnRecallComplete(false, true, false);
    EXPECT_TRUE(companion().DSL_documentDirty());
    EXPECT_TRUE(companion().documentDirty());
    companion().setModified(false);
    RunOnAnotherThread([this] { companion().OnRecallComplete(true, false, false); });
    // The flag has outlasted both setModified(false) and the worker's call; only the delivery
    // below clears it.
    EXPECT_TRUE(companion().DSL_documentDirty()) << "handled on the GUI thread";
    DeliverPosted();
    EXPECT_FALSE(companion().DSL_documentDirty());
    EXPECT_FALSE(companion().documentDirty());
}

// The surface manager's stand-in: names a parameter it changed.
class ReplyingSurface : public IPrmSurface {
public:
    bool SetupRemote(CPrmCtrl&, int, const QString&) override { return true; }
    void SetBankList(const CVoiceBanks*) override { }
    void ParamChanged(const REMOTE_CHANGE&) override { }
    void UpdateMuteLed(int, bool) override { }
    void UpdateSoloLed(int, bool) override { }
    void RefreshSurface(int flags) override { refreshes.push_back(flags); }
    void OnRemoteMidiIn(uint8_t, uint8_t, uint8_t, int, REMOTE_REPLY* reply) override
    {
        // The reply is the same address whatever the message, so the tests know which observer and
        // which focus to expect.
        ++messages;
        *reply = REMOTE_REPLY {0x37, 2, 0x0D};
    }
    QObject* Signals() override { return nullptr; }
    int messages = 0;
    std::vector<int> refreshes;
};

TEST_F(CompanionTest, SurfaceInputAlertsTheChangedParameterAndMovesTheFocus)
{
    auto owned = std::make_unique<ReplyingSurface>();
    // Ownership moves to the multi map in the next line; this pointer stays usable as long as the
    // map keeps the surface.
    ReplyingSurface* surface = owned.get();
    facade().MultiMap()->SetSurface(std::move(owned));
    CountingObserver observer(api, 0x37, 0x0D, 2);
    // A three-byte MIDI control change. The surface class above does not look at the bytes, so
    // only the routing is tested.
    const uint8_t encoder[] = {0xB0, 0x10, 0x41};

    // Input gets to the surface on port 1 with the last argument true; the calls below change one
    // of the two at a time.
    EXPECT_EQ(api->MAPI_portInput(1, encoder, 3, false, true), S_OK);
    EXPECT_EQ(surface->messages, 1);
    EXPECT_EQ(observer.alerts, 1);
    EXPECT_EQ(emitted.focus, (std::vector<Triple> {{0x37, 2, 0x0D}}));

    EXPECT_EQ(api->MAPI_portInput(0, encoder, 3, false, true), S_OK);
    EXPECT_EQ(api->MAPI_portInput(1, encoder, 3, false, false), S_OK);
    EXPECT_EQ(surface->messages, 1) << "the device's channel and non-surface input do not reach it";
    // This call names no port and is passed on to the surface by its last argument alone.
    EXPECT_EQ(api->MAPI_midiInput(encoder, 3, false, true), S_OK);
    EXPECT_EQ(surface->messages, 2);
    // Null data is answered with S_OK but must not get as far as the surface.
    EXPECT_EQ(api->MAPI_portInput(1, nullptr, 3, false, true), S_OK);
    EXPECT_EQ(surface->messages, 2);

    companion().updateRemote();
    // The value 15 has the four lowest bits set.
    EXPECT_EQ(surface->refreshes, std::vector<int> {15});
}

// A library file whose reads and writes answer as told.
class StubDocument : public DocumentWithoutVoices {
public:
    // One flag answers all four ways of reading and the other both ways of writing, so a test
    // picks the failing side without any real file.
    StubDocument(bool loads, bool saves) : loads_(loads), saves_(saves) { }
    bool LoadDocument() override { return loads_; }
    bool SaveDocument() override { return saves_; }
    bool LoadLibraryImage() override { return loads_; }
    bool LoadFromMemory(const void*) override { return loads_; }
    bool ReadFromStream(QDataStream*) override { return loads_; }
    bool WriteToStream(QDataStream*) override { return saves_; }
    int ImageSize() const override { return 0; }
    bool ReadIncomplete() const override { return false; }
    bool MuteSoloApplied() const override { return false; }
    int VoiceCount(int) const override { return 0; }
    QString VoiceName(int, int) const override { return QString(); }
    const uint8_t* VoiceImage(int, int, int*, int*) const override { return nullptr; }
    bool BlockAddress(int, int, QByteArray*, int*) const override { return false; }
    bool SetDirectoryName(int, int, const QByteArray&) override { return false; }
    bool CopyVoice(int, int, int, int, bool) override { return false; }

private:
    bool loads_;
    bool saves_;
};

class FileCommandTest : public CompanionTest {
protected:
    void UseDocuments(bool loads, bool saves)
    {
        // The factory captures the two answers by value and makes a new document for each request,
        // so later commands of a test get the same answers.
        facade().SetDocumentFactory(
            [loads, saves](CPrmCtrl&, const QString&) { return std::make_unique<StubDocument>(loads, saves); });
    }
    // Gives the API the services through which a Yes to the save question opens the Save command.
    // Tests that leave this out run without a shell.
    void BindServices() { api->MAPI_setPortAccessor(nullptr, nullptr, 0, &services); }
    // Only joins the names and creates nothing; with StubDocument the file need not exist.
    QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // Supplies the pushed answers and keeps each request, so a test can check both what was asked
    // and how often.
    NS_Utilities::DialogScript script;
    RecordingServices services;
    QTemporaryDir folder;
};

TEST_F(FileCommandTest, OpenGivesTheDocumentItsName)
{
    UseDocuments(true, true);
    companion().fileOpen(Path("song.ld5"), false);
    EXPECT_EQ(emitted.names, std::vector<QString> {Path("song.ld5")});
    EXPECT_EQ(companion().currentFileName(), Path("song.ld5"));
    EXPECT_FALSE(companion().documentDirty());
    // A clean document is replaced without a question.
    EXPECT_EQ(script.requestCount(), 0u);
}

TEST_F(FileCommandTest, ImportingAToneDeskLibraryKeepsTheNameAndMarksTheDocument)
{
    UseDocuments(true, true);
    companion().fileOpen(Path("song.ld5"), false);
    // The second argument marks an import: the contents come in, but the document stays the one
    // opened before, now with unsaved changes.
    companion().fileOpen(Path("voices.td6"), true);
    EXPECT_EQ(companion().currentFileName(), Path("song.ld5"));
    EXPECT_EQ(emitted.names.size(), 1u);
    EXPECT_TRUE(companion().documentDirty());
}

TEST_F(FileCommandTest, OpenOverADirtyDocumentAsksFirstAndACancelOpensNothing)
{
    // Loading would succeed, so nothing but the cancel can explain that no name is set.
    UseDocuments(true, true);
    companion().setModified(true);
    script.push(Answer(QMessageBox::Cancel));
    companion().fileOpen(Path("next.ld5"), false);
    ASSERT_EQ(script.requestCount(), 1u);
    EXPECT_EQ(script.requests().at(0).caption, "Save Layer Desk Information");
    EXPECT_TRUE(emitted.names.empty());
    EXPECT_TRUE(companion().documentDirty());
}

TEST_F(FileCommandTest, AFailedOpenOfACleanDocumentShowsItsBox)
{
    UseDocuments(false, true);
    companion().fileOpen(Path("broken.ld5"), false);
    // The one request is the error box: the document was clean, so no question came before it.
    ASSERT_EQ(script.requestCount(), 1u);
    const NS_Utilities::DialogRequest box = script.requests().at(0);
    EXPECT_EQ(box.kind, NS_Utilities::DialogKind::Information);
    EXPECT_EQ(box.caption, "TERLA-RACK Editor");
    EXPECT_EQ(box.text, "Error opening file");
    EXPECT_TRUE(emitted.names.empty());
    EXPECT_FALSE(companion().documentDirty());
}

// The name given ends in .ld1, but the current name becomes old.ld5, so later saves go on under
// the document's own ending.
TEST_F(FileCommandTest, SaveCleansTheDocumentAndNamesItInItsOwnFormat)
{
    UseDocuments(true, true);
    companion().setModified(true);
    companion().fileSave(Path("old.ld1"));
    EXPECT_FALSE(companion().documentDirty());
    EXPECT_EQ(emitted.saved, 1);
    EXPECT_EQ(companion().currentFileName(), Path("old.ld5"));
}

// The dirty flag must survive a failed write, or the next New or Open would drop the changes
// without asking.
TEST_F(FileCommandTest, AFailedSaveTellsTheUserAndKeepsTheDocumentDirty)
{
    UseDocuments(true, false);
    companion().setModified(true);
    companion().fileSave(Path("full.ld5"));
    ASSERT_EQ(script.requestCount(), 1u);
    EXPECT_EQ(script.requests().at(0).caption, "TERLA-RACK Editor");
    EXPECT_EQ(script.requests().at(0).text, "Error saving file");
    EXPECT_TRUE(companion().documentDirty());
    EXPECT_EQ(emitted.saved, 0);
}

// No document factory is set, since the cancel ends the command before a new document is begun.
TEST_F(FileCommandTest, NewOfADirtyDocumentAsksFirst)
{
    companion().setModified(true);
    script.push(Answer(QMessageBox::Cancel));
    companion().fileNew();
    ASSERT_EQ(script.requestCount(), 1u);
    const NS_Utilities::DialogRequest question = script.requests().at(0);
    EXPECT_EQ(question.kind, NS_Utilities::DialogKind::Warning);
    EXPECT_EQ(question.caption, "Save Layer Desk Information");
    EXPECT_EQ(question.text, "Save the modified Multi-Part data?");
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(emitted.newDocs, 0) << "cancelled";
    EXPECT_TRUE(companion().documentDirty());
}

// With No the changes are given up: the New runs within the same call and the document is clean
// afterwards.
TEST_F(FileCommandTest, NewWithoutSavingStartsAFreshDocument)
{
    companion().setModified(true);
    script.push(Answer(QMessageBox::No));
    companion().fileNew();
    EXPECT_EQ(emitted.newDocs, 1);
    EXPECT_FALSE(companion().documentDirty());
    ASSERT_FALSE(emitted.names.empty());
    EXPECT_EQ(emitted.names.back(), QString());
}

TEST_F(FileCommandTest, SavingFirstRunsTheNewOnceTheSaveIsDone)
{
    UseDocuments(true, true);
    BindServices();
    // Saves from inside the opening of the Save command, so fileSave runs nested within fileNew,
    // before the question's handling has returned.
    services.onOpen = [this] { companion().fileSave(Path("first.ld5")); };
    companion().setModified(true);
    script.push(Answer(QMessageBox::Yes));
    companion().fileNew();
    ASSERT_EQ(services.opened.size(), 1u);
    // Yes does not save by itself; it opens number 15 of the dialogs window kind, and the saving
    // is left to that command.
    EXPECT_EQ(services.opened[0], (std::pair<QUuid, int> {DialogsWindowKind, 15}));
    EXPECT_EQ(emitted.saved, 1);
    // Both the nested save and the return to fileNew could run the waiting New, so the count must
    // show that just one of them did.
    EXPECT_EQ(emitted.newDocs, 1) << "once, after the save";
    EXPECT_FALSE(companion().documentDirty());
}

// Here onOpen is not set, so after the Yes the New stays pending. Declining the save has to forget
// it; otherwise the save that follows would wipe the document.
TEST_F(FileCommandTest, ACancelledSaveDropsThePendingNew)
{
    UseDocuments(true, true);
    BindServices();
    companion().setModified(true);
    script.push(Answer(QMessageBox::Yes));
    companion().fileNew();
    EXPECT_EQ(services.opened.size(), 1u);
    EXPECT_EQ(emitted.newDocs, 0);
    EXPECT_TRUE(companion().documentDirty());

    // The Save command's dialog was cancelled.
    companion().fileSaveDeclined();
    companion().fileSave(Path("later.ld5"));
    EXPECT_EQ(emitted.newDocs, 0) << "a later save runs no forgotten New";
}

// The Save command runs after the question has returned, from the event loop.
TEST_F(FileCommandTest, ASaveAfterTheQuestionReturnedStillRunsThePendingNew)
{
    UseDocuments(true, true);
    BindServices();
    companion().setModified(true);
    script.push(Answer(QMessageBox::Yes));
    companion().fileNew();
    ASSERT_EQ(services.opened.size(), 1u);
    // Opening the Save command is not enough; the New waits for a save that succeeds.
    EXPECT_EQ(emitted.newDocs, 0);

    companion().fileSave(Path("first.ld5"));
    EXPECT_EQ(emitted.saved, 1);
    EXPECT_EQ(emitted.newDocs, 1) << "once, after the save";
    EXPECT_FALSE(companion().documentDirty());
    // The waiting New runs without asking again, as the save has just cleaned the document.
    EXPECT_EQ(script.requestCount(), 1u) << "the question was asked once";
}

TEST_F(FileCommandTest, SavingFirstThenOpensThePendingFile)
{
    UseDocuments(true, true);
    BindServices();
    services.onOpen = [this] { companion().fileSave(Path("first.ld5")); };
    companion().setModified(true);
    script.push(Answer(QMessageBox::Yes));
    companion().fileOpen(Path("next.ld5"), false);
    EXPECT_EQ(companion().currentFileName(), Path("next.ld5"));
    // The order shows that the old document got its name from the save before the pending file was
    // opened.
    EXPECT_EQ(emitted.names, (std::vector<QString> {Path("first.ld5"), Path("next.ld5")}));
}

// BindServices is not called, so Yes has nowhere to open the Save command. The New must not run
// then, as the changes would be lost unsaved.
TEST_F(FileCommandTest, YesWithoutTheShellLeavesTheDocumentDirty)
{
    companion().setModified(true);
    script.push(Answer(QMessageBox::Yes));
    companion().fileNew();
    EXPECT_EQ(emitted.newDocs, 0);
    EXPECT_TRUE(companion().documentDirty());
}

} // namespace

namespace {

TEST_F(ApiFixture, TheCompanionIsReachedAsItsInterfacesFromAnotherModule)
{
    // All that another module gets is a QObject pointer, so each interface must be found from it
    // by dynamic_cast, as the fixture's voices() does too.
    QObject* self = api->MAPI_qself();
    ASSERT_EQ(self, &companion());
    auto* voices = dynamic_cast<ITerlaVoiceData*>(self);
    ASSERT_NE(voices, nullptr);
    auto* document = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(self);
    ASSERT_NE(document, nullptr);
    voices->setModified(true);
    EXPECT_TRUE(voices->isModified());
    EXPECT_EQ(document->DSL_applicationCaption(), "Terla Editor");
    // The companion has to belong to the application's thread, because work queued for it is
    // handled on the thread it lives in.
    EXPECT_EQ(self->thread(), QCoreApplication::instance()->thread());
}

} // namespace
