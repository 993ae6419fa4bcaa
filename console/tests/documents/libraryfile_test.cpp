// Multi documents, voice libraries and state streams of the shipped maps, through the
// device memory's library-file factory.
#include "console/documents/documentkind.h"
#include "console/documents/libraryfile.h"
#include "console/map/prmctrl.h"
#include "console/memory/synthmemory.h"
#include "console/tests/fixtures/shippedcopy.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A whole document is the voice image, the multi image and a mute and solo record of 78 bytes:
// 235264 + 1401 + 78 = 236743. The tests cut and damage files at these borders.
constexpr int kVoiceImage = 235264;
constexpr int kMultiImage = 1401;
constexpr int kDocument = 236743;

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short write counts as a failure, so a test never goes on with a file that is only partly
// there. The file is closed when the function returns.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

class Documents : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(memory.VoiceMap(), nullptr);
        // FileSave, FileOpen and OpenLibraryFile get their documents from this factory, so it has
        // to be set before a test calls them.
        memory.SetDocumentFactory(MakeLibraryFile);
    }

    QString Path(const char* name) const { return dir.filePath(name); }

    // The copy stays as it was when the memory changes later, which the before and after
    // comparisons rely on.
    QByteArray StoredVoice(int category, int n) const
    {
        int size = 0;
        const uint8_t* image = memory.VoiceMap()->GetVoiceImage(category, n, &size);
        return image ? QByteArray(reinterpret_cast<const char*>(image), size) : QByteArray();
    }

    QString VoiceName(int category, int n) const { return memory.VoiceMap()->VceMem().GetVoiceName(category, n); }

    // Values that the shipped initial data does not hold.
    void Edit()
    {
        // The tests tell by this value whether the multi was loaded: 77 is what gets saved, and 12
        // is put in its place before a load.
        ASSERT_TRUE(memory.SetValue(0x37, 4, 0x0D, 77));
        ASSERT_TRUE(memory.SetVoiceName(0, 3, "Glass Pad"));
        ASSERT_TRUE(memory.SetVoiceName(2, 31, "Last Kit"));
        // Part 3 is muted and part 5 soloed, so the two states sit on different parts and a mix-up
        // of mute and solo would be noticed.
        ASSERT_TRUE(memory.MultiMap()->SetPartMute(3, true, false));
        ASSERT_TRUE(memory.MultiMap()->SetPartSolo(5, true, false));
    }

    QTemporaryDir dir;
    CSynthMemory memory{nullptr};
};

TEST_F(Documents, AMultiDocumentSavedAndOpenedAgainIsByteIdentical)
{
    Edit();
    ASSERT_TRUE(memory.FileSave(Path("a.ld5")));
    const QByteArray saved = ReadAll(Path("a.ld5"));
    ASSERT_EQ(saved.size(), kDocument);
    EXPECT_TRUE(saved.startsWith("TERLA-RACK VOICE LIBRARY 1.00"));
    EXPECT_EQ(saved.mid(32, 27), "TERLA-RACK NORMAL+DRUM USER");
    EXPECT_EQ(saved.mid(kVoiceImage, 21), "TERLA-RACK MULTI 1.00");
    // The record is a 46-byte marker and two characters for each of 16 parts, mute then solo, with
    // a dot for off. Part 3 muted puts M at 2 * 3 = 6, and part 5 soloed puts S at 2 * 5 + 1 = 11.
    EXPECT_EQ(saved.right(78), QByteArray(CLibraryFile::kMuteSoloMarker) + "......M....S" + QByteArray(20, '.'));

    // Value, voice name and mute state are all changed, one for each section of the document, so
    // that opening the file has to bring back all three.
    ASSERT_TRUE(memory.SetValue(0x37, 4, 0x0D, 12));
    ASSERT_TRUE(memory.SetVoiceName(0, 3, "Other"));
    memory.MultiMap()->ClearMuteSolo();
    ASSERT_TRUE(memory.FileOpen(Path("a.ld5")));
    EXPECT_EQ(memory.GetValue(0x37, 4, 0x0D), 77);
    EXPECT_EQ(VoiceName(0, 3).trimmed(), "Glass Pad");
    EXPECT_TRUE(memory.MultiMap()->IsPartMuted(3));
    EXPECT_TRUE(memory.MultiMap()->IsPartSoloed(5));
    // Saving once more compares every byte, including those that the single checks above do not
    // look at.
    ASSERT_TRUE(memory.FileSave(Path("b.ld5")));
    EXPECT_EQ(ReadAll(Path("b.ld5")), saved);
}

