// The editor as the host runs it, in process: registered into a temporary registry, created
// with CoCreateInstance from the test's thread (a host thread, beside the GUI thread that the
// editor starts), initialised with host ports that lead to a simulated TERLA-RACK; its state
// saved into the host's project and loaded into a new instance.
#include "appserver/appserver.h"
#include "appserver/tests/guijob.h"
#include "host/hostmidibackend.h"
#include "host/hostobject.h"
#include "memapi/imemapi.h"
#include "platform/cocreate.h"
#include "platform/memorystream.h"
#include "platform/persist.h"
#include "platform/uuidguid.h"
#include "shell/editorclsid.h"
#include "shell/tests/fixturepaths.h"
#include "simdevice/simulatedrack.h"
#include "utilities/iprefsquery.h"

#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <QMetaObject>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The rack answers this device number only; the editor learns it from the host's project.
constexpr int RackDevice = 3;

// Longest wait for the rack's answers to a request.
constexpr int ReplyWaitMs = 10000;

// The host's one port pair "Rack": what the editor sends reaches the rack at once; its
// replies wait until the cable's thread (the test's) hands them to the host's input.
class RackBackend final : public HostMidiBackend {
public:
    QStringList portNames(bool) const override { return {QStringLiteral("Rack")}; }
    bool send(int outputIndex, const QByteArray& message) override
    {
        if (outputIndex != 0)
            return false;
        std::vector<QByteArray> replies = rack.receive(message);
        std::lock_guard<std::mutex> lock(mutex);
        pending.insert(pending.end(), replies.begin(), replies.end());
        if (!pending.empty())
            repliesWaiting.notify_all();
        return true;
    }
    void setInputHandler(InputHandler handler) override { input = std::move(handler); }

    // Waits for replies, then hands each to the host's input. False when none came in time.
    bool deliverReplies()
    {
        std::vector<QByteArray> replies;
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (!repliesWaiting.wait_for(lock, std::chrono::milliseconds(ReplyWaitMs),
                                         [this] { return !pending.empty(); }))
                return false;
            replies.swap(pending);
        }
        for (const QByteArray& reply : replies)
            input(0, reply);
        return true;
    }

    SimulatedRack rack {RackDevice};
    InputHandler input;

private:
    std::mutex mutex;
    std::condition_variable repliesWaiting;
    std::vector<QByteArray> pending;
};

// The older form's fixed part that names the host's rack ports and the device number (flag 0:
// no images follow).
QByteArray portsState(const GUID& in, const GUID& out)
{
    QByteArray bytes(324, '\0');
    bytes[1] = char(RackDevice);
    std::memcpy(bytes.data() + 244, &out, 16);
    std::memcpy(bytes.data() + 264, &in, 16);
    return bytes;
}

class EditorEndToEndTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        qputenv("TERLA_REGISTRY", folder.filePath(QStringLiteral("registry.json")).toUtf8());
        qputenv("TERLA_SETTINGS", folder.filePath(QStringLiteral("settings.ini")).toUtf8());
        // The editor and one fixture add-on in a folder of their own; the fixture tells the
        // test which memory API the editor gave its add-ons.
        editorPath = folder.filePath(QStringLiteral("librack_xdk21_genericeditor.so"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TERLA_EDITOR_MODULE_PATH), editorPath));
        ASSERT_TRUE(
            QFile::copy(fixturePath("libfixture_good.so"), folder.filePath(QStringLiteral("libfixture_good.so"))));
        editor.setFileName(editorPath);
        ASSERT_TRUE(editor.load());
        auto backendOwned = std::make_unique<RackBackend>();
        backend = backendOwned.get();
        host = HostObject::create(std::move(backendOwned));
    }

    void TearDown() override
    {
        host->Release();
        CAppServer::WaitForApplicationEnd();
    }

    template <typename Function> Function exported(const char* name)
    {
        return reinterpret_cast<Function>(editor.resolve(name));
    }

    template <typename Interface> static Interface* query(IUnknown* object, REFIID iid)
    {
        void* found = nullptr;
        EXPECT_EQ(object->QueryInterface(iid, &found), S_OK);
        return static_cast<Interface*>(found);
    }

    IHXInitialise* createEditor()
    {
        IHXInitialise* component = nullptr;
        EXPECT_EQ(CoCreateInstance(CLSID_EditorComponent, nullptr, CLSCTX_INPROC_SERVER, IID_IHXInitialise,
                                   reinterpret_cast<void**>(&component)),
                  S_OK);
        return component;
    }

    // Initialises the editor with the host and adds its event filter to the host.
    void initialise(IHXInitialise* component)
    {
        DWORD flags = 0xFF;
        ASSERT_EQ(component->Initialise(host, host->eventSink(), nullptr, nullptr, &flags), S_OK);
        EXPECT_EQ(flags, 0x40u);
        filter = query<IHXEventFilter>(component, IID_IHXEventFilter);
        ASSERT_EQ(host->addEventFilter(filter), S_OK);
    }

    static HRESULT loadProject(IHXInitialise* component, const QByteArray& bytes)
    {
        auto* persist = query<IPersistStream>(component, IID_IPersistStream);
        MemoryStream* stream = MemoryStream::Create(bytes.constData(), size_t(bytes.size()));
        const HRESULT result = persist->Load(stream);
        stream->Release();
        persist->Release();
        return result;
    }

    // A registered editor, initialised; the host's project names the rack's ports and device
    // number, and loading it opens them.
    IHXInitialise* startOnTheRack()
    {
        using Register = HRESULT (*)();
        EXPECT_EQ(exported<Register>("DllRegisterServer")(), S_OK);
        IHXInitialise* component = createEditor();
        if (!component)
            return nullptr;
        initialise(component);
        const QByteArray ports = portsState(HostPortTable::portGuid(false, QStringLiteral("Rack"), 0),
                                            HostPortTable::portGuid(true, QStringLiteral("Rack"), 0));
        EXPECT_EQ(loadProject(component, ports), S_OK);
        return component;
    }

    bool canUnload()
    {
        using CanUnload = HRESULT (*)();
        return exported<CanUnload>("DllCanUnloadNow")() == S_OK;
    }

    // The memory API the editor gave its add-ons.
    IMemAPI* attachedApi()
    {
        FixtureAddOnLog* log = fixtureLog(folder.filePath(QStringLiteral("libfixture_good.so")));
        return log ? static_cast<IMemAPI*>(const_cast<void*>(log->attachedApi)) : nullptr;
    }

    // As the host ends an editor: its filter removed, Terminate, the final Release, which
    // ends the application the editor started.
    void finish(IHXInitialise* component)
    {
        host->removeEventFilter(filter);
        filter->Release();
        filter = nullptr;
        component->Terminate();
        EXPECT_EQ(component->Release(), 0u);
        ASSERT_TRUE(CAppServer::WaitForApplicationEnd());
    }

    QTemporaryDir folder;
    QString editorPath;
    QLibrary editor;
    RackBackend* backend = nullptr;
    HostObject* host = nullptr;
    IHXEventFilter* filter = nullptr;
};

TEST_F(EditorEndToEndTest, RegisteredEditorSendsEditsToTheRackAndUnloadsAfterItsFinalRelease)
{
    IHXInitialise* component = startOnTheRack();
    ASSERT_NE(component, nullptr);
    IMemAPI* api = attachedApi();
    ASSERT_NE(api, nullptr);
    // Part 2's volume (element 0x37, parameter 0x0D, instance 1): F0 7D 13 5A 37 01 0D 64 57 F7.
    EXPECT_EQ(api->MAPI_setValue(0x37, 0x0D, 1, 100, api->MAPI_writeFlags(nullptr), 1), S_OK);
    EXPECT_EQ(backend->rack.editByte(0x37, 0x01, 0x0D), std::optional<uint8_t>(100));
    finish(component);
    EXPECT_TRUE(canUnload());
}

