/*
 * Connects a notification sink to the host through COM connection points and checks what arrives
 * there and who holds a reference. The fixture walks from the host object to its container and on
 * to the connection point, and the tests advise the sink on that point. A notification then
 * travels from the host through the point to the sink, which records the id. The sink's reference
 * count, one at the start, shows when the host takes and drops its hold, so a test that advises
 * must also unadvise or release the host before the final check.
 */
#include "host/hostobject.h"
#include "hosttestobjects.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Something that is no notification sink.
class PlainObject final : public IUnknown {
public:
    // Answers for IUnknown alone, so a query for the sink interface fails and Advise has nothing
    // to call.
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        *object = iid == IID_IUnknown ? this : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    // Fixed counts are enough, since the object lives on the test's stack and is never deleted
    // through Release.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
};

} // namespace

class HostNotifyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto scripted = std::make_unique<ScriptedBackend>();
        scripted->inputs = {"In A", "In B"};
        scripted->outputs = {"Out A"};
        // The raw pointer is taken before the move, because scripted is empty afterwards. Tests
        // use it to change the port names under a running host.
        backend = scripted.get();
        host = HostObject::create(std::move(scripted));
        // As a plug-in reaches it: container, then its point for the notification sink.
        ASSERT_EQ(host->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
        ASSERT_EQ(container->FindConnectionPoint(IID_IHXNotificationSink, &point), S_OK);
    }
    void TearDown() override
    {
        // The interfaces obtained from the host go first and the host's own reference last, so
        // that the final Release can end it.
        point->Release();
        container->Release();
        host->Release();
        EXPECT_EQ(sink.references, 1u) << "the host holds no sink after it is gone";
    }

    ScriptedBackend* backend = nullptr;
    HostObject* host = nullptr;
    IConnectionPointContainer* container = nullptr;
    IConnectionPoint* point = nullptr;
    TestNotificationSink sink;
};

TEST_F(HostNotifyTest, AnAdvisedSinkIsCalledUntilItIsUnadvised)
{
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    // Zero is kept free as the value for no connection; a refused Advise writes it.
    EXPECT_NE(cookie, 0u);
    EXPECT_EQ(sink.references, 2u) << "the point holds the sink";

    EXPECT_EQ(host->notify(HostNotifySurfaceSetupChanged), 1);
    ASSERT_EQ(sink.received.size(), 1u);
    EXPECT_EQ(sink.received[0], HostNotifySurfaceSetupChanged);

    EXPECT_EQ(point->Unadvise(cookie), S_OK);
    EXPECT_EQ(sink.references, 1u);
    // notify returns the number of sinks it reached, so it falls from 1 to 0 once the sink is
    // gone.
    EXPECT_EQ(host->notify(HostNotifySurfaceSetupChanged), 0);
    EXPECT_EQ(sink.received.size(), 1u);
    // A cookie is good for one Unadvise; using it again is an error and not a silent success.
    EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION);
}

TEST_F(HostNotifyTest, RefusesWhatCannotConnect)
{
    PlainObject plain;
    // Starts nonzero so that the zero below proves the failed Advise wrote it.
    DWORD cookie = 5;
    EXPECT_EQ(point->Advise(&plain, &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(point->Advise(nullptr, &cookie), E_POINTER);
    // An invalid non-null pointer shows that a failed lookup clears the output. It is never
    // dereferenced.
    IConnectionPoint* other = reinterpret_cast<IConnectionPoint*>(1);
    EXPECT_EQ(container->FindConnectionPoint(IID_IHXEventFilter, &other), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(other, nullptr);
    IID iid{};
    EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, IID_IHXNotificationSink);
}

TEST_F(HostNotifyTest, EnumeratorsListThePointAndItsConnections)
{
    DWORD cookies[2] = {};
    TestNotificationSink second;
    ASSERT_EQ(point->Advise(&sink, &cookies[0]), S_OK);
    ASSERT_EQ(point->Advise(&second, &cookies[1]), S_OK);
    EXPECT_NE(cookies[0], cookies[1]);

    IEnumConnections* connections = nullptr;
    ASSERT_EQ(point->EnumConnections(&connections), S_OK);
    CONNECTDATA data[3] = {};
    ULONG fetched = 0;
    // Asking for three when two exist gives S_FALSE, yet the two are delivered and counted in
    // fetched.
    EXPECT_EQ(connections->Next(3, data, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(data[0].dwCookie, cookies[0]);
    EXPECT_EQ(data[1].dwCookie, cookies[1]);
    // Next hands out each sink with a reference that the caller must give back, or the counts
    // checked at the end would stay too high.
    data[0].pUnk->Release();
    data[1].pUnk->Release();
    EXPECT_EQ(connections->Reset(), S_OK);
    // From the start, skipping three of two entries runs past the end, hence S_FALSE.
    EXPECT_EQ(connections->Skip(3), S_FALSE);
    connections->Release();

    IEnumConnectionPoints* points = nullptr;
    ASSERT_EQ(container->EnumConnectionPoints(&points), S_OK);
    IConnectionPoint* listed = nullptr;
    // The fetched count may be null here because exactly one item is asked for.
    ASSERT_EQ(points->Next(1, &listed, nullptr), S_OK);
    EXPECT_EQ(listed, point);
    listed->Release();
    points->Release();

    EXPECT_EQ(point->Unadvise(cookies[0]), S_OK);
    EXPECT_EQ(point->Unadvise(cookies[1]), S_OK);
    EXPECT_EQ(sink.references, 1u);
    EXPECT_EQ(second.references, 1u);
}

TEST_F(HostNotifyTest, PortChangesAreAnnouncedOnlyWhenThePortsChanged)
{
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    EXPECT_FALSE(host->refreshPorts());
    EXPECT_TRUE(sink.received.empty());

    // Dropping "In A" moves "In B" from number 2 to number 1, since numbers follow the position in
    // the list.
    backend->inputs = {"In B"};
    EXPECT_TRUE(host->refreshPorts());
    ASSERT_EQ(sink.received.size(), 1u);
    EXPECT_EQ(sink.received[0], HostNotifyPortConfigurationChanged);
    EXPECT_EQ(host->ports().portByNumber(false, 1)->name, QStringLiteral("In B"));

    // Changing the setup through the host announces it without a separate notify call, so received
    // grows from one entry to two.
    host->setSurfaceSetup(HostSurfaceSetup{HostSurfaceModePluginPorts, 1, 1});
    ASSERT_EQ(sink.received.size(), 2u);
    EXPECT_EQ(sink.received[1], HostNotifySurfaceSetupChanged);
    EXPECT_EQ(point->Unadvise(cookie), S_OK);
}
