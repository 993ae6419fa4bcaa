/*
 * Checks how a plug-in's state is saved to bytes and loaded again, and how the progress of a
 * recall is reported to a waiting thread. Saving asks the plug-in for its stream persistence and
 * lets it write into a host stream whose content becomes the saved bytes; loading runs the same
 * way in reverse. Recall reports arrive on a second thread while the test thread waits for the
 * end, then joins before it reads the state.
 */
#include "host/hostrecallprogress.h"
#include "host/hoststate.h"

#include "platform/persist.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// A plug-in's persistence: writes its bytes in one go, reads back as many as it holds.
class TestPersist final : public IPersistStream {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_IPersistStream) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *object = static_cast<IPersistStream*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    HRESULT GetClassID(CLSID* id) override
    {
        *id = GUID_NULL;
        return S_OK;
    }
    HRESULT IsDirty() override { return S_FALSE; }
    HRESULT Load(IStream* stream) override
    {
        // The size of state decides how much is asked for, so a test can make the plug-in want
        // more than was saved by growing state.
        loaded = QByteArray(static_cast<qsizetype>(state.size()), '\0');
        ULONG done = 0;
        // The stream's result is passed on unchanged, which is how a short read reaches the caller
        // of HostLoadState.
        return stream->Read(loaded.data(), static_cast<ULONG>(loaded.size()), &done);
    }
    HRESULT Save(IStream* stream, BOOL clearDirty) override
    {
        cleared = clearDirty != FALSE;
        ULONG done = 0;
        return stream->Write(state.constData(), static_cast<ULONG>(state.size()), &done);
    }
    HRESULT GetSizeMax(ULARGE_INTEGER* size) override
    {
        // Reports the limit whatever state holds, so a state that is too large is not revealed by
        // this value.
        size->QuadPart = HostStateLimit;
        return S_OK;
    }

    ULONG references = 1;
    QByteArray state;
    QByteArray loaded;
    bool cleared = false;
};

} // namespace

TEST(HostState, SavedBytesComeBackOnLoad)
{
    TestPersist plugin;
    // 8 + 300 = 308 bytes, with text and a repeated fill value.
    plugin.state = QByteArray("XDKS2000") + QByteArray(300, '\x5A');
    QByteArray saved;
    ASSERT_EQ(HostSaveState(&plugin, &saved), S_OK);
    EXPECT_EQ(saved, plugin.state);
    // Saving asks the plug-in to clear its dirty mark.
    EXPECT_TRUE(plugin.cleared);

    EXPECT_EQ(HostLoadState(&plugin, saved), S_OK);
    EXPECT_EQ(plugin.loaded, plugin.state);
    // Back at one: save and load both gave up the interface they queried.
    EXPECT_EQ(plugin.references, 1u);

    // A load that wants more than the project holds gets a short read.
    plugin.state.append('!');
    // The plug-in now asks for 309 bytes and the saved state has 308.
    EXPECT_EQ(HostLoadState(&plugin, saved), S_FALSE);
}

TEST(HostState, ASaveBeyondTheLimitIsRefused)
{
    TestPersist plugin;
    // One byte over the limit, the smallest state that must be refused.
    plugin.state = QByteArray(static_cast<qsizetype>(HostStateLimit) + 1, '\x01');
    QByteArray saved("old");
    // S_FALSE counts as success for the SUCCEEDED macro, so callers have to compare with S_OK to
    // notice a refused save.
    EXPECT_EQ(HostSaveState(&plugin, &saved), S_FALSE);
    // The old content is cleared, so neither it nor a cut-off state can be mistaken for a result.
    EXPECT_TRUE(saved.isEmpty());

    class Nothing final : public IUnknown {
    public:
        HRESULT QueryInterface(REFIID, void** object) override
        {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        ULONG AddRef() override { return 1; }
        ULONG Release() override { return 1; }
    } nothing;
    EXPECT_EQ(HostSaveState(&nothing, &saved), E_NOINTERFACE);
    // A null plug-in gives the same answer as one without persistence.
    EXPECT_EQ(HostLoadState(nullptr, saved), E_NOINTERFACE);
}

TEST(HostRecallProgress, KeepsTheLatestReportAndWakesTheWaiterAtTheEnd)
{
    // A recall ends in one of two ways: progress reaches its total, as in 100 of 100, or an error
    // arrives. The second case falls from 40 to 0, so the state must keep the latest value and not
    // the highest.
    const struct {
        const char* name;
        std::vector<std::pair<int, const char16_t*>> progress;
        int error;
        bool finished;
    } cases[] = {
        {"completes", {{0, u"Uploading Multi"}, {50, nullptr}, {100, u"Completed upload of All"}}, 0, true},
        {"times out", {{40, u"Downloading Multi"}, {0, u"Receiving timed out!"}}, 1460, true},
        {"still running", {{10, u"Downloading Multi"}}, 0, false},
    };
    HostRecallProgress sink;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sink is shared by all cases. Without the reset, the last case would find the end
        // left by the one before it.
        sink.reset();
        std::thread recall([&] {
            for (const auto& step : c.progress)
                sink.Progress(0, step.first, 100, step.second);
            if (c.error)
                sink.Error(0, c.error);
        });
        // The long limit is only a ceiling, since the wait returns as soon as the end is reported.
        // The unfinished case runs its limit out, so that one is short.
        EXPECT_EQ(sink.waitFinished(std::chrono::milliseconds(c.finished ? 5000 : 10)), c.finished);
        // The join comes before the state is read, because in the unfinished case the wait can run
        // out before the thread has reported. The thread also uses c and sink by reference.
        recall.join();
        const HostRecallProgress::State state = sink.state();
        EXPECT_EQ(state.done, c.progress.back().first);
        EXPECT_EQ(state.total, 100);
        EXPECT_EQ(state.text, c.progress.back().second ? QString::fromUtf16(c.progress.back().second) : QString());
        EXPECT_EQ(state.error, c.error);
    }
}
