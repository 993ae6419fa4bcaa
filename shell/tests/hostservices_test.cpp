// The root's host-facing sub-objects: the state in the host's stream, the recall services,
// the host's notifications and the property-page list.
#include "shell/tests/rootfixture.h"

#include "console/state/savedstateform.h"
#include "platform/memorystream.h"
#include "platform/persist.h"
#include "platform/propertypage.h"
#include "shell/editorclsid.h"
#include "shell/editoriprefsquery.h"
#include "shell/tests/watchedhost.h"
#include "shell/tinputoutput.h"
#include "platform/streamobject.h"

#include <QCoreApplication>

#include <future>
#include <thread>

namespace {

// The caller owns the reference that QueryInterface added and must release it. The cast from void*
// is only right when iid is the id of Interface; nothing checks that the two match.
template <typename Interface> Interface* query(CompIHXInitialise* root, REFIID iid)
{
    void* object = nullptr;
    EXPECT_EQ(root->QueryInterface(iid, &object), S_OK);
    return static_cast<Interface*>(object);
}

// Returns the whole stream whatever its position was, and leaves the position at the end, so a
// caller that wants to load from the same stream has to seek back first. Stat's flag 1 asks for no
// name, which leaves no string to free.
QByteArray streamBytes(MemoryStream* stream)
{
    STATSTG stat {};
    stream->Stat(&stat, 1);
    LARGE_INTEGER start {0};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    QByteArray bytes(int(stat.cbSize.QuadPart), 0);
    ULONG done = 0;
    stream->Read(bytes.data(), ULONG(bytes.size()), &done);
    return bytes;
}

// Holds one reference to each of two interfaces of a root that is not initialised yet; a test that
// needs the memory API calls initialise() itself.
class HostServicesTest : public RootFixture {
protected:
    void SetUp() override
    {
        // The base comes first because it makes the root queried below; TearDown goes the other
        // way and gives both references back before the base takes the root down.
        RootFixture::SetUp();
        persist = query<IPersistStream>(root, IID_IPersistStream);
        services = query<IHXServices>(root, IID_IHXServices);
    }
    void TearDown() override
    {
        persist->Release();
        services->Release();
        RootFixture::TearDown();
    }

