/*
 * Writes small board definitions and voice files into a temporary PlugIn folder and checks which
 * boards the loader keeps, in what order, with which voice names, and how their block images pack
 * into one array. The formats must be loaded and attached to the editor blocks before any board is
 * loaded. A board whose voice file can't be used is left out while the load still returns 1. The
 * final test stands apart and follows objects through the slot table, from being set to being
 * handed to an owner for release.
 */
#include "console/blocks/boardslots.h"
#include "console/blocks/editorblk.h"
#include "console/messages/midiformat.h"
#include "console/blocks/pluginboardblk.h"
#include "console/tests/fixtures/definitionfile.h"
#include "console/tests/fixtures/recordingslotowner.h"

#include <QDir>
#include <QObject>

#include <gtest/gtest.h>

namespace {

// Builds a block section with a single parameter at the block's own address, so init ends up in
// the first byte of the image and marks the block in a packed array. It is written as two hex
// digits (0x11 as "11", 0 as "00"), while the sizes are decimal.
QByteArray Block(const char* name, int memSize, const char* address, int init)
{
    return QByteArray("[") + name + "]\nMemSize=" + QByteArray::number(memSize) + "\nmidi=0\nadrsInfoSize=1\n"
           + "info0=" + address + "," + address + ",000000,000000," + QByteArray::number(memSize) + "\nName=" + name
           + "\nBlkPrmSize=1\nsize=1\n0=" + address + ",0,0,1,00,7F," + QByteArray::number(init, 16).rightJustified(2, '0')
           + ",0,500,-1,Level\n";
}

QByteArray Board(const char* name, int lsb, const QByteArray& voiceFile, const std::vector<QByteArray>& blocks)
{
    QByteArray text = QByteArray("[PlugInBorad]\nName=") + name + "\nMSB=64\nLSB=" + QByteArray::number(lsb)
                      + "\nProductNo=" + QByteArray::number(lsb) + "\n";
    // An empty name leaves the whole line out, which gives a board without a voice file rather
    // than one with an empty entry.
    if (!voiceFile.isEmpty())
        text += "VoiceFile=" + voiceFile + "\n";
    text += "[block_list]\nsize=" + QByteArray::number(int(blocks.size())) + "\n";
    // The list must repeat the section names exactly, so each is cut from its block's header: in
    // "[Native]" the bracket is at 7, and six characters from 1 give "Native".
    for (size_t i = 0; i < blocks.size(); ++i)
        text += QByteArray::number(int(i)) + "=" + blocks[i].mid(1, blocks[i].indexOf(']') - 1) + "\n";
    for (const QByteArray& block : blocks)
        text += block;
    text += "[DispStyleList]\nsize=1\n0=Levels\n[Levels]\nszPrm=1\nsize=2\n0=00,Low\n1=00,Second\n"
            "[AssignStyleList]\nsize=0\n[AssignStyleDataList]\nsize=0\n";
    return text;
}

// Rows of type 0 give a first and last program and a section to apply within them; rows of type 2
// give a program, a bank key and a name. Program 64 is outside Lower's range of 0 to 63, and 128
// is past the last program although Upper claims to reach 200.
const char kVoices[] =
    "[vce_list]\nsize=1\n0=64,Names\n"
    "[Names]\ntype=0\nsize=2\n0=0,63,Lower\n1=120,200,Upper\n"
    "[Lower]\ntype=2\nsize=2\n0=0,1,Piano\n1=64,1,Outside\n"
    "[Upper]\ntype=2\nsize=2\n0=127,1,Last\n1=128,1,Beyond\n";

class PlugInBoards : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("PlugIn"));
        // The slash at the end matters: the loader is given a folder prefix, and the boards lie in
        // PlugIn below it.
        m_folder = m_dir.path() + "/";
        ASSERT_TRUE(m_formats.LoadMidiFormats(WriteDefinition(m_dir, "formats.tpm", kOneTypeFormats)));
        m_blocks.Attach(nullptr, &m_formats);
    }
    void Put(const QString& name, const QByteArray& text) { WriteDefinition(m_dir, "PlugIn/" + name, text); }

    QTemporaryDir m_dir;
    QString m_folder;
    CMidiFormat m_formats;
    CEditorBlk m_blocks;
    CPlugInBoardBlk m_boards;
};