TEST_F(Documents, AVoiceLibraryImportFillsTheVoiceCategories)
{
    Edit();
    // A document made on the voice map saves the voice image alone, with neither multi image nor
    // record, hence the shorter size.
    ASSERT_TRUE(MakeLibraryFile(*memory.VoiceMap(), Path("v.td6"))->SaveDocument());
    ASSERT_EQ(ReadAll(Path("v.td6")).size(), kVoiceImage);
    const QByteArray drum = StoredVoice(2, 31);
    ASSERT_TRUE(memory.SetVoiceName(0, 3, "Other"));
    ASSERT_TRUE(memory.SetVoiceName(2, 31, "Other"));
    ASSERT_TRUE(memory.SetValue(0x37, 4, 0x0D, 12));
    EXPECT_TRUE(memory.FileOpen(Path("v.td6"))) << "a voice library opens as an import";
    EXPECT_EQ(VoiceName(0, 3).trimmed(), "Glass Pad");
    EXPECT_EQ(StoredVoice(2, 31), drum);
    EXPECT_EQ(memory.GetValue(0x37, 4, 0x0D), 12) << "the multi stays";
    // Edit muted part 3 and nothing in this test cleared it, so the import itself ends the mute
    // even though the other multi data stays.
    EXPECT_FALSE(memory.MultiMap()->IsPartMuted(3));
}

struct DamageCase {
    const char* name;
    int at;  // byte changed, counted from the start (negative: from the end)
};

class DamagedDocuments : public Documents, public ::testing::WithParamInterface<DamageCase> {};

// Both headers have to be checked before anything is copied. With the damage in the multi header
// the voice image in front of it is intact, and a load that worked section by section would have
// replaced the voices before it met the fault.
TEST_P(DamagedDocuments, AreRefusedBeforeAnyByteReachesTheMemory)
{
    Edit();
    ASSERT_TRUE(memory.FileSave(Path("a.ld5")));
    QByteArray bytes = ReadAll(Path("a.ld5"));
    // Neither position holds an 'x' in a good file: byte 0 is the T and byte 3 of the multi header
    // the L of TERLA-RACK.
    bytes[GetParam().at] = 'x';
    ASSERT_TRUE(WriteAll(Path("a.ld5"), bytes));
    // The memory must differ from the file here, otherwise a load of the intact voices would go
    // unnoticed.
    ASSERT_TRUE(memory.SetVoiceName(0, 3, "Other"));
    const QByteArray voices = StoredVoice(0, 3);
    EXPECT_FALSE(memory.FileOpen(Path("a.ld5")));
    EXPECT_EQ(StoredVoice(0, 3), voices);
    EXPECT_TRUE(memory.MultiMap()->IsPartMuted(3)) << "mute and solo stay as they were";
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedDocuments,
                         ::testing::Values(DamageCase{"VoiceHeader", 0}, DamageCase{"MultiHeader", kVoiceImage + 3}),
                         [](const auto& info) { return std::string(info.param.name); });

class CutDocuments : public Documents, public ::testing::WithParamInterface<int> {};

// Longer than the voice image and shorter than the whole document: a damaged document,
// not a voice library.
TEST_P(CutDocuments, AreRefusedWhole)
{
    Edit();
    ASSERT_TRUE(memory.FileSave(Path("a.ld5")));
    ASSERT_TRUE(WriteAll(Path("cut.ld5"), ReadAll(Path("a.ld5")).left(GetParam())));
    ASSERT_TRUE(memory.SetVoiceName(0, 3, "Other"));
    ASSERT_TRUE(memory.SetValue(0x37, 4, 0x0D, 12));
    const QByteArray voices = StoredVoice(0, 3);
    // The cut file is loaded directly first, because only the document can say whether it was
    // refused or taken as incomplete; then the memory has to refuse it as well.
    CLibraryFile document(*memory.MultiMap(), Path("cut.ld5"));
    EXPECT_FALSE(document.LoadDocument());
    EXPECT_FALSE(document.ReadIncomplete()) << "not taken for an import";
    EXPECT_FALSE(memory.FileOpen(Path("cut.ld5")));
    EXPECT_EQ(StoredVoice(0, 3), voices);
    EXPECT_EQ(VoiceName(0, 3).trimmed(), "Other");
    EXPECT_EQ(memory.GetValue(0x37, 4, 0x0D), 12);
    EXPECT_TRUE(memory.MultiMap()->IsPartMuted(3)) << "mute and solo stay as they were";
}

