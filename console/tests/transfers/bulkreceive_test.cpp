// The bulk engine's requests and receiving, against a device double on the device port;
// the test feeds the double's answers back and moves the engine's clock.
#include "console/map/prmctrl.h"
#include "console/memory/synthmemory.h"
#include "console/tests/fixtures/rackdouble.h"
#include "console/transfers/bulk.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Fault = RackDouble::Fault;

// Sends bulk requests through CSynthMemory to a RackDouble that acts as the MIDI device. The
// double queues its answers, and nothing reaches the engine until Pump or a test hands them to
// DispatchSysExIn. The engine's clock reads the member now, so the progress interval is tested
// without waiting. Progress and error signals are collected in two lists, and the results are
// compared with the double's own data, both in the stored image and in the edit blocks.
class BulkReceive : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(memory.VoiceMap(), nullptr);
        memory.MultiMap()->SetMidiPort(&rack, 0);
        // The cast holds because memory was constructed with InstallBulkEngine.
        multi = static_cast<CBulk*>(memory.MultiMap()->BulkEngine());
        voice = static_cast<CBulk*>(memory.VoiceMap()->BulkEngine());
        for (CBulk* engine : {multi, voice}) {
            engine->SetClock([this] { return now; });
            QObject::connect(engine, &CBulk::bulkRcvProgressChanged, [this](int p) { progress.emplace_back(p, now); });
            QObject::connect(engine, &CBulk::bulkRcvErrorOccurred, [this](int code) { errors.push_back(code); });
        }
        const std::vector<RackDouble::Block> blocks = RackDouble::MultiBlocks();
        for (size_t b = 0; b < blocks.size(); ++b) {
            // Gives neighbouring blocks different contents, so data stored in the wrong block is
            // noticed; byte 3 of block 2 is 17. The mask keeps each value within the seven bits
            // allowed for MIDI data.
            for (int i = 0; i < blocks[b].size; ++i)
                rack.multi[b][i] = char((b * 7 + size_t(i)) & 0x7F);
        }
    }

    // Feeds back every answer, each `step` ms after the one before.
    void Pump(qint64 step)
    {
        // Next is asked again after each dispatch, so answers to requests the engine sends in the
        // meantime are delivered in the same loop. An empty message ends it.
        for (QByteArray m = rack.Next(); !m.isEmpty(); m = rack.Next()) {
            now += step;
            memory.DispatchSysExIn(reinterpret_cast<const uint8_t*>(m.constData()), int(m.size()), false);
        }
    }

    // The received part of the multi's stored voice: everything after the system block.
    QByteArray StoredMulti() const
    {
        int size = 0;
        const uint8_t* image = memory.MultiMap()->GetVoiceImage(0, 0, &size);
        return image ? QByteArray(reinterpret_cast<const char*>(image) + 1, size - 1) : QByteArray();
    }

    // Reads the edit blocks byte by byte in the block order of the double, so two snapshots can be
    // compared directly.
    QByteArray EditMulti()
    {
        QByteArray bytes;
        for (const RackDouble::Block& b : RackDouble::MultiBlocks()) {
            for (int i = 0; i < b.size; ++i)
                bytes.append(char(memory.GetValue(b.a[0], b.a[1], i)));
        }
        return bytes;
    }

    QByteArray DeviceMulti() const { return rack.multi.empty() ? QByteArray() : QList<QByteArray>(rack.multi.begin(), rack.multi.end()).join(); }

    CSynthMemory memory{nullptr, InstallBulkEngine};
    RackDouble rack;
    qint64 now = 0;
    CBulk* multi = nullptr;
    CBulk* voice = nullptr;
    std::vector<std::pair<int, qint64>> progress;
    std::vector<int> errors;
};

TEST_F(BulkReceive, TheMultiRequestStoresTheHeaderDumpsAndFooterItAnswers)
{
    ASSERT_TRUE(memory.RequestMultiBulk(nullptr));
    ASSERT_EQ(rack.received.size(), 1);
    // The byte before F7 is a checksum: 0E + 7F + 00 + 73 is 100 in hex, whose low seven bits are
    // zero.
    EXPECT_EQ(rack.received[0].toHex(' ').toUpper(), "F0 7D 20 5A 0E 7F 00 73 F7");
    EXPECT_EQ(rack.pending.size(), 24u) << "header, 22 dumps, footer";
    Pump(300);
    EXPECT_TRUE(errors.empty());
    // back() on an empty list is undefined, so this is asserted first.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().first, 100);
    EXPECT_EQ(multi->GetState(), CBulk::kIdle);
    EXPECT_EQ(StoredMulti(), DeviceMulti());
    // Block 9 of the double belongs to part 5, and its byte 0x0D was filled with 9 * 7 + 13 = 76.
    // Storing the image alone would not pass this check.
    EXPECT_EQ(memory.GetValue(0x37, 5, 0x0D), uint8_t(rack.multi[4 + 5][0x0D])) << "the edit blocks were loaded";
}