    IPersistStream* persist = nullptr;
    IHXServices* services = nullptr;
};

TEST_F(HostServicesTest, SizeAndClass)
{
    ULARGE_INTEGER size {};
    EXPECT_EQ(persist->GetSizeMax(&size), S_OK);
    // 16 MiB, the bound that the Over16MiB case further down passes by one byte with 0x01000001.
    EXPECT_EQ(size.QuadPart, 16777216u);
    EXPECT_EQ(persist->GetSizeMax(nullptr), E_FAIL);
    CLSID id = GUID_NULL;
    EXPECT_EQ(persist->GetClassID(&id), S_OK);
    EXPECT_EQ(id, CLSID_EditorComponent);
}

// Without a stream form of its own the memory API's state is framed by its byte count.
TEST_F(HostServicesTest, ShellFramesTheStateWithItsLength)
{
    ASSERT_EQ(initialise(), S_OK);
    api()->stateToSave = QByteArray(300, '\x5A');
    MemoryStream* stream = MemoryStream::Create();
    ASSERT_EQ(persist->Save(stream, TRUE), S_OK);
    const QByteArray bytes = streamBytes(stream);
    // 300 is 0x12c, written as four bytes with the highest first.
    EXPECT_EQ(bytes.left(4).toHex(), QByteArray("0000012c"));
    EXPECT_EQ(bytes.mid(4), api()->stateToSave);
    LARGE_INTEGER start {0};
    // streamBytes() left the position at the end, where Load would find no length to read.
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    ASSERT_EQ(persist->Load(stream), S_OK);
    ASSERT_EQ(api()->loadedStates.size(), 1u);
    EXPECT_EQ(api()->loadedStates[0], api()->stateToSave);
    stream->Release();
}

struct FramedSaveCase {
    const char* name;
    uint64_t limit; // bytes the host's stream takes; 0 all
    BOOL clearDirty;
    HRESULT result;
    // S_OK means dirty and S_FALSE means clean.
    HRESULT dirtyAfter; // IsDirty's answer
};

class FramedSaveTest : public HostServicesTest, public testing::WithParamInterface<FramedSaveCase> { };

// The document is clean only once the whole state is in the host's stream, and only when the
// host asked for it.
TEST_P(FramedSaveTest, ClearsTheDirtyFlagOnlyAfterTheWrite)
{
    ASSERT_EQ(initialise(), S_OK);
    api()->stateToSave = QByteArray(300, '\x5A');
    // The flag is set on the memory API's document and read back through the host's interface, so
    // the first IsDirty check proves that the two are connected before Save is tried.
    api()->document.DSL_setDocumentDirty(true);
    EXPECT_EQ(persist->IsDirty(), S_OK);
    MemoryStream* stream = MemoryStream::Create();
    if (GetParam().limit)
        stream->SetMaximumSize(GetParam().limit);
    EXPECT_EQ(persist->Save(stream, GetParam().clearDirty), GetParam().result);
    EXPECT_EQ(persist->IsDirty(), GetParam().dirtyAfter);
    stream->Release();
}

// With a limit of 100 the four length bytes fit, but at most 96 of the 300 state bytes do. Save
// then answers S_FALSE, which COM counts as a success code, so a caller that tests only for
// failure would miss it; the flag stays set although clearing was asked for.
INSTANTIATE_TEST_SUITE_P(Cases, FramedSaveTest,
                         testing::Values(FramedSaveCase {"Whole", 0, TRUE, S_OK, S_FALSE},
                                         FramedSaveCase {"WholeKeepingTheFlag", 0, FALSE, S_OK, S_OK},
                                         FramedSaveCase {"StreamFullInTheState", 100, TRUE, S_FALSE, S_OK}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FramedCase {
    const char* name;
    QByteArray bytes;
};

class BadFramingTest : public HostServicesTest, public testing::WithParamInterface<FramedCase> { };

TEST_P(BadFramingTest, LoadsNothing)
{
    ASSERT_EQ(initialise(), S_OK);
    MemoryStream* stream = MemoryStream::Create(GetParam().bytes.constData(), size_t(GetParam().bytes.size()));
    // Any answer but S_OK will do; what matters is that the memory API is handed nothing, not even
    // the part that was there.
    EXPECT_NE(persist->Load(stream), S_OK);
    EXPECT_TRUE(api()->loadedStates.empty());
    stream->Release();
}

// LongerThanStream announces 0x12c, or 300, bytes and has 4. Over16MiB announces 16777217 and has
// 64, so it is too short as well as too long; StateBoundaryTest puts every announced byte behind
// an over-long length.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFramingTest,
    testing::Values(FramedCase {"Empty", QByteArray()}, FramedCase {"CutLength", QByteArray::fromHex("0000")},
                    FramedCase {"LongerThanStream", QByteArray::fromHex("0000012c41424344")},
                    FramedCase {"Over16MiB", QByteArray::fromHex("01000001") + QByteArray(64, 'x')}),
    [](const auto& info) { return std::string(info.param.name); });

// A load before Initialise keeps its bytes until the memory API exists.
TEST_F(HostServicesTest, LoadBeforeInitialiseRunsOnceTheApiExists)
{
    // Length 3, then 41 42 43, the letters "ABC".
    const QByteArray framed = QByteArray::fromHex("00000003414243");
    MemoryStream* stream = MemoryStream::Create(framed.constData(), size_t(framed.size()));
    EXPECT_EQ(persist->Load(stream), S_OK);
    // The stream is given up before Initialise, so the pending load can't count on the test's
    // reference to it.
    stream->Release();
    ASSERT_EQ(initialise(), S_OK);
    // An empty job used as a barrier: the checks below rely on the GUI thread having finished what
    // it was handed earlier.
    ASSERT_TRUE(runOnGui([] {}));
    ASSERT_EQ(api()->loadedStates.size(), 1u);
    EXPECT_EQ(api()->loadedStates[0], QByteArray("ABC"));
}

// Both forms of the state, of the longest length and one byte more, loaded at once and
// deferred to the memory API: both ways take the same states.
struct BoundaryCase {
    const char* name;
    // True puts a four-byte tag and a four-byte version before the length; false starts with the
    // length itself.
    bool currentForm;
    uint32_t length;
    // True calls Load before Initialise, so the bytes have to wait for the memory API.
    bool deferred;
    bool loads;
};

class StateBoundaryTest : public HostServicesTest, public testing::WithParamInterface<BoundaryCase> { };

TEST_P(StateBoundaryTest, DirectAndDeferredLoadsTakeTheSameStates)
{
    const BoundaryCase& c = GetParam();
    // Has to be set before Initialise, during which the factory makes the memory API.
    factory->currentForm = c.currentForm;
    QByteArray bytes = c.currentForm ? QByteArray(SavedStateForm::Tag, 4) + QByteArray(SavedStateForm::Version, 4) : QByteArray();
    // Each cast keeps the low eight bits of the shifted value, highest byte first: 300 would give
    // 00 00 01 2c.
    const char length[4] = {char(c.length >> 24), char(c.length >> 16), char(c.length >> 8), char(c.length)};
    // The state really has the announced length, so an over-long case can fail only for its length
    // and not for missing bytes.
    bytes += QByteArray(length, 4) + QByteArray(qsizetype(c.length), 's');
    if (!c.deferred)
        ASSERT_EQ(initialise(), S_OK);
    MemoryStream* stream = MemoryStream::Create(bytes.constData(), size_t(bytes.size()));
    const HRESULT loaded = persist->Load(stream);
    stream->Release();
    if (c.deferred) {
        ASSERT_EQ(initialise(), S_OK);
        ASSERT_TRUE(runOnGui([] {}));
    }
    // A deferred load answers for the copy it took; what reaches the memory API tells the rest.
    if (!c.deferred || c.loads)
        EXPECT_EQ(loaded == S_OK, c.loads);
    // Exactly one state or none: a state over the limit must not arrive cut down to the limit.
    ASSERT_EQ(api()->loadedStates.size(), c.loads ? 1u : 0u);
    if (c.loads)
        EXPECT_EQ(uint32_t(api()->loadedStates[0].size()), c.length);
}

// Taken from the shell's own constant, so the cases follow when the limit moves; kLongest + 1 is
// the first length refused.
constexpr uint32_t kLongest = NS_Utilities::MaxStreamBlock;

INSTANTIATE_TEST_SUITE_P(Cases, StateBoundaryTest,
                         testing::Values(BoundaryCase {"CurrentLongestDirect", true, kLongest, false, true},
                                         BoundaryCase {"CurrentLongestDeferred", true, kLongest, true, true},
                                         BoundaryCase {"CurrentOverDirect", true, kLongest + 1, false, false},
                                         BoundaryCase {"CurrentOverDeferred", true, kLongest + 1, true, false},
                                         BoundaryCase {"FramedLongestDirect", false, kLongest, false, true},
                                         BoundaryCase {"FramedLongestDeferred", false, kLongest, true, true},
                                         BoundaryCase {"FramedOverDirect", false, kLongest + 1, false, false},
                                         BoundaryCase {"FramedOverDeferred", false, kLongest + 1, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostServicesTest, RecallServicesWithoutMemoryApi)
{
    // The starting values differ from the expected answers, so an out parameter that the call left
    // untouched would fail its check.
    int32_t first = -1, second = -1, progress = -1;
    bool offline = true;
    char16_t* names = nullptr;
    EXPECT_EQ(services->GetRecallStatus(&first, &names, &second, &offline, &progress), S_OK);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(QString::fromUtf16(names), QStringLiteral("All;Current"));
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(offline);
    EXPECT_EQ(progress, 0);
    // The callee allocates the text with the COM task allocator and the caller frees it; the
    // number and the icon URL in the next test follow the same rule.
    CoTaskMemFree(names);
    // Without a memory API the answer is E_UNEXPECTED; once it exists, CancelRecall answers
    // E_ABORT instead. The status query above works either way.
    EXPECT_EQ(services->CancelRecall(), E_UNEXPECTED);
    EXPECT_EQ(services->StartRecall(0, nullptr, 0), E_UNEXPECTED);
}

TEST_F(HostServicesTest, RecallServicesWithMemoryApi)
{
    ASSERT_EQ(initialise(), S_OK);
    EXPECT_EQ(services->CancelRecall(), E_ABORT);
    char16_t* number = nullptr;
    EXPECT_EQ(services->FormatNumber(-42, &number), S_OK);
    EXPECT_EQ(QString::fromUtf16(number), QStringLiteral("-42"));
    CoTaskMemFree(number);
    char16_t* on = nullptr;
    // Either address may be wanted alone: a null first pointer doesn't stop the second from being
    // filled.
    EXPECT_EQ(services->GetIconUrls(nullptr, &on), S_OK);
    const QString url = QString::fromUtf16(on);
    // Only the scheme and the file name are checked, as the folder between them depends on where
    // the tests run.
    EXPECT_TRUE(url.startsWith(QStringLiteral("file://")));
    EXPECT_TRUE(url.endsWith(QStringLiteral("/image_on.png")));
    CoTaskMemFree(on);
}

// The host's port change from its own thread re-reads the ports on the GUI thread.
TEST_F(HostServicesTest, PortChangeRereadsThePortsOnTheGuiThread)
{
    ASSERT_EQ(initialise(), S_OK);
    // Added after Initialise, so the port object can learn of it only through a re-read.
    backend->inputs.append(QStringLiteral("In C"));
    auto* sink = query<IHXNotificationSink>(root, IID_IHXNotificationSink);
    // The host must take up the new input before the notification, or the re-read would find the
    // old list.
    ASSERT_TRUE(host->refreshPorts());
    EXPECT_EQ(sink->OnHostNotification(&HostNotifyPortConfigurationChanged), S_FALSE);
    ASSERT_TRUE(runOnGui([] {}));
    // Read after the barrier, since the re-read runs on the GUI thread; without it the count would
    // lack "In C".
    EXPECT_EQ(root->portProxy(0)->numberOfPlugs(false), 3);
    sink->Release();
}

TEST_F(HostServicesTest, NamesThePropertyPage)
{
    auto* pages = query<ISpecifyPropertyPages>(root, IID_ISpecifyPropertyPages);
    CAUUID list {};
    ASSERT_EQ(pages->GetPages(&list), S_OK);
    ASSERT_EQ(list.cElems, 1u);
    EXPECT_EQ(list.pElems[0], CLSID_EditorPropertyPage);
    // The array belongs to the caller, though the CAUUID around it is on the stack.
    CoTaskMemFree(list.pElems);
    // A null list answers E_OUTOFMEMORY here, unlike GetSizeMax, which answers E_FAIL for null.
    EXPECT_EQ(pages->GetPages(nullptr), E_OUTOFMEMORY);
    pages->Release();
}

// A stream over bytes that tells when a read reaches their end.
class EndSignallingStream final : public StreamObject {
public:
    explicit EndSignallingStream(const QByteArray& bytes)
        : m_inner(MemoryStream::Create(bytes.constData(), size_t(bytes.size())))
    {
    }
    HRESULT Read(void* data, ULONG size, ULONG* done) override
    {
        // Counted locally because the caller may pass a null done, while the end test below needs
        // the number in any case.
        ULONG read = 0;
        const HRESULT result = m_inner->Read(data, size, &read);
        if (done)
            *done = read;
        // Only a short read signals. With 7 bytes, a read of exactly 7 stays silent and the next
        // one, which gets 0, signals. The exchange lets this happen once, as a second set_value()
        // would throw. The signal goes out before Read returns, so the waiting thread may run on
        // while the load is still busy.
        if (read < size && !m_signalled.exchange(true))
            m_atEnd.set_value();
        return result;
    }
    HRESULT Write(const void* data, ULONG size, ULONG* done) override { return m_inner->Write(data, size, done); }
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override
    {
        return m_inner->Seek(move, origin, position);
    }
    HRESULT SetSize(ULARGE_INTEGER size) override { return m_inner->SetSize(size); }
    HRESULT Commit(DWORD flags) override { return m_inner->Commit(flags); }
    HRESULT Stat(STATSTG* stat, DWORD flags) override { return m_inner->Stat(stat, flags); }
    // The copy is a clone of the inner stream and signals nothing.
    HRESULT Clone(IStream** copy) override { return m_inner->Clone(copy); }

    // May be called once per stream; a promise gives out its future a single time.
    std::future<void> atEnd() { return m_atEnd.get_future(); }

private:
    // Private, so the stream can't sit on the stack or be deleted by a test; it goes through
    // Release, and gives back its one reference to the inner stream then.
    ~EndSignallingStream() override { m_inner->Release(); }

    MemoryStream* m_inner;
    std::atomic<bool> m_signalled {false};
    std::promise<void> m_atEnd;
};

// The host loads the project on one thread while another initialises the editor: the load
// found no memory API yet and has read its stream before Initialise is over; its state is
// loaded once Initialise is done.
TEST_F(HostServicesTest, ALoadDuringInitialiseIsLoadedAfterIt)
{
    const QByteArray framed = QByteArray::fromHex("00000003414243");
    auto* stream = new EndSignallingStream(framed);
    std::future<void> read = stream->atEnd();
    // Declared outside the hook because the thread may still be running when the hook returns.
    std::thread loader;
    // The factory calls this in the middle of Initialise, which is what guarantees that Load finds
    // no memory API.
    factory->whileMaking = [&] {
        loader = std::thread([this, stream] { EXPECT_EQ(persist->Load(stream), S_OK); });
        // Holds Initialise up until the loader has read to the end. The wait is bounded, so a Load
        // that blocked until Initialise was over would fail this check and not hang the test.
        EXPECT_EQ(read.wait_for(HostTestPatience), std::future_status::ready);
    };
    ASSERT_EQ(initialise(), S_OK);
    // Initialise can finish before Load returns. Joining first means that whatever Load hands to
    // the GUI thread is there before the barrier, and that the stream is no longer in use when it
    // is released.
    loader.join();
    stream->Release();
    ASSERT_TRUE(runOnGui([] {}));
    ASSERT_EQ(api()->loadedStates.size(), 1u);
    EXPECT_EQ(api()->loadedStates[0], QByteArray("ABC"));
}

// The editor over a host whose port services the test steps into.
class WatchedHostTest : public HostServicesTest {
protected:
    void SetUp() override
    {
        HostServicesTest::SetUp();
        watched = std::make_unique<WatchedHost>(host);
        DWORD flags = HostCapMidiInput;
        // Initialises the root here with the wrapped host, in place of initialise(), so the memory
        // API exists when a test body starts.
        ASSERT_EQ(root->Initialise(watched.get(), host->eventSink(), nullptr, nullptr, &flags), S_OK);
    }
    void TearDown() override
    {
        persist->Release();
        services->Release();
        persist = nullptr;
        services = nullptr;
        // The root goes before the watched host, whose plain pointer it was given. The interfaces
        // are released and set to null first, and RootFixture's TearDown is called directly
        // because the one in HostServicesTest would call Release through those null pointers.
        releaseRoot();
        watched.reset();
        RootFixture::TearDown();
    }

    std::unique_ptr<WatchedHost> watched;
};

// The host reports a port change and, while the GUI thread re-reads the first port object's
// lists, terminates the editor from its own thread: that port object stays until its refresh
// is over, then goes.
TEST_F(WatchedHostTest, APortObjectInItsRefreshOutlivesTerminate)
{
    std::atomic<bool> gone {false};
    // Connected without a context object, so the lambda runs at once on the thread that destroys
    // the port object; hence the atomic flag.
    QObject::connect(root->portProxy(0), &QObject::destroyed, [&gone] { gone = true; });
    std::promise<void> entered, terminated;
    std::shared_future<void> terminatedSeen = terminated.get_future().share();
    std::atomic<bool> armed {true};
    // Installed after SetUp, so the listings made by Initialise don't trigger it. Only the first
    // listing after that stops here; later ones pass, as the promise can be set just once.
    watched->whileListing = [&] {
        if (!armed.exchange(false))
            return;
        entered.set_value();
        // Keeps the GUI thread inside the refresh until Terminate has returned. The limit frees it
        // if Terminate should itself wait for the GUI thread.
        terminatedSeen.wait_for(HostTestPatience);
    };
    auto* sink = query<IHXNotificationSink>(root, IID_IHXNotificationSink);
    EXPECT_EQ(sink->OnHostNotification(&HostNotifyPortConfigurationChanged), S_FALSE);
    sink->Release();
    // Terminate may start only once the refresh is known to be under way; otherwise the port
    // object could go before it was ever in use.
    ASSERT_EQ(entered.get_future().wait_for(HostTestPatience), std::future_status::ready);
    EXPECT_EQ(root->Terminate(), S_OK);
    // The root lets go of the port object at once, while the object itself still exists until the
    // GUI thread leaves the refresh.
    EXPECT_EQ(root->portProxy(0), nullptr);
    EXPECT_FALSE(gone);
    terminated.set_value();
    ASSERT_TRUE(runOnGui([] {}));
    EXPECT_TRUE(gone);
}

// A layout loaded on a host thread, which holds the memory API's lock as the memory API's own
// load does, is taken on the GUI thread: the device ports it selects again are selected there.
TEST_F(WatchedHostTest, ALayoutLoadedOnAHostThreadIsTakenOnTheGuiThread)
{
    root->preferences()->PQ_set(PrefMidiInGuid, TestRoot::port(false, "In B").toString());
    root->preferences()->PQ_set(PrefMidiOutGuid, TestRoot::port(true, "Out B").toString());
    QByteArray layout;
    {
        QDataStream out(&layout, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_3_3);
        // One invalid variant is the whole layout, so the ports selected below come from the two
        // preferences and not from the stream.
        out << QVariant();
    }
    QDataStream in(layout);
    in.setVersion(QDataStream::Qt_3_3);
    api()->MAPI_lock(true);
    EXPECT_EQ(root->userInterfaceServer()->UI_loadLayout(in), S_OK);
    // Unlocked before the wait below: a GUI job that needs this lock could not finish while the
    // test held it and waited.
    api()->MAPI_lock(false);
    ASSERT_TRUE(runOnGui([] {}));
    const std::vector<QThread*> threads = watched->usageThreads();
    // Exactly two usages, both on the application's thread; a selection made directly in
    // UI_loadLayout would record the calling thread instead.
    EXPECT_EQ(threads, std::vector<QThread*>(2, QCoreApplication::instance()->thread()));
    EXPECT_EQ(root->portProxy(0)->currentPortGuid(0), TestRoot::port(false, "In B"));
}

} // namespace
