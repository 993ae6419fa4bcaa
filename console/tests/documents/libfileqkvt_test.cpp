// The chunked library format on a layout and template of the test's own, installed into a
// copy of the shipped voice map.
#include "console/documents/libfileqkvt.h"
#include "console/documents/libraryfile.h"
#include "console/map/prmctrl.h"
#include "console/memory/synthmemory.h"
#include "console/tests/fixtures/chunkedlibrary.h"
#include "console/tests/fixtures/shippedcopy.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

namespace {

const char kVoiceFolder[] = "TERLA-RACK/TERLA-RACK(Voice)";

// A file that cannot be opened gives an empty array, so the size and content checks of the callers
// fail instead of needing their own test.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Chunked : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The memory is held by pointer so that it can be built here, after the layout is in
        // place; a plain member would be constructed before SetUp runs.
        ASSERT_TRUE(chunked::Install(copy.Path(kVoiceFolder)));
        memory = std::make_unique<CSynthMemory>(nullptr);
        ASSERT_NE(memory->VoiceMap(), nullptr);
        // The tests below look for these two voices: slot 3 of category 0 and slot 5 of category
        // 2.
        ASSERT_TRUE(memory->SetVoiceName(0, 3, "Pad"));
        ASSERT_TRUE(memory->SetVoiceName(2, 5, "Kit Five"));
    }

    CPrmCtrl& Voices() { return *memory->VoiceMap(); }
    QString Path(const char* name) const { return dir.filePath(name); }
    // Returns a deep copy, so a result taken before an edit or a load can still be compared
    // afterwards. No image gives an empty array.
    QByteArray StoredVoice(int category, int n)
    {
        int size = 0;
        const uint8_t* image = Voices().GetVoiceImage(category, n, &size);
        return image ? QByteArray(reinterpret_cast<const char*>(image), size) : QByteArray();
    }

    // Members are destroyed in reverse order, so the memory goes first and the copied data folder
    // last.
    ShippedCopy copy;
    QTemporaryDir dir;
    std::unique_ptr<CSynthMemory> memory;
};

TEST_F(Chunked, TheCatalogueIsReadFromOneByteAfterTheHeader)
{
    CLibFileQKVT file(Voices(), Path("a.xyz"));
    ASSERT_TRUE(file.IsValid());
    const QByteArray image = chunked::Template();
    // Entries start one byte after the header and take 8 bytes each, which puts the second tag at
    // 1 + 8 = 9.
    ASSERT_EQ(image.mid(chunked::kHeaderSize + 9, 4), "ROOT") << "the second entry";
    // The result points 32 bytes past the start of the chunk, and a tag that is not in the
    // catalogue gives -1.
    EXPECT_EQ(file.FindChunk(image, "ROOT"), chunked::kRoot + 32);
    EXPECT_EQ(file.FindChunk(image, "NNAM"), chunked::kNormalNames + 32);
    EXPECT_EQ(file.FindChunk(image, "NONE"), -1);
    EXPECT_EQ(file.ImageSize(), chunked::kFileSize);
}

TEST_F(Chunked, ASavedLibraryHoldsNamesAndVoicesWhereItsChunksSay)
{
    const QByteArray normal = StoredVoice(0, 3);
    const QByteArray drum = StoredVoice(2, 5);
    CLibraryFile library(Voices(), Path("b.xyz"));
    ASSERT_TRUE(library.SaveDocument());
    const QByteArray saved = ReadAll(Path("b.xyz"));
    ASSERT_EQ(saved.size(), chunked::kFileSize);
    EXPECT_TRUE(saved.startsWith(chunked::Template().left(chunked::kHeaderSize + chunked::kCatalogueSize)));
    // Name records are 32 bytes long and start 32 bytes into the chunk, so voice 3 begins at 32 +
    // 96 = 128. "Pad" is filled with 7 blanks to 10 characters, then 6 zero bytes complete the 16
    // compared.
    const int name = chunked::kNormalNames + 32 + 3 * 32;
    EXPECT_EQ(saved.mid(name, 16), QByteArray("Pad       ") + QByteArray(6, '\0')) << "blanks to the name length";
    // One more 32-byte record stands ahead of voice 0 here, so voice 3 is record 4, at 32 + 128 =
    // 160 from the chunk start. The name is repeated at byte 16 of the record.
    const int root = chunked::kRoot + 32 + 32 * (1 + 3);
    EXPECT_EQ(saved.mid(root + 16, 16), saved.mid(name, 16));
    EXPECT_EQ(uint8_t(saved[root + 4]), uint8_t(normal.at(64 + 10))) << "the category code at the flag position";
    // The voice data follows a table with 32 bytes for each normal voice, so the whole table is
    // skipped before counting three voices on.
    const int data = chunked::kNormalData + 32 + chunked::kNormalVoices * 32 + 3 * chunked::kNormalSize;
    EXPECT_EQ(saved.mid(data, chunked::kNormalSize), normal);
    EXPECT_EQ(ReadAll(Path("b.qqq")), "duplicate") << "the duplicate beside it, under its base name";

    // Both voices are changed in memory first; a load that did nothing would otherwise pass the
    // comparisons.
    ASSERT_TRUE(memory->SetVoiceName(0, 3, "Other"));
    ASSERT_TRUE(memory->InitVoice(2, 5));
    ASSERT_TRUE(library.LoadDocument());
    EXPECT_EQ(StoredVoice(0, 3), normal);
    EXPECT_EQ(StoredVoice(2, 5), drum);
    EXPECT_EQ(library.VoiceName(0, 3), "Pad");
    EXPECT_EQ(library.VoiceName(2, 5), "Kit Five");
    EXPECT_EQ(library.VoiceCount(2), 32);
    int list = -1;
    int size = 0;
    ASSERT_NE(library.VoiceImage(2, 5, &list, &size), nullptr);
    EXPECT_EQ(list, 1);
    EXPECT_EQ(size, chunked::kDrumSize);
}

