// What the device memory does around documents and the saved state, with library files
// that record what they are asked.
#include "console/memory/synthmemory.h"
#include "console/tests/fixtures/documentwithoutvoices.h"
#include "platform/memorystream.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QStringList>

namespace {

// Scripted answers and the shared log for the documents of a test. The factory makes a new
// document per request, so the state a test sets and reads has to live outside them.
struct DocumentScript {
    bool loads = true;
    bool incomplete = false;
    bool muteSolo = false;
    int imageSize = 4;
    QStringList log;
};

// Stands in for a library file: it logs the map, the path and the operation, and returns the
// scripted result without touching the map's memory. Changes a test sees in the memory therefore
// come from the facade.
class RecordingDocument : public DocumentWithoutVoices {
public:
    RecordingDocument(CPrmCtrl& map, const QString& path, DocumentScript* script)
        : m_prefix(QString(map.IsMultiMap() ? "multi " : "voice ") + path + " "), m_script(script)
    {
    }
    // Logging first keeps a failed load visible in the log.
    bool LoadDocument() override { return Log("load") && m_script->loads; }
    bool SaveDocument() override { return Log("save"); }
    bool LoadLibraryImage() override { return Log("image") && m_script->loads; }
    bool LoadFromMemory(const void* bytes) override
    {
        // No length is passed in, so the caller must supply at least ImageSize() bytes.
        return Log("memory " + QByteArray(static_cast<const char*>(bytes), ImageSize()).toHex());
    }
    bool ReadFromStream(QDataStream*) override { return Log("read") && m_script->loads; }
    bool WriteToStream(QDataStream*) override { return Log("write"); }
    int ImageSize() const override { return m_script->imageSize; }
    bool ReadIncomplete() const override { return m_script->incomplete; }
    bool MuteSoloApplied() const override { return m_script->muteSolo; }

private:
    bool Log(const QString& what)
    {
        m_script->log << m_prefix + what;
        return true;
    }
    QString m_prefix;
    DocumentScript* m_script;
};

class FacadeDocuments : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(memory.VoiceMap(), nullptr);
        memory.SetDocumentFactory([this](CPrmCtrl& map, const QString& path) {
            return std::make_unique<RecordingDocument>(map, path, &script);
        });
        // Part 3 starts muted in these tests, so a later 0 at this address means that the facade
        // cleared it.
        ASSERT_TRUE(memory.SetValue(1, 3, 0, 1));
    }

    CSynthMemory memory{nullptr};
    DocumentScript script;
};

TEST_F(FacadeDocuments, AnOpenedDocumentReachesTheEditBlocksAndClearsMuteWithoutItsRecord)
{
    // The value 11 exists only in the edit block. The recording document loads nothing, so the 100
    // read after the open can only come from the voice already stored in the multi.
    ASSERT_TRUE(memory.SetValue(0x37, 0, 0x0D, 11));
    ASSERT_TRUE(memory.FileOpen("a.ld5"));
    EXPECT_EQ(script.log, QStringList{"multi a.ld5 load"});
    EXPECT_EQ(memory.GetValue(1, 3, 0), 0);
    EXPECT_EQ(memory.GetValue(0x37, 0, 0x0D), 100) << "stored voice 0 of the multi went into the edit blocks";

    // The first open cleared the mute, so it is set again before the second open, where the
    // document reports its own record.
    ASSERT_TRUE(memory.SetValue(1, 3, 0, 1));
    script.muteSolo = true;
    ASSERT_TRUE(memory.FileOpen("b.ld5"));
    EXPECT_EQ(memory.GetValue(1, 3, 0), 1) << "the document's own record holds";
}

TEST_F(FacadeDocuments, AFailedOpenIsTrueOnlyWhenTheReadWasIncomplete)
{
    script.loads = false;
    EXPECT_FALSE(memory.FileOpen("bad.ld5"));
    // Loading still fails here; only the incomplete flag changes, and that alone turns the result
    // into true. The mute survives both calls, so a failed open skips the clearing.
    script.incomplete = true;
    EXPECT_TRUE(memory.FileOpen("short.ld5"));
    EXPECT_EQ(memory.GetValue(1, 3, 0), 1) << "nothing was loaded";
}

