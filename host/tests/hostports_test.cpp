/*
 * Checks how the host numbers and identifies its MIDI ports, hands them out as lists and keeps
 * track of who uses them. Port names come from a backend into the port table, which gives each
 * port a number by position and a GUID that outlasts changes of position. The list interface
 * copies the table into task memory that the receiver frees, while the usage interface records
 * claims by port, user and user index. The live block count runs through the tests as the measure
 * of ownership: whatever crosses the interface must be freed by the side that received it.
 */
#include "host/hostobject.h"
#include "host/taskstring.h"
#include "hosttestobjects.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <set>

namespace {

// Owns the host reference that create returns and gives it back at the end of the scope.
// Interfaces obtained through query carry a reference of their own, which the caller must release.
struct HostRef {
    explicit HostRef(std::unique_ptr<HostMidiBackend> backend) : host(HostObject::create(std::move(backend))) {}
    ~HostRef() { host->Release(); }
    template <class Interface>
    Interface* query(REFIID iid)
    {
        // Stays null if the query fails, so a caller does not get an uninitialized pointer.
        Interface* object = nullptr;
        EXPECT_EQ(host->QueryInterface(iid, reinterpret_cast<void**>(&object)), S_OK);
        return object;
    }
    HostObject* host;
};

PortList portList(IHXPortList* ports, bool output)
{
    // The count starts at 99 so that a call which leaves the list untouched cannot pass for an
    // empty one.
    PortList list{99, nullptr};
    EXPECT_EQ(ports->GetPortList(output ? TRUE : FALSE, &list), S_OK);
    return list;
}

} // namespace

TEST(PortList, RoundTripHandsOutNumberedNamedPortsAndEveryBlockIsFreed)
{
    // The count is process-wide, so the test starts by making sure that nothing is left from an
    // earlier one.
    ASSERT_EQ(CoTaskMemLiveBlocks(), 0);
    {
        HostRef ref(loopbackPairs(3));
        IHXPortList* ports = ref.query<IHXPortList>(IID_IHXPortList);
        std::set<GUID> ids;
        for (const bool output : {false, true}) {
            PortList list = portList(ports, output);
            ASSERT_EQ(list.count, 3u);
            for (uint32_t i = 0; i < list.count; ++i) {
                const PortRecord& record = list.ports[i];
                // Numbers start at 1 in either direction, so index 0 is port 1, "Loopback 1".
                EXPECT_EQ(record.number, static_cast<int32_t>(i + 1));
                EXPECT_EQ(QString::fromUtf16(record.name), QStringLiteral("Loopback %1").arg(i + 1));
                // The GUID can be computed again from direction, name and occurrence. The names
                // differ here, so each is occurrence 0.
                EXPECT_EQ(record.id, HostPortTable::portGuid(output, QString::fromUtf16(record.name), 0));
                ids.insert(record.id);
            }
            EXPECT_GT(CoTaskMemLiveBlocks(), 0);
            FreePortList(&list);
            EXPECT_EQ(CoTaskMemLiveBlocks(), 0);
            // Freeing also resets the count, so the list does not go on describing records that
            // are gone.
            EXPECT_EQ(list.count, 0u);
        }
        // Inputs and outputs share the three names, so six different ids prove that the direction
        // is part of the GUID.
        EXPECT_EQ(ids.size(), 6u) << "every port of either direction has a GUID of its own";
        ports->Release();
    }
    EXPECT_EQ(CoTaskMemLiveBlocks(), 0);
}

TEST(PortList, NoPortsGiveAnEmptyListWithoutBlocks)
{
    HostRef ref(loopbackPairs(0));
    IHXPortList* ports = ref.query<IHXPortList>(IID_IHXPortList);
    const PortList list = portList(ports, false);
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.ports, nullptr);
    EXPECT_EQ(CoTaskMemLiveBlocks(), 0);
    EXPECT_EQ(ports->GetPortList(FALSE, nullptr), E_POINTER);
    ports->Release();
}

