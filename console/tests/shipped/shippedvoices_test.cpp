// The voice memory of both shipped maps, loaded into their real block sets.
#include "console/blocks/editorblk.h"
#include "console/definitions/libraryfolder.h"
#include "console/tests/fixtures/recordingowner.h"
#include "console/voices/vcemem.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

// Loads a definition file through the same chain of format, block and voice memory objects for
// both maps, then compares the category records with fixed numbers. The owner defined here reports
// no current voice and no board data, so the memory is tested on the files alone. Voice names and
// preset saving are exercised on the voice map only, after its records have been checked.
class NoCurrentVoice : public IVceMemOwner {
public:
    int GetCurrentVoice(int*, int*, int*) override { return -1; }
    int BoardDataSize() const override { return 0; }
    bool PackBoardData(QByteArray*) override { return false; }
    bool UnpackBoardData(const QByteArray&) override { return false; }
    void DeselectBoard() override {}
};

class ShippedVoices : public ::testing::Test {
protected:
    // Each step needs the one before: the blocks are attached to the loaded formats, and the voice
    // memory gets both before it reads the same file. A failed assertion leaves only this helper,
    // so the tests check the category count right after it.
    void Load(const char* relative)
    {
        const QString path = ResolveDataPath(QString::fromLatin1(relative));
        ASSERT_TRUE(owner.formats.LoadMidiFormats(path)) << path.toStdString();
        blocks.Attach(&owner, &owner.formats);
        ASSERT_TRUE(blocks.LoadEditorBlock(path));
        memory.SetContext(&blocks, &owner.formats, &noVoice);
        ASSERT_EQ(memory.LoadVoiceMemory(path), 1);
    }
    void Expect(int cat, const char* name, int voices, int tmpl, int edit, int imageSize, bool preset)
    {
        const VCEMEM_INFO* info = memory.GetCategoryRecord(cat);
        ASSERT_NE(info, nullptr) << cat;
        EXPECT_EQ(info->name, name) << cat;
        EXPECT_EQ(info->voiceNum, voices) << name;
        EXPECT_EQ(info->templateIndex, tmpl) << name;
        EXPECT_EQ(info->edit, edit) << name;
        EXPECT_EQ(info->imageSize, imageSize) << name;
        EXPECT_EQ(info->presetVoice != 0, preset) << name;
        EXPECT_EQ(info->nameLength, 10) << name;
        // A category marked current must hold no images; any other holds one per voice, so "Normal
        // Receive" with 1 voice needs 1 image.
        EXPECT_EQ(info->images.size(), info->current ? 0u : size_t(voices)) << name;
    }

    RecordingOwner owner;
    CEditorBlk blocks;
    NoCurrentVoice noVoice;
    // Declared last and so destroyed first, while the blocks, formats and voice owner it was given
    // still exist.
    CVceMem memory;
};

TEST_F(ShippedVoices, VoiceMapHoldsUserPresetAndCurrentCategories)
{
    Load("TERLA-RACK/TERLA-RACK(Voice)/TERLA-RACK.tpm");
    ASSERT_EQ(memory.CategoryCount(), 15);
    Expect(0, "Normal User 1", 128, 0, 1, 532, false);
    Expect(1, "Normal User 2", 128, 0, 1, 532, false);
    Expect(2, "Drum User", 32, 1, 1, 3004, false);
    // i = 0 to 5 covers categories 3 to 8, "Normal Preset 1" to "Normal Preset 6".
    for (int i = 0; i < 6; ++i)
        Expect(3 + i, QStringLiteral("Normal Preset %1").arg(i + 1).toLatin1().constData(), 128, 0, 0, 532, true);
    Expect(9, "Normal GM", 128, 0, 0, 532, true);
    Expect(10, "Drum Preset", 16, 1, 0, 3004, true);
    Expect(11, "Plug-in User", 64, 2, 1, 116, false);
    Expect(12, "Normal Current", 0, 0, 0, 532, false);
    Expect(13, "Drum Current", 0, 1, 0, 3004, false);
    Expect(14, "Plug-in Current", 0, 2, 0, 116, false);
    EXPECT_NE(memory.GetDefaultImage(11), nullptr);
    EXPECT_EQ(memory.GetDefaultImage(3), nullptr);

    // Normal voice names are ten one-byte parameters at 41 00 00: the name spans them.
    ASSERT_EQ(memory.SetVoiceName(0, 127, "Warm Pad 2"), 1);
    uint8_t* name = nullptr;
    int record = 0, size = 0;
    ASSERT_EQ(memory.LocateVoiceParam(0, 127, reinterpret_cast<const uint8_t*>("\x41\x00\x09"), &name, &record,
                                      &size),
              1);
    // Address 41 00 09 is the tenth character, so finding '2' there shows that the name reached
    // the voice's own data.
    EXPECT_EQ(name[0], '2');
    EXPECT_EQ(memory.GetVoiceName(0, 127), "Warm Pad 2");

    // Seven normal preset banks of 128 voices and the drum presets, each voice with its count.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(memory.SavePresets(&buffer));
    // Categories 3 to 10 are the eight presets, at 9 bytes each: 72 + 480256 + 48128 = 528456
    // bytes.
    EXPECT_EQ(buffer.size(), 8 * 9 + 7 * 128 * (4 + 532) + 16 * (4 + 3004));
    buffer.close();
    // Reopening puts the position back at the start; the bytes written stay in the buffer.
    buffer.open(QIODevice::ReadOnly);
    EXPECT_TRUE(memory.LoadPresets(&buffer));
}

TEST_F(ShippedVoices, MultiMapHoldsTheMultiAndTheReceivedCurrentVoices)
{
    Load("TERLA-RACK/LQTERLA-RACK.tpm");
    ASSERT_EQ(memory.CategoryCount(), 14);
    // 1327 is the 1401-byte multi image less the 74 bytes before its record.
    Expect(0, "Multi", 1, 3, 0, 1327, false);
    for (int i = 1; i <= 10; ++i)
        Expect(i, "Reserved", 0, 3, 0, 81, false);
    Expect(11, "Normal Receive", 1, 0, 0, 532, false);
    Expect(12, "Drum Receive", 1, 1, 0, 3004, false);
    Expect(13, "Plug-in Receive", 1, 2, 0, 116, false);
    // Ten categories share the name "Reserved", yet they do not count as duplicates.
    EXPECT_TRUE(memory.Duplicates().empty());
    EXPECT_EQ(memory.TemplateCount(), 0);
}

}  // namespace
