/*
 * Follows a proxy from unbound to bound, silenced and rebound, along with the guard on a silent
 * counter and the stream record that carries a parameter's identity and value. The tests that bind
 * a proxy use FakeDevice, which keeps values by address, so what the proxy writes can be read back
 * from the device and its registration looked up by observer key. A proxy is ready only with both
 * an API and the connected state, and it registers nothing before that.
 */
#include "memapi/memsilenthelper.h"
#include "memapi/paraminfo.h"

#include "fakedevice.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>

namespace {

TEST(TMemSilentHelper, KeepsTheCounterRaisedExceptForValueChangingOperations)
{
    struct Case {
        const char* name;
        int operation;
        bool silent;
    };
    const Case cases[] = {
        {"refresh", 0, true},       {"default", 1, false}, {"paste", 2, false}, {"copy", 3, true},
        {"alternative default", 4, false}, {"control's own", -1, true},
    };
    for (const Case& c : cases) {
        // Starting above zero shows that the helper adds to holds already there instead of setting
        // a flag: operation 0 takes the counter through 2, 3, 4 and back to 2, while operation 1
        // leaves it at 2.
        unsigned char counter = 2;
        {
            TMemSilentHelper helper(counter, c.operation);
            EXPECT_EQ(counter, c.silent ? 3 : 2) << c.name;
            {
                TMemSilentHelper nested(counter, c.operation);
                EXPECT_EQ(counter, c.silent ? 4 : 2) << c.name;
            }
        }
        EXPECT_EQ(counter, 2) << c.name;
    }
}

TEST(ParamInfo, TheCopyRecordRoundTripsIdentityAndValue)
{
    struct Case {
        const char* name;
        int element, parameter;
        short identity;
        int value;
        int32_t expectedIdentity;
    };
    // An identity of -1 makes the writer build one from the proxy, element in the upper 16 bits
    // and parameter in the lower. Element -1 with parameter 2 gives 0xFFFF0002.
    const Case cases[] = {
        {"the proxy's own identity", 0x37, 0x11, -1, 100, 0x00370011},
        {"an explicit identity", 0x37, 0x11, 0x1234, -5, 0x1234},
        {"negative address parts stay in their half", -1, 2, -1, 0, int32_t(0xFFFF0002u)},
    };
    for (const Case& c : cases) {
        RecordingProxy proxy;
        proxy.element = static_cast<int16_t>(c.element);
        proxy.parameter = static_cast<int16_t>(c.parameter);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // The constructor does the writing, so a temporary is enough.
            TParamInfoWriter(proxy, c.value, &out, c.identity);
        }
        QDataStream in(bytes);
        TParamInfoReader reader(&in);
        EXPECT_TRUE(reader.isValid()) << c.name;
        EXPECT_EQ(reader.identity(), c.expectedIdentity) << c.name;
        EXPECT_EQ(reader.value(), c.value) << c.name;
    }
}

TEST(ParamInfo, AShortOrMissingStreamGivesNoRecord)
{
    // The length is passed because the first byte is zero, which would otherwise end the string at
    // once.
    QByteArray shortRecord("\x00\x37\x00\x11\x00\x00", 6);
    QDataStream in(shortRecord);
    TParamInfoReader truncated(&in);
    EXPECT_FALSE(truncated.isValid());
    EXPECT_EQ(truncated.value(), 0);

    TParamInfoReader none(nullptr);
    EXPECT_FALSE(none.isValid());

    RecordingProxy proxy;
    TParamInfoWriter(proxy, 1, nullptr, -1); // writes nothing, and does not fail
}

TEST(TMemProxy, IsReadyOnlyWhenBoundAndConnected)
{
    ApiPtr<FakeDevice> api(new FakeDevice);
    RecordingProxy proxy;
    EXPECT_FALSE(proxy.memAPIReady());
    proxy.setConnected(true);
    EXPECT_FALSE(proxy.memAPIReady()) << "no memory API";
    proxy.setConnected(false);
    proxy.setMemAPI(api.get());
    EXPECT_FALSE(proxy.memAPIReady()) << "not connected";
    proxy.connectMemAPI();
    EXPECT_EQ(api->MAPI_findObserver(&proxy, proxy.observerKey()), S_FALSE) << "an unready proxy registers nothing";
    proxy.setConnected(true);
    EXPECT_TRUE(proxy.memAPIReady());
}

