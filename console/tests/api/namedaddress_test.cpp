// Named parameter addresses: parsing over the name registries, choosing the entry of a
// layer and making it absolute; names nothing resolves stay unbound.
#include "console/api/namedaddress.h"
#include "console/map/mixnameregistry.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <tuple>

namespace {

using Address = std::tuple<int, int, int>; // element, instance, parameter

// Ties the counted name registry to a scope: names can be resolved while an object lives, and the
// release also happens when an ASSERT leaves the test early.
class RegistryHeld {
public:
    RegistryHeld() { acquireNameRegistry(); }
    ~RegistryHeld() { releaseNameRegistry(); }
};

// Runs the three steps in the order they depend on: Resolve turns the text into entries,
// ChooseEntry picks the one whose range covers the layer, and MakeAbsolute replaces a
// layer-relative instance with a real one. When no entry serves the layer the result is nullopt,
// so a failed lookup cannot be mistaken for address 0, 0, 0.
std::optional<Address> Bind(const char* name, int layer)
{
    IMemAPI::TAddressList list;
    NamedAddress::Resolve(QString::fromLatin1(name), &list);
    IMemAPI::TSingleAddress chosen;
    if (!NamedAddress::ChooseEntry(list, layer, &chosen))
        return std::nullopt;
    NamedAddress::MakeAbsolute(&chosen, layer);
    return Address {chosen.element, chosen.instance, chosen.parameter};
}

struct BindCase {
    const char* label;
    const char* name;
    int layer;
    std::optional<Address> expected;
};

// Lets GoogleTest print the case's label when it fails.
void PrintTo(const BindCase& c, std::ostream* os)
{
    *os << c.label;
}

// The registry is a member, so it is acquired before the test body runs and released after it,
// once per case.
class NamedBindCases : public ::testing::TestWithParam<BindCase> {
protected:
    RegistryHeld registry;
};

TEST_P(NamedBindCases, GiveTheAddressOfTheLayerOrNone)
{
    const BindCase& c = GetParam();
    EXPECT_EQ(Bind(c.name, c.layer), c.expected);
}

// Two hex digits open the first item: FE means the layer's own instance and FD the next one, so
// layer 5 gives 5 and 6, while 05 stays part 5 on layer 9. Later items put a layer count in front:
// "10FE" serves 16 layers after the first 73, so layer 80 becomes instance 80 - 73 = 7 and layer
// 100 finds nothing. CommonReverb shows another difference: the first item splits its code into
// element 36 and instance 1, a later item keeps 3601 as the element.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamedBindCases,
    ::testing::Values(
        BindCase {"LayerInstance", "FEkMixPart/kPartBankSelLSB", 5, Address {0x37, 5, 1}},
        BindCase {"LayerInstanceOfLayer0", "FEkMixPart/kPartBankSelLSB", 0, Address {0x37, 0, 1}},
        BindCase {"NextLayerInstance", "FDkMixPart/kPartBankSelLSB", 5, Address {0x37, 6, 1}},
        BindCase {"CodeCarriesItsInstance", "FCkCommonReverb/kRevType", 3, Address {0x36, 1, 0}},
        BindCase {"CodeCarriesItsInstanceOnLayer0", "FCkCommonReverb/kRevType", 0, Address {0x36, 1, 0}},
        BindCase {"FBActsLikeAnyValue", "FBkCommonReverb/kRevType", 7, Address {0x36, 1, 0}},
        BindCase {"PlugInPartSwitch", "60kEditorSwitches/kPartInsert", 4, Address {1, 96, 2}},
        BindCase {"FixedPartOnAnyLayer", "05kMixPart/kPartVolume", 9, Address {0x37, 5, 0x0D}},
        BindCase {"LowerCaseHex", "0fkMixPart/kPartVolume", 0, Address {0x37, 15, 0x0D}},
        BindCase {"BlockAloneTakesItsFirstRow", "00kCommonReverb", 2, Address {0x36, 1, 0}},
        BindCase {"EmptyParameterTakesTheFirstRow", "FEkMixPart/", 3, Address {0x37, 3, 0}},
        BindCase {"AtSignCountsTheParameterFromTheLayer", "FEkEditorSwitches/@kPartArpeggioSw", 3, Address {2, 3, 4}},
        BindCase {"HashSignCountsTheParameterFromTheLayer", "00kMixPart/#kPartRcvCh", 2, Address {0x37, 0, 5}},
        BindCase {"MasterVolumeByItsOwnName", "00kCommon/kCommMasterVol", 0, Address {0, 0, 0}},
        BindCase {"VoiceBlockThroughTheVoiceRegistry", "00kNormalCommonExtra/kNrmComVoiceName2", 0,
                  Address {0x41, 0, 1}},
        BindCase {"SecondItemServesTheLayersAfterThe73", "FEkMixPart/kPartVolume;10FEkMixPart/kPartPan", 80,
                  Address {0x37, 7, 0x0E}},
        BindCase {"FirstItemServesTheFirst73", "FEkMixPart/kPartVolume;10FEkMixPart/kPartPan", 5,
                  Address {0x37, 5, 0x0D}},
        BindCase {"LaterItemsKeepTheWholeCode", "FEkMixPart/kPartVolume;0100kCommonReverb/kRevType", 73,
                  Address {0x3601, 0, 0}},
        BindCase {"LayerNoItemServes", "FEkMixPart/kPartVolume", 100, std::nullopt},
        BindCase {"UnknownBlock", "FEkCommonMasterEF/kMEFType", 0, std::nullopt},
        BindCase {"UnknownParameter", "FEkMixPart/kNoSuchParameter", 0, std::nullopt},
        BindCase {"UnknownBlockOfAFixedPart", "00kNoSuchBlock/kPartVolume", 0, std::nullopt},
        BindCase {"UnknownLaterItem", "FEkMixPart/kPartVolume;10FEkNoSuchBlock/kPartPan", 80, std::nullopt},
        BindCase {"OnlyTheInstance", "FE", 0, std::nullopt}, BindCase {"OneCharacter", "F", 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

struct HexCase {
    const char* label;
    const char* text;
    int expected;
};

void PrintTo(const HexCase& c, std::ostream* os)
{
    *os << c.label;
}

class NamedHexCases : public ::testing::TestWithParam<HexCase> { };

TEST_P(NamedHexCases, ReadAsASignedByte)
{
    // Values from 80 up wrap to negative: FE is 254 - 256 = -2. This leaves 00 to 7F for fixed
    // parts and plug-in codes such as 61, which is 97.
    EXPECT_EQ(NamedAddress::ParseHexByte(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NamedHexCases,
                         ::testing::Values(HexCase {"Layer", "FE", -2}, HexCase {"NextLayer", "fd", -3},
                                           HexCase {"Part15", "0f", 15}, HexCase {"PlugIn", "61", 97},
                                           HexCase {"Largest", "7F", 127}, HexCase {"Smallest", "80", -128}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ResolveNamedAddress, GivesOneEntryPerItemWithTheLayerRanges)
{
    RegistryHeld registry;
    IMemAPI::TAddressList list;
    NamedAddress::Resolve("FEkMixPart/kPartVolume;10FEkMixPart/kPartPan;02FDkMixPart/kPartDetune", &list);
    // An ASSERT, because the lines below index the entries and would read past the end of a
    // shorter list.
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.entries[0].firstInstance, 0);
    // The first item has no count of its own and always serves 73 layers; each later range starts
    // where the previous one ends, here 73 + 16 = 89.
    EXPECT_EQ(list.entries[0].instanceCount, 73);
    EXPECT_EQ(list.entries[1].firstInstance, 73);
    EXPECT_EQ(list.entries[1].instanceCount, 16);
    EXPECT_EQ(list.entries[2].firstInstance, 89);
    EXPECT_EQ(list.entries[2].instanceCount, 2);
    // Resolve keeps the relative code, FD as -3; only MakeAbsolute turns it into an instance.
    EXPECT_EQ(list.entries[2].instance, -3);
    EXPECT_EQ(list.entries[2].parameter, 0x10);
}

TEST(ResolveNamedAddress, HoldsAnyNumberOfItems)
{
    RegistryHeld registry;
    QString name = "FEkMixPart/kPartVolume";
    // Each added item serves a single layer, so the 40 items cover the layers 73 to 112.
    for (int i = 0; i < 40; ++i)
        name += ";01FEkMixPart/kPartPan";
    IMemAPI::TAddressList list;
    NamedAddress::Resolve(name, &list);
    ASSERT_EQ(list.count(), 41);
    EXPECT_EQ(list.entries.back().firstInstance, 73 + 39);
    // Layer 112 is the first layer of the last item, so its instance counts from zero again.
    EXPECT_EQ(Bind(name.toLatin1().constData(), 73 + 39), (Address {0x37, 0, 0x0E}));
}

TEST(ResolveNamedAddress, ReadsNothingPastTheText)
{
    RegistryHeld registry;
    // The texts break off at three points: before the count, inside the count and inside the
    // instance code. The unfinished item is dropped and the complete one in front of it stays.
    const char* cases[] = {"FEkMixPart/kPartVolume;", "FEkMixPart/kPartVolume;1", "FEkMixPart/kPartVolume;10F"};
    for (const char* name : cases) {
        IMemAPI::TAddressList list;
        NamedAddress::Resolve(QString::fromLatin1(name), &list);
        EXPECT_EQ(list.count(), 1) << name;
    }
}

TEST(ResolveNamedAddress, EmptiesTheListFirst)
{
    RegistryHeld registry;
    IMemAPI::TAddressList list;
    NamedAddress::Resolve("FEkMixPart/kPartVolume", &list);
    // A single character is too short to give an entry, so a count of zero shows that the earlier
    // entry was removed even though parsing added nothing.
    NamedAddress::Resolve("F", &list);
    EXPECT_EQ(list.count(), 0);
}

} // namespace
