/*
 * Loads one complete text of links, address lists, data lists and value maps and checks the rows
 * it yields, the lookups it answers and the edits that make it fail. The fixture loads the MIDI
 * formats first, since address rows are checked against them, and then the links into an object
 * shared by the lookup tests. Tests that need another text or a failing one load it into an object
 * of their own. A failed load returns 0 and leaves no links.
 */
#include "console/blocks/initlink.h"
#include "console/messages/midiformat.h"
#include "console/tests/fixtures/definitionfile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The lookups, the edits of BrokenLinks and the size test rely on this text, so a changed row must
// be carried over to them. Some rows are odd on purpose: link 3 names address list 5 of two, key
// 07 names data list 9 of three, key 05 comes twice and key 0a is in lower case. All of these
// still load.
const char kLinks[] =
    "[InitLinkList]\n"
    "size=4\n"
    "0=0,0\n"
    "1=0,1\n"
    "2=1,0\n"
    "3=5,0\n"
    "[Init adrs]\n"
    "size=2\n"
    "0=AdrsOne\n"
    "1=AdrsTwo\n"
    "[AdrsOne]\n"
    "size=1\n"
    "0=0,400010,00FF00\n"
    "[AdrsTwo]\n"
    "size=2\n"
    "0=0,370004,00FF00\n"
    "1=0,36001A,000000\n"
    "[Init data]\n"
    "size=3\n"
    "0=DataLevel\n"
    "1=DataPair\n"
    "2=DataShort\n"
    "[DataLevel]\n"
    "prmSize=1,1\n"
    "size=2\n"
    "0=2,00,7F,40,0,5,Level\n"
    "1=x,00,7F,00\n"
    "[DataPair]\n"
    "prmSize=2\n"
    "size=2\n"
    "0=1,00,01,FF,0,100,Switch\n"
    "1=1,10,20,18,0,-1\n"
    "[DataShort]\n"
    "prmSize=1,0\n"
    "size=2\n"
    "0=3,01,02,03,4,6,Wide\n"
    "1=x,04,05,06\n"
    "[InitDataMapList]\n"
    "size=2\n"
    "0=MapDirect\n"
    "1=MapByteBefore\n"
    "[MapDirect]\n"
    "size=5\n"
    "0=05,1\n"
    "1=05,2\n"
    "2=0a,0\n"
    "3=0102,2\n"
    "4=07,9\n"
    "[MapByteBefore]\n"
    "size=2\n"
    "0=3F05,0\n"
    "1=3F0102,1\n";

class InitLinks : public ::testing::Test {
protected:
    // Each call writes a new file (links1.tpm, links2.tpm), so a later load can't replace an
    // earlier text. The formats stand before the links, so one file can serve both loaders.
    QString Write(const QByteArray& links)
    {
        return WriteDefinition(m_dir, QStringLiteral("links%1.tpm").arg(++m_files), kOneTypeFormats + links);
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_formats.LoadMidiFormats(Write("")));
        ASSERT_EQ(m_links.LoadInitLinks(Write(kLinks), m_formats), 1);
    }

    // 0 when found, else the data list index chosen.
    int Chosen(int link, const QByteArray& value, int byteBefore)
    {
        // A result of -1 means that nothing was found, and 0 to 2 is the data list chosen. -2
        // means that the lookup succeeded with a pointer to none of those lists, which no case
        // expects.
        const std::vector<INITADRS_DATA>* addresses = nullptr;
        const INITDATA* data = nullptr;
        if (!m_links.ApplyInitData(link, reinterpret_cast<const uint8_t*>(value.constData()), int(value.size()),
                                   byteBefore, &addresses, &data))
            return -1;
        EXPECT_NE(addresses, nullptr);
        // The list is recognised by its address, not its content. The bound is the number of data
        // lists in kLinks and must grow with it.
        for (int i = 0; i < 3; ++i) {
            if (m_links.GetInitData(i) == data)
                return i;
        }
        return -2;
    }

    QTemporaryDir m_dir;
    int m_files = 0;
    CMidiFormat m_formats;
    CinitLink m_links;
};

TEST_F(InitLinks, LinkRowsNameAddressListAndValueMap)
{
    // The count includes link 3, whose address list doesn't exist. In a row the address list comes
    // first: "2=1,0" is list 1 with map 0.
    ASSERT_EQ(m_links.LinkCount(), 4);
    EXPECT_EQ(m_links.GetLink(2).addressList, 1);
    EXPECT_EQ(m_links.GetLink(2).valueMap, 0);
    EXPECT_EQ(m_links.GetLink(1).valueMap, 1);
}

