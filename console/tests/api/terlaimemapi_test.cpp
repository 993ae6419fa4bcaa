// The memory-API object over the shipped device model: values and what a write sends and
// alerts, ranges, texts, blocks, ports and the factory.
#include "console/api/terlamemapifactory.h"
#include "console/tests/api/apifixture.h"
#include "console/tests/fixtures/recordingport.h"
#include "memapi/memapishared.h"
#include "memapi/memapitask.h"
#include "memapi/stdimemapi.h"
#include "platform/threadstop.h"
#include "memapi/simplenotifier.h"
#include "utilities/iprefsquery.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Drives the memory API through its MAPI calls and checks the result from the far side: the
// facade's values, the bytes on a recording port, the dirty flags and the alerts of observers.
// Where a test records or counts, the setup comes before the write under test, so that nothing
// else lands in the record. The fixture tests get a fresh model each, while the lifetime and
// factory tests build their own application object and models because they also test how these
// end. The last tests add stub preferences, from which binding the device port takes its device
// number.
constexpr int kPart = 0x37;
constexpr int kVolume = 0x0D;
constexpr int kTaskLimitMs = 10000;

TEST_F(ApiFixture, AnEditOfAPartVolumePutsOneMessageOnThePortAndFiresItsNotifierOnce)
{
    // Seeded through the facade, which takes the part before the parameter (the API takes it
    // after), and before the port is bound: the 90 leaves no message in the recording and makes
    // the write of 100 a real change.
    ASSERT_TRUE(facade().SetValue(kPart, 1, kVolume, 90));
    RecordingPort port;
    ASSERT_EQ(api->MAPI_setPortAccessor(&port, nullptr, 0, nullptr), S_OK);
    ValueRecorder recorder;
    CSimpleNotifier* notifier = nullptr;
    ASSERT_EQ(CSimpleNotifier::Create(api, &recorder, "FEkMixPart/kPartVolume", 1, SLOT(valueChanged(int)), notifier),
              S_OK);
    ASSERT_TRUE(notifier->memAPIReady());

    EXPECT_EQ(api->MAPI_setValue(kPart, kVolume, 1, 100, api->MAPI_writeFlags(nullptr), 1), S_OK);

    // The address 37 01 0D is block, part and parameter, and 64 is the value 100. The byte before
    // F7 brings the sum from the address on to a multiple of 128: 55 + 1 + 13 + 100 = 169, and 169
    // + 87 (0x57) = 256.
    EXPECT_EQ(port.messages, QByteArrayList {"F0 7D 10 5A 37 01 0D 64 57 F7"});
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_EQ(recorder.last, 100);
    EXPECT_EQ(notifier->getValue(), 100);
}

struct RewriteCase {
    const char* label;
    int parameter;
    // Whether writing the value already held still goes out, dirties both states and alerts: the
    // bank bytes and the program number do, volume and pan do not.
    bool sent;
};

// GoogleTest finds this through the argument's namespace; without it a failing case would be
// printed as the raw bytes of the struct, its pointer included.
void PrintTo(const RewriteCase& c, std::ostream* os)
{
    *os << c.label;
}

class RewriteCases : public ApiFixture, public ::testing::WithParamInterface<RewriteCase> { };

TEST_P(RewriteCases, WritingTheCurrentValueSendsOnlyTheBankAndProgram)
{
    const RewriteCase& c = GetParam();
    RecordingPort port;
    api->MAPI_setPortAccessor(&port, nullptr, 0, nullptr);
    const int current = api->MAPI_getValue(kPart, c.parameter, 3, 0, nullptr);
    CountingObserver observer(api, kPart, c.parameter, 3);

    EXPECT_EQ(api->MAPI_setValue(kPart, c.parameter, 3, current, -1, 1), S_OK);

    EXPECT_EQ(!port.messages.isEmpty(), c.sent);
    EXPECT_EQ(companion().DSL_documentDirty(), c.sent) << "the host project's dirty state";
    EXPECT_EQ(companion().documentDirty(), c.sent) << "the document's dirty state";
    EXPECT_EQ(observer.alerts > 0, c.sent);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewriteCases,
                         ::testing::Values(RewriteCase {"Volume", kVolume, false}, RewriteCase {"Pan", 0x0E, false},
                                           RewriteCase {"BankMSB", 0, true}, RewriteCase {"BankLSB", 1, true},
                                           RewriteCase {"ProgramNumber", 2, true}),
                         [](const auto& info) { return std::string(info.param.label); });

