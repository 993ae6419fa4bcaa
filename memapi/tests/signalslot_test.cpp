/*
 * Checks that an API can link its companion object to another QObject by signal and slot strings,
 * in both directions. MAPI_signalSlot leads a companion signal to a window slot, MAPI_slotSignal
 * leads a window signal to a companion slot, and the last argument chooses between connecting and
 * disconnecting. The slots record their text and the thread they ran on, which shows whether a
 * call was direct.
 */
#include "fakedevice.h"

#include <gtest/gtest.h>

#include <QObject>

#include <thread>

namespace {

// Q_OBJECT in a .cpp file needs the moc output included at the end of that same file; without it
// the signals and meta-object are undefined at link time.
class Companion : public QObject {
    Q_OBJECT
public:
    void announce(const QString& text) { emit fileNameChanged(text); }
    std::vector<QString> opened;
    std::vector<std::thread::id> openedOn;

signals:
    void fileNameChanged(const QString& name);

public slots:
    void fileOpen(const QString& name, const bool)
    {
        opened.push_back(name);
        openedOn.push_back(std::this_thread::get_id());
    }
};

class Window : public QObject {
    Q_OBJECT
public:
    void open(const QString& name) { emit fileOpen(name, false); }
    std::vector<QString> shown;
    std::vector<std::thread::id> shownOn;

signals:
    void fileOpen(const QString& name, const bool import);

public slots:
    void SetDisplayString(const QString& text)
    {
        shown.push_back(text);
        shownOn.push_back(std::this_thread::get_id());
    }
};

class SignalSlot : public ::testing::Test {
protected:
    // Without a companion the API has nothing to connect to and the calls fail, so this must run
    // before any test body.
    void SetUp() override { api->setCompanion(&companion); }
    ApiPtr<FakeDevice> api{new FakeDevice};
    Companion companion;
    Window window;
};

TEST_F(SignalSlot, CompanionSignalCallsTheSlotDirectlyUntilDisconnected)
{
    // SIGNAL and SLOT make plain strings, so a misspelt signature compiles and is noticed only
    // when the connection is attempted.
    const char* signal = SIGNAL(fileNameChanged(const QString&));
    const char* slot = SLOT(SetDisplayString(const QString&));
    ASSERT_EQ(api->MAPI_signalSlot(signal, &window, slot, true), S_OK);

    companion.announce("a.ld5");
    // No event loop runs here, so a queued call would leave the list empty at this point.
    ASSERT_EQ(window.shown, std::vector<QString>{"a.ld5"}) << "called inside the emit";

    // Another thread's emit runs the slot on that thread: the connection is direct.
    std::thread emitter([&] { companion.announce("b.ld5"); });
    // The id has to be read before the join, since a joined std::thread reports an empty one.
    const std::thread::id emitterId = emitter.get_id();
    emitter.join();
    ASSERT_EQ(window.shown.size(), 2u);
    // An automatic connection would have queued this call, because the window lives in the test's
    // thread.
    EXPECT_EQ(window.shownOn[1], emitterId);

    ASSERT_EQ(api->MAPI_signalSlot(signal, &window, slot, false), S_OK);
    companion.announce("c.ld5");
    EXPECT_EQ(window.shown.size(), 2u);
    EXPECT_EQ(api->MAPI_signalSlot(signal, &window, slot, false), E_FAIL) << "nothing left to disconnect";
}

TEST_F(SignalSlot, SenderSignalCallsTheCompanionSlotUntilDisconnected)
{
    const char* slot = SLOT(fileOpen(const QString&, const bool));
    const char* signal = SIGNAL(fileOpen(const QString&, const bool));
    // The slot comes first here and belongs to the companion; the window is the sender.
    ASSERT_EQ(api->MAPI_slotSignal(slot, &window, signal, true), S_OK);
    window.open("x.ld5");
    ASSERT_EQ(companion.opened, std::vector<QString>{"x.ld5"});
    EXPECT_EQ(companion.openedOn[0], std::this_thread::get_id());

    ASSERT_EQ(api->MAPI_slotSignal(slot, &window, signal, false), S_OK);
    window.open("y.ld5");
    EXPECT_EQ(companion.opened.size(), 1u);
}

TEST_F(SignalSlot, SignaturesThatDoNotMatchConnectNothing)
{
    struct Case {
        const char* name;
        const char* signal;
        const char* slot;
    };
    const Case cases[] = {
        {"unknown signal", SIGNAL(noSuchSignal(int)), SLOT(SetDisplayString(const QString&))},
        {"unknown slot", SIGNAL(fileNameChanged(const QString&)), SLOT(noSuchSlot(const QString&))},
        {"arguments that do not fit", SIGNAL(fileNameChanged(const QString&)), SLOT(fileOpen(int))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(api->MAPI_signalSlot(c.signal, &window, c.slot, true), E_FAIL) << c.name;
    // Emitting after the refused attempts shows that none of them left a connection behind.
    companion.announce("z");
    EXPECT_TRUE(window.shown.empty());
    EXPECT_EQ(api->MAPI_signalSlot(nullptr, &window, "1x()", true), E_POINTER);
}

TEST(SignalSlotWithoutCompanion, Fails)
{
    ApiPtr<FakeDevice> api(new FakeDevice);
    Window window;
    EXPECT_EQ(api->MAPI_signalSlot(SIGNAL(fileNameChanged(const QString&)), &window,
                                   SLOT(SetDisplayString(const QString&)), true),
              E_FAIL);
}

} // namespace

#include "signalslot_test.moc"