// The lengths are 235265, one byte more than a voice library; 235342, the voice image with as many
// bytes as a record but no multi; and 236664, one byte short of the end of the multi image.
INSTANTIATE_TEST_SUITE_P(Lengths, CutDocuments,
                         ::testing::Values(kVoiceImage + 1, kVoiceImage + 78, kVoiceImage + kMultiImage - 1));

TEST_F(Documents, WithoutItsRecordADocumentLoadsWithEveryPartPlaying)
{
    Edit();
    ASSERT_TRUE(memory.FileSave(Path("a.ld5")));
    QByteArray bytes = ReadAll(Path("a.ld5"));
    // Cutting at 236665 removes exactly the record and keeps both images whole.
    ASSERT_TRUE(WriteAll(Path("short.ld5"), bytes.left(kVoiceImage + kMultiImage)));
    // This is the first byte of the marker. The file keeps its full length, so the record has to
    // be recognised by its text and not by its size.
    bytes[kDocument - 78] = 'X';
    ASSERT_TRUE(WriteAll(Path("marker.ld5"), bytes));
    for (const char* name : {"short.ld5", "marker.ld5"}) {
        // The mute is set again in each round because opening the first file clears it; without
        // this the second file would prove nothing.
        ASSERT_TRUE(memory.MultiMap()->SetPartMute(3, true, false));
        CLibraryFile document(*memory.MultiMap(), Path(name));
        // Such a document is accepted, but it reports itself as incomplete and says that no mute
        // or solo state was applied. That differs from a cut document, where the load fails and
        // ReadIncomplete stays false.
        EXPECT_TRUE(document.LoadDocument()) << name;
        EXPECT_TRUE(document.ReadIncomplete()) << name;
        EXPECT_FALSE(document.MuteSoloApplied()) << name;
        EXPECT_TRUE(memory.FileOpen(Path(name))) << name;
        for (int part = 0; part < 16; ++part) {
            EXPECT_FALSE(memory.MultiMap()->IsPartMuted(part)) << name;
            EXPECT_FALSE(memory.MultiMap()->IsPartSoloed(part)) << name;
        }
    }
}

TEST_F(Documents, AFileWithoutTheWholeVoiceImageIsRefused)
{
    Edit();
    ASSERT_TRUE(memory.FileSave(Path("a.ld5")));
    // With 235263 bytes not even the voice image is whole, so there is nothing that could be taken
    // as an import.
    ASSERT_TRUE(WriteAll(Path("cut.ld5"), ReadAll(Path("a.ld5")).left(kVoiceImage - 1)));
    CLibraryFile document(*memory.MultiMap(), Path("cut.ld5"));
    EXPECT_FALSE(document.LoadDocument());
    EXPECT_FALSE(document.ReadIncomplete()) << "nothing was taken: no import either";
    EXPECT_FALSE(memory.FileOpen(Path("missing.ld5")));
}

TEST_F(Documents, SavingAShorterDocumentOverALongerFileLeavesNoOldBytes)
{
    // The old file is longer than a document, so a save that only wrote over its beginning would
    // leave a tail of z and the wrong size.
    ASSERT_TRUE(WriteAll(Path("a.ld5"), QByteArray(300000, 'z')));
    ASSERT_TRUE(memory.FileSave(Path("a.ld5")));
    EXPECT_EQ(ReadAll(Path("a.ld5")).size(), kDocument);
}

TEST_F(Documents, AFailedSaveKeepsWhatWasThere)
{
    // The parent folders do not exist, and the save must report this without creating them or the
    // file.
    EXPECT_FALSE(memory.FileSave(dir.filePath("no/such/folder/a.ld5")));
    EXPECT_FALSE(QFile::exists(dir.filePath("no/such/folder/a.ld5")));
}