struct SwitchByteCase {
    const char* label;
    int parameter;
    int firstBit;
};

void PrintTo(const SwitchByteCase& c, std::ostream* os)
{
    *os << c.label;
}

class SwitchByteCases : public ApiFixture, public ::testing::WithParamInterface<SwitchByteCase> { };

TEST_P(SwitchByteCases, AChangedSwitchByteAlertsItsEightSwitchBits)
{
    const SwitchByteCase& c = GetParam();
    std::vector<std::unique_ptr<CountingObserver>> bits;
    for (int bit = 0; bit < 24; ++bit)
        bits.push_back(std::make_unique<CountingObserver>(api, 2, bit, 4));
    // Watches one of the same bits for part 5, while the write goes to part 4, so it must stay
    // silent.
    CountingObserver otherPart(api, 2, c.firstBit, 5);
    const int current = api->MAPI_getValue(kPart, c.parameter, 4, 0, nullptr);

    // Flipping bit 0 makes the value differ whatever it was. One bit changes, yet the observers of
    // all eight bits of that byte must fire and the other sixteen stay quiet: parameter 32 alerts
    // bits 8 to 15.
    ASSERT_EQ(api->MAPI_setValue(kPart, c.parameter, 4, current ^ 0x01, -1, 1), S_OK);

    for (int bit = 0; bit < 24; ++bit) {
        const bool ofThisByte = bit >= c.firstBit && bit < c.firstBit + 8;
        EXPECT_EQ(bits[bit]->alerts > 0, ofThisByte) << "bit " << bit;
    }
    EXPECT_EQ(otherPart.alerts, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SwitchByteCases,
                         ::testing::Values(SwitchByteCase {"First", 31, 0}, SwitchByteCase {"Second", 32, 8},
                                           SwitchByteCase {"Third", 33, 16}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ApiFixture, ARefusedWriteFailsButStillMarksTheDocumentAndAlerts)
{
    // Parameter 0x3F of a part is no parameter of the map.
    CountingObserver observer(api, kPart, 0x7F, 0);
    // Only the return value tells of the refusal. The dirty flags and the alert follow the
    // attempt, so a caller can't infer from them that a value was stored.
    EXPECT_EQ(api->MAPI_setValue(kPart, 0x7F, 0, 5, -1, 1), E_FAIL);
    EXPECT_TRUE(companion().DSL_documentDirty());
    EXPECT_TRUE(companion().documentDirty());
    EXPECT_GT(observer.alerts, 0);
}

TEST_F(ApiFixture, ValuesAndRangesComeFromTheFacadeInTheDeviceOrder)
{
    ASSERT_TRUE(facade().SetValue(kPart, 6, kVolume, 77));
    HRESULT err = E_FAIL;
    EXPECT_EQ(api->MAPI_getValue(kPart, kVolume, 6, 0, &err), 77);
    EXPECT_EQ(err, S_OK);
    EXPECT_EQ(api->MAPI_minValue(kPart, kVolume, 6, nullptr), 0);
    EXPECT_EQ(api->MAPI_maxValue(kPart, kVolume, 6, nullptr), 127);
    EXPECT_EQ(api->MAPI_minValue(1, 0, 0, nullptr), 0) << "pseudo parameters are switches";
    EXPECT_EQ(api->MAPI_maxValue(1, 0, 0, nullptr), 1);
    EXPECT_EQ(api->MAPI_setValue(1, 0, 3, 1, -1, 1), S_OK);
    EXPECT_EQ(api->MAPI_getValue(1, 0, 3, 0, nullptr), 1) << "part 3 muted";
}

TEST_F(ApiFixture, FixedAnswers)
{
    HRESULT err = S_FALSE;
    for (int16_t element : {0, 1, 2, 0x36, 0x37, 200}) {
        EXPECT_EQ(api->MAPI_instanceCount(element, &err), 73) << element;
        EXPECT_EQ(err, S_OK);
    }
    EXPECT_EQ(api->MAPI_writeFlags(&err), -1);
    EXPECT_EQ(api->MAPI_localFlags(&err), 1);
    EXPECT_EQ(api->MAPI_extraFlags(&err), 0);
    // The loop left S_OK here, so the failure comes from at least one of the three flag calls,
    // whose returned numbers hold all the same.
    EXPECT_EQ(err, E_FAIL);
    EXPECT_EQ(api->MAPI_sampleRate(nullptr), 48000);
    EXPECT_EQ(api->MAPI_defaultValue(kPart, kVolume, 0, false, nullptr), 0);
    EXPECT_FALSE(api->MAPI_pasteCompatible(kPart, kVolume, 0, nullptr));
    EXPECT_EQ(api->MAPI_portChannelCount(), 2);
    EXPECT_EQ(api->MAPI_reserved23(0, 0, 0, 0), E_FAIL);
    EXPECT_EQ(api->MAPI_reserved61(0, 0), 1);
    EXPECT_EQ(api->MAPI_elementId(0, 0x12345678, nullptr), 0x5678);
}

TEST_F(ApiFixture, ATypedNumberIsNeverTurnedIntoZero)
{
    HRESULT err = S_OK;
    // The number comes back as 64 together with an error, so the error must not be taken to mean
    // that there is no value.
    EXPECT_EQ(api->MAPI_valueFromDisplay(5, 64.4f, &err), 64);
    EXPECT_NE(err, S_OK) << "no display style can be found from a table id";
}

TEST_F(ApiFixture, PortsOfTheTwoChannels)
{
    RecordingPort device;
    RecordingPort surface;
    EXPECT_EQ(api->MAPI_setPortAccessor(&device, nullptr, 0, nullptr), S_OK);
    EXPECT_EQ(api->MAPI_setPortAccessor(&surface, nullptr, 1, nullptr), S_OK);
    // Channels run from 0 to 1. A bad index is refused when setting a port, but gives a null port
    // when asking for one, for -1 as for 2.
    EXPECT_EQ(api->MAPI_setPortAccessor(&surface, nullptr, 2, nullptr), E_INVALIDARG);
    EXPECT_EQ(api->MAPI_portAccessor(0), &device);
    EXPECT_EQ(api->MAPI_portAccessor(1), &surface);
    EXPECT_EQ(api->MAPI_portAccessor(2), nullptr);
    EXPECT_EQ(api->MAPI_portAccessor(-1), nullptr);
    EXPECT_EQ(facade().MultiMap()->GetMidiPort(1), &surface);
    EXPECT_EQ(facade().VoiceMap()->GetMidiPort(0), &device);
    ASSERT_FALSE(surface.messages.isEmpty());
    EXPECT_EQ(surface.messages.first(), "F0 7D 10 2C 0E 00 F7") << "a bound surface port gets a full refresh";
    // Drops the refresh, so that anything recorded from here on could come only from the raw MIDI
    // below, which must go to channel 0 alone.
    surface.messages.clear();

    const uint8_t note[] = {0x90, 0x40, 0x7F};
    EXPECT_EQ(api->MAPI_sendMidi(note, 3), S_OK);
    EXPECT_EQ(device.messages, QByteArrayList {"90 40 7F"});
    EXPECT_TRUE(surface.messages.isEmpty());
}

TEST_F(ApiFixture, ValueTexts)
{
    QString text;
    // Common 0D is a reserved byte: no display style.
    EXPECT_EQ(api->MAPI_valueText(0, 0, &text, nullptr, 42, 0, 0x36, 0x0D), S_OK);
    EXPECT_EQ(text, "42");
    bool hasText = false;
    bool flag2 = false;
    EXPECT_EQ(api->MAPI_hasValueText(0x36, 0x0D, 0, &hasText, &flag2), S_OK);
    EXPECT_FALSE(hasText);
    EXPECT_TRUE(flag2) << "the compare mode, off, inverted";
    EXPECT_EQ(api->MAPI_hasValueText(kPart, kVolume, 0, &hasText, &flag2), S_OK);
    EXPECT_TRUE(hasText);
    EXPECT_EQ(api->MAPI_hasValueText(kPart, 0x7F, 0, &hasText, &flag2), E_FAIL) << "not a parameter";

    EXPECT_EQ(api->MAPI_valueText(0, 1, &text, nullptr, 0, 0, kPart, kVolume), S_OK);
    QString name;
    ASSERT_TRUE(facade().GetParamName(kPart, 0, kVolume, &name));
    EXPECT_EQ(text, name);
    EXPECT_FALSE(text.isEmpty());

    api->MAPI_valueText(2, 5, &text, nullptr, 0, 0, 0, 0);
    QString bank;
    facade().GetPartBankName(2, &bank);
    EXPECT_EQ(text, bank) << "kind 5: the bank of part 2";
    EXPECT_EQ(api->MAPI_valueText(0, 0, nullptr, nullptr, 0, 0, 0, 0), E_POINTER);
}

TEST_F(ApiFixture, BlocksAndBytes)
{
    EXPECT_EQ(api->MAPI_blockCount(nullptr), facade().GetBlockCount());
    EXPECT_GT(api->MAPI_blockCount(nullptr), 0);
    uint8_t address[3] = {0xAA, 0xAA, 0xAA};
    EXPECT_EQ(api->MAPI_paramAddress(0, 100000, address), 1) << "a parameter number the block lacks";
    const uint8_t bytes[] = {3, 9, 27};
    EXPECT_EQ(api->MAPI_byteAt(bytes, 2), 27);
    // A read of -1 has every bit set, so the mask 0x80 finds its bit, while the mask 0 below finds
    // none and fails.
    EXPECT_EQ(api->MAPI_testBlockByte(1, 0, 0, 0x80, 0), S_OK) << "the pseudo blocks read -1";
    EXPECT_EQ(api->MAPI_testBlockByte(1, 0, 0, 0, 0), E_FAIL);
}

TEST_F(ApiFixture, ResolveParamNameFillsTheFirstRecordOnly)
{
    TParamName records[] = {{"kMixPart/kPartVolume", -1, -1}, {"kMixPart/kPartPan", -1, -1}};
    // E_FAIL comes back although the first record was filled, so the caller must look at the
    // record, not at the result. The second stays at -1, the mark of an unresolved one.
    EXPECT_EQ(api->MAPI_resolveParamName(records), E_FAIL);
    EXPECT_EQ(records[0].element, 0x37);
    EXPECT_EQ(records[0].parameter, kVolume);
    EXPECT_EQ(records[1].element, -1);

    TParamName unknown[] = {{"kCommonMasterEF/kMEFType", -1, -1}};
    EXPECT_EQ(api->MAPI_resolveParamName(unknown), E_FAIL);
    EXPECT_EQ(unknown[0].element, -1) << "no address (0, 0) for a name nothing resolves";

    TParamName done[] = {{"kMixPart/kPartPan", 5, 5}};
    // A record that already has its numbers keeps them and counts as success, and so does a null
    // list.
    EXPECT_EQ(api->MAPI_resolveParamName(done), S_OK);
    EXPECT_EQ(done[0].parameter, 5);
    EXPECT_EQ(api->MAPI_resolveParamName(nullptr), S_OK);
}

TEST_F(ApiFixture, QueuedChangesReachTheirObserversThroughTheTask)
{
    CountingObserver observer(api, kPart, 0x0E, 4);
    facade().MultiMap()->QueueChange(kPart, 4, 0x0E);
    api->MAPI_task(nullptr)->alert();
    EXPECT_TRUE(observer.waitForAlert(kTaskLimitMs));
    EXPECT_EQ(observer.alerts, 1);
}

// A model whose task the test starts anew.
class TaskApi : public TerlaIMemAPI {
public:
    void dropTask() { stopTask(); }
};

// The scheduler's state letter of the thread of that name ('S' while it sleeps or waits);
// 0 when there is none.
char ThreadState(const QByteArray& name)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        QFile stat(tasks.filePath(tid + QStringLiteral("/stat")));
        // The kernel keeps at most 15 characters of a thread name, which is just the length of
        // TerlaMemAPITask; a longer name would never match. A thread that ends after the listing
        // fails to open and is passed over.
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The line reads like 123 (TerlaMemAPITask) S 1, and a name may itself hold a parenthesis,
        // so the last one is sought; the state letter stands two characters after it.
        const int close = int(line.lastIndexOf(')'));
        return close >= 0 && close + 2 < line.size() ? line.at(close + 2) : 0;
    }
    return 0;
}

