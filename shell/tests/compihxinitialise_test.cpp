// The editor root: initialising with the host's ports, terminating, the one COM identity
// of its sub-objects, and the final release.
#include "shell/tests/rootfixture.h"

#include "platform/classfactory.h"
#include "platform/persist.h"
#include "platform/propertypage.h"
#include "shell/addonlist.h"
#include "shell/editoriprefsquery.h"
#include "shell/servercounts.h"
#include "shell/tinputoutput.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QStringList>

#include <future>

namespace {

using RootTest = RootFixture;

TEST_F(RootTest, InitialiseBindsPortsAndAttachesAddOns)
{
    DWORD flags = 0xFF;
    ASSERT_EQ(initialise(&flags), S_OK);
    EXPECT_EQ(flags, 0x40u);
    ASSERT_NE(api(), nullptr);
    EXPECT_NE(root->portProxy(0), nullptr);
    EXPECT_NE(root->portProxy(1), nullptr);
    EXPECT_EQ(root->portProxy(2), nullptr);
    EXPECT_EQ(api()->ports[0], root->portProxy(0));
    EXPECT_EQ(api()->ports[1], root->portProxy(1));
    EXPECT_EQ(api()->boundPrefs, static_cast<IPrefsQuery*>(root->preferences()));
    EXPECT_EQ(api()->boundServices, root->clientServices());
    FixtureAddOnLog* log = goodLog();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->attachCalls, 1);
    EXPECT_EQ(log->attachedApi, api());
}

