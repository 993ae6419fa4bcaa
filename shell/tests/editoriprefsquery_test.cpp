// The preferences store: defaults, reads, writes and its stream form (golden bytes).
#include "shell/editoriprefsquery.h"

#include "host/hostinterfaces.h"
#include "shell/shellroot.h"

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>

namespace {

// The stream version decides how QVariant and QString are encoded, so it is pinned to Qt_3_3 here
// and in load(); the golden bytes below hold under that version only. A failed save is reported
// but doesn't stop the test, and the bytes written so far are still returned.
QByteArray saved(EditorIPrefsQuery& store)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_3_3);
    EXPECT_EQ(store.PQ_save(stream), S_OK);
    return bytes;
}

// Hands the store's answer back unchecked, since the tests use it for streams that must load and
// for streams that must fail.
HRESULT load(EditorIPrefsQuery& store, const QByteArray& bytes)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_3_3);
    return store.PQ_load(stream);
}

const QString NullGuidText = QStringLiteral("{00000000-0000-0000-0000-000000000000}");

struct DefaultCase {
    const char* name;
    int key;
    // An invalid QVariant means the key has no default.
    QVariant expected;
};

class FreshStoreTest : public testing::TestWithParam<DefaultCase> { };

TEST_P(FreshStoreTest, AnswersTheDefault)
{
    // A null root is enough wherever a test touches just the map: reading, writing and the stream
    // form never need the host.
    EditorIPrefsQuery store(nullptr);
    const QVariant value = store.PQ_get(GetParam().key);
    // Validity is checked on its own, so a key without a default and a default of 0 are told apart
    // without leaning on how QVariant compares an invalid value.
    EXPECT_EQ(value.isValid(), GetParam().expected.isValid());
    EXPECT_EQ(value, GetParam().expected);
}