// The object goes while its task waits for the API lock that the releasing thread holds:
// the task sees its stop without the lock and ends before the object is freed.
TEST(MemAPITaskLifetime, ATaskWaitingForTheLockEndsBeforeItsObjectGoes)
{
    int argc = 1;
    char name[] = "tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    auto* api = new TaskApi;
    api->dropTask();
    // Taken before the release, so that the lock can still be unlocked when the object is gone.
    const std::shared_ptr<MemAPIShared> shared = StdIMemAPI::sharedOf(api);
    ASSERT_NE(shared, nullptr);
    shared->lock.lock();
    ASSERT_NE(api->MAPI_task(nullptr), nullptr);
    // A new task's first step is the lock: asleep, it waits for it.
    char state = 0;
    for (int i = 0; i < kTaskLimitMs && state != 'S'; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state = ThreadState("TerlaMemAPITask");
    }
    ASSERT_EQ(state, 'S');
    // Released with the lock still held: a stop that the task could see only after taking the lock
    // would not be seen in time.
    api->Release();
    EXPECT_EQ(ReapLeftThreads(), 0) << "no task is left running past its object";
    shared->lock.unlock();
}

TEST(MemAPIFactory, EachQueryMakesANewIndependentModel)
{
    int argc = 1;
    char name[] = "tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    IUnknown* factory = MemAPI_Factory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(MemAPI_Factory(), factory) << "one factory per process";
    // Two calls gave two references to one object, so one is left and the factory lives on for the
    // queries.
    EXPECT_EQ(factory->Release(), 1u);

    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(factory->QueryInterface(IID_IMemAPI, &first), S_OK);
    ASSERT_EQ(factory->QueryInterface(IID_IMemAPI, &second), S_OK);
    ASSERT_NE(first, second);
    auto* a = static_cast<IMemAPI*>(first);
    auto* b = static_cast<IMemAPI*>(second);
    const int before = b->MAPI_getValue(kPart, kVolume, 0, 0, nullptr);
    EXPECT_EQ(a->MAPI_setValue(kPart, kVolume, 0, before == 5 ? 6 : 5, -1, 1), S_OK);
    EXPECT_EQ(b->MAPI_getValue(kPart, kVolume, 0, 0, nullptr), before);

    // Starts non-null to prove that a refused query clears it. Even IID_IUnknown is refused.
    void* other = &first;
    EXPECT_EQ(factory->QueryInterface(IID_IUnknown, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(factory->QueryInterface(IID_IMemAPI, nullptr), E_NOINTERFACE);

    EXPECT_EQ(a->Release(), 0u);
    EXPECT_EQ(b->Release(), 0u);
    EXPECT_EQ(factory->Release(), 0u);
    // The count reached 0 above, so this call must make a factory anew, with a single reference.
    IUnknown* fresh = MemAPI_Factory();
    EXPECT_EQ(fresh->Release(), 0u) << "a new factory after the last release";
}

TEST(MemAPIFactory, ModelsMadeAndReleasedOnSeveralThreads)
{
    int argc = 1;
    char name[] = "tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    std::vector<std::thread> threads;
    std::atomic<int> made {0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&made] {
            for (int i = 0; i < 2; ++i) {
                // Each round takes and drops its own reference, so the last release in one thread
                // can meet a new request in another.
                IUnknown* factory = MemAPI_Factory();
                void* model = nullptr;
                if (factory->QueryInterface(IID_IMemAPI, &model) == S_OK) {
                    ++made;
                    static_cast<IMemAPI*>(model)->Release();
                }
                factory->Release();
            }
        });
    }
    // Joined first, so that every deferred deletion has been posted before the events are sent; no
    // event loop runs here to do it.
    for (std::thread& thread : threads)
        thread.join();
    // Companions released off their thread go by deferred deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(made, 8);
}

} // namespace