// Device number 0x7F is accepted, whereas the OtherDevice fault below is passed over in silence.
TEST_F(BulkReceive, ADumpFromAnyDeviceIsAccepted)
{
    rack.device = 0x7F;
    ASSERT_TRUE(memory.RequestMultiBulk(nullptr));
    Pump(10);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(StoredMulti(), DeviceMulti());
}

TEST_F(BulkReceive, AUserBankRequestAsksForEachVoiceAndReportsProgressSparsely)
{
    ASSERT_TRUE(memory.RequestUserVoiceBulk(0, nullptr));
    Pump(30);
    // One request is sent for each voice, and the last ends in voice number 7F. The engine sends
    // them one after another as answers arrive, so all 128 exist only after Pump.
    ASSERT_EQ(rack.received.size(), 128);
    EXPECT_EQ(rack.received[127].toHex(' ').toUpper(), "F0 7D 20 5A 0E 00 7F 73 F7");
    EXPECT_TRUE(errors.empty());
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.back().first, 100);
    // The final report is left out, since the 100 at the end is not bound to the interval. Every
    // earlier one must stay below 100 and keep its distance from the one before.
    for (size_t i = 0; i + 1 < progress.size(); ++i) {
        EXPECT_LE(progress[i].first, 99);
        if (i > 0) {
            EXPECT_GE(progress[i].second - progress[i - 1].second, CBulk::kProgressReportInterval);
        }
    }
    const std::vector<RackDouble::Block> blocks = RackDouble::NormalBlocks();
    // Checks the first voice, one in between and the last, which would show an index that is off
    // by one at either end.
    for (int n : {0, 5, 127}) {
        int size = 0;
        const uint8_t* image = memory.VoiceMap()->GetVoiceImage(0, n, &size);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(size, 532);
        QByteArray expected;
        // The image is the nine blocks laid end to end. Unlike the multi's image, nothing is
        // skipped at its start.
        for (size_t b = 0; b < blocks.size(); ++b)
            expected += RackDouble::NormalData(int(b), blocks[b].size, n);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(image), size), expected) << "voice " << n;
    }
}

// An empty errors list means that the fault leads to neither an error nor a completion.
struct FaultCase {
    const char* name;
    Fault fault;
    std::vector<int> errors;
};

class BulkFaults : public BulkReceive, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(BulkFaults, GiveTheirCodeOnceAndLeaveTheMemoryAsItWas)
{
    // Both snapshots are taken before the request, so data stored from the blocks ahead of the
    // fault would show up as a difference.
    const QByteArray storedBefore = StoredMulti();
    const QByteArray editBefore = EditMulti();
    rack.fault = GetParam().fault;
    ASSERT_TRUE(memory.RequestMultiBulk(nullptr));
    Pump(10);
    // The pump goes on delivering after the fault, so this also proves that later messages do not
    // add a second code.
    EXPECT_EQ(errors, GetParam().errors);
    EXPECT_TRUE(progress.empty() || progress.back().first < 100) << "the request does not complete";
    EXPECT_NE(multi->GetState(), CBulk::kIdle) << "it waits for the caller's stop";
    EXPECT_EQ(EditMulti(), editBefore);
    EXPECT_EQ(StoredMulti(), storedBefore);
    memory.StopBulk();
    EXPECT_EQ(multi->GetState(), CBulk::kIdle);
}

// Silence and answers from another device raise no code by themselves; the request just stays
// open. The generator turns name into the test name, so it may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, BulkFaults,
                         ::testing::Values(FaultCase{"Checksum", Fault::Checksum, {CBulk::kChecksumError}},
                                           FaultCase{"ByteCount", Fault::ByteCount, {CBulk::kByteCountError}},
                                           FaultCase{"MissingDump", Fault::MissingDump, {CBulk::kNumberError}},
                                           FaultCase{"Silence", Fault::Silence, {}},
                                           FaultCase{"OtherDevice", Fault::OtherDevice, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulkReceive, ARequestAfterAnErrorStartsClean)
{
    rack.fault = Fault::Checksum;
    ASSERT_TRUE(memory.RequestMultiBulk(nullptr));
    Pump(10);
    rack.fault = Fault::None;
    // There is no StopBulk in between: the new request itself has to clear what the failed one
    // left behind.
    ASSERT_TRUE(memory.RequestMultiBulk(nullptr));
    Pump(10);
    EXPECT_EQ(errors, std::vector<int>{CBulk::kChecksumError});
    EXPECT_EQ(StoredMulti(), DeviceMulti());
}

// Three addresses are asked for, 0E0F00, 0E1F00 and 0E2F00. The second round repeats this for an
// unchanged voice, which must not be mistaken for the duplicate that the next test expects to be
// ignored.
TEST_F(BulkReceive, TheCurrentVoiceRequestAsksThreeTimesAndTakesTheAnswer)
{
    for (int round = 0; round < 2; ++round) {
        rack.received.clear();
        ASSERT_TRUE(memory.RequestCurrentVoiceBulk(nullptr));
        QByteArrayList asked;
        // Two hex digits stand for a byte, so position 8 is the fifth byte, where the three
        // address bytes begin.
        for (const QByteArray& m : rack.received)
            asked << m.toHex().toUpper().mid(8, 6);
        EXPECT_EQ(asked, (QByteArrayList{"0E0F00", "0E1F00", "0E2F00"}));
        Pump(10);
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back().first, 100) << "round " << round << ": asking again for the same voice completes";
        // Without this the second round could pass on the first round's 100.
        progress.clear();
    }
    EXPECT_EQ(memory.GetValue(0x40, 0, 3), uint8_t(RackDouble::NormalData(0, 64, 0)[3]))
        << "the received voice reached the edit blocks";
    EXPECT_EQ(multi->CurrentVoice().category, 0) << "a normal voice";
    EXPECT_TRUE(errors.empty());
}