TEST_F(PlugInBoards, WholeBoardsLoadAndPackTheirImagesInLoadOrder)
{
    // The two blocks make an image of 200 + 56 = 256 bytes, and their two sections make this the
    // longest board file.
    Put("big.tpm", Board("EXB900-BK", 1, "voices.vce",
                         {Block("Native", 200, "4E0000", 0x11), Block("Extra", 56, "4F0000", 0x22)}));
    // The name differs in case from the file on disk, and the board is still kept.
    Put("small.tpm", Board("EXB900-QW", 2, "VOICES.VCE", {Block("Native", 100, "4E0000", 0x33)}));
    Put("novoice.tpm", Board("EXB900-HU", 3, "", {Block("Native", 10, "4E0000", 0x44)}));
    Put("escape.tpm", Board("EXB900-ZT", 4, "../voices.vce", {Block("Native", 10, "4E0000", 0x55)}));
    Put("voices.vce", kVoices);
    // This copy lies where "../voices.vce" points, so that board is left out for the place of its
    // voice file and not because the file is missing.
    WriteDefinition(m_dir, "voices.vce", kVoices);
    ASSERT_EQ(m_boards.LoadPlugInBoards(m_folder, &m_blocks), 1);

    ASSERT_EQ(m_boards.BoardCount(), 2) << "without a voice file, or with one outside the folder, a board is left out";
    EXPECT_EQ(m_boards.Board(0)->Name, "EXB900-BK") << "the largest file first";
    EXPECT_EQ(m_boards.Board(1)->Name, "EXB900-QW");
    EXPECT_EQ(m_boards.BoardDataSize(), 356);
    QByteArray packed;
    ASSERT_TRUE(m_boards.PackBoardData(&packed));
    ASSERT_EQ(packed.size(), 356);
    // Blocks follow each other without gaps: the first board's at 0 and 200, the second board's at
    // 256, for 356 bytes in all.
    EXPECT_EQ(packed.at(0), 0x11);
    EXPECT_EQ(packed.at(200), 0x22);
    EXPECT_EQ(packed.at(256), 0x33);

    // One byte less than BoardDataSize is refused.
    EXPECT_FALSE(m_boards.UnpackBoardData(packed.left(355)));
    EXPECT_EQ(m_boards.Board(1)->blocks[0].current.at(0), 0x33) << "a short array changes nothing";
    // Byte 256 is the first byte of the second board, so the change must arrive in its first
    // block.
    packed[256] = 0x66;
    ASSERT_TRUE(m_boards.UnpackBoardData(packed));
    EXPECT_EQ(m_boards.Board(1)->blocks[0].current.at(0), 0x66);

    PLUGIN_BOARD_INFO info;
    ASSERT_EQ(m_boards.GetBoardInfo(1, &info), 1);
    EXPECT_EQ(info.LSB, 2);
    // The name is kept as the board file spells it, not as it is on disk.
    EXPECT_EQ(info.VoiceFile, "VOICES.VCE");
    EXPECT_EQ(m_boards.GetBoardInfo(2, &info), 0);
}

TEST_F(PlugInBoards, VoiceFilesFillNamesWithinTheirRanges)
{
    Put("board.tpm", Board("EXB900-BK", 1, "voices.vce", {Block("Native", 4, "4E0000", 0)}));
    Put("voices.vce", kVoices);
    ASSERT_EQ(m_boards.LoadPlugInBoards(m_folder, &m_blocks), 1);
    ASSERT_EQ(m_boards.BoardCount(), 1);
    const auto& names = m_boards.Board(0)->voiceNames;
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].key, 64);
    // Lower and Upper both name bank 1, so their rows meet in one bank instead of making two.
    ASSERT_EQ(names[0].banks.size(), 1u);
    const QStringList& bank = names[0].banks[0].names;
    ASSERT_EQ(bank.size(), kBoardVoiceNames);
    EXPECT_EQ(bank[0], "Piano");
    EXPECT_EQ(bank[64], "Silence") << "outside the sub-range";
    EXPECT_EQ(bank[127], "Last") << "a range beyond 127 is clamped";
    EXPECT_EQ(m_boards.Board(0)->dispStyles[0].texts.value("00"), "Low") << "a board's repeated key keeps its first row";
}

