/*
 * Checks how header templates are loaded from a definition text and how their items become text or
 * value bytes for one voice. A fixture writes the template text into a temporary directory and
 * loads it into a CHdr; the lookups then ask an IHeaderItemSource, here a fake with two small
 * voice images and simple formatting. The expected texts depend on both sides, so a change to the
 * template rows or to the image bytes has to be carried into the case tables. The broken variants
 * edit the same text and expect a failed load that leaves no templates.
 */
#include "console/messages/hdr.h"
#include "console/tests/fixtures/definitionfile.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

namespace {

// In a row the second number is the address length, and both hex addresses must hold at least that
// many bytes: 3 goes with 410000. The sixth is the item's length in bytes, the seventh its display
// style, the last its caption. The Number row has address length 0 and so reads no voice memory.
// HdrEmpty has no rows and still counts as a template.
const char kTemplates[] =
    "[LibHdrTplList]\n"
    "size=2\n"
    "0=HdrVoice\n"
    "1=HdrEmpty\n"
    "[HdrVoice]\n"
    "size=5\n"
    "0=1,3,0,410000,410000,10,-1,Name\n"
    "1=0,0,0,00,00,1,22,Number\n"
    "2=0,3,0,41000A,41000A,1,108,Category\n"
    "3=0,3,0,400002,400002,1,-1,Level\n"
    "4=0,3,0,400004,400004,1,-1,Offset\n"
    "[HdrEmpty]\n"
    "size=0\n";

// A voice memory of one category: voice n's image is 16 bytes, the name at 41 00 00
// (ten bytes), one-byte parameters at 41 00 0A, 40 00 02 and 40 00 04.
class FakeVoices : public IHeaderItemSource {
public:
    FakeVoices()
    {
        // Both names are padded with blanks to ten characters, which puts the category code at
        // offset 10, the level at 11 and the offset byte at 12. A name of another length would
        // shift all three.
        for (int n = 0; n < 2; ++n) {
            QByteArray image = n == 0 ? QByteArray("Piano     ") : QByteArray("Strings   ");
            image += char(n == 0 ? 3 : 9);  // category code
            image += char(0x50);            // level
            image += char(0x21);            // offset
            image += QByteArray(3, '\0');
            images[n] = image;
        }
    }

    bool FindVoiceParam(int category, int voice, int, const QByteArray& address, VOICE_PARAM_VIEW* view) const override
    {
        // Offset into the image and size in bytes. The offsets must follow the order in which the
        // constructor appends the bytes.
        static const std::map<QByteArray, std::pair<int, int>> places = {
            {QByteArray::fromHex("410000"), {0, 1}}, {QByteArray::fromHex("41000A"), {10, 1}},
            {QByteArray::fromHex("400002"), {11, 1}}, {QByteArray::fromHex("400004"), {12, 1}},
            {QByteArray::fromHex("41000F"), {15, 1}}};
        const auto image = images.find(voice);
        const auto place = places.find(address);
        // All three lookups are checked before the view is written, so a refused call leaves it as
        // it was.
        if (category != 0 || image == images.end() || place == places.end())
            return false;
        // The view points into the stored image without a copy, so it is valid only until that
        // image changes. The available count runs to the end of the image: 16 for the name at
        // offset 0, 6 for the category code at offset 10.
        view->bytes = reinterpret_cast<const uint8_t*>(image->second.constData()) + place->second.first;
        view->size = place->second.second;
        view->available = int(image->second.size()) - place->second.first;
        return true;
    }
    bool DecodeParam(int, const QByteArray&, const QByteArray& device, QByteArray* value) const override
    {
        *value = device;
        return true;
    }
    bool GetValueText(int type, const QByteArray& address, const QByteArray& value, QString* text) const override
    {
        // Only the category byte has a text of its own. The level is refused here and falls back
        // to its number, 0x50 giving "80".
        if (type != 0 || address != QByteArray::fromHex("41000A"))
            return false;
        *text = QStringLiteral("Cat%1").arg(int(value.at(0)));
        return true;
    }
    bool IsEntryAddress(int entry, const QByteArray& address) const override
    {
        // Marks the Offset item, whose byte 0x21 less the memory offset 0x20 gives the expected
        // "1".
        return entry == 0 && address == QByteArray::fromHex("400004");
    }
    int MemoryOffset(int entry) const override { return entry == 0 ? 0x20 : 0; }
    QString FormatWithStyle(int style, const QByteArray& value) const override
    {
        // Reads the last byte, so the value must not be empty; the cast keeps bytes from 0x80 up
        // positive.
        const int number = uint8_t(value.at(value.size() - 1));
        return QString::number(style == 22 ? number + 1 : number);
    }
    char NameTerminator() const override { return terminator; }

    std::map<int, QByteArray> images;
    char terminator = ' ';
};

class HeaderTemplates : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs on templates that
    // did not load.
    void SetUp() override { ASSERT_TRUE(m_hdr.LoadHeaderTemplates(WriteDefinition(m_dir, "hdr.tpm", kTemplates))); }

    QTemporaryDir m_dir;
    CHdr m_hdr;
    FakeVoices m_voices;
};