TEST(HostPortTable, GuidsFollowDirectionNameAndOccurrenceAndSurviveARestart)
{
    HostPortTable first;
    HostPortTable second;
    // "Synth" stands twice on purpose: only its occurrence, 0 or 1, can tell the two apart.
    const QStringList names{"Synth", "Surface", "Synth"};
    first.update(names, names);
    // The extra input moves the first "Synth" from number 1 to 2, but it is still occurrence 0 of
    // its name and keeps its GUID.
    second.update(QStringList{"Other"} + names, names);

    // Another host object (a later run) with more ports in front finds the same GUIDs.
    for (const bool output : {false, true}) {
        for (const HostPort& port : first.ports(output)) {
            const std::optional<HostPort> again = second.portById(port.id);
            ASSERT_TRUE(again.has_value());
            EXPECT_EQ(again->name, port.name);
            EXPECT_EQ(again->output, output);
        }
    }
    const QList<HostPort> inputs = first.ports(false);
    EXPECT_NE(inputs[0].id, inputs[2].id) << "two ports of the same name";
    EXPECT_NE(first.ports(true)[0].id, inputs[0].id) << "input and output of the same name";
    EXPECT_FALSE(first.update(names, names)) << "same ports, no change";
    // The inputs are the same and only the outputs lose their first name; a change in one
    // direction is enough for true.
    EXPECT_TRUE(first.update(names, names.mid(1)));
}

class HostPortUsageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usage = ref.query<IHXPortUsage>(IID_IHXPortUsage);
        const HostPortTable& table = ref.host->ports();
        in1 = table.portByNumber(false, 1)->id;
        in2 = table.portByNumber(false, 2)->id;
        out1 = table.portByNumber(true, 1)->id;
    }
    void TearDown() override
    {
        usage->Release();
        // The fixture's host is still alive here, so a count of zero also means that its usage
        // records keep no block of task memory.
        EXPECT_EQ(CoTaskMemLiveBlocks(), 0) << "every suffix handed to the host is freed";
    }
    HRESULT use(int32_t operation, const GUID& port, const char16_t* suffix, IUnknown* user, int32_t index)
    {
        // UsePort takes over the suffix block, so it is not freed here. A fresh block is made for
        // each call, and a null suffix stays null.
        char16_t* owned = suffix ? HostTaskString(QString::fromUtf16(suffix)) : nullptr;
        return usage->UsePort(operation, port, owned, EditorClass, user, index);
    }

    static constexpr CLSID EditorClass = {0x12345678, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
    HostRef ref{loopbackPairs(2)};
    IHXPortUsage* usage = nullptr;
    GUID in1{}, in2{}, out1{};
    // Only the identity of this object matters; claims are told apart by user pointer and user
    // index.
    TestNotificationSink editor; // stands for the plug-in's identity
    TestNotificationSink other;
};

