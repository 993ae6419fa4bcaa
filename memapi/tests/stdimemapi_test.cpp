/*
 * Checks the basic services of an API object through FakeDevice: interface queries and reference
 * counts, the path from initialize to terminate, the closing and online states, string lists,
 * stored service pointers and the default answers of further operations. Many results hang on the
 * difference between S_OK, S_FALSE and an error code, where S_FALSE is still a success in COM
 * terms.
 */
#include "fakedevice.h"

#include <gtest/gtest.h>

#include <QObject>

namespace {

TEST(StdIMemAPI, AnswersItsOwnInterfacesAndCountsReferences)
{
    // A raw pointer, not ApiPtr, because the test itself releases the last reference. The object
    // starts with one, the two successful queries add two, and the releases therefore answer 2, 1
    // and 0; the failed queries add none.
    auto* api = new FakeDevice;
    void* object = nullptr;
    EXPECT_EQ(api->QueryInterface(IID_IMemAPI, &object), S_OK);
    EXPECT_EQ(object, static_cast<IMemAPI*>(api));
    EXPECT_EQ(api->QueryInterface(IID_IUnknown, &object), S_OK);
    const IID other = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    EXPECT_EQ(api->QueryInterface(other, &object), E_NOINTERFACE);
    // A refused query must null the result, which still held the pointer from the query before.
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(api->QueryInterface(IID_IMemAPI, nullptr), E_POINTER);
    EXPECT_EQ(api->Release(), 2u);
    EXPECT_EQ(api->Release(), 1u);
    EXPECT_EQ(api->Release(), 0u);
}

TEST(StdIMemAPI, InitializeAndTerminateRunOnceEach)
{
    ApiPtr<FakeDevice> api(new FakeDevice);
    EXPECT_EQ(api->initialize(), S_OK);
    EXPECT_EQ(api->initialize(), S_FALSE);
    // With false the call only asks: E_FAIL means not closing down, S_OK means closing down.
    EXPECT_EQ(api->MAPI_closingDown(false), E_FAIL);
    EXPECT_EQ(api->terminate(), S_OK);
    EXPECT_EQ(api->terminate(), S_FALSE);
    EXPECT_EQ(api->MAPI_closingDown(false), S_OK) << "a terminated API is closing down";
}

TEST(StdIMemAPI, ATerminatedApiTakesNoMoreObservers)
{
    ApiPtr<FakeDevice> api(new FakeDevice);
    RecordingProxy proxy;
    proxy.bind(api.get(), 1, 1, 1);
    // Terminating drops the registered observers as well as refusing new ones, so the direct alert
    // below finds nobody to call.
    api->terminate();
    EXPECT_EQ(api->MAPI_findObserver(&proxy, proxy.observerKey()), S_FALSE);
    EXPECT_EQ(api->MAPI_registerObserver(&proxy, proxy.observerKey(), nullptr), E_FAIL);
    api->alertObservers(proxy.observerKey());
    EXPECT_EQ(proxy.calls, 0);
}

TEST(StdIMemAPI, ClosingDownIsMarkedOnce)
{
    ApiPtr<FakeDevice> api(new FakeDevice);
    EXPECT_EQ(api->MAPI_closingDown(false), E_FAIL);
    EXPECT_EQ(api->MAPI_closingDown(true), S_OK);
    // Asking with false does not clear the mark that true has set.
    EXPECT_EQ(api->MAPI_closingDown(false), S_OK);
    EXPECT_EQ(api->MAPI_closingDown(false), S_OK);
}

TEST(StdIMemAPI, OnlineStateKeepsWhatIsSet)
{
    ApiPtr<FakeDevice> api(new FakeDevice);
    // Just bit 0 is tested here, which leaves the other bits of the initial state open; after a
    // set, the whole value must come back.
    EXPECT_EQ(api->MAPI_online() & 1, 1) << "online until told otherwise";
    api->MAPI_setOnline(0);
    EXPECT_EQ(api->MAPI_online() & 1, 0);
    api->MAPI_setOnline(3);
    EXPECT_EQ(api->MAPI_online(), 3);
}

TEST(StdIMemAPI, StringListsAnswerTheLabelsOfKnownTablesOnly)
{
    ApiPtr<FakeDevice> api(new FakeDevice);
    api->setStringList(4, {"Off", "Hall1", "Room"});
    // The old entry shows both rules: an unknown table leaves the list untouched, a known one
    // replaces its contents instead of appending.
    QStringList labels{"kept"};
    EXPECT_EQ(api->MAPI_stringList(5, &labels), E_FAIL);
    EXPECT_EQ(labels, QStringList{"kept"});
    EXPECT_EQ(api->MAPI_stringList(4, &labels), S_OK);
    EXPECT_EQ(labels, (QStringList{"Off", "Hall1", "Room"}));
    EXPECT_EQ(api->MAPI_stringList(4, nullptr), E_POINTER);
}

TEST(StdIMemAPI, ServicesAreWhatWasStored)
{
    ApiPtr<FakeDevice> api(new FakeDevice);
    // These are made-up addresses that are compared and never dereferenced, so the test relies on
    // the API doing no more than storing them.
    auto* port = reinterpret_cast<TMIDIProxyInOut*>(0x10);
    auto* prefs = reinterpret_cast<IPrefsQuery*>(0x20);
    auto* services = reinterpret_cast<IClientServices*>(0x30);
    EXPECT_EQ(api->MAPI_cs(), nullptr);
    EXPECT_EQ(api->MAPI_setPortAccessor(port, prefs, 0, services), S_OK);
    EXPECT_EQ(api->MAPI_portAccessor(0), port);
    EXPECT_EQ(api->MAPI_portAccessor(1), nullptr);
    EXPECT_EQ(api->MAPI_prefs(), prefs);
    EXPECT_EQ(api->MAPI_cs(), services);
    // Null clears the port and the preferences but keeps the client services, so the three
    // pointers do not follow one rule.
    EXPECT_EQ(api->MAPI_setPortAccessor(nullptr, nullptr, 0, nullptr), S_OK);
    EXPECT_EQ(api->MAPI_cs(), services) << "client services stay until others are given";
    EXPECT_EQ(api->MAPI_prefs(), nullptr);
    EXPECT_EQ(api->MAPI_setPortAccessor(port, prefs, 1, nullptr), E_INVALIDARG);

    QObject companion;
    api->setCompanion(&companion);
    EXPECT_EQ(api->MAPI_qself(), &companion);
    auto* workspace = reinterpret_cast<QWidget*>(0x40);
    api->MAPI_setWorkspace(workspace);
    EXPECT_EQ(api->MAPI_workspace(), workspace);
}

TEST(StdIMemAPI, UnusedOperationsAnswerHarmlessly)
{
    ApiPtr<FakeDevice> api(new FakeDevice);
    EXPECT_EQ(api->MAPI_performUndoRedo(false), S_FALSE) << "nothing to undo";
    EXPECT_EQ(api->MAPI_save4undo(nullptr), S_FALSE);
    EXPECT_EQ(api->MAPI_flushUndoBuffers(), S_OK);
    int32_t counter = 7;
    EXPECT_EQ(api->MAPI_reqTimeCodeCounter(&counter), E_NOTIMPL);
    EXPECT_EQ(counter, 7);
    EXPECT_EQ(api->MAPI_reserved23(0, 0, 0, 0), E_FAIL);
    EXPECT_EQ(api->MAPI_reserved61(0, 0), S_FALSE);
    HRESULT err = S_OK;
    // The answer is the low 16 bits of the second argument: 0x12345678 gives 0x5678.
    EXPECT_EQ(api->MAPI_elementId(0, 0x12345678, &err), 0x5678);
    EXPECT_EQ(err, S_OK);
}

} // namespace
