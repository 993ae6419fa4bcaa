/*
 * Checks how lists of typed block addresses are read from definition text. A list of lists names
 * the sections, and a row in a section holds a format type and a hex address. The formats are
 * loaded first and handed to the address table, since the load refuses to run without them. A row
 * or section that cannot be read fails the whole load and leaves no lists behind.
 */
#include "console/messages/blkadrs.h"
#include "console/messages/midiformat.h"
#include "console/tests/fixtures/definitionfile.h"

#include <gtest/gtest.h>

namespace {

class BankBlocks : public ::testing::Test {
protected:
    QString Write(const char* lists)
    {
        // The counter gives a new file name per call, so a later definition does not overwrite the
        // one the formats came from. The formats are put in front of the lists.
        return WriteDefinition(m_dir, QStringLiteral("bba%1.tpm").arg(++m_files), QByteArray(kOneTypeFormats) + lists);
    }
    void SetUp() override { ASSERT_TRUE(m_formats.LoadMidiFormats(Write(""))); }

    QTemporaryDir m_dir;
    int m_files = 0;
    CMidiFormat m_formats;
};

TEST_F(BankBlocks, ListsKeepTheirRowsInOrder)
{
    CBlkAdrs blocks;
    blocks.SetFormats(&m_formats);
    ASSERT_TRUE(blocks.LoadBankBlockAddresses(Write("[bank_block_adrs_list]\nsize=2\n0=BbaA\n1=BbaB\n"
                                                    "[BbaA]\nsize=3\n0=0,400000\n1=0,440100\n2=0,450000\n"
                                                    "[BbaB]\nsize=0\n")));
    ASSERT_EQ(blocks.ListCount(), 2);
    ASSERT_EQ(blocks.GetAdrsCount(0), 3);
    EXPECT_EQ(blocks.GetAdrs(0, 0).address, QByteArray::fromHex("400000"));
    EXPECT_EQ(blocks.GetAdrs(0, 1).address, QByteArray::fromHex("440100"));
    EXPECT_EQ(blocks.GetAdrs(0, 2).address, QByteArray::fromHex("450000"));
    EXPECT_EQ(blocks.GetAdrs(0, 2).type, 0);
    // An empty list, a list index past the end and a row past the end give a count of 0 or an
    // empty address, not a failure.
    EXPECT_EQ(blocks.GetAdrsCount(1), 0);
    EXPECT_EQ(blocks.GetAdrsCount(2), 0);
    EXPECT_TRUE(blocks.GetAdrs(0, 3).address.isEmpty());
}

TEST_F(BankBlocks, RowsThatCannotBeReadFailTheLoad)
{
    const char* broken[] = {
        "[bank_block_adrs_list]\nsize=1\n0=BbaA\n[BbaA]\nsize=1\n0=1,400000\n",  // type without address
        "[bank_block_adrs_list]\nsize=1\n0=BbaA\n[BbaA]\nsize=1\n0=2,400000\n",  // no such type
        "[bank_block_adrs_list]\nsize=1\n0=BbaA\n[BbaA]\nsize=1\n0=0,4000\n",    // address too short
        "[bank_block_adrs_list]\nsize=1\n0=BbaA\n[BbaA]\nsize=2\n0=0,400000\n",  // missing row
        "[bank_block_adrs_list]\nsize=1\n0=BbaA\n",                              // missing list section
        "[other]\nsize=0\n",                                                     // missing list of lists
    };
    for (const char* lists : broken) {
        // A new table per case, so the zero count below belongs to this load alone. In the
        // missing-row case row 0 is valid, and even so nothing is kept.
        CBlkAdrs blocks;
        blocks.SetFormats(&m_formats);
        EXPECT_FALSE(blocks.LoadBankBlockAddresses(Write(lists))) << lists;
        EXPECT_EQ(blocks.ListCount(), 0);
    }
}

TEST_F(BankBlocks, LoadNeedsTheFormats)
{
    CBlkAdrs blocks;
    // The file itself contains the formats and an acceptable empty list, so the missing SetFormats
    // call is what makes the load fail.
    EXPECT_FALSE(blocks.LoadBankBlockAddresses(Write("[bank_block_adrs_list]\nsize=0\n")));
}

}  // namespace