// The keys are raw numbers, the same ones the stream form carries, so renumbering a preference
// shows up here. The two GUID keys default to the text of the null GUID, while 5, 512 and 516 have
// no default at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, FreshStoreTest,
    testing::Values(DefaultCase {"ConsoleId", 0, QVariant(0)}, DefaultCase {"Flag1", 1, QVariant(1)},
                    DefaultCase {"Flag4", 4, QVariant(1)}, DefaultCase {"Flag10", 10, QVariant(1)},
                    DefaultCase {"MidiInGuid", 8, QVariant(NullGuidText)},
                    DefaultCase {"MidiOutGuid", 9, QVariant(NullGuidText)}, DefaultCase {"Unlisted5", 5, QVariant()},
                    DefaultCase {"RemoteInGuid", 512, QVariant()}, DefaultCase {"DumpInterval", 516, QVariant()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditorIPrefsQueryTest, PortGuidFollowsTheGuidText)
{
    EditorIPrefsQuery store(nullptr);
    // The default text parses to a null QUuid, so an unset port needs no special answer.
    EXPECT_TRUE(store.PQ_portGuid(false).isNull());
    const QUuid port("{12345678-9ABC-DEF0-1234-56789ABCDEF0}");
    store.PQ_set(PrefMidiInGuid, port.toString());
    EXPECT_EQ(store.PQ_portGuid(false), port);
    // Setting the input GUID must not leak to the other side: false and true read separate
    // entries.
    EXPECT_TRUE(store.PQ_portGuid(true).isNull());
}

// A fresh store saves an empty map: the defaults are never written.
TEST(EditorIPrefsQueryTest, FreshStoreSavesNoEntries)
{
    EditorIPrefsQuery store(nullptr);
    EXPECT_EQ(saved(store).toHex(' '), QByteArray("00 00 00 00"));
}

// Count, then per entry in ascending key order the key and the variant in Qt 3's form:
// type 16 (int) or 3 (string, UTF-16 big-endian with its byte count).
TEST(EditorIPrefsQueryTest, SavesTheGoldenBytes)
{
    EditorIPrefsQuery store(nullptr);
    // Set in the order 12, then 0, so the ascending order in the bytes has to come from the store
    // and not from the calls.
    store.PQ_set(PrefMidiOutPortName, QStringLiteral("Ab"));
    store.PQ_set(PrefConsoleId, 5);
    // Count 2; key 0, type 0x10, value 5; then key 0x0c (12), type 3, a length of 4 bytes and the
    // units 0041 0062 for "Ab".
    EXPECT_EQ(saved(store).toHex(' '),
              QByteArray("00 00 00 02 "
                         "00 00 00 00 00 00 00 10 00 00 00 05 "
                         "00 00 00 0c 00 00 00 03 00 00 00 04 00 41 00 62"));
}

TEST(EditorIPrefsQueryTest, LoadReplacesTheMapAndDefaultsShowAgain)
{
    EditorIPrefsQuery store(nullptr);
    store.PQ_set(PrefConsoleId, 5);
    EXPECT_EQ(store.PQ_get(PrefConsoleId), QVariant(5));
    // A zero count is a complete, valid stream: it clears the 5 set above, where a stream cut
    // inside its count would leave the map alone.
    EXPECT_EQ(load(store, QByteArray::fromHex("00000000")), S_OK);
    EXPECT_EQ(store.PQ_get(PrefConsoleId), QVariant(0));
}

TEST(EditorIPrefsQueryTest, SavedMapLoadsIntoAnotherStore)
{
    EditorIPrefsQuery first(nullptr);
    first.PQ_set(PrefConsoleId, 7);
    first.PQ_set(PrefRemoteInGuid, QStringLiteral("{12345678-9ABC-DEF0-1234-56789ABCDEF0}"));
    first.PQ_set(PrefPresetVoicesLoaded, true);
    EditorIPrefsQuery second(nullptr);
    ASSERT_EQ(load(second, saved(first)), S_OK);
    EXPECT_EQ(second.PQ_get(PrefConsoleId), QVariant(7));
    EXPECT_EQ(second.PQ_get(PrefRemoteInGuid).toString(), QStringLiteral("{12345678-9ABC-DEF0-1234-56789ABCDEF0}"));
    // Read through toBool(), so the check doesn't depend on the type the value has after the trip.
    EXPECT_TRUE(second.PQ_get(PrefPresetVoicesLoaded).toBool());
}

struct BadStreamCase {
    const char* name;
    const char* hex;
};

class BadPreferenceStreamTest : public testing::TestWithParam<BadStreamCase> { };

// A stream the store did not write fails and keeps what the store held.
TEST_P(BadPreferenceStreamTest, FailsAndKeepsTheMap)
{
    EditorIPrefsQuery store(nullptr);
    // CountBeyondEntries holds one whole entry, key 0 with value 5, before it runs out. Finding 3
    // afterwards shows that entries read before the failure don't reach the map.
    store.PQ_set(PrefConsoleId, 3);
    EXPECT_EQ(load(store, QByteArray::fromHex(GetParam().hex)), E_FAIL);
    EXPECT_EQ(store.PQ_get(PrefConsoleId), QVariant(3));
}

// The counts and lengths here promise more than follows, such as 0x7fffffff entries with none
// behind them, or a string of 0x7ffffffe bytes with no text. ImageVariant and NestedList instead
// carry the types 15 and 2.
INSTANTIATE_TEST_SUITE_P(Cases, BadPreferenceStreamTest,
                         testing::Values(BadStreamCase {"Empty", ""}, BadStreamCase {"CutInCount", "0000"},
                                         BadStreamCase {"CountBeyondEntries", "00000002 00000000 00000010 00000005"},
                                         BadStreamCase {"HugeCount", "7fffffff"},
                                         BadStreamCase {"ImageVariant", "00000001 00000000 0000000f 00000000"},
                                         BadStreamCase {"NestedList", "00000001 00000000 00000002 00000001"},
                                         BadStreamCase {"StringLongerThanStream",
                                                        "00000001 00000000 00000003 7ffffffe"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Lives on the test's stack, so AddRef and Release keep no count and nothing deletes it. It knows
// one interface and answers E_NOINTERFACE with a null pointer for others.
class FakeHost : public IUnknown {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        ++queries;
        *object = iid == IID_IHXPropertySet ? this : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    // Counts refused queries as well, which lets a test prove that the host was not asked at all.
    int queries = 0;
};

class FakeRoot : public IShellRoot {
public:
    IUnknown* hostObject() override { return host; }
    IClientServices* clientServices() override { return nullptr; }
    IMemAPI* memoryApi() override { return nullptr; }
    IUnknown* identity() override { return nullptr; }
    IUnknown* host = nullptr;
};

TEST(EditorIPrefsQueryTest, QueryHostNeedsOutRootAndHost)
{
    FakeHost host;
    FakeRoot root;
    void* out = nullptr;
    EXPECT_EQ(EditorIPrefsQuery(nullptr).PQ_queryHost(&out), E_FAIL);
    EditorIPrefsQuery store(&root);
    EXPECT_EQ(store.PQ_queryHost(&out), E_FAIL);
    root.host = &host;
    // The null out pointer is refused although root and host are both there, and before the host
    // is queried, as the count of 0 shows.
    EXPECT_EQ(store.PQ_queryHost(nullptr), E_FAIL);
    EXPECT_EQ(host.queries, 0);
    EXPECT_EQ(store.PQ_queryHost(&out), S_OK);
    EXPECT_EQ(out, &host);
}

TEST(EditorIPrefsQueryTest, LayoutNeedsTheServer)
{
    FakeRoot root;
    EditorIPrefsQuery store(&root);
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The save runs over a root that answers null for its services, the load over no root at all;
    // both must come back with E_FAIL.
    EXPECT_EQ(store.PQ_saveLayout(stream), E_FAIL);
    EXPECT_EQ(EditorIPrefsQuery(nullptr).PQ_loadLayout(stream), E_FAIL);
}

} // namespace