TEST_F(Documents, TheStateStreamCarriesBothImagesAndTheRecord)
{
    Edit();
    QByteArray state;
    {
        QDataStream out(&state, QIODevice::WriteOnly);
        // The writing and the reading stream are set to the same version, since the version
        // decides how QDataStream encodes its types.
        out.setVersion(QDataStream::Qt_3_3);
        ASSERT_TRUE(memory.SaveViaStream(&out));
    }
    // The three blocks follow each other, each with its own 4-byte length, which makes 12 bytes
    // more than the file: 236755.
    ASSERT_EQ(state.size(), 4 + kVoiceImage + 4 + kMultiImage + 4 + 78);
    ASSERT_TRUE(memory.SetValue(0x37, 4, 0x0D, 12));
    memory.MultiMap()->ClearMuteSolo();
    QDataStream in(state);
    in.setVersion(QDataStream::Qt_3_3);
    ASSERT_TRUE(memory.LoadViaStream(&in));
    EXPECT_EQ(memory.GetValue(0x37, 4, 0x0D), 77);
    EXPECT_TRUE(memory.MultiMap()->IsPartSoloed(5));
}

struct StreamCase {
    const char* name;
    int keep;       // bytes of the voice map's stream kept; -1 all
    int surplus;    // bytes added to the announced image
    bool accepted;
};

// Runs one voice map stream per case, changed by surplus and keep, and expects it either taken
// whole or refused with the memory left alone.
class VoiceStreams : public Documents, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(VoiceStreams, AreTakenOnlyWhole)
{
    Edit();
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        ASSERT_TRUE(MakeLibraryFile(*memory.VoiceMap(), "s")->WriteToStream(&out));
    }
    const StreamCase& c = GetParam();
    if (c.surplus > 0) {
        // The announced length is rewritten in big-endian order, highest byte first. With a
        // surplus of 5 it is 235269, or 0x39705, giving the bytes 00 03 97 05. The same number of
        // bytes is then appended, so length and data agree.
        const quint32 length = quint32(kVoiceImage + c.surplus);
        for (int i = 0; i < 4; ++i)
            bytes[i] = char(length >> (24 - 8 * i));
        bytes.append(QByteArray(c.surplus, 'q'));
    }
    if (c.keep >= 0)
        bytes.truncate(c.keep);
    const QByteArray before = StoredVoice(0, 3);
    // The stream was written before this change, so the name tells which happened: "Glass Pad"
    // comes from the stream, and "Other" means the memory was not touched.
    ASSERT_TRUE(memory.SetVoiceName(0, 3, "Other"));
    QDataStream in(bytes);
    CLibraryFile document(*memory.VoiceMap(), "s");
    EXPECT_EQ(document.ReadFromStream(&in), c.accepted);
    EXPECT_EQ(VoiceName(0, 3).trimmed(), c.accepted ? "Glass Pad" : "Other");
    EXPECT_EQ(document.ReadIncomplete(), !c.accepted);
}

