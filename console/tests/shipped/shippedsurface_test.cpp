// The shipped surface file against the shipped multi map: every address it names is a
// parameter of the map, and every window can be reached from the initial route.
#include "console/blocks/blk.h"
#include "console/definitions/mappaths.h"
#include "console/map/prmctrl.h"
#include "console/surface/surfacereader.h"
#include "console/surface/windowroute.h"
#include "utilities/dialogscript.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Before each test the fixture opens the map in multi mode and lets the reader fill one surface
// definition from the data folder. One test gathers addresses from edit windows, mixer modes,
// faders and the master and asks the map about each; the other walks the window trees without the
// map. A failed assertion in the set-up keeps the test body from running.
class ShippedSurface : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(map.OpenDefinition(CPrmCtrl::kMultiMode));
        CSurfaceReport report;
        CSurfaceReader reader(d, report);
        ASSERT_TRUE(reader.MakeList(SurfaceFolder(), "K4V"));
    }
    // The map gets a bare pointer without a length, so the size test comes first: an empty or
    // short address fails here and is not read past its end.
    bool Known(const QByteArray& address)
    {
        PRM_INFO info;
        return address.size() == 3 &&
               map.GetParamInfo(0, reinterpret_cast<const uint8_t*>(address.constData()), &info);
    }

    NS_Utilities::DialogScript script;
    CPrmCtrl map;
    SURFACE_DEFINITION d;
};

TEST_F(ShippedSurface, EveryAddressIsAParameterOfTheMultiMap)
{
    const auto check = [this](const FIELD_LINE& line, const QString& window) {
        EXPECT_TRUE(Known(line.address)) << window.toStdString() << " " << line.address.toHex().constData();
    };
    for (const WINDOW_INFO& w : d.windows) {
        if (w.edit)
            for (const PARAM_STR_INFO& line : w.edit->lines)
                check(line, w.name);
        if (w.mixer)
            for (const DISP_MODE_LINES& mode : w.mixer->modes)
                for (const VARIA_STR_INFO& line : mode.variables)
                    check(line, w.name);
    }
    for (const FADER_ADDR_INFO& entry : d.faderAddresses) {
        EXPECT_TRUE(Known(entry.first));
        EXPECT_TRUE(Known(entry.second));
    }
    EXPECT_TRUE(Known(d.masterAddress));
}

TEST_F(ShippedSurface, KeysFiftyAndFiftyOneReachEveryWindowOfEveryTree)
{
    std::set<int> reached;
    for (int t = 0; t < int(d.trees.size()); ++t) {
        Route route = d.initialRoute;
        route[0] = uint8_t(t);
        for (int step = 0; step < 64; ++step) {
            reached.insert(WindowIndexOfRoute(d.trees, route));
            Route next;
            ASSERT_TRUE(SteppedRoute(d.trees, route, +1, false, &next));
            route = next;
            // Putting the tree index back keeps all 64 steps in tree t, even if a step has moved
            // on to another one.
            route[0] = uint8_t(t);
        }
    }
    // -1 is no index into the windows; left in the set it would raise the count by one and could
    // hide an unreached window.
    reached.erase(-1);
    EXPECT_EQ(reached.size(), d.windows.size());
}

}  // namespace
