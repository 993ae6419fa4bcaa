// The editor as the host runs it, in process: registered into a temporary registry, created
// with CoCreateInstance from the test's thread (a host thread, beside the GUI thread that the
// editor starts), initialised with host ports that lead to a simulated TERLA-RACK.
#include "appserver/appserver.h"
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

#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <cstring>

#include <gtest/gtest.h>

namespace {

// The host's one port pair "Rack": what the editor sends reaches the rack at once, its
// replies come back on the input, as on a cable.
class RackBackend final : public HostMidiBackend {
public:
    QStringList portNames(bool) const override { return {QStringLiteral("Rack")}; }
    bool send(int outputIndex, const QByteArray& message) override
    {
        if (outputIndex != 0)
            return false;
        for (const QByteArray& reply : rack.receive(message))
            deliver(reply);
        return true;
    }
    void setInputHandler(InputHandler handler) override { input = std::move(handler); }
    void deliver(const QByteArray& bytes)
    {
        if (input)
            input(0, bytes);
    }
    // Replies go back in on the input, as on a cable.

    SimulatedRack rack;
    InputHandler input;
};

// The older form's fixed part that names the host's rack ports for the device (flag 0: no
// images follow).
QByteArray portsState(const GUID& in, const GUID& out)
{
    QByteArray bytes(324, '\0');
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

    QTemporaryDir folder;
    QString editorPath;
    QLibrary editor;
    RackBackend* backend = nullptr;
    HostObject* host = nullptr;
};

TEST_F(EditorEndToEndTest, RegisteredEditorSendsEditsToTheRackAndUnloadsAfterItsFinalRelease)
{
    using Register = HRESULT (*)();
    ASSERT_EQ(exported<Register>("DllRegisterServer")(), S_OK);

    IHXInitialise* component = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_EditorComponent, nullptr, CLSCTX_INPROC_SERVER, IID_IHXInitialise,
                               reinterpret_cast<void**>(&component)),
              S_OK);
    DWORD flags = 0xFF;
    ASSERT_EQ(component->Initialise(host, host->eventSink(), nullptr, nullptr, &flags), S_OK);
    EXPECT_EQ(flags, 0x40u);
    IHXEventFilter* filter = nullptr;
    ASSERT_EQ(component->QueryInterface(IID_IHXEventFilter, reinterpret_cast<void**>(&filter)), S_OK);
    ASSERT_EQ(host->addEventFilter(filter), S_OK);

    // The host's project names the ports; loading it opens them.
    IPersistStream* persist = nullptr;
    ASSERT_EQ(component->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist)), S_OK);
    const GUID in = HostPortTable::portGuid(false, QStringLiteral("Rack"), 0);
    const GUID out = HostPortTable::portGuid(true, QStringLiteral("Rack"), 0);
    const QByteArray state = portsState(in, out);
    MemoryStream* stream = MemoryStream::Create(state.constData(), size_t(state.size()));
    EXPECT_EQ(persist->Load(stream), S_OK);
    stream->Release();

    FixtureAddOnLog* log = fixtureLog(folder.filePath(QStringLiteral("libfixture_good.so")));
    ASSERT_NE(log, nullptr);
    auto* api = static_cast<IMemAPI*>(const_cast<void*>(log->attachedApi));
    ASSERT_NE(api, nullptr);

    // Part 2's volume (element 0x37, parameter 0x0D, instance 1): F0 7D 10 5A 37 01 0D 64 57 F7.
    EXPECT_EQ(api->MAPI_setValue(0x37, 0x0D, 1, 100, api->MAPI_writeFlags(nullptr), 1), S_OK);
    EXPECT_EQ(backend->rack.editByte(0x37, 0x01, 0x0D), std::optional<uint8_t>(100));

    host->removeEventFilter(filter);
    filter->Release();
    persist->Release();
    component->Terminate();
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(component->Release(), 0u);
    EXPECT_LT(timer.elapsed(), 4000);
    ASSERT_TRUE(CAppServer::WaitForApplicationEnd());
    using CanUnload = HRESULT (*)();
    EXPECT_EQ(exported<CanUnload>("DllCanUnloadNow")(), S_OK);
}

} // namespace