TEST_F(HostPortUsageTest, AcquireIsGrantedForKnownPortsAndReleaseGivesThemBack)
{
    // No port has this GUID, so the refusal comes from the port lookup; the operation and the user
    // are valid.
    const GUID unknown = {0xDEAD, 0, 0, {0}};
    EXPECT_LT(use(HostPortAcquire, unknown, nullptr, &editor, -1), 0) << "a port the host does not have";
    EXPECT_LT(use(HostPortAcquire, in1, nullptr, nullptr, -1), 0) << "no user";
    EXPECT_LT(use(7, in1, nullptr, &editor, -1), 0) << "no such operation";

    EXPECT_EQ(use(HostPortAcquire, in1, nullptr, &editor, -1), S_OK);
    // Only the sign is checked, so any success code will do for a repeated claim.
    EXPECT_GE(use(HostPortAcquire, in1, nullptr, &editor, -1), 0) << "asking again is granted too";
    EXPECT_EQ(use(HostPortAcquire, in1, u"- Remote", &editor, 0), S_OK) << "the same plug-in under another user index";
    EXPECT_EQ(use(HostPortAcquire, in1, nullptr, &other, -1), S_OK) << "ports are shared";
    EXPECT_EQ(usage->IsPortHeld(in1, &editor, -1), S_OK);

    ULONG users = 0;
    EXPECT_EQ(usage->GetPortUserCount(in1, &users), S_OK);
    // Three and not four: (editor, -1), (editor, 0) and (other, -1). The repeated acquire added no
    // entry.
    EXPECT_EQ(users, 3u);
    CLSID userClass{};
    int32_t userIndex = 9;
    char16_t* suffix = nullptr;
    // Users are listed in the order they acquired, from 0, so index 1 is the editor under user
    // index 0. The suffix comes back as a new block for the caller to free.
    EXPECT_EQ(usage->GetPortUser(in1, 1, &userClass, &userIndex, &suffix), S_OK);
    EXPECT_EQ(userClass, EditorClass);
    EXPECT_EQ(userIndex, 0);
    ASSERT_NE(suffix, nullptr);
    EXPECT_EQ(QString::fromUtf16(suffix), QStringLiteral("- Remote"));
    CoTaskMemFree(suffix);
    // With three users the last valid index is 2, so 3 is the first one refused.
    EXPECT_EQ(usage->GetPortUser(in1, 3, nullptr, nullptr, nullptr), E_INVALIDARG);

    // One release is enough although this user acquired twice: claims are not counted per acquire.
    EXPECT_EQ(use(HostPortRelease, in1, nullptr, &editor, -1), S_OK);
    EXPECT_EQ(usage->IsPortHeld(in1, &editor, -1), S_FALSE);
    EXPECT_EQ(usage->IsPortHeld(in1, &editor, 0), S_OK) << "the other user index keeps its port";
    EXPECT_EQ(use(HostPortRelease, in1, nullptr, &editor, -1), S_FALSE) << "nothing left to release";

    // ReleaseUser names no port and no index. It takes the editor's remaining claim under index 0
    // and leaves the other user's alone.
    EXPECT_EQ(usage->ReleaseUser(&editor), S_OK);
    EXPECT_EQ(usage->IsPortHeld(in1, &editor, 0), S_FALSE);
    EXPECT_EQ(usage->IsPortHeld(in1, &other, -1), S_OK);
}

TEST_F(HostPortUsageTest, ChangeMovesTheUsersPortOfThatDirection)
{
    ASSERT_EQ(use(HostPortAcquire, in1, nullptr, &editor, -1), S_OK);
    ASSERT_EQ(use(HostPortAcquire, out1, nullptr, &editor, -1), S_OK);
    // The call names only the new port. The old one, in1, is found by user, user index and the
    // direction of in2, which is why out1 is not touched.
    EXPECT_EQ(use(HostPortChange, in2, nullptr, &editor, -1), S_OK);

    EXPECT_EQ(usage->IsPortHeld(in1, &editor, -1), S_FALSE);
    EXPECT_EQ(usage->IsPortHeld(in2, &editor, -1), S_OK);
    EXPECT_EQ(usage->IsPortHeld(out1, &editor, -1), S_OK) << "the output stays";

    // A user without a port of that direction gets it as by an acquire.
    EXPECT_EQ(use(HostPortChange, in2, nullptr, &other, 0), S_OK);
    EXPECT_EQ(usage->IsPortHeld(in2, &other, 0), S_OK);
}

TEST(HostPortUsage, APortThatWentAwayCanStillBeReleasedButNotAcquired)
{
    auto scripted = std::make_unique<ScriptedBackend>();
    scripted->inputs = {"In A", "In B"};
    ScriptedBackend* backend = scripted.get();
    HostRef ref(std::move(scripted));
    IHXPortUsage* usage = ref.query<IHXPortUsage>(IID_IHXPortUsage);
    TestNotificationSink user;
    // The id is copied before the refresh, because number 2 no longer exists afterwards.
    const GUID gone = ref.host->ports().portByNumber(false, 2)->id;
    ASSERT_EQ(usage->UsePort(HostPortAcquire, gone, nullptr, GUID_NULL, &user, -1), S_OK);

    backend->inputs = {"In A"};
    ASSERT_TRUE(ref.host->refreshPorts());
    // User index 0 makes this a new claim, not a repeat of the one still held under -1.
    EXPECT_LT(usage->UsePort(HostPortAcquire, gone, nullptr, GUID_NULL, &user, 0), 0);
    // Release must work from the usage record and not from the port table, or a user could never
    // let go of an unplugged port.
    EXPECT_EQ(usage->UsePort(HostPortRelease, gone, nullptr, GUID_NULL, &user, -1), S_OK);
    EXPECT_EQ(usage->IsPortHeld(gone, &user, -1), S_FALSE);
    usage->Release();
}