namespace {

// The shell's preferences as far as binding the device port reads and writes them.
class StubPrefs : public IPrefsQuery {
public:
    QVariant PQ_get(int key) override { return values.value(key); }
    QUuid PQ_portGuid(bool) override { return QUuid(); }
    HRESULT PQ_set(int key, const QVariant& value) override
    {
        values.insert(key, value);
        return S_OK;
    }
    HRESULT PQ_queryHost(void**) override { return E_FAIL; }
    HRESULT PQ_save(QDataStream&) override { return E_NOTIMPL; }
    HRESULT PQ_load(QDataStream&) override { return E_NOTIMPL; }
    HRESULT PQ_saveLayout(QDataStream&) override { return E_NOTIMPL; }
    HRESULT PQ_loadLayout(QDataStream&) override { return E_NOTIMPL; }
    QMap<int, QVariant> values;
};

TEST_F(ApiFixture, BindingTheDevicePortTakesTheDeviceNumberFromThePreferences)
{
    RecordingPort port;
    StubPrefs prefs;
    prefs.values.insert(PrefConsoleId, 0x25);
    ASSERT_EQ(api->MAPI_setPortAccessor(&port, &prefs, 0, nullptr), S_OK);
    EXPECT_EQ(api->MAPI_prefs(), &prefs);
    EXPECT_EQ(prefs.values.value(PrefPresetVoicesLoaded), QVariant(0)) << "no preset voices received yet";
    ASSERT_TRUE(facade().SetValue(kPart, 1, kVolume, 90));
    // 0x25 lends only its low four bits: 0x10 + 5 = 0x15. The value 90 is 5A, and 55 + 1 + 13 + 90
    // + 97 (0x61) = 256 closes the checksum.
    EXPECT_EQ(port.TakeMessages(), QByteArrayList {"F0 7D 15 5A 37 01 0D 5A 61 F7"}) << "device number 5 of 0x25";
}

TEST_F(ApiFixture, ANewDocumentKeepsThePortsAndTheDeviceNumber)
{
    RecordingPort port;
    StubPrefs prefs;
    prefs.values.insert(PrefConsoleId, 3);
    api->MAPI_setPortAccessor(&port, &prefs, 0, nullptr);
    companion().fileNew();
    ASSERT_TRUE(facade().SetValue(kPart, 1, kVolume, 90));
    // One message in all: neither the binding nor the new document put any on this port.
    ASSERT_EQ(port.messages.size(), 1);
    EXPECT_TRUE(port.messages.at(0).startsWith("F0 7D 13 5A")) << port.messages.at(0).toStdString();
}

} // namespace