TEST_F(BulkReceive, TheSameVoiceTwiceInARowIsIgnoredTheSecondTime)
{
    ASSERT_TRUE(memory.RequestUserVoiceBulk(0, nullptr));
    // The answers are copied before they are used up, because they are sent a second time below.
    const std::vector<QByteArray> voice0(rack.pending.begin(), rack.pending.end());
    ASSERT_EQ(voice0.size(), 11u) << "header, nine dumps, footer";
    // Only the answers for voice 0 are fed. Pump would carry on through the whole bank.
    for (size_t i = 0; i < voice0.size(); ++i) {
        const QByteArray m = rack.Next();
        memory.DispatchSysExIn(reinterpret_cast<const uint8_t*>(m.constData()), int(m.size()), false);
    }
    ASSERT_EQ(rack.received.size(), 2) << "voice 1 is asked for";
    // Voice 0 once more, with other data, while voice 1 is awaited.
    std::vector<QByteArray> repeat = voice0;
    // The dump after the header is the 64-byte common block. New contents make it visible whether
    // the repeat was stored.
    repeat[1] = RackDouble::Dump(0, reinterpret_cast<const uint8_t*>("\x40\x00\x00"), QByteArray(64, '\x11'));
    // The repeat goes ahead of voice 1's answers, so it arrives while the engine is waiting for
    // that voice.
    rack.pending.insert(rack.pending.begin(), repeat.begin(), repeat.end());
    Pump(10);
    EXPECT_TRUE(errors.empty());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().first, 100) << "the bank completes";
    EXPECT_EQ(voice->GetState(), CBulk::kIdle);
    int size = 0;
    const uint8_t* image = memory.VoiceMap()->GetVoiceImage(0, 0, &size);
    ASSERT_NE(image, nullptr);
    // Voice 0 must keep its first data, and the check on voice 1 shows that the repeat was not
    // stored there either.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(image), 64), RackDouble::NormalData(0, 64, 0))
        << "the repeat's data is not taken";
    image = memory.VoiceMap()->GetVoiceImage(0, 1, &size);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(image), 64), RackDouble::NormalData(0, 64, 1));
}

TEST_F(BulkReceive, DumpsBeyondTheVoiceWithoutAFooterEndInANumberError)
{
    ASSERT_TRUE(memory.RequestUserVoiceBulk(0, nullptr));
    const std::vector<QByteArray> voice0(rack.pending.begin(), rack.pending.end());
    ASSERT_EQ(voice0.size(), 11u) << "header, nine dumps, footer";
    rack.pending.clear();
    auto feed = [this](const QByteArray& m) {
        memory.DispatchSysExIn(reinterpret_cast<const uint8_t*>(m.constData()), int(m.size()), false);
    };
    feed(voice0.front());
    // The bound stops one short of the end, leaving out the footer.
    for (size_t i = 1; i + 1 < voice0.size(); ++i)
        feed(voice0[i]);
    EXPECT_TRUE(errors.empty()) << "the voice's own dumps";
    // The index runs over 1 to 9, the dumps without header and footer. The first extra dump raises
    // the error and the other 999 must add nothing.
    for (int i = 0; i < 1000; ++i)
        feed(voice0[1 + size_t(i) % 9]);
    EXPECT_EQ(errors, std::vector<int>{CBulk::kNumberError}) << "once, at the first dump too many";
    // A footer that arrives late must neither raise a second error nor complete the voice.
    feed(voice0.back());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(progress.empty() || progress.back().first < 100);
    int size = 0;
    const uint8_t* image = memory.VoiceMap()->GetVoiceImage(0, 0, &size);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(QByteArray(reinterpret_cast<const char*>(image), 64), RackDouble::NormalData(0, 64, 0))
        << "nothing of the voice was stored";
}

TEST_F(BulkReceive, InputWithoutARequestIsIgnored)
{
    const QByteArray storedBefore = StoredMulti();
    // A well-formed dump of the multi's 81-byte common block, so it can only be turned away
    // because nothing was requested.
    const QByteArray m = RackDouble::Dump(0, reinterpret_cast<const uint8_t*>("\x36\x00\x00"), QByteArray(81, '\x05'));
    memory.DispatchSysExIn(reinterpret_cast<const uint8_t*>(m.constData()), int(m.size()), false);
    EXPECT_EQ(StoredMulti(), storedBefore);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(progress.empty());
}

}  // namespace
