// Binding proxies to layers: one proxy by its named address, and whole widget trees the
// size of the mixer.
#include "console/tests/api/apifixture.h"

#include <gtest/gtest.h>

#include <QVector>

#include <tuple>

namespace {

using Address = std::tuple<int, int, int>; // element, instance, parameter

// The instance comes before the parameter here, while IMemAPI::ObserverKey takes the parameter
// first.
Address AddressOf(const TMemProxy& proxy)
{
    return {proxy.element, proxy.instance, proxy.parameter};
}

// No instance is listed, since for these controls it comes from the layer that is applied.
struct StripControl {
    const char* name;
    int element;
    int parameter;
};

// What a channel strip binds: its part's parameters and pseudo parameters.
const StripControl kStrip[] = {
    {"FEkMixPart/kPartVolume", 0x37, 0x0D},     {"FEkMixPart/kPartPan", 0x37, 0x0E},
    {"FEkMixPart/kPartRevSend", 0x37, 0x12},    {"FEkMixPart/kPartChoSend", 0x37, 0x13},
    {"FEkMixPart/kPartDryLevel", 0x37, 0x15},   {"FEkMixPart/kPartBankSelMSB", 0x37, 0x00},
    {"FEkMixPart/kPartBankSelLSB", 0x37, 0x01}, {"FEkMixPart/kPartPrgNo", 0x37, 0x02},
    {"FEkMixPart/kPartRcvCh", 0x37, 0x03},      {"FEkMixPart/kPartNoteShift", 0x37, 0x16},
    {"FEkEditorSwitches/kPartMute", 1, 0},      {"FEkEditorSwitches/kPartSolo", 1, 1},
    {"FEkEditorSwitches/kPartVolSw", 2, 8},
};

// The proxies keep the order of kStrip, so index 0 is the volume and index 1 the pan. They belong
// to the QObject tree under `widget`; the vector only points at them.
struct Strip {
    QObject* widget;
    std::vector<TreeProxy*> proxies;
};

// Half of a strip's controls sit in a group of their own, as a strip's knobs do.
Strip MakeStrip(QObject* root)
{
    Strip strip {new QObject(root), {}};
    auto* knobs = new QObject(strip.widget);
    int n = 0;
    // Of the 13 controls the 7 with even indexes hang on the strip itself and the 6 with odd ones
    // a level deeper, so a binding that looked only at direct children would miss six.
    for (const StripControl& control : kStrip)
        strip.proxies.push_back(new TreeProxy(n++ % 2 ? knobs : strip.widget, control.name));
    return strip;
}

// The last three checks belong together: no refresh came while signals were blocked, each one came
// while the proxy was silent, and the silence is lifted again afterwards.
void ExpectBound(IMemAPI* api, TreeProxy* proxy, const Address& expected)
{
    SCOPED_TRACE(proxy->namedAddress().toStdString());
    EXPECT_TRUE(proxy->isConnected());
    EXPECT_EQ(AddressOf(*proxy), expected);
    EXPECT_EQ(api->MAPI_findObserver(proxy, proxy->observerKey()), S_OK);
    EXPECT_FALSE(proxy->signalsBlocked());
    EXPECT_GE(proxy->refreshes, 1);
    EXPECT_EQ(proxy->refreshesWhileBlocked, 0) << "signals come unblocked before the refresh";
    EXPECT_EQ(proxy->silentRefreshes, proxy->refreshes) << "refreshed silently";
    EXPECT_FALSE(proxy->isSilent());
}

// Binds 16 strips of 13 controls and 4 master controls, 212 proxies in all, with one
// MAPI_applyLayer call for each strip and one for the master.
TEST_F(ApiFixture, AMixerSizedTreeBindsEveryControlToItsLayer)
{
    // The tree is a local, so its proxies leave the API in their destructors before TearDown
    // releases the API object.
    QObject root;
    std::vector<Strip> strips;
    for (int part = 0; part < 16; ++part)
        strips.push_back(MakeStrip(&root));
    auto* master = new QObject(&root);
    auto* masterVolume = new TreeProxy(master, "00kCommon/kCommMasterVol");
    auto* reverbReturn = new TreeProxy(master, "FCkCommonReverb/kRevReturn");
    auto* chorusReturn = new TreeProxy(master, "FCkCommonChorus/kChoReturn");
    auto* masterEffect = new TreeProxy(master, "FEkCommonMasterEF/kMEFType");

    for (int part = 0; part < 16; ++part)
        ASSERT_EQ(api->MAPI_applyLayer(strips[part].widget, part), S_OK);
    ASSERT_EQ(api->MAPI_applyLayer(master, 0), S_OK);

    for (int part = 0; part < 16; ++part)
        for (size_t i = 0; i < std::size(kStrip); ++i)
            ExpectBound(api, strips[part].proxies[i], {kStrip[i].element, part, kStrip[i].parameter});
    ExpectBound(api, masterVolume, {0, 0, 0});
    // Layer 0 was applied, yet the instances are 1 and 2: for these names the instance is not
    // simply the layer.
    ExpectBound(api, reverbReturn, {0x36, 1, 0x22});
    ExpectBound(api, chorusReturn, {0x36, 2, 0x22});
    EXPECT_FALSE(masterEffect->isConnected()) << "a name nothing resolves stays unconnected";
    // The proxy is still told of the connection once, though no address was found for it.
    EXPECT_EQ(masterEffect->connections, 1);
    EXPECT_EQ(api->MAPI_findObserver(masterEffect, IMemAPI::ObserverKey(0, 0, 0)), S_FALSE);
    EXPECT_FALSE(companion().signalsBlocked());
}

TEST_F(ApiFixture, AnotherLayerMovesEveryControlOfTheTree)
{
    QObject root;
    Strip strip = MakeStrip(&root);
    api->MAPI_applyLayer(strip.widget, 3);
    // Taken before the second call, because the proxy's key then belongs to layer 9 and the old
    // one could no longer be asked for.
    const int32_t oldKey = strip.proxies[0]->observerKey();

    api->MAPI_applyLayer(strip.widget, 9);

    for (size_t i = 0; i < std::size(kStrip); ++i)
        EXPECT_EQ(AddressOf(*strip.proxies[i]), (Address {kStrip[i].element, 9, kStrip[i].parameter}));
    // The old registration must go, or the control would still be refreshed by writes to part 3.
    EXPECT_EQ(api->MAPI_findObserver(strip.proxies[0], oldKey), S_FALSE);
    EXPECT_EQ(api->MAPI_findObserver(strip.proxies[0], strip.proxies[0]->observerKey()), S_OK);
}

TEST_F(ApiFixture, ABoundControlFollowsWritesOfItsAddress)
{
    QObject root;
    Strip strip = MakeStrip(&root);
    api->MAPI_applyLayer(strip.widget, 2);
    TreeProxy* volume = strip.proxies[0];
    const int before = volume->refreshes;
    const int current = api->MAPI_getValue(0x37, 0x0D, 2, 0, nullptr);
    // The value written must differ from the current one for the write to count as a change, so 11
    // is used when 10 is already there.
    api->MAPI_setValue(0x37, 0x0D, 2, current == 10 ? 11 : 10, -1, 1);
    EXPECT_EQ(volume->refreshes, before + 1);
    // The single refresh is the one from binding.
    EXPECT_EQ(strip.proxies[1]->refreshes, 1) << "the pan is not told";
}

// The result code tells of bad arguments, not of whether an address was found: a negative layer
// gives E_FAIL and a null proxy E_POINTER, while a name that resolves to nothing gives S_OK.
TEST_F(ApiFixture, ConnectingOneProxy)
{
    QObject owner;
    TreeProxy negative(&owner, "FEkMixPart/kPartVolume");
    // The refused call must leave the proxy untouched, with neither an API set nor applyConnection
    // called.
    EXPECT_EQ(api->MAPI_connectProxy(&negative, -1), E_FAIL);
    EXPECT_EQ(negative.memAPI(), nullptr);
    EXPECT_EQ(negative.connections, 0);
    EXPECT_EQ(api->MAPI_connectProxy(nullptr, 0), E_POINTER);

    TreeProxy unnamed(&owner, QString());
    EXPECT_EQ(api->MAPI_connectProxy(&unnamed, 0), S_OK);
    EXPECT_FALSE(unnamed.isConnected());
    EXPECT_EQ(unnamed.connections, 1) << "a proxy without entries is still told";

    TreeProxy oneCharacter(&owner, "F");
    EXPECT_EQ(api->MAPI_connectProxy(&oneCharacter, 0), S_OK);
    EXPECT_EQ(oneCharacter.addressList().count(), 0);
    EXPECT_EQ(oneCharacter.connections, 1);
}

// The second connection takes the new layer but not the new name: the address ends as instance 3
// with parameter 0x0D, the volume, and not 0x0E, the pan.
TEST_F(ApiFixture, ANameIsResolvedOncePerProxy)
{
    QObject owner;
    TreeProxy proxy(&owner, "FEkMixPart/kPartVolume");
    api->MAPI_connectProxy(&proxy, 2);
    proxy.setNamedAddress("FEkMixPart/kPartPan");
    api->MAPI_connectProxy(&proxy, 3);
    EXPECT_EQ(AddressOf(proxy), (Address {0x37, 3, 0x0D}));
}

// Once closing down is set, applying a layer still answers S_OK, but the proxies are not even told
// of a connection.
TEST_F(ApiFixture, ClosingDownBindsNothing)
{
    QObject root;
    Strip strip = MakeStrip(&root);
    api->MAPI_closingDown(true);
    EXPECT_EQ(api->MAPI_applyLayer(strip.widget, 1), S_OK);
    EXPECT_FALSE(strip.proxies[0]->isConnected());
    EXPECT_EQ(strip.proxies[0]->connections, 0);
}

} // namespace
