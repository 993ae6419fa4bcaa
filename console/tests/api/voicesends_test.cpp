// The voice data interface's single-voice sends reaching the simulated rack, paced by the
// companion's timer (driven here).
#include "console/tests/fixtures/bulkonloopback.h"
#include "utilities/iterlavoicedata.h"

#include <QTimer>

#include <string>
#include <vector>

namespace {

// Sends go out one message per timer step, so Deliver has to run the paced send to its end before
// anything can be counted.
class VoiceSends : public BulkOnLoopback {
protected:
    // What reached the rack's port, in hex, once the paced send ended.
    std::vector<QByteArray> Deliver()
    {
        std::vector<QByteArray> sent;
        // Upper-case hex with spaces lets a failed comparison print a readable message.
        for (const QByteArray& message : DeliverPacedSend())
            sent.push_back(message.toHex(' ').toUpper());
        return sent;
    }
};

TEST_F(VoiceSends, AStoredVoiceGoesToTheDevicesEditBuffer)
{
    // The name supplies known bytes: "Block" is 42 6C 6F 63 6B, looked for in the third message
    // and in the rack.
    voices().setVoiceName(0, 5, QStringLiteral("Block"));
    midiLoopback().takeSent(0);
    voices().sendBlockBulk(0, 5);
    EXPECT_EQ(companion().bulkSendTimer()->interval(), prefs.interval);
    const std::vector<QByteArray> sent = Deliver();
    // The assertion stops the test here because sent[1] and sent[2] are indexed below.
    ASSERT_EQ(sent.size(), 11u) << "header, the nine blocks of a normal voice, footer";
    // The byte before F7 brings the sum of the bytes after 5A to a multiple of 80 hex: 0E + 0F +
    // 63 = 80.
    EXPECT_EQ(sent.front(), "F0 7D 00 5A 00 00 0E 0F 00 63 F7");
    EXPECT_TRUE(sent[1].startsWith("F0 7D 00 5A 00 40 40 00 00")) << "the common block, 64 bytes";
    EXPECT_TRUE(sent[2].startsWith("F0 7D 00 5A 00 10 41 00 00 42 6C 6F 63 6B")) << sent[2].constData();
    EXPECT_EQ(sent.back(), "F0 7D 00 5A 00 00 0F 0F 00 62 F7");
    EXPECT_EQ(rack.editByte(0x41, 0, 0).value_or(0), 'B');
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().first, 100);
}

struct CategorySendCase {
    const char* name;
    bool voiceLoaded;
    // Zero also means that the timer must not have started.
    size_t messages;
};

class CategorySend : public VoiceSends, public ::testing::WithParamInterface<CategorySendCase> {};

TEST_P(CategorySend, GoesOutOnlyWhileNoCurrentVoiceIsRecorded)
{
    if (GetParam().voiceLoaded) {
        ASSERT_TRUE(facade().LoadVoice(0, 1));
    }
    midiLoopback().takeSent(0);
    voices().sendCategoryBulk(0);
    // Checked before Deliver, which runs the send to its end.
    EXPECT_EQ(companion().bulkSendTimer()->isActive(), GetParam().messages > 0);
    EXPECT_EQ(Deliver().size(), GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(Cases, CategorySend,
                         ::testing::Values(CategorySendCase {"NoCurrentVoice", false, 11},
                                           CategorySendCase {"ACurrentVoice", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VoiceSends, NoLibrarySendsNothing)
{
    midiLoopback().takeSent(0);
    voices().sendLibraryVoice(nullptr, 0, 0);
    EXPECT_TRUE(Deliver().empty());
}

} // namespace