TEST_F(FacadeDocuments, SavingStoresTheEditBlocksFirst)
{
    ASSERT_TRUE(memory.SetValue(0x37, 0, 0x0D, 11));
    ASSERT_TRUE(memory.FileSave("c.ld5"));
    // Changing the edit block to 12 after the save and then reloading stored voice 0 tells the two
    // copies apart: 11 comes back only if the save stored the block.
    ASSERT_TRUE(memory.SetValue(0x37, 0, 0x0D, 12));
    ASSERT_TRUE(memory.MultiMap()->LoadVoice(0, 0));
    EXPECT_EQ(memory.GetValue(0x37, 0, 0x0D), 11) << "stored before the save";
    EXPECT_EQ(script.log, QStringList{"multi c.ld5 save"});
}

TEST_F(FacadeDocuments, TheStateGoesVoicesFirstAndComesBackOnlyAsFarAsItReads)
{
    QByteArray bytes;
    // The recording documents write no bytes, so the stream stays empty. Success of the later read
    // depends on the script, not on the stream's contents.
    QDataStream out(&bytes, QIODevice::WriteOnly);
    ASSERT_TRUE(memory.SaveViaStream(&out));
    EXPECT_EQ(script.log, (QStringList{"voice saveViaStream write", "multi saveViaStream write"}));
    script.log.clear();

    script.loads = false;
    QDataStream in(&bytes, QIODevice::ReadOnly);
    // The mute is cleared even though this load fails, unlike after a failed FileOpen.
    EXPECT_FALSE(memory.LoadViaStream(&in));
    EXPECT_EQ(script.log, QStringList{"voice loadViaStream read"}) << "the multi image is not read after a failure";
    EXPECT_EQ(memory.GetValue(1, 3, 0), 0) << "no mute/solo record: cleared";
}

TEST_F(FacadeDocuments, AComStreamGivesEachImageItsSizeAndAShortReadFails)
{
    // With an image size of 4, bytes 1 to 4 go to the voice document and 5 to 8 to the multi
    // document.
    const uint8_t eight[] = {1, 2, 3, 4, 5, 6, 7, 8};
    IStream* full = MemoryStream::Create(eight, sizeof eight);
    EXPECT_TRUE(memory.LoadViaComStream(full));
    full->Release();
    EXPECT_EQ(script.log, (QStringList{"voice loadViaStream memory 01020304", "multi loadViaStream memory 05060708"}));
    script.log.clear();

    // The successful load above cleared the mute, so it has to be set again for the last check to
    // mean anything.
    ASSERT_TRUE(memory.SetValue(1, 3, 0, 1));
    // Six bytes fill the voice image and leave two for the multi. The multi document is not given
    // this partial image, so it has no log entry.
    IStream* shortStream = MemoryStream::Create(eight, 6);
    EXPECT_FALSE(memory.LoadViaComStream(shortStream));
    shortStream->Release();
    EXPECT_EQ(script.log, QStringList{"voice loadViaStream memory 01020304"});
    EXPECT_EQ(memory.GetValue(1, 3, 0), 0) << "mute and solo are cleared whatever the result";
}

TEST_F(FacadeDocuments, ALibraryOpensOnTheVoiceMapWhenItsImageLoads)
{
    EXPECT_NE(memory.OpenLibraryFile("v.td6"), nullptr);
    // The document is still created and asked for its image, as the log shows, but a failed image
    // makes the result null.
    script.loads = false;
    EXPECT_EQ(memory.OpenLibraryFile("w.td6"), nullptr);
    EXPECT_EQ(script.log, (QStringList{"voice v.td6 image", "voice w.td6 image"}));
}

TEST(FacadeDocumentsMissing, WithoutAFactoryNothingIsRead)
{
    // No factory is set on this memory, so the calls must report failure rather than use an empty
    // function.
    CSynthMemory memory(nullptr);
    EXPECT_FALSE(memory.FileOpen("a.ld5"));
    EXPECT_FALSE(memory.FileSave("a.ld5"));
    EXPECT_EQ(memory.OpenLibraryFile("v.td6"), nullptr);
}

}  // namespace
