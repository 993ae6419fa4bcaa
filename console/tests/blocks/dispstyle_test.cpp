/*
 * Checks the text shown for a parameter's value, which CDispStyle::ValueText picks by style
 * number. Low numbers are built-in formulas and need no load. Styles from 100 look up the value's
 * hex bytes in tables read from a definition file, with one table filled from the boards given to
 * LoadDispStyles. Styles from 500 come from the current board, reached through the editor block
 * passed as context. When there is no text the call returns 0 and leaves the caller's string as it
 * was.
 */
#include "console/blocks/dispstyle.h"
#include "console/blocks/editorblk.h"
#include "console/blocks/pluginboardblk.h"
#include "console/tests/fixtures/definitionfile.h"

#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// constData() does not detach, so the pointer reads the caller's own array and lives as long as
// that array does.
const uint8_t* U(const QByteArray& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

struct TextCase {
    const char* name;
    int style;
    const char* value;
    const char* text;  // null: no text
};

TEST(DispStyleBuiltIn, TextsOfTheFormulas)
{
    // Style 1 joins four nibbles and shows the distance from 1024: 00 04 00 04 is 0404 hex = 1028,
    // giving 4, and 00 03 0F 0C is 1020, giving 4 as well. Missing bytes count as 0 at the end, so
    // 00 03 alone is 0300 hex = 768, giving 256. Style 2 does the same with two nibbles around
    // 128. Style 8 reads four bytes as signed: FFFFFFFF is -1, and -1 - 64 = -65.
    const TextCase cases[] = {
        {"1: above 1024", 1, "00040004", "4"},
        {"1: below 1024, no sign", 1, "00030F0C", "4"},
        {"1: short value, missing bytes 0", 1, "0003", "256"},
        {"2: below 128", 2, "070F", "1"},
        {"2: above 128", 2, "0801", "1"},
        {"2: one byte", 2, "08", "0"},
        {"3: plus one, width 3", 3, "00", "  1"},
        {"4: width 3", 4, "7F", "127"},
        {"5: width 3", 5, "05", "  5"},
        {"6: tenths", 6, "01F4", "50.0"},
        {"6: unsigned", 6, "FFFFFFFF", "429496735.9"},
        {"6: top bit", 6, "80000000", "214748368.0"},
        {"7: hundredths", 7, "04D2", "12.34"},
        {"7: unsigned", 7, "FFFFFFFF", "42949671.99"},
        {"7: large", 7, "075BCD15", "1234567.86"},
        {"8", 8, "00", "-64"},
        {"9: one byte", 9, "00", "-128"},
        {"9: only four bytes count", 9, "0000008001", "0"},
        {"10", 10, "0100", "0"},
        {"11", 11, "40", "0"},
        {"12, 13", 12, "64", "0"},
        {"13", 13, "00", "-200"},
        {"14, 15", 14, "05", "10"},
        {"15", 15, "05", "15"},
        {"16", 16, "00", "64"},
        {"17", 17, "01", "129"},
        {"18", 18, "01", "257"},
        {"19", 19, "01", "195"},
        {"20", 20, "01", "101"},
        {"21", 21, "01", "201"},
        {"22", 22, "00", "1"},
        {"23", 23, "05", "-5"},
        {"23: zero", 23, "00", "0"},
        {"24", 24, "0200", "0"},
        {"31", 31, "00", "-65536"},
        {"33", 33, "040000", "0"},
        {"35", 35, "00", "-1048576"},
        {"36", 36, "0C", "120"},
        {"37", 37, "0C", "1200"},
        {"signed four bytes", 8, "FFFFFFFF", "-65"},
        {"32 has no formula", 32, "00", nullptr},
        {"38", 38, "00", nullptr},
        {"0", 0, "00", nullptr},
        {"none", -1, "00", nullptr},
    };
    CDispStyle styles;
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray value = Hex(c.value);
        // A marker that would survive only if the call does not touch the string, which is the
        // rule for styles without a formula.
        QString text = "unchanged";
        const int found = styles.ValueText(c.style, U(value), int(value.size()), &text, nullptr);
        EXPECT_EQ(found, c.text ? 1 : 0);
        EXPECT_EQ(text, c.text ? QString(c.text) : QString("unchanged"));
    }
}

// Row n of DispStyleList is style 100 + n. In a table, szPrm is the key length in bytes, with 0
// for the whole value, and each row is a hex key and its text.
const char kStyles[] =
    "[DispStyleList]\n"
    "size=5\n"
    "0=OffOn\n"
    "1=PanLow\n"
    "2=CaseKeys\n"
    "3=PlugInBoardName\n"
    "4=Empty\n"
    "[OffOn]\n"
    "szPrm=1\nsize=3\n0=00,Off\n1=01,On\n2=01,ON\n"
    "[PanLow]\n"
    "szPrm=1\nsize=1\n0=40,Center\n"
    "[CaseKeys]\n"
    "szPrm=0\nsize=2\n0=0A,upper\n1=0a,lower\n"
    "[PlugInBoardName]\n"
    "szPrm=3\nsize=2\n0=000000,----------\n1=111111,never\n"
    "[Empty]\n"
    "szPrm=2\nsize=0\n";

class DispStyleTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A board's key is MSB, LSB and product number, so Alpha is found under 3F0105.
        for (auto [name, msb, lsb, product] : {std::tuple{"Alpha", 0x3F, 1, 5}, std::tuple{"Beta", 0x3F, 2, 6}}) {
            PLUGIN_BOARD_DATA board;
            board.Name = name;
            board.MSB = uint8_t(msb);
            board.LSB = uint8_t(lsb);
            board.ProductNo = uint8_t(product);
            m_boards.AddBoard(board);
        }
        ASSERT_EQ(m_styles.LoadDispStyles(WriteDefinition(m_dir, "styles.tpm", kStyles), &m_boards), 1);
    }
    QString Text(int style, const char* value, const CEditorBlk* context = nullptr)
    {
        const QByteArray bytes = Hex(value);
        QString text;
        // A null string stands for "no text", and the tests ask for it with isNull(), which an
        // empty text would not satisfy.
        return m_styles.ValueText(style, U(bytes), int(bytes.size()), &text, context) ? text : QString();
    }

    QTemporaryDir m_dir;
    CPlugInBoardBlk m_boards;
    CDispStyle m_styles;
};

TEST_F(DispStyleTables, KeysAreTheValuesTrailingBytesInUpperCaseHex)
{
    EXPECT_EQ(Text(100, "00"), "Off");
    // OffOn lists key 01 twice, as On and then ON.
    EXPECT_EQ(Text(100, "01"), "ON") << "a later row replaces an earlier one";
    EXPECT_EQ(Text(101, "0140"), "Center") << "the key is cut to one byte";
    EXPECT_TRUE(Text(101, "0041").isNull());
    EXPECT_EQ(Text(101, "40"), "Center");
    // The key is made in upper case before the search, so the row written as 0a is not the one
    // found.
    EXPECT_EQ(Text(102, "0A"), "upper");
    EXPECT_TRUE(Text(102, "000A").isNull()) << "key length 0: every byte";
    EXPECT_TRUE(Text(104, "0000").isNull()) << "empty table";
    EXPECT_EQ(m_styles.Entry(4)->name, QByteArray());
    // The list has five rows, styles 100 to 104.
    EXPECT_TRUE(Text(105, "00").isNull()) << "beyond the list";
    EXPECT_TRUE(Text(499, "00").isNull());
}

TEST_F(DispStyleTables, BoardRowsFollowRowZero)
{
    EXPECT_EQ(Text(103, "000000"), "----------");
    EXPECT_EQ(Text(103, "3F0105"), "Alpha");
    EXPECT_EQ(Text(103, "3F0206"), "Beta");
    // The file's second row has this key, but the boards take the place of the rows after row 0.
    EXPECT_TRUE(Text(103, "111111").isNull()) << "rows after row 0 are not read";
    EXPECT_EQ(Text(103, "003F0105"), "Alpha") << "three trailing bytes";
    EXPECT_TRUE(Text(103, "0105").isNull()) << "a value shorter than the key";
}

TEST_F(DispStyleTables, BoardStylesNeedAContextWithACurrentBoard)
{
    PLUGIN_BOARD_DATA board;
    // The table is filled by hand, as a board's own styles do not come from the file that
    // LoadDispStyles reads. Style 500 is the first in the board's list.
    DSOBJ table;
    table.keyBytes = 1;
    table.texts.insert("07", "Board text");
    board.dispStyles.push_back(table);
    CPlugInBoardBlk boards;
    boards.AddBoard(board);
    CEditorBlk context;
    context.SetBoards(&boards);
    // Adding a board does not make it current, so this has to be checked before
    // SetCurrentBoardIndex.
    EXPECT_TRUE(Text(500, "07", &context).isNull()) << "no current board";
    boards.SetCurrentBoardIndex(0);
    EXPECT_EQ(Text(500, "07", &context), "Board text");
    EXPECT_TRUE(Text(500, "07").isNull()) << "no context";
    EXPECT_TRUE(Text(501, "07", &context).isNull()) << "beyond the board's list";
    EXPECT_EQ(boards.BoardDispStyle(-3), nullptr);
}

TEST(DispStyleLoad, BrokenListsFailTheLoad)
{
    const struct {
        const char* name;
        const char* from;
        const char* to;
    } cases[] = {
        {"missing row", "2=01,ON\n", ""},
        {"missing szPrm", "szPrm=1\nsize=1\n0=40", "size=1\n0=40"},
        {"missing section", "[CaseKeys]\n", "[Other]\n"},
        {"section before the list", "[DispStyleList]\n", "[Front]\n"},
        {"missing list row", "4=Empty\n", ""},
    };
    QTemporaryDir dir;
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text = kStyles;
        ASSERT_TRUE(text.contains(c.from));
        text.replace(c.from, c.to);
        // One replacement cannot express this case, so the text made above is thrown away. OffOn
        // is put ahead of the list and the old section renamed: each listed section exists, yet
        // the load fails because sections are looked for only after the list.
        if (QByteArray(c.name) == "section before the list")
            text = "[OffOn]\nszPrm=1\nsize=0\n" + QByteArray(kStyles).replace("[OffOn]\n", "[Moved]\n");
        CDispStyle styles;
        EXPECT_EQ(styles.LoadDispStyles(WriteDefinition(dir, QString("broken%1.tpm").arg(++file), text), nullptr), 0);
    }
}

}  // namespace
