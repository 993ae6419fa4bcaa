/*
 * Drives the host's property set as a plug-in would, by GUID, size and raw buffer, and compares
 * the results with the host-side accessors. A value set through the interface is read back from
 * the host's properties, and one set on the host side is read through the interface. Sizes must
 * match exactly, because the buffer carries no type. The surface setup also carries a pointer, so
 * its tests follow who frees the block behind it, and the fixture expects no live block before and
 * after each test.
 */
#include "host/hostobject.h"
#include "host/tests/hosttestobjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

class HostPropertySetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A block left over from before would make the check in TearDown blame the wrong test.
        ASSERT_EQ(CoTaskMemLiveBlocks(), 0);
        host = HostObject::create(loopbackPairs(1));
        ASSERT_EQ(host->QueryInterface(IID_IHXPropertySet, reinterpret_cast<void**>(&properties)), S_OK);
    }
    void TearDown() override
    {
        properties->Release();
        host->Release();
        EXPECT_EQ(CoTaskMemLiveBlocks(), 0);
    }

    // The plug-in's calls: get with (id, 0, 0, 0, size, buffer), set with (id, 0, 0, size, buffer).
    HRESULT get(const GUID& id, void* buffer, ULONG size) { return properties->GetProperty(id, 0, 0, nullptr, size, buffer); }
    HRESULT set(const GUID& id, const void* buffer, ULONG size) { return properties->SetProperty(id, 0, 0, size, buffer); }

    HostObject* host = nullptr;
    IHXPropertySet* properties = nullptr;
};

TEST_F(HostPropertySetTest, EveryPropertyIsListedWithItsSizeAndRefusesOtherSizes)
{
    // The order counts as well: the loop expects GetPropertyId to list the properties in this
    // sequence.
    const struct {
        GUID id;
        ULONG size;
    } expected[] = {
        {HostPropertyInputMode, sizeof(HostInputModeProperty)},
        {HostPropertySurfaceFlag, sizeof(HostSurfaceFlagProperty)},
        {HostPropertySurfaceSetup, sizeof(HostSurfaceSetupProperty)},
    };
    ULONG index = 0;
    for (const auto& property : expected) {
        GUID id{};
        EXPECT_EQ(properties->GetPropertyId(index++, &id), S_OK);
        EXPECT_EQ(id, property.id);
        ULONG size = 0;
        EXPECT_EQ(properties->QuerySupport(property.id, &size), S_OK);
        EXPECT_EQ(size, property.size);

        char buffer[32] = {};
        // One byte too few and one too many are both refused, so a larger buffer is not accepted
        // as room to spare.
        EXPECT_EQ(get(property.id, buffer, property.size - 1), E_INVALIDARG);
        EXPECT_EQ(get(property.id, buffer, property.size + 1), E_INVALIDARG);
        EXPECT_EQ(set(property.id, buffer, property.size + 1), E_INVALIDARG);
        // The second argument must be zero; with 1 the call fails although id, size and buffer are
        // right.
        EXPECT_EQ(properties->GetProperty(property.id, 1, 0, nullptr, property.size, buffer), E_INVALIDARG);
        EXPECT_EQ(get(property.id, nullptr, property.size), E_POINTER);
    }
    GUID past{};
    // The loop left index at 3, one past the last property. The end of the list is S_FALSE, not an
    // error.
    EXPECT_EQ(properties->GetPropertyId(index, &past), S_FALSE);

    const GUID unknown = {0x1AE9CE8C, 0x2915, 0x4606, {0, 0, 0, 0, 0, 0, 0, 0}};
    int32_t value = 0;
    // An unknown id has its own error, so a caller can tell a missing property from a wrong size,
    // which gives E_INVALIDARG.
    EXPECT_EQ(get(unknown, &value, sizeof(value)), HOST_E_PROPERTYUNKNOWN);
    EXPECT_EQ(set(unknown, &value, sizeof(value)), HOST_E_PROPERTYUNKNOWN);
    EXPECT_EQ(properties->QuerySupport(unknown, nullptr), HOST_E_PROPERTYUNKNOWN);
}