TEST_F(PlugInBoards, BrokenVoiceFilesLeaveTheBoardOut)
{
    // Each voice file exists, so the board is refused for its content. The first two would never
    // end if sections were followed without noticing a loop; "other type" fails by its type alone,
    // as it has no rows to read; "missing row" announces two rows and has one.
    const struct {
        const char* name;
        QByteArray voices;
    } cases[] = {
        {"names itself", "[vce_list]\nsize=1\n0=1,Loop\n[Loop]\ntype=0\nsize=1\n0=0,127,Loop\n"},
        {"ring of two", "[vce_list]\nsize=1\n0=1,A\n[A]\ntype=0\nsize=1\n0=0,127,B\n[B]\ntype=0\nsize=1\n0=0,9,A\n"},
        {"other type", "[vce_list]\nsize=1\n0=1,A\n[A]\ntype=1\nsize=0\n"},
        {"missing row", "[vce_list]\nsize=1\n0=1,A\n[A]\ntype=2\nsize=2\n0=0,1,Piano\n"},
        {"missing section", "[vce_list]\nsize=1\n0=1,A\n"},
    };
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString voiceFile = QString("v%1.vce").arg(++file);
        Put(QString("b%1.tpm").arg(file), Board("EXB900-BK", 1, voiceFile.toLatin1(), {Block("Native", 4, "4E0000", 0)}));
        Put(voiceFile, c.voices);
        CPlugInBoardBlk boards;
        boards.LoadPlugInBoards(m_folder, &m_blocks);
        EXPECT_EQ(boards.BoardCount(), 0);
        // Without this, the board would be loaded again in the following passes, and a wrongly
        // kept one would be counted there too. The voice file can stay, since each pass uses its
        // own number.
        QFile::remove(m_dir.filePath(QString("PlugIn/b%1.tpm").arg(file)));
    }
}

// Eight levels of range sections, each of ten rows naming the next level: reached a
// hundred million times over, each is read once.
QByteArray LevelledVoiceFile()
{
    QByteArray text = "[vce_list]\nsize=1\n0=1,L0\n";
    for (int level = 0; level < 8; ++level) {
        text += "[L" + QByteArray::number(level) + "]\ntype=0\nsize=10\n";
        for (int row = 0; row < 10; ++row)
            text += QByteArray::number(row) + "=0,127,L" + QByteArray::number(level + 1) + "\n";
    }
    // Only this section holds a name, for program 5 in bank 2. The ranges above it are all 0 to
    // 127, so none of them shuts it out.
    return text + "[L8]\ntype=2\nsize=1\n0=5,2,Deep\n";
}

// More rows to apply than a voice file may: one name section of 10000 rows read for each
// of 110 list entries.
QByteArray OversizedVoiceFile()
{
    QByteArray text = "[vce_list]\nsize=110\n";
    // The file has only about ten thousand rows, but 110 entries times 10000 make 1,100,000 to
    // apply. The cap therefore has to count the work, not the length of the file.
    for (int entry = 0; entry < 110; ++entry)
        text += QByteArray::number(entry) + "=" + QByteArray::number(entry) + ",N\n";
    text += "[N]\ntype=2\nsize=10000\n";
    for (int row = 0; row < 10000; ++row)
        text += QByteArray::number(row) + "=1,1,X\n";
    return text;
}

