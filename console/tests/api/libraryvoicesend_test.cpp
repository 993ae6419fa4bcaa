// A voice of an open voice library sent through the voice data interface to the simulated
// rack's edit buffer, paced by the companion's timer (driven here).
#include "console/memory/librarydocument.h"
#include "console/documents/libraryfile.h"
#include "console/tests/fixtures/bulkonloopback.h"
#include "utilities/iterlavoicedata.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// Saves a voice into a library file, changes the same voice in memory, then sends the library's
// version to the simulated rack and compares what arrives. The send is paced by the companion's
// timer, so messages appear only when the test drives it through DeliverPacedSend. Progress and
// errors gathered by the base fixture show how a send ended, including one that could not be
// built.
constexpr int kNormalUser1 = 0;
constexpr int kVoice = 5;
// A dump: F0, 7D, device, 5A, two count bytes, three address bytes, the data, the
// checksum and F7.
constexpr int kDumpDataStart = 9;
// With nine bytes in front, a dump of exactly 11 bytes carries no data, as the header and footer
// do.
constexpr int kDumpTrailer = 2;

class LibraryVoiceSend : public BulkOnLoopback {
protected:
    void SetUp() override
    {
        BulkOnLoopback::SetUp();
        ASSERT_TRUE(dir.isValid());
        voices().setVoiceName(kNormalUser1, kVoice, QStringLiteral("Library"));
        // Taken while the voice is still named "Library", so it equals what the file saved below
        // contains.
        libraryImage = Stored(kNormalUser1, kVoice);
        const QString path = dir.filePath("voices.td6");
        ASSERT_TRUE(CLibraryFile(*facade().VoiceMap(), path).SaveDocument());
        // From here memory and file differ in the name, which lets the tests tell which of the two
        // was sent.
        voices().setVoiceName(kNormalUser1, kVoice, QStringLiteral("Memory"));
        library.reset(voices().openLibraryFile(path));
        ASSERT_NE(library, nullptr);
    }
    void TearDown() override
    {
        // release() gives up ownership before closeLibraryFile gets the pointer, so the unique_ptr
        // does not delete it as well. This runs before the base tear-down because voices() still
        // needs the api.
        voices().closeLibraryFile(library.release());
        BulkOnLoopback::TearDown();
    }
    ITerlaVoiceData& voices() { return *dynamic_cast<ITerlaVoiceData*>(api->MAPI_qself()); }

    QTemporaryDir dir;
    QByteArray libraryImage;
    std::unique_ptr<ILibraryDocument> library;
};

TEST_F(LibraryVoiceSend, TheLibrarysImageReachesTheDevicesEditBufferBlockByBlock)
{
    // Takes out what the set-up has sent, so the count of 11 below covers this send alone.
    midiLoopback().takeSent(0);
    voices().sendLibraryVoice(library.get(), kNormalUser1, kVoice);
    EXPECT_EQ(companion().bulkSendTimer()->interval(), prefs.interval);
    const std::vector<QByteArray> sent = DeliverPacedSend();

    ASSERT_EQ(sent.size(), 11u) << "header, the nine blocks of a normal voice, footer";
    // Both frames have a zero byte count. The checksum follows from the address: 0E + 0F + 00 = 1D
    // and 80 - 1D = 63; for the footer 1E gives 62.
    EXPECT_EQ(sent.front().toHex(' ').toUpper(), "F0 7D 00 5A 00 00 0E 0F 00 63 F7");
    EXPECT_EQ(sent.back().toHex(' ').toUpper(), "F0 7D 00 5A 00 00 0F 0F 00 62 F7");
    QByteArray data;
    // Skips the first and last dump, which are header and footer and carry no voice data.
    for (size_t i = 1; i + 1 < sent.size(); ++i) {
        const QByteArray& dump = sent[i];
        ASSERT_GT(dump.size(), kDumpDataStart + kDumpTrailer);
        const auto high = uint8_t(dump[6]), middle = uint8_t(dump[7]);
        const QByteArray block = dump.mid(kDumpDataStart, dump.size() - kDumpDataStart - kDumpTrailer);
        // A byte the rack does not hold reads as FF, which can never equal a MIDI data byte of 00
        // to 7F, so a missing byte fails the comparison.
        for (int b = 0; b < block.size(); ++b)
            ASSERT_EQ(int(rack.editByte(high, middle, uint8_t(b)).value_or(0xFF)), int(uint8_t(block[b])))
                << "block " << std::hex << int(high) << " " << int(middle) << " byte " << b;
        data += block;
    }
    EXPECT_EQ(data, libraryImage) << "the blocks carry the library's voice in order";
    // The first name character is the L of "Library"; the voice in memory would have given an M.
    EXPECT_EQ(rack.editByte(0x41, 0, 0).value_or(0), 'L');
    EXPECT_NE(Stored(kNormalUser1, kVoice), libraryImage) << "the stored voice is not replaced";
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().first, 100);
}

TEST_F(LibraryVoiceSend, AVoiceTheLibraryDoesNotHoldSendsNothing)
{
    midiLoopback().takeSent(0);
    voices().sendLibraryVoice(library.get(), kNormalUser1, 128);
    EXPECT_TRUE(DeliverPacedSend().empty());
}

TEST_F(LibraryVoiceSend, AFailedBuildReportsOnceAndLeavesTheNextSendClean)
{
    midiLoopback().takeSent(0);
    voices().sendLibraryVoice(library.get(), kNormalUser1, 128);
    // The build fails before the timer starts, so the error is reported at once and no progress
    // follows.
    EXPECT_FALSE(companion().bulkSendTimer()->isActive()) << "nothing is paced";
    EXPECT_TRUE(DeliverPacedSend().empty());
    EXPECT_EQ(errors, std::vector<int>{CBulk::kBuildError});
    EXPECT_TRUE(progress.empty());

    // An ordinary send follows on the same companion, to show that the failed one left no state
    // behind.
    companion().sendMultiBulk();
    EXPECT_FALSE(DeliverPacedSend().empty());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().first, 100);
    // Progress must rise strictly; a leftover count from the failed send could show as a repeated
    // or falling value.
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i].first, progress[i - 1].first) << "report " << i << " of a clean rise";
    // Still the one error of the failed build: the second send adds none.
    EXPECT_EQ(errors.size(), 1u);
}

} // namespace