TEST_F(RootTest, InitialiseRefusesMissingArguments)
{
    DWORD flags = 0;
    EXPECT_EQ(root->Initialise(nullptr, nullptr, nullptr, nullptr, &flags), E_INVALIDARG);
    EXPECT_EQ(root->Initialise(host, host->eventSink(), nullptr, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(root->memoryApi(), nullptr);
}

// A second Initialise makes port objects again instead of answering S_OK without them.
TEST_F(RootTest, SecondInitialiseRebuildsThePortObjects)
{
    ASSERT_EQ(initialise(), S_OK);
    ASSERT_EQ(initialise(), S_OK);
    EXPECT_NE(root->portProxy(0), nullptr);
    EXPECT_NE(root->portProxy(1), nullptr);
    EXPECT_EQ(goodLog()->attachCalls, 1);
    EXPECT_EQ(root->Terminate(), S_OK);
    EXPECT_EQ(root->portProxy(0), nullptr);
    EXPECT_EQ(api()->ports[0], nullptr);
}

TEST_F(RootTest, WithoutFactoryInitialiseIsUnexpected)
{
    auto* bare = new CompIHXInitialise(nullptr, fixtureFolder());
    DWORD flags = 0;
    EXPECT_EQ(bare->Initialise(host, host->eventSink(), nullptr, nullptr, &flags), E_UNEXPECTED);
    EXPECT_EQ(bare->portProxy(0), nullptr);
    bare->Release();
}

TEST_F(RootTest, SubObjectsShareTheRootsIdentity)
{
    IPersistStream* persist = nullptr;
    ASSERT_EQ(root->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist)), S_OK);
    EXPECT_EQ(root->referenceCount(), 2u);
    persist->AddRef();
    EXPECT_EQ(root->referenceCount(), 3u);
    IUnknown* back = nullptr;
    ASSERT_EQ(persist->QueryInterface(IID_IHXInitialise, reinterpret_cast<void**>(&back)), S_OK);
    EXPECT_EQ(back, static_cast<IUnknown*>(static_cast<IHXInitialise*>(root)));
    back->Release();
    persist->Release();
    persist->Release();
    EXPECT_EQ(root->referenceCount(), 1u);
    for (const IID& iid : {IID_IHXEventFilter, IID_IHXServices, IID_IHXNotificationSink, IID_ISpecifyPropertyPages}) {
        IUnknown* object = nullptr;
        ASSERT_EQ(root->QueryInterface(iid, reinterpret_cast<void**>(&object)), S_OK);
        object->Release();
    }
    void* none = &none;
    EXPECT_EQ(root->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
}

TEST_F(RootTest, InitialiseAdvisesTheNotificationSink)
{
    ASSERT_EQ(initialise(), S_OK);
    EXPECT_EQ(host->notify(HostNotifySurfaceSetupChanged), 1);
    root->Terminate();
    EXPECT_EQ(host->notify(HostNotifySurfaceSetupChanged), 0);
}

// The host thread's wait for the teardown, long enough that only the teardown ends it.
constexpr int GenerousDisposalWaitMs = 60000;

QStringList warnings;
void recordWarning(QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; }

// From a host thread, the final release hands the teardown to the GUI thread and waits for
// it: when Release returns, the add-ons are unloaded.
TEST_F(RootTest, FinalReleaseWaitsForTheTeardownAndUnloadsAddOns)
{
    ASSERT_EQ(initialise(), S_OK);
    root->setDisposalWait(GenerousDisposalWaitMs);
    releaseRoot();
    EXPECT_FALSE(isLoaded(fixturePath("libfixture_second.so")));
    ASSERT_TRUE(CAppServer::WaitForApplicationEnd());
    EXPECT_TRUE(ServerCounts::canUnload());
}

// A GUI thread that cannot tear down in time: the host thread stops waiting at its limit,
// says so, and the teardown follows once the GUI thread is free.
TEST_F(RootTest, FinalReleaseStopsWaitingAtItsLimit)
{
    ASSERT_EQ(initialise(), S_OK);
    std::promise<void> free;
    std::shared_future<void> freed = free.get_future().share();
    auto* busy = new GuiJob([freed] { freed.wait_for(std::chrono::milliseconds(GenerousDisposalWaitMs)); });
    ASSERT_TRUE(CAppServer::post(new TMarshallEvent(busy, GuiJob::run)));
    root->setDisposalWait(10);
    warnings.clear();
    qInstallMessageHandler(recordWarning);
    releaseRoot();
    qInstallMessageHandler(nullptr);
    EXPECT_TRUE(isLoaded(fixturePath("libfixture_second.so"))) << "the teardown has not run yet";
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().contains(QStringLiteral("did not end within 10 ms"))) << warnings.front().toStdString();
    free.set_value();
    ASSERT_TRUE(CAppServer::WaitForApplicationEnd());
    EXPECT_FALSE(isLoaded(fixturePath("libfixture_second.so")));
    EXPECT_TRUE(ServerCounts::canUnload());
}

// An open modal dialog is cancelled first; the teardown follows on the next pass.
TEST_F(RootTest, FinalReleaseCancelsAnOpenModalDialog)
{
    QPointer<QDialog> dialog;
    ASSERT_TRUE(runOnGui([&dialog] {
        // The application server's application would end with its last window.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        dialog = new QDialog;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setModal(true);
        dialog->show();
    }));
    root->setDisposalWait(GenerousDisposalWaitMs);
    releaseRoot();
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    ASSERT_TRUE(CAppServer::WaitForApplicationEnd());
    EXPECT_TRUE(ServerCounts::canUnload());
}

// On the GUI thread the teardown runs at once; a zero-time timer deletes the root.
TEST_F(RootTest, FinalReleaseOnTheGuiThread)
{
    CompIHXInitialise* onGui = root;
    root = nullptr;
    ASSERT_TRUE(runOnGui([onGui] { onGui->Release(); }));
    ASSERT_TRUE(CAppServer::WaitForApplicationEnd());
    EXPECT_TRUE(ServerCounts::canUnload());
}

TEST_F(RootTest, PortProxiesRereadTheHostsPorts)
{
    ASSERT_EQ(initialise(), S_OK);
    backend->inputs.append(QStringLiteral("In C"));
    host->refreshPorts();
    root->refreshPortLists();
    EXPECT_EQ(root->portProxy(0)->numberOfPlugs(false), 3);
}

} // namespace