TEST_F(PlugInBoards, SectionsReachedOverAndOverAreReadOnceAndTheWorkIsCapped)
{
    Put("deep.tpm", Board("EXB900-BK", 1, "deep.vce", {Block("Native", 4, "4E0000", 0)}));
    Put("deep.vce", LevelledVoiceFile());
    Put("wide.tpm", Board("EXB900-TP", 2, "wide.vce", {Block("Native", 4, "4E0000", 0)}));
    Put("wide.vce", OversizedVoiceFile());
    // One board over the cap doesn't fail the load or take the other board with it.
    ASSERT_EQ(m_boards.LoadPlugInBoards(m_folder, &m_blocks), 1);
    ASSERT_EQ(m_boards.BoardCount(), 1) << "the file beyond the cap leaves its board out";
    const auto& names = m_boards.Board(0)->voiceNames;
    ASSERT_EQ(names.size(), 1u);
    ASSERT_EQ(names[0].banks.size(), 1u);
    EXPECT_EQ(names[0].banks[0].key, 2);
    EXPECT_EQ(names[0].banks[0].names[5], "Deep");
}

TEST_F(PlugInBoards, NoFolderNoBoards)
{
    CPlugInBoardBlk boards;
    // A missing folder counts as a successful load of no boards. Packing and unpacking then return
    // false, even for an empty array, whose size would match the total of 0.
    EXPECT_EQ(boards.LoadPlugInBoards(m_dir.path() + "/missing/", &m_blocks), 1);
    EXPECT_EQ(boards.BoardCount(), 0);
    QByteArray packed;
    EXPECT_FALSE(boards.PackBoardData(&packed));
    EXPECT_FALSE(boards.UnpackBoardData(QByteArray()));
}

TEST(BoardSlots, SetAndTakeByModel)
{
    // Both objects live on the stack, so the owner may record them but must never delete them.
    QObject a, b;
    CBoardSlots table;
    RecordingSlotOwner owner;
    // A name that is no known model has no slot, and nothing is stored.
    EXPECT_EQ(table.Set("----------", &a), -1);
    EXPECT_FALSE(table.AnySet());
    EXPECT_EQ(table.Set("EXB900-TP", &a), 1);
    EXPECT_EQ(table.Take("EXB900-TP", false, &owner), &a);
    EXPECT_EQ(table.At(1), &a) << "taking keeps the model's own object";
    EXPECT_TRUE(owner.released.empty());

    EXPECT_EQ(table.Set("EXB900-BK", &b), 0);
    // The scan runs up from slot 0 and meets b, which belongs to another model. It hands b to the
    // owner, empties the slot and stops, so it never reaches a in slot 1 although that is the
    // model asked for.
    EXPECT_EQ(table.Take("EXB900-TP", false, &owner), nullptr) << "slot 0 of another model ends the scan";
    EXPECT_EQ(owner.released, std::vector<QObject*>{&b});
    EXPECT_EQ(table.At(0), nullptr);
    EXPECT_EQ(table.At(1), &a);

    // With the flag set, even the object of the model asked for is released, and the caller gets
    // nothing back.
    EXPECT_EQ(table.Take("EXB900-TP", true, &owner), nullptr) << "release all";
    EXPECT_EQ(owner.released.back(), &a);
    EXPECT_FALSE(table.AnySet());

    // The slot follows from the exact name, including its case: "exb900-bk" has none.
    const struct {
        const char* model;
        int slot;
    } names[] = {{"EXB900-BK", 0}, {"EXB900-TP", 1}, {"EXB900-HU", 2}, {"EXB900-QW", 3},
                 {"EXB900-ZT", 4}, {"EXB900-JN", 5}, {"EXB900-KR", 6}, {"exb900-bk", -1}};
    for (const auto& n : names)
        EXPECT_EQ(CBoardSlots::SlotOf(n.model), n.slot) << n.model;
    table.Set("EXB900-KR", &a);
    // Clear takes no owner, so it empties the slot without handing the object to anyone.
    table.Clear("EXB900-KR");
    EXPECT_FALSE(table.AnySet());
}

}  // namespace