TEST_F(Chunked, AFileWithAnotherCatalogueIsRefused)
{
    CLibraryFile library(Voices(), Path("c.xyz"));
    ASSERT_TRUE(library.SaveDocument());
    QByteArray bytes = ReadAll(Path("c.xyz"));
    // The ROOT tag fills bytes 9 to 12 after the header, so 13 is the first byte behind it. The
    // tag stays readable and only the catalogue differs from the template.
    bytes[chunked::kHeaderSize + 13] = char(bytes[chunked::kHeaderSize + 13] + 1);
    QFile file(Path("c.xyz"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    // Memory and file now hold different names, so a load that took any of voice 3 would show in
    // the comparison.
    ASSERT_TRUE(memory->SetVoiceName(0, 3, "Other"));
    const QByteArray before = StoredVoice(0, 3);
    EXPECT_FALSE(library.LoadDocument());
    EXPECT_FALSE(library.LoadLibraryImage());
    EXPECT_EQ(StoredVoice(0, 3), before);
}

TEST_F(Chunked, TheDuplicateIsNeverWrittenOverTheSavedFile)
{
    // The saved file already has the extension of the duplicate, so both would land on one path.
    // The size tells them apart, as the duplicate holds only the text "duplicate".
    CLibraryFile library(Voices(), Path("d.qqq"));
    ASSERT_TRUE(library.SaveDocument());
    EXPECT_EQ(ReadAll(Path("d.qqq")).size(), chunked::kFileSize);
}

TEST_F(Chunked, StreamsTakeOnlyAnImageOfTheTemplatesSize)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        ASSERT_TRUE(CLibraryFile(Voices(), "s").WriteToStream(&out));
    }
    // QDataStream writes the length of a byte array as 4 bytes ahead of its data.
    ASSERT_EQ(bytes.size(), 4 + chunked::kFileSize);
    ASSERT_TRUE(memory->SetVoiceName(0, 3, "Other"));
    {
        QByteArray shorter = bytes.left(bytes.size() - 1);
        // The length is big-endian, so index 3 is its lowest byte. Lowering it along with the cut
        // keeps the stream consistent in itself, and only the image size is wrong.
        shorter[3] = char(uint8_t(shorter[3]) - 1);
        QDataStream in(shorter);
        EXPECT_FALSE(CLibraryFile(Voices(), "s").ReadFromStream(&in));
    }
    QDataStream in(bytes);
    CLibraryFile library(Voices(), "s");
    EXPECT_TRUE(library.ReadFromStream(&in));
    EXPECT_EQ(Voices().VceMem().GetVoiceName(0, 3).trimmed(), "Pad");
}

TEST(ChunkedLayout, WithoutItsTemplateEveryOperationFails)
{
    ShippedCopy copy;
    ASSERT_TRUE(chunked::Install(copy.Path(kVoiceFolder)));
    // The template is removed before the memory is built, so the layout is there but has no image
    // to start from. The save must then fail without creating the file.
    ASSERT_TRUE(copy.Remove(QString(kVoiceFolder) + "/TERLA-RACK.qkt"));
    CSynthMemory memory(nullptr);
    QTemporaryDir dir;
    CLibraryFile library(*memory.VoiceMap(), dir.filePath("a.xyz"));
    EXPECT_EQ(library.ImageSize(), 0);
    EXPECT_FALSE(library.SaveDocument());
    EXPECT_FALSE(QFile::exists(dir.filePath("a.xyz")));
}

}  // namespace
