// The control surface's ports as the host sets them up, through the real memory API: read
// when the surface's port object is first bound, and again on the host's notification.
#include "console/api/terlaimemapi.h"
#include "console/api/terlamemapifactory.h"
#include "console/map/prmctrl.h"
#include "console/memory/synthmemory.h"
#include "host/hostpropertyset.h"
#include "shell/tests/rootfixture.h"
#include "shell/tinputoutput.h"

namespace {

class SurfaceSetupTest : public RootFixture {
protected:
    void SetUp() override
    {
        RootFixture::SetUp();
        // A root over the console's own memory API instead of the test's.
        root->Release();
        root = new CompIHXInitialise(MemAPI_Factory(), fixtureFolder());
    }

    QUuid surfaceInput() { return root->portProxy(1)->currentPortGuid(0); }
    // 1 while the host says the surface is on the editor's own surface ports.
    int surfaceMode()
    {
        auto* api = dynamic_cast<TerlaIMemAPI*>(root->memoryApi());
        return api && api->synthMemory() ? api->synthMemory()->MultiMap()->SurfaceMode() : -1;
    }
};

TEST_F(SurfaceSetupTest, HostsSetupChoosesTheSurfacePorts)
{
    host->setSurfaceSetup(HostSurfaceSetup {HostSurfaceModePluginPorts, 2, 2});
    ASSERT_EQ(initialise(), S_OK);
    EXPECT_EQ(surfaceInput(), TestRoot::port(false, "In B"));
    EXPECT_EQ(root->portProxy(1)->currentPortGuid(1), TestRoot::port(true, "Out B"));

    // The host's change reaches the editor as a notification; the ports follow on the GUI thread.
    host->setSurfaceSetup(HostSurfaceSetup {HostSurfaceModePluginPorts, 1, 1});
    ASSERT_TRUE(runOnGui([] {}));
    EXPECT_EQ(surfaceInput(), TestRoot::port(false, "In A"));

    // Port numbers the host does not list leave the ports as they were.
    host->setSurfaceSetup(HostSurfaceSetup {HostSurfaceModePluginPorts, 9, 9});
    ASSERT_TRUE(runOnGui([] {}));
    EXPECT_EQ(surfaceInput(), TestRoot::port(false, "In A"));
    EXPECT_EQ(surfaceMode(), 1);
}

TEST_F(SurfaceSetupTest, OtherModesChooseNothing)
{
    host->setSurfaceSetup(HostSurfaceSetup {1, 2, 2});
    ASSERT_EQ(initialise(), S_OK);
    EXPECT_TRUE(surfaceInput().isNull());
    EXPECT_EQ(surfaceMode(), 0);
}

} // namespace