TEST_F(HostPropertySetTest, InputModeIsSavedClearedAndRestoredAsAPluginDoesAroundARequest)
{
    // The reserved words get nonzero values so that losing them on the way would show.
    const HostInputModeProperty initial{1, {7, 9}};
    ASSERT_GE(set(HostPropertyInputMode, &initial, sizeof(initial)), 0);

    HostInputModeProperty saved{};
    ULONG returned = 0;
    ASSERT_GE(properties->GetProperty(HostPropertyInputMode, 0, 0, &returned, sizeof(saved), &saved), 0);
    // The number of bytes written is reported only when a pointer is given; the helper get passes
    // null for it.
    EXPECT_EQ(returned, sizeof(saved));
    EXPECT_EQ(std::memcmp(&saved, &initial, sizeof(saved)), 0);

    // Set replaces the whole record, so the change starts from the saved copy and touches the mode
    // alone. The 9 checked below is still there for that reason.
    HostInputModeProperty cleared = saved;
    cleared.mode = 0;
    ASSERT_GE(set(HostPropertyInputMode, &cleared, sizeof(cleared)), 0);
    EXPECT_EQ(host->properties().inputMode().mode, 0);
    EXPECT_EQ(host->properties().inputMode().reserved[1], 9);

    ASSERT_GE(set(HostPropertyInputMode, &saved, sizeof(saved)), 0);
    const HostInputModeProperty restored = host->properties().inputMode();
    // Comparing the whole record covers the reserved words along with the mode.
    EXPECT_EQ(std::memcmp(&restored, &initial, sizeof(restored)), 0);
}

TEST_F(HostPropertySetTest, SurfaceFlagReadsWhatTheHostSet)
{
    // Going 1, 0, 1 shows that the flag can be set, cleared and set again, which a single value
    // could not.
    for (const HostSurfaceFlagProperty flag : {1, 0, 1}) {
        host->properties().setSurfaceFlag(flag);
        // Starts at -1, which is neither flag value, so a get that writes nothing is noticed.
        HostSurfaceFlagProperty value = -1;
        ASSERT_GE(get(HostPropertySurfaceFlag, &value, sizeof(value)), 0);
        EXPECT_EQ(value, flag);
    }
}

TEST_F(HostPropertySetTest, SurfaceSetupHandsOutAPortRecordForTheReceiverToFree)
{
    host->properties().setSurfaceSetup(HostSurfaceSetup{HostSurfaceModePluginPorts, 3, 4});
    HostSurfaceSetupProperty setup{};
    ASSERT_GE(get(HostPropertySurfaceSetup, &setup, sizeof(setup)), 0);
    EXPECT_EQ(setup.mode, HostSurfaceModePluginPorts);
    // A nonzero ownsData tells the receiver that the block behind ports is its own to free.
    ASSERT_NE(setup.ownsData, 0);
    ASSERT_NE(setup.ports, nullptr);
    int32_t numbers[2];
    // Reads by raw offset and not through the struct, so the layout itself is pinned: the input
    // number at byte 0 and the output number at byte 16, after three reserved words of four bytes.
    std::memcpy(&numbers[0], reinterpret_cast<const char*>(setup.ports), 4);
    std::memcpy(&numbers[1], reinterpret_cast<const char*>(setup.ports) + 16, 4);
    EXPECT_EQ(numbers[0], 3);
    EXPECT_EQ(numbers[1], 4);
    // The setup lies in the caller's buffer, so the port record is the single block allocated.
    EXPECT_EQ(CoTaskMemLiveBlocks(), 1);
    CoTaskMemFree(setup.ports);

    // Without ports there is nothing to free.
    host->properties().setSurfaceSetup(HostSurfaceSetup{1, 0, 0});
    // setup still holds the pointer freed above; the null expected below proves that the call
    // overwrites it even when there are no ports.
    ASSERT_GE(get(HostPropertySurfaceSetup, &setup, sizeof(setup)), 0);
    EXPECT_EQ(setup.mode, 1);
    EXPECT_EQ(setup.ownsData, 0);
    EXPECT_EQ(setup.ports, nullptr);

    // A record the host receives with owned data is freed by the host.
    auto* ports = static_cast<HostSurfacePorts*>(CoTaskMemAlloc(sizeof(HostSurfacePorts)));
    *ports = HostSurfacePorts{5, {0, 0, 0}, 6};
    // The 1 is ownsData and hands the block to the host. The test must not free it after the set;
    // TearDown finds it if nobody did.
    const HostSurfaceSetupProperty given{HostSurfaceModePluginPorts, 1, ports};
    ASSERT_GE(set(HostPropertySurfaceSetup, &given, sizeof(given)), 0);
    // The host keeps the two port numbers and not the pointer, so they remain readable after the
    // block is gone.
    const HostSurfaceSetup kept = host->properties().surfaceSetup();
    EXPECT_EQ(kept.mode, HostSurfaceModePluginPorts);
    EXPECT_EQ(kept.inputPort, 5);
    EXPECT_EQ(kept.outputPort, 6);
}