TEST_F(InitLinks, TargetIsWrittenAddressMaskedAndOredWithBase)
{
    const auto* rows = m_links.GetInitAddresses(0);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), 1u);
    // With base 400010 and mask 00FF00, the written 40 03 07 is masked to 00 03 00, and OR with
    // the base gives 40 03 10.
    const uint8_t written[3] = {0x40, 0x03, 0x07};
    EXPECT_EQ((*rows)[0].Target(written, 3), QByteArray::fromHex("400310"));
    // The masked byte lies beyond a one-byte written address: it keeps the base.
    EXPECT_EQ((*rows)[0].Target(written, 1), QByteArray::fromHex("400010"));
    EXPECT_EQ(m_links.GetInitAddresses(2), nullptr);
}

TEST_F(InitLinks, ItemRowsGiveSizeRangeStylesAndName)
{
    // "prmSize=1,1" announces one item and the send flag. Its first row gives size 2 and the first
    // byte's minimum, maximum and initial value (00, 7F, 40); the row starting with x gives the
    // second byte's (00, 7F, 00).
    const INITDATA* data = m_links.GetInitData(0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->sendFlag, 1);
    ASSERT_EQ(data->items.size(), 1u);
    const INITDATAITEM& level = data->items[0];
    EXPECT_EQ(level.size, 2);
    EXPECT_EQ(level.minimum, QByteArray::fromHex("0000"));
    EXPECT_EQ(level.maximum, QByteArray::fromHex("7F7F"));
    EXPECT_EQ(level.initial, QByteArray::fromHex("4000"));
    EXPECT_EQ(level.assignStyle, 0);
    EXPECT_EQ(level.displayStyle, 5);
    EXPECT_EQ(level.name, QStringLiteral("Level"));
    EXPECT_TRUE(level.HasInitialValue());

    const INITDATA* pair = m_links.GetInitData(1);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->sendFlag, 0);  // missing from "prmSize"
    ASSERT_EQ(pair->items.size(), 2u);
    // The first item's initial byte FF lies outside its range of 00 to 01.
    EXPECT_FALSE(pair->items[0].HasInitialValue());
    EXPECT_EQ(pair->items[1].displayStyle, -1);
    EXPECT_TRUE(pair->items[1].name.isEmpty());
}

TEST_F(InitLinks, RowsEndAnItemEarly)
{
    // A three-byte item in two rows: its third byte has no row and stays 0.
    const INITDATAITEM& wide = m_links.GetInitData(2)->items.at(0);
    // Each row fills one byte of all three arrays: the first gives 01, 02 and 03, the second 04,
    // 05 and 06.
    EXPECT_EQ(wide.minimum, QByteArray::fromHex("010400"));
    EXPECT_EQ(wide.maximum, QByteArray::fromHex("020500"));
    EXPECT_EQ(wide.initial, QByteArray::fromHex("030600"));
}

// A byteBefore of -1 stands for no byte before the value. Link 0 leads to MapDirect and link 1 to
// MapByteBefore.
struct LookupCase {
    const char* name;
    int link;
    const char* value;  // hex
    int byteBefore;
    int expected;  // data list index, -1 for none
};

// GoogleTest finds this by argument type and prints the case name on a failure instead of the raw
// bytes of the struct.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class Lookups : public InitLinks, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(Lookups, FindTheValueKeyOrTheByteBeforeIt)
{
    const LookupCase& c = GetParam();
    EXPECT_EQ(Chosen(c.link, QByteArray::fromHex(c.value), c.byteBefore), c.expected);
}