TEST(TMemProxy, InformationComesFromTheMemoryWhenReady)
{
    ApiPtr<FakeDevice> api(new FakeDevice);
    RecordingProxy proxy;
    // The starting values differ from the expected zeros and false, so the call must have written
    // all four.
    double value = 9, lowest = 9, highest = 9;
    bool known = true;
    proxy.getInformation(value, lowest, highest, known);
    EXPECT_FALSE(known);
    EXPECT_EQ(value + lowest + highest, 0);

    proxy.bind(api.get(), 3, 4, 5);
    api->MAPI_setValue(3, 4, 5, 42, -1, 1);
    proxy.getInformation(value, lowest, highest, known);
    EXPECT_TRUE(known);
    EXPECT_EQ(value, 42);

    proxy.setInformation(17.4);
    EXPECT_EQ(api->MAPI_getValue(3, 4, 5, 0, nullptr), 17);
    // A raised counter makes setInformation drop the 3, and the device keeps the 17 stored from
    // 17.4.
    ++proxy.silentCounter();
    proxy.setInformation(3);
    EXPECT_EQ(api->MAPI_getValue(3, 4, 5, 0, nullptr), 17) << "a silent proxy writes nothing";
}

// A proxy that records what process is asked to do.
class OperationProxy : public TMemProxy {
public:
    void process(const uint8_t* data, int operation, uint32_t extra) override
    {
        calls.push_back({data, operation, extra});
    }
    struct Call {
        const uint8_t* data;
        int operation;
        uint32_t extra;
    };
    std::vector<Call> calls;
};

TEST(TMemProxy, DefaultsCopyAndPasteArriveAsProcessOperations)
{
    OperationProxy proxy;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::ReadWrite);
    // The extras 7 to 10 rise with the operations 1 to 4, so one index checks both; paste comes
    // before copy because it is operation 2.
    proxy.reset2defaults(7);
    proxy.pasteParameters(stream, 8);
    proxy.copyParameters(stream, 9);
    proxy.reset2AltDefaults(10);
    // Stops the test here on a wrong count, since the lines below index the calls.
    ASSERT_EQ(proxy.calls.size(), 4u);
    const int operations[] = {1, 2, 3, 4};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(proxy.calls[i].operation, operations[i]);
        EXPECT_EQ(proxy.calls[i].extra, 7u + i);
    }
    EXPECT_EQ(proxy.calls[0].data, nullptr);
    EXPECT_EQ(proxy.calls[1].data, reinterpret_cast<const uint8_t*>(&stream)) << "the stream is the data";
    EXPECT_EQ(proxy.calls[2].data, reinterpret_cast<const uint8_t*>(&stream));
}

TEST(TMemProxy, ApplyConnectionRegistersAndRebindingDropsTheOldRegistration)
{
    ApiPtr<FakeDevice> first(new FakeDevice);
    ApiPtr<FakeDevice> second(new FakeDevice);
    RecordingProxy proxy;
    proxy.setNamedAddress("3/4");
    ASSERT_EQ(first->MAPI_connectProxy(&proxy, 5), S_OK);
    EXPECT_EQ(first->MAPI_findObserver(&proxy, IMemAPI::ObserverKey(3, 4, 5)), S_OK);

    ASSERT_EQ(second->MAPI_connectProxy(&proxy, 6), S_OK);
    EXPECT_EQ(first->MAPI_findObserver(&proxy, IMemAPI::ObserverKey(3, 4, 5)), S_FALSE);
    EXPECT_EQ(second->MAPI_findObserver(&proxy, IMemAPI::ObserverKey(3, 4, 6)), S_OK);
    // Both devices are written, but only the second still has the proxy registered. The total of 1
    // also shows that connecting did not call process.
    first->MAPI_setValue(3, 4, 5, 1, -1, 1);
    second->MAPI_setValue(3, 4, 6, 1, -1, 1);
    EXPECT_EQ(proxy.calls, 1);
}

} // namespace