// CutShort still announces 235264 bytes but carries 10 fewer, and OnlyTheLength ends right after
// the length. A surplus is no error: the image is taken and the rest skipped.
INSTANTIATE_TEST_SUITE_P(Cases, VoiceStreams,
                         ::testing::Values(StreamCase{"Whole", -1, 0, true}, StreamCase{"SurplusSkipped", -1, 5, true},
                                           StreamCase{"CutShort", 4 + kVoiceImage - 10, 0, false},
                                           StreamCase{"OnlyTheLength", 4, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Documents, AnOpenLibraryGivesItsVoices)
{
    Edit();
    ASSERT_TRUE(MakeLibraryFile(*memory.VoiceMap(), Path("v.td6"))->SaveDocument());
    // The voices are read from the opened library and not from the memory, which is why the names
    // come without the padding that the checks on the memory trim.
    std::unique_ptr<ILibraryDocument> library = memory.OpenLibraryFile(Path("v.td6"));
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->VoiceCount(0), 128);
    EXPECT_EQ(library->VoiceCount(2), 32);
    // An unknown category counts as empty and a slot one past the last gives a null name or image,
    // so callers can ask without checking the range first.
    EXPECT_EQ(library->VoiceCount(5), 0);
    EXPECT_EQ(library->VoiceName(0, 3), "Glass Pad");
    EXPECT_EQ(library->VoiceName(2, 31), "Last Kit");
    EXPECT_TRUE(library->VoiceName(0, 128).isNull());
    int list = -1;
    int size = 0;
    ASSERT_NE(library->VoiceImage(2, 1, &list, &size), nullptr);
    EXPECT_EQ(list, 1);
    EXPECT_EQ(size, 3004);
    EXPECT_EQ(library->VoiceImage(2, 32, &list, &size), nullptr);
    QByteArray address;
    int type = -1;
    ASSERT_TRUE(library->BlockAddress(0, 4, &address, &type));
    EXPECT_EQ(address.toHex().toUpper(), "440000");
    EXPECT_FALSE(library->BlockAddress(0, 9, &address, &type));

    // Copies from the library into the memory, here from slot 3 of category 0 to slot 7 of
    // category 1. The first 64 bytes hold the name block and are left out of the comparison; the
    // name is checked on its own.
    ASSERT_TRUE(library->CopyVoice(0, 3, 1, 7, true));
    EXPECT_EQ(StoredVoice(1, 7).mid(64), StoredVoice(0, 3).mid(64)) << "everything but the name block";
    EXPECT_EQ(VoiceName(1, 7).trimmed(), "Glass Pad");
    ASSERT_TRUE(library->SetDirectoryName(0, 3, "Renamed"));
    EXPECT_EQ(library->VoiceName(0, 3), "Renamed");
    // Category 1 ends at slot 127, so a target of 128 is refused.
    EXPECT_FALSE(library->CopyVoice(0, 3, 1, 128, false));
    EXPECT_EQ(memory.OpenLibraryFile(Path("missing.td6")), nullptr);
}

TEST(LibraryLayout, OneThatDoesNotFitItsImageLeavesTheFileWithoutLayout)
{
    ShippedCopy copy;
    // The declared size is one byte less than the 1401 the multi needs. The copy of the data is
    // changed before the memory is built, so the map is read with the wrong size.
    ASSERT_TRUE(copy.Replace("TERLA-RACK/LQTERLA-RACK.tpm", "fileSize=1401", "fileSize=1400"));
    CSynthMemory memory(nullptr);
    QTemporaryDir dir;
    CLibraryFile document(*memory.MultiMap(), dir.filePath("a.ld5"));
    EXPECT_TRUE(document.Layout().IsEmpty());
    EXPECT_FALSE(document.SaveDocument());
    EXPECT_FALSE(QFile::exists(dir.filePath("a.ld5")));
}

TEST(LibraryLayout, TheMultiDocumentAlsoReadsItsOlderExtension)
{
    CSynthMemory memory(nullptr);
    CLibraryFile document(*memory.MultiMap(), "a.ld5");
    EXPECT_EQ(document.Layout().extension, "ld5");
    // The older extension is listed apart from the main one and does not appear in the read
    // filter.
    EXPECT_EQ(document.Layout().extraExtensions, QStringList{"ld1"});
    EXPECT_EQ(document.Layout().filterRead, "TERLA-RACK Multi (*.ld5)");
    EXPECT_EQ(document.ImageSize(), kMultiImage);
}

struct KindCase {
    const char* name;
    int kind;
};

class DocumentKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(DocumentKinds, FollowTheLastThreeCharacters)
{
    // Only the ending counts and its case does not, so "Song.LD5" and "a.ld1" give the same kind.
    // An unknown ending, or a name shorter than three characters, gives -1.
    EXPECT_EQ(DocumentKindFromExtension(GetParam().name), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Cases, DocumentKinds,
                         ::testing::Values(KindCase{"a.td2", 0}, KindCase{"a.tv4", 1}, KindCase{"Song.LD5", 2},
                                           KindCase{"a.ld1", 2}, KindCase{"a.td6", 2}, KindCase{"a.ld4", 3},
                                           KindCase{"a.lk3", 4}, KindCase{"a.sd7", 5}, KindCase{"a.abc", -1},
                                           KindCase{"ld", -1}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in a case
                             // name, so "a.td2" becomes "a_td2". The cast to uchar matters because
                             // isalnum is undefined for negative char values.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 ch = std::isalnum(uchar(ch)) ? ch : '_';
                             return n;
                         });

}  // namespace