TEST_F(HeaderTemplates, LoadTheItemsOfEveryTemplate)
{
    EXPECT_EQ(m_hdr.TemplateCount(), 2);
    EXPECT_EQ(m_hdr.ItemCount(0), 5);
    EXPECT_EQ(m_hdr.ItemCount(1), 0);
    // Index 2 is one past the last template and counts as empty.
    EXPECT_EQ(m_hdr.ItemCount(2), 0);
    const LIBHDRDATA name = m_hdr.GetItem(0, 0);
    EXPECT_TRUE(name.IsText());
    EXPECT_EQ(name.address, QByteArray::fromHex("410000"));
    EXPECT_EQ(name.length, 10);
    EXPECT_EQ(name.caption, QStringLiteral("Name"));
    const LIBHDRDATA number = m_hdr.GetItem(0, 1);
    EXPECT_EQ(number.addressLength, 0);
    EXPECT_TRUE(number.address.isEmpty());
    EXPECT_EQ(number.displayStyle, 22);
}

struct TextCase {
    const char* name;
    // Handed to ItemText in this order.
    int t, k, i, n;
    const char* expected;
};

// gtest finds this overload by argument type and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class ItemTexts : public HeaderTemplates, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ItemTexts, FollowTheItemKind)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(m_hdr.ItemText(m_voices, c.t, c.k, c.i, c.n).toStdString(), c.expected);
}

// Voice 5 has no image, yet its number item gives "6": an item without an address takes the voice
// index itself, and style 22 adds one. The name of the missing voice 7 gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemTexts,
    ::testing::Values(TextCase{"name_without_padding", 0, 0, 0, 0, "Piano"},
                      TextCase{"other_voice_name", 0, 0, 0, 1, "Strings"},
                      TextCase{"number_through_style_adding_one", 0, 0, 1, 0, "1"},
                      TextCase{"number_of_voice_5", 0, 0, 1, 5, "6"},
                      TextCase{"display_text_of_the_value", 0, 0, 2, 1, "Cat9"},
                      TextCase{"plain_number_without_text", 0, 0, 3, 0, "80"},
                      TextCase{"entry_address_minus_memory_offset", 0, 0, 4, 0, "1"},
                      TextCase{"item_beyond_the_template", 0, 0, 5, 0, ""},
                      TextCase{"template_beyond_the_list", 2, 0, 0, 0, ""},
                      TextCase{"voice_that_is_not_there", 0, 0, 0, 7, ""},
                      TextCase{"category_that_is_not_there", 0, 3, 3, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeaderTemplates, NameKeepsBlanksWithoutTheBlankTerminator)
{
    // The first ten bytes hold no zero, so the item's length alone ends the text.
    m_voices.terminator = '\0';
    EXPECT_EQ(m_hdr.ItemText(m_voices, 0, 0, 0, 0), QStringLiteral("Piano     "));
}

TEST_F(HeaderTemplates, TextStopsAtTheEndOfTheVoiceImage)
{
    // Three bytes are left where the template asks for ten, so the view's available count has to
    // limit the read.
    m_voices.images[0] = QByteArray("Pia");
    EXPECT_EQ(m_hdr.ItemText(m_voices, 0, 0, 0, 0), QStringLiteral("Pia"));
}

TEST_F(HeaderTemplates, ValuesOfValueItemsOnly)
{
    QByteArray value("keep");
    // A text item has no value, and the refusal must leave the caller's buffer alone, which the
    // preset "keep" shows.
    EXPECT_FALSE(m_hdr.ItemValue(m_voices, 0, 0, 0, 0, &value));
    EXPECT_EQ(value, QByteArray("keep"));
    // The value is the bare index 05; the added one belongs to the text.
    ASSERT_TRUE(m_hdr.ItemValue(m_voices, 0, 0, 1, 5, &value));
    EXPECT_EQ(value, QByteArray::fromHex("05"));
    ASSERT_TRUE(m_hdr.ItemValue(m_voices, 0, 0, 3, 0, &value));
    EXPECT_EQ(value, QByteArray::fromHex("50"));
    EXPECT_FALSE(m_hdr.ItemValue(m_voices, 0, 0, 3, 7, &value));
    EXPECT_FALSE(m_hdr.ItemValue(m_voices, 0, 0, 9, 0, &value));
}

class BrokenTemplates : public ::testing::TestWithParam<DefinitionEdit> {};

TEST_P(BrokenTemplates, FailTheLoad)
{
    QTemporaryDir dir;
    CHdr hdr;
    EXPECT_FALSE(hdr.LoadHeaderTemplates(WriteDefinition(dir, "broken.tpm", Edited(kTemplates, GetParam()))));
    // In the missing_template case HdrVoice is still intact, yet the count must be 0: a failed
    // load keeps no part of the file.
    EXPECT_EQ(hdr.TemplateCount(), 0);
}

// Each edit breaks one rule, such as a list entry without its section, a row missing below the
// stated size, or a number item of 0 or 5 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTemplates,
    ::testing::Values(DefinitionEdit{"no_list", "[LibHdrTplList]", "[Other]"},
                      DefinitionEdit{"missing_template", "[HdrEmpty]", "[Other]"},
                      DefinitionEdit{"missing_row", "4=0,3,0,400004,400004,1,-1,Offset\n", ""},
                      DefinitionEdit{"address_shorter_than_its_length", "0=1,3,0,410000,", "0=1,3,0,4100,"},
                      DefinitionEdit{"second_address_shorter", "410000,10,-1,Name", "4100,10,-1,Name"},
                      DefinitionEdit{"number_of_no_bytes", "1=0,0,0,00,00,1,22", "1=0,0,0,00,00,0,22"},
                      DefinitionEdit{"number_wider_than_an_int", "1=0,0,0,00,00,1,22", "1=0,0,0,00,00,5,22"},
                      DefinitionEdit{"text_of_no_bytes", "410000,10,-1,Name", "410000,0,-1,Name"},
                      DefinitionEdit{"negative_address_length", "0=1,3,0,", "0=1,-3,0,"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
