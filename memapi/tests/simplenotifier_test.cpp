/*
 * Checks CSimpleNotifier, which watches one parameter and passes its value to a slot named by a
 * string. Create resolves an address such as "55/0" together with a layer, ties the notifier to
 * the receiver as its parent and connects the slot. From then on a write through the API reaches
 * the slot, at once on the receiver's thread or through the event loop from another one.
 */
#include "memapi/simplenotifier.h"

#include "fakedevice.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <thread>

namespace {

class Receiver : public QObject {
    Q_OBJECT
public:
    std::vector<int> values;
    std::vector<std::thread::id> threads;

public slots:
    void voicesChanged(int value)
    {
        values.push_back(value);
        threads.push_back(std::this_thread::get_id());
    }
};

class SimpleNotifier : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Static because QCoreApplication keeps references to argc and argv, which must stay valid
        // as long as it exists.
        static int argc = 1;
        static char name[] = "memapi_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            app_ = new QCoreApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        // Stays null if an application already existed, so one that this suite did not make is not
        // deleted.
        delete app_;
        app_ = nullptr;
    }

    // The default slot has inner spaces and lacks the prefix that the SLOT macro adds; Create has
    // to accept this form as well as the macro's.
    CSimpleNotifier* create(const char* address, int layer, const char* slot = "voicesChanged( int )")
    {
        CSimpleNotifier* notifier = nullptr;
        EXPECT_EQ(CSimpleNotifier::Create(api.get(), &receiver, address, layer, slot, notifier), S_OK);
        return notifier;
    }

    ApiPtr<FakeDevice> api{new FakeDevice};
    // Declared after api and so destroyed before it, taking its child notifiers along while the
    // API still exists.
    Receiver receiver;
    static inline QCoreApplication* app_ = nullptr;
};

TEST_F(SimpleNotifier, CallsTheSlotWithTheValueOnChangesAndOnEveryAlertWhenAlwaysUpdating)
{
    struct Case {
        const char* name;
        bool alwaysUpdate;
        std::vector<int> writes;
        std::vector<int> expected;
    };
    // For the writes 5, 5, 7, 7, 0 the plain notifier drops the second 5 and the second 7. An
    // unwritten parameter reads 0, so in the last case the first write of 0 is no change and just
    // 3 arrives.
    const Case cases[] = {
        {"changes only", false, {5, 5, 7, 7, 0}, {5, 7, 0}},
        {"always update", true, {5, 5, 7, 7, 0}, {5, 5, 7, 7, 0}},
        {"the value it had at creation is no change", false, {0, 3}, {3}},
    };
    // The notifiers of earlier cases live on as children of the receiver. A layer of its own for
    // each case keeps them from hearing its writes and starts it from an unwritten value.
    int layer = 0;
    for (const Case& c : cases) {
        receiver.values.clear();
        CSimpleNotifier* notifier = create("55/0", layer);
        ASSERT_NE(notifier, nullptr) << c.name;
        EXPECT_EQ(notifier->parent(), &receiver) << "owned by the receiver";
        notifier->setAlwaysUpdate(c.alwaysUpdate);
        for (int value : c.writes)
            api->MAPI_setValue(55, 0, static_cast<int16_t>(layer), value, -1, 1);
        EXPECT_EQ(receiver.values, c.expected) << c.name;
        ++layer;
    }
}

TEST_F(SimpleNotifier, ReadsAndWritesItsParameterForTheLayer)
{
    CSimpleNotifier* notifier = create("55/2", 7, SLOT(voicesChanged(int)));
    ASSERT_NE(notifier, nullptr);
    EXPECT_EQ(notifier->instance, 7);
    api->MAPI_setValue(55, 2, 7, 40, -1, 1);
    EXPECT_EQ(notifier->getValue(), 40);
    // A write through the notifier goes to the API and comes back as an alert, so the slot also
    // sees 41.
    notifier->setValue(41);
    EXPECT_EQ(api->MAPI_getValue(55, 2, 7, 0, nullptr), 41);
    EXPECT_EQ(receiver.values, (std::vector<int>{40, 41}));
}

TEST_F(SimpleNotifier, AChangeOnAnotherThreadReachesTheSlotOnTheGuiThread)
{
    create("55/1", 3);
    std::thread writer([&] { api->MAPI_setValue(55, 1, 3, 9, -1, 1); });
    writer.join();
    // The write has finished by now, yet the slot may run only once this thread processes its
    // events.
    EXPECT_TRUE(receiver.values.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(receiver.values, std::vector<int>{9});
    EXPECT_EQ(receiver.threads[0], std::this_thread::get_id());
}

TEST_F(SimpleNotifier, IsNotCreatedWithoutWhatItNeeds)
{
    struct Case {
        const char* name;
        IMemAPI* api;
        QObject* receiver;
        const char* slot;
        HRESULT result;
    };
    const Case cases[] = {
        {"no memory API", nullptr, &receiver, "voicesChanged(int)", E_POINTER},
        {"no receiver", api.get(), nullptr, "voicesChanged(int)", E_POINTER},
        {"no slot", api.get(), &receiver, nullptr, E_POINTER},
        {"a slot the receiver lacks", api.get(), &receiver, "noSuchSlot(int)", E_FAIL},
    };
    for (const Case& c : cases) {
        // Starts as a non-null dummy, so the check below proves that a failed Create clears the
        // pointer.
        CSimpleNotifier* notifier = reinterpret_cast<CSimpleNotifier*>(1);
        EXPECT_EQ(CSimpleNotifier::Create(c.api, c.receiver, "55/0", 0, c.slot, notifier), c.result) << c.name;
        EXPECT_EQ(notifier, nullptr) << c.name;
    }
    // A failed Create must not leave a half-made notifier among the receiver's children.
    EXPECT_TRUE(receiver.findChildren<CSimpleNotifier*>().isEmpty());
}

TEST_F(SimpleNotifier, AnUnresolvedNameLeavesItUnbound)
{
    CSimpleNotifier* notifier = create("no address", 0);
    // A name that does not resolve is no error for Create: it still yields a notifier, which reads
    // 0 and ignores writes.
    ASSERT_NE(notifier, nullptr);
    EXPECT_FALSE(notifier->memAPIReady());
    EXPECT_EQ(notifier->getValue(), 0);
    notifier->setValue(3);
    EXPECT_EQ(api->MAPI_getValue(-1, -1, -1, 0, nullptr), 0) << "an unbound notifier writes nothing";
}

} // namespace

#include "simplenotifier_test.moc"