// The rack's answers to a multi request come in at the host's input and reach the model
// through the event filter, the port object and the bulk engine.
TEST_F(EditorEndToEndTest, TheRacksAnswersReachTheModel)
{
    IHXInitialise* component = startOnTheRack();
    ASSERT_NE(component, nullptr);
    IMemAPI* api = attachedApi();
    ASSERT_NE(api, nullptr);
    ASSERT_TRUE(backend->rack.setEditByte(0x37, 0x02, 0x0D, 33));
    ASSERT_NE(api->MAPI_getValue(0x37, 0x0D, 2, 0, nullptr), 33);
    QObject* companion = api->MAPI_qself();
    ASSERT_TRUE(runOnGui([companion] { QMetaObject::invokeMethod(companion, "requestMultiBulk"); }));
    ASSERT_TRUE(backend->deliverReplies());
    ASSERT_TRUE(runOnGui([] {})) << "the receive has completed on the GUI thread";
    EXPECT_EQ(api->MAPI_getValue(0x37, 0x0D, 2, 0, nullptr), 33);
    finish(component);
}

QByteArray contents(MemoryStream* stream)
{
    const std::vector<uint8_t> bytes = stream->Contents();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// The host saves the project, closes the editor and opens the project in a new one, which it
// loads before Initialise, as a host does: the new editor comes back with the ports, the
// device number and the other preferences, the parameter values and mute and solo.
TEST_F(EditorEndToEndTest, SavedStateComesBackInANewInstance)
{
    IHXInitialise* first = startOnTheRack();
    ASSERT_NE(first, nullptr);
    IMemAPI* api = attachedApi();
    ASSERT_NE(api, nullptr);
    const int32_t flags = api->MAPI_writeFlags(nullptr);
    ASSERT_EQ(api->MAPI_setValue(0x37, 0x0D, 1, 77, flags, 1), S_OK);
    ASSERT_EQ(api->MAPI_setValue(0x01, 0x00, 3, 1, flags, 1), S_OK); // part 4 muted
    ASSERT_EQ(api->MAPI_setValue(0x01, 0x01, 5, 1, flags, 1), S_OK); // part 6 soloed
    ASSERT_EQ(api->MAPI_prefs()->PQ_set(PrefDumpTransmitInterval, 40), S_OK);
    auto* persist = query<IPersistStream>(first, IID_IPersistStream);
    EXPECT_EQ(persist->IsDirty(), S_OK);
    MemoryStream* project = MemoryStream::Create();
    ASSERT_EQ(persist->Save(project, TRUE), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    persist->Release();
    const QByteArray saved = contents(project);
    project->Release();
    ASSERT_GT(saved.size(), 12);
    EXPECT_EQ(saved.left(8).toHex(' '), QByteArray("58 44 4b 53 32 30 30 30"));
    const auto* length = reinterpret_cast<const uint8_t*>(saved.constData() + 8);
    EXPECT_EQ(uint32_t(length[0]) << 24 | length[1] << 16 | length[2] << 8 | length[3], uint32_t(saved.size() - 12));
    // Without a page no window is open: the layout is its end marker alone, after the record
    // of part 4 muted and part 6 soloed.
    EXPECT_EQ(saved.right(8 + 32),
              QByteArray("......M....S") + QByteArray(20, '.') + QByteArray::fromHex("00000000ffffffff"));
    finish(first);

    IHXInitialise* second = createEditor();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(loadProject(second, saved), S_OK) << "taken now, loaded once Initialise has the memory API";
    initialise(second);
    ASSERT_TRUE(runOnGui([] {})) << "the deferred load has run";

    api = attachedApi();
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api->MAPI_prefs()->PQ_get(PrefDumpTransmitInterval).toInt(), 40);
    EXPECT_EQ(api->MAPI_prefs()->PQ_get(PrefConsoleId).toInt(), RackDevice);
    EXPECT_EQ(api->MAPI_getValue(0x37, 0x0D, 1, 0, nullptr), 77);
    EXPECT_EQ(api->MAPI_getValue(0x01, 0x00, 3, 0, nullptr), 1);
    EXPECT_EQ(api->MAPI_getValue(0x01, 0x01, 5, 0, nullptr), 1);
    EXPECT_EQ(api->MAPI_getValue(0x01, 0x00, 5, 0, nullptr), 0);
    // Ports and device number are in force: part 2's pan reaches the rack.
    EXPECT_EQ(api->MAPI_setValue(0x37, 0x0E, 1, 20, api->MAPI_writeFlags(nullptr), 1), S_OK);
    EXPECT_EQ(backend->rack.editByte(0x37, 0x01, 0x0E), std::optional<uint8_t>(20));

    finish(second);
    EXPECT_TRUE(canUnload());
}

} // namespace