// Value 05 after 3F finds key "05" through link 0, but "3F05" through link 1. The row "0a" is
// never met, because the key built from the value is "0A". The last three cases fail at different
// steps: a missing data list, a link index past 3 and a missing address list. Case names become
// part of the test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lookups,
    ::testing::Values(LookupCase{"direct_key", 0, "05", -1, 1},
                      LookupCase{"first_of_a_repeated_key", 0, "05", 0x3F, 1},
                      LookupCase{"two_byte_key", 0, "0102", -1, 2},
                      LookupCase{"keys_are_upper_case", 0, "0A", -1, -1},
                      LookupCase{"byte_before_and_value", 1, "05", 0x3F, 0},
                      LookupCase{"byte_before_and_every_value_byte", 1, "0102", 0x3F, 1},
                      LookupCase{"other_byte_before", 1, "05", 0x3E, -1},
                      LookupCase{"no_byte_before", 1, "05", -1, -1},
                      LookupCase{"data_list_that_is_not_there", 0, "07", -1, -1},
                      LookupCase{"link_beyond_the_list", 4, "05", -1, -1},
                      LookupCase{"address_list_that_is_not_there", 3, "05", -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InitLinks, EmptyListsLoadWithoutLinks)
{
    // All four sections are present with size 0. An absent section fails the load instead, as the
    // first four BrokenLinks cases show.
    CinitLink links;
    ASSERT_EQ(links.LoadInitLinks(Write("[InitLinkList]\nsize=0\n[Init adrs]\nsize=0\n[Init data]\nsize=0\n"
                                        "[InitDataMapList]\nsize=0\n"),
                                  m_formats),
              1);
    EXPECT_EQ(links.LinkCount(), 0);
}

class BrokenLinks : public InitLinks, public ::testing::WithParamInterface<DefinitionEdit> {};

TEST_P(BrokenLinks, FailTheLoad)
{
    CinitLink links;
    EXPECT_EQ(links.LoadInitLinks(Write(Edited(kLinks, GetParam())), m_formats), 0);
    EXPECT_EQ(links.LinkCount(), 0);
}

// Most edits leave a count or a name pointing at something gone: size=4 still calls for link row
// 3, and "1=AdrsTwo" for its section. The short mask has two bytes against a three-byte base.
// "prmSize" itself is required, although its second number may be left out.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenLinks,
    ::testing::Values(DefinitionEdit{"no_link_list", "[InitLinkList]", "[Other1]"},
                      DefinitionEdit{"no_address_lists", "[Init adrs]", "[Other2]"},
                      DefinitionEdit{"no_data_lists", "[Init data]", "[Other3]"},
                      DefinitionEdit{"no_value_maps", "[InitDataMapList]", "[Other4]"},
                      DefinitionEdit{"missing_link_row", "3=5,0\n", ""},
                      DefinitionEdit{"missing_named_section", "[AdrsTwo]", "[Other5]"},
                      DefinitionEdit{"type_without_address_length", "0=0,400010,00FF00", "0=1,400010,00FF00"},
                      DefinitionEdit{"mask_too_short", "0=0,400010,00FF00", "0=0,400010,00FF"},
                      DefinitionEdit{"missing_first_item_row", "0=2,00,7F,40,0,5,Level\n", ""},
                      DefinitionEdit{"item_of_size_zero", "0=2,00,7F,40,0,5,Level", "0=0,00,7F,40,0,5,Level"},
                      DefinitionEdit{"item_byte_not_hex", "0=2,00,7F,40,0,5,Level", "0=2,00,7G,40,0,5,Level"},
                      DefinitionEdit{"missing_map_row", "1=3F0102,1\n", ""},
                      DefinitionEdit{"missing_prm_size", "prmSize=1,0\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The block model answers the sizes of the parameters that rows address.
class TargetSizes : public IInitLinkTargets {
public:
    int TargetParamSize(int16_t, const QByteArray& base, const QByteArray&) const override
    {
        // Only the row of address list 0 has this base, so levelSize changes the answer for links
        // 0 and 1 alone.
        return base == QByteArray::fromHex("400010") ? levelSize : 3;
    }
    int levelSize = 3;
};

TEST_F(InitLinks, ItemsLargerThanTheirTargetFailTheLoad)
{
    TargetSizes targets;
    CinitLink fits;
    EXPECT_EQ(fits.LoadInitLinks(Write(kLinks), m_formats, &targets), 1);
    // Link 0 joins base 400010 to MapDirect, where 0102 leads to the item of size 3. The items
    // reached through link 1 take at most two bytes and would still fit.
    targets.levelSize = 2;  // the three-byte item of value 0102 no longer fits
    CinitLink tooLarge;
    EXPECT_EQ(tooLarge.LoadInitLinks(Write(kLinks), m_formats, &targets), 0);
}

TEST(InitValueKey, IsUpperCaseHexFirstByteFirst)
{
    // The leading zero of 01 is kept, so each byte takes two digits and keys of different lengths
    // stay distinct.
    const uint8_t bytes[2] = {0x01, 0x2A};
    EXPECT_EQ(InitValueKey(bytes, 2), QStringLiteral("012A"));
}

}  // namespace
