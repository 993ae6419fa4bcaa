// The simulated TERLA-RACK against the device sheet's messages and memory.
#include "simdevice/simulatedrack.h"
#include "simdevice/simulatedrackonloopback.h"

#include "platform/midiloopback.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Takes ints so that values such as F0 can stand in the list; the cast to char keeps the bit
// pattern, and later checks read it back through uint8_t.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values)
        result.append(char(value));
    return result;
}

const QByteArray MultiRequest = bytes({0xF0, 0x7D, 0x20, 0x5A, 0x0E, 0x7F, 0x00, 0x73, 0xF7});

// (-sum of bytes 4 .. last data byte) & 7F, computed apart from the device's own code.
bool checksumRight(const QByteArray& message)
{
    int sum = 0;
    // The checksum byte is summed too and only F7 is left out at the end, so a right message gives
    // a multiple of 128: 0E + 7F + 00 + 73 is 256 in decimal.
    for (int i = 4; i < message.size() - 1; ++i)
        sum += uint8_t(message[i]);
    return sum % 128 == 0;
}

int byteCount(const QByteArray& message)
{
    return uint8_t(message[4]) << 8 | uint8_t(message[5]);
}

// The address of a dump: bytes 6-8.
QByteArray address(const QByteArray& message)
{
    return message.mid(6, 3);
}

} // namespace

TEST(SimulatedRack, ParameterChangeForItsDeviceNumberOrAllDevicesWritesTheImage)
{
    SimulatedRack rack;
    // The starting value must differ from the 64 sent next, or the first write would prove
    // nothing. Address byte 01 is part 2, as addresses count parts from 0.
    ASSERT_EQ(rack.editByte(0x37, 0x01, 0x0D), 100);
    // Part 2 volume 64, then the sheet's worked message for 100.
    EXPECT_TRUE(rack.receive(bytes({0xF0, 0x7D, 0x10, 0x5A, 0x37, 0x01, 0x0D, 0x40, 0x7B, 0xF7})).empty());
    EXPECT_EQ(rack.editByte(0x37, 0x01, 0x0D), 0x40);
    rack.receive(bytes({0xF0, 0x7D, 0x10, 0x5A, 0x37, 0x01, 0x0D, 0x64, 0x57, 0xF7}));
    EXPECT_EQ(rack.editByte(0x37, 0x01, 0x0D), 0x64);
    EXPECT_EQ(rack.editByte(0x37, 0x00, 0x0D), 100) << "part 1 untouched";

    // Each of these four is wrong in one way. Here the checksum fits (55 + 1 + 13 + 16 = 85, and
    // 128 - 85 = 43, which is 2B), so only the device number can be why it is dropped.
    rack.receive(bytes({0xF0, 0x7D, 0x11, 0x5A, 0x37, 0x01, 0x0D, 0x10, 0x2B, 0xF7})); // device 1
    rack.receive(bytes({0xF0, 0x7D, 0x10, 0x5A, 0x37, 0x01, 0x0D, 0x10, 0x2C, 0xF7})); // bad checksum
    rack.receive(bytes({0xF0, 0x7D, 0x10, 0x5A, 0x37, 0x01, 0x3F, 0x10, 0x79, 0xF7, 0x00})); // after F7
    rack.receive(bytes({0xF0, 0x7D, 0x10, 0x5A, 0x37, 0x01, 0x40, 0x10, 0x78, 0xF7})); // beyond the block
    EXPECT_EQ(rack.editByte(0x37, 0x01, 0x0D), 0x64);
    EXPECT_FALSE(rack.editByte(0x37, 0x01, 0x40));
    // 7F in the device byte means all devices. The checksum is 2B as for device 1, since the sum
    // begins at byte 4.
    rack.receive(bytes({0xF0, 0x7D, 0x7F, 0x5A, 0x37, 0x01, 0x0D, 0x10, 0x2B, 0xF7}));
    EXPECT_EQ(rack.editByte(0x37, 0x01, 0x0D), 0x10);
}

TEST(SimulatedRack, TheMultiRequestIsAnsweredByHeaderTwentyTwoDumpsAndFooter)
{
    SimulatedRack rack;
    const std::vector<QByteArray> reply = rack.receive(MultiRequest);
    // Stops here on a wrong size, as the indexes below rely on it: 4 + 16 + 2 dumps with header
    // and footer make 24.
    ASSERT_EQ(reply.size(), 24u);
    // Header and footer are dumps without data: count 00 00 and the request's address, the footer
    // with 0F in place of 0E and so a checksum one lower.
    EXPECT_EQ(reply.front(), bytes({0xF0, 0x7D, 0x00, 0x5A, 0x00, 0x00, 0x0E, 0x7F, 0x00, 0x73, 0xF7}));
    EXPECT_EQ(reply.back(), bytes({0xF0, 0x7D, 0x00, 0x5A, 0x00, 0x00, 0x0F, 0x7F, 0x00, 0x72, 0xF7}));
    struct Expected {
        QByteArray address;
        int size;
    };
    std::vector<Expected> expected = {{bytes({0x36, 0x00, 0x00}), 81},
                                      {bytes({0x36, 0x01, 0x00}), 36},
                                      {bytes({0x36, 0x02, 0x00}), 37},
                                      {bytes({0x36, 0x10, 0x00}), 20}};
    for (int part = 0; part < 16; ++part)
        expected.push_back({bytes({0x37, part, 0x00}), 64});
    expected.push_back({bytes({0x37, 0x60, 0x00}), 64});
    expected.push_back({bytes({0x37, 0x61, 0x00}), 64});
    for (size_t i = 0; i < reply.size(); ++i) {
        const QByteArray& message = reply[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(message.left(4), bytes({0xF0, 0x7D, 0x00, 0x5A}));
        EXPECT_EQ(uint8_t(message.back()), 0xF7);
        EXPECT_TRUE(checksumRight(message));
        // 11 bytes are not data: four in front, two of count, three of address, the checksum and
        // F7.
        EXPECT_EQ(byteCount(message), message.size() - 11);
        if (i == 0 || i == reply.size() - 1)
            continue;
        EXPECT_EQ(address(message), expected[i - 1].address);
        EXPECT_EQ(byteCount(message), expected[i - 1].size);
    }
    // Part 2's volume as stored.
    EXPECT_EQ(uint8_t(reply[6][9 + 0x0D]), 100);
}

TEST(SimulatedRack, AVoiceRequestIsAnsweredInListOrder)
{
    SimulatedRack rack;
    const std::vector<QByteArray> reply = rack.receive(bytes({0xF0, 0x7D, 0x20, 0x5A, 0x0E, 0x00, 0x05, 0x6D, 0xF7}));
    ASSERT_EQ(reply.size(), 11u);
    EXPECT_EQ(reply[0], bytes({0xF0, 0x7D, 0x00, 0x5A, 0x00, 0x00, 0x0E, 0x00, 0x05, 0x6D, 0xF7}));
    const std::vector<QByteArray> addresses = {
        bytes({0x40, 0, 0}), bytes({0x41, 0, 0}), bytes({0x42, 0, 0}), bytes({0x43, 0, 0}), bytes({0x44, 0, 0}),
        bytes({0x44, 1, 0}), bytes({0x44, 2, 0}), bytes({0x44, 3, 0}), bytes({0x45, 0, 0})};
    for (size_t i = 0; i < addresses.size(); ++i)
        EXPECT_EQ(address(reply[i + 1]), addresses[i]) << i;
    // The last dump carries four zero bytes. Its checksum covers the count too: 04 + 45 is 73 in
    // decimal, and 128 - 73 = 55, which is 37.
    EXPECT_EQ(reply[9], bytes({0xF0, 0x7D, 0x00, 0x5A, 0x00, 0x04, 0x45, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x37, 0xF7}));
    EXPECT_EQ(address(reply[10]), bytes({0x0F, 0x00, 0x05}));

    // A drum voice has 150 dumps, the keys from note 18 to 60.
    const std::vector<QByteArray> drum = rack.receive(bytes({0xF0, 0x7D, 0x20, 0x5A, 0x0E, 0x20, 0x00, 0x52, 0xF7}));
    ASSERT_EQ(drum.size(), 152u);
    // Three dumps come before the first key and 4B 00 00 ends the list, which leaves 146 in
    // between, twice the 73 notes from 18 to 60 (both hex).
    EXPECT_EQ(address(drum[4]), bytes({0x47, 0x18, 0x00}));
    EXPECT_EQ(address(drum[150]), bytes({0x4B, 0x00, 0x00}));
    // The last voice of a bank; no memory 7E; not for another device.
    EXPECT_EQ(rack.receive(bytes({0xF0, 0x7D, 0x20, 0x5A, 0x0E, 0x00, 0x7F, 0x73, 0xF7})).size(), 11u);
    EXPECT_TRUE(rack.receive(bytes({0xF0, 0x7D, 0x20, 0x5A, 0x0E, 0x7E, 0x00, 0x74, 0xF7})).empty());
    EXPECT_TRUE(rack.receive(bytes({0xF0, 0x7D, 0x21, 0x5A, 0x0E, 0x7F, 0x00, 0x73, 0xF7})).empty());
}

// The rack starts with a normal voice as the current one. Both requests are sent in both states,
// so each is seen answered and refused; 0F asks for a normal voice and 2F for a drum voice.
TEST(SimulatedRack, OnlyTheCurrentVoiceRequestOfItsOwnTypeIsAnswered)
{
    SimulatedRack rack;
    const QByteArray normal = bytes({0xF0, 0x7D, 0x20, 0x5A, 0x0E, 0x0F, 0x00, 0x63, 0xF7});
    const QByteArray drum = bytes({0xF0, 0x7D, 0x20, 0x5A, 0x0E, 0x2F, 0x00, 0x43, 0xF7});
    EXPECT_EQ(rack.receive(normal).size(), 11u);
    EXPECT_TRUE(rack.receive(drum).empty());
    rack.setCurrentVoiceType(RackVoiceType::Drum);
    EXPECT_TRUE(rack.receive(normal).empty());
    EXPECT_EQ(rack.receive(drum).size(), 152u);
}

TEST(SimulatedRack, DumpsBetweenHeaderAndFooterGoToThatVoiceOthersToEditMemory)
{
    SimulatedRack rack;
    SimulatedRack sender;
    QByteArray common(64, 0);
    common[0] = 1, common[63] = 0x55;
    // A normal voice is 532 bytes here. All after the first 64 are 22, which tells them from the
    // zeros of an untouched edit buffer.
    ASSERT_TRUE(sender.setVoice(0x01, 7, common + QByteArray(532 - 64, 0x22)));
    // The sender's own answer to "Normal User 2 voice 8" is the bulk to store.
    const std::vector<QByteArray> bulk = sender.receive(bytes({0xF0, 0x7D, 0x20, 0x5A, 0x0E, 0x01, 0x07, 0x6A, 0xF7}));
    ASSERT_EQ(bulk.size(), 11u);
    // Order matters: the header turns the following dumps to the stored voice and the footer ends
    // that, so bulk[1] sent alone below lands in edit memory.
    for (const QByteArray& message : bulk)
        rack.receive(message);
    EXPECT_EQ(rack.voice(0x01, 7), sender.voice(0x01, 7));
    EXPECT_EQ(rack.editByte(0x40, 0x00, 0x3F), 0) << "not the edit buffer";

    rack.receive(bulk[1]); // outside a bulk
    EXPECT_EQ(rack.editByte(0x40, 0x00, 0x3F), 0x55);
    // A dump whose byte count is wrong is not taken.
    QByteArray wrongCount = bulk[2];
    wrongCount[5] = char(wrongCount[5] - 1);
    // One more in the checksum makes up for one less in the count, so the sum still holds and only
    // the count can be the reason for refusal.
    wrongCount[wrongCount.size() - 2] = char((wrongCount[wrongCount.size() - 2] + 1) & 0x7F);
    rack.receive(wrongCount);
    EXPECT_EQ(rack.editByte(0x41, 0x00, 0x00), 0);
}

TEST(SimulatedRack, AProgramChangeCopiesTheVoiceIntoThePart)
{
    SimulatedRack rack;
    QByteArray normal(532, 0);
    // The first six bytes go to part offsets 04, 09, 0A, 1A, 1B and 1C, in this order.
    normal.replace(0, 6, bytes({1, 12, 13, 1, 44, 1}));
    ASSERT_TRUE(rack.setVoice(0x00, 5, normal)); // Normal User 1, program 6
    QByteArray drum(3004, 0);
    drum.replace(0, 3, bytes({9, 20, 21}));
    ASSERT_TRUE(rack.setVoice(0x20, 2, drum)); // Drum User, program 3

    // Part 4: bank 3F 08, program 5.
    rack.receive(bytes({0xF0, 0x7D, 0x10, 0x5A, 0x37, 0x03, 0x01, 0x08, 0x3D, 0xF7}));
    EXPECT_EQ(rack.editByte(0x37, 0x03, 0x09), 2) << "not at the bank's change";
    rack.receive(bytes({0xF0, 0x7D, 0x10, 0x5A, 0x37, 0x03, 0x02, 0x05, 0x3F, 0xF7}));
    const std::vector<std::pair<int, int>> normalCopies = {{0x04, 1}, {0x09, 12}, {0x0A, 13},
                                                           {0x1A, 1}, {0x1B, 44}, {0x1C, 1}};
    for (const auto& [offset, value] : normalCopies)
        EXPECT_EQ(rack.editByte(0x37, 0x03, uint8_t(offset)), value) << offset;

    // Part 5: bank 7F 08 (Drum User) as one change of MSB, LSB and program.
    rack.receive(bytes({0xF0, 0x7D, 0x10, 0x5A, 0x37, 0x04, 0x00, 0x7F, 0x08, 0x02, 0x3C, 0xF7}));
    EXPECT_EQ(rack.editByte(0x37, 0x04, 0x09), 20);
    EXPECT_EQ(rack.editByte(0x37, 0x04, 0x0A), 21);
    EXPECT_EQ(rack.editByte(0x37, 0x04, 0x04), 0) << "a drum voice copies only the pitch-bend range";
}

TEST(SimulatedRack, TheArpeggioPartsKeepOneReceiveChannel)
{
    SimulatedRack rack;
    // Every part starts with its arpeggio bit on (1F = 7F) on channel 1.
    // Part 2 to channel 6: part 2 itself is switched off.
    rack.receive(bytes({0xF0, 0x7D, 0x10, 0x5A, 0x37, 0x01, 0x03, 0x05, 0x40, 0xF7}));
    // The switch is bit 02 of offset 1F: 7F without it is 7D, and the other bits stay.
    EXPECT_EQ(rack.editByte(0x37, 0x01, 0x1F), 0x7D);
    EXPECT_EQ(rack.editByte(0x37, 0x00, 0x1F), 0x7F);
    // Part 2's switch on again: every other part, on channel 1, is switched off.
    rack.receive(bytes({0xF0, 0x7D, 0x10, 0x5A, 0x37, 0x01, 0x1F, 0x02, 0x27, 0xF7}));
    // The sent byte is stored whole, while the parts switched off in consequence lose bit 02
    // alone.
    EXPECT_EQ(rack.editByte(0x37, 0x01, 0x1F), 0x02);
    for (int part : {0, 2, 15})
        EXPECT_EQ(rack.editByte(0x37, uint8_t(part), 0x1F), 0x7D) << part;
}

namespace {

struct FaultCase {
    const char* name;
    SimulatedRack::Fault fault;
};

class SimulatedRackFaults : public ::testing::TestWithParam<FaultCase> {};

} // namespace

// Compares a faulty rack with a clean one on the same request. The first switch settles the faults
// that change the reply's length or all its messages, and returns; the rest spoil one message, so
// the others must match before that one is looked at.
TEST_P(SimulatedRackFaults, EachFaultSwitchProducesExactlyItsFault)
{
    SimulatedRack clean;
    SimulatedRack faulty;
    // Index 2 counts the header as 0, so it is the second dump, 36 01 00 with 36 data bytes, 47
    // bytes in all.
    faulty.setFault(GetParam().fault, 2);
    const std::vector<QByteArray> good = clean.receive(MultiRequest);
    const std::vector<QByteArray> bad = faulty.receive(MultiRequest);
    switch (GetParam().fault) {
    case SimulatedRack::Fault::Silence:
        EXPECT_TRUE(bad.empty());
        return;
    case SimulatedRack::Fault::MissingDump: {
        std::vector<QByteArray> expected = good;
        expected.erase(expected.begin() + 2);
        EXPECT_EQ(bad, expected);
        return;
    }
    case SimulatedRack::Fault::OtherDeviceNumber:
        ASSERT_EQ(bad.size(), good.size());
        for (size_t i = 0; i < good.size(); ++i) {
            QByteArray expected = good[i];
            // The checksum stays as it is, since the device byte lies before the summed range.
            expected[2] = 0x01;
            EXPECT_EQ(bad[i], expected) << i;
        }
        return;
    default:
        break;
    }
    ASSERT_EQ(bad.size(), good.size());
    for (size_t i = 0; i < good.size(); ++i) {
        if (i != 2) {
            EXPECT_EQ(bad[i], good[i]) << i;
        }
    }
    const QByteArray& message = bad[2];
    switch (GetParam().fault) {
    case SimulatedRack::Fault::BadChecksum:
        EXPECT_FALSE(checksumRight(message));
        EXPECT_EQ(message.left(message.size() - 2), good[2].left(good[2].size() - 2));
        break;
    case SimulatedRack::Fault::WrongByteCount:
        EXPECT_TRUE(checksumRight(message));
        EXPECT_EQ(byteCount(message), message.size() - 11 + 1);
        // Compares from the address to the last data byte, leaving out 6 bytes in front and 2
        // behind: the count differs and with it the checksum.
        EXPECT_EQ(message.mid(6, message.size() - 8), good[2].mid(6, good[2].size() - 8));
        break;
    case SimulatedRack::Fault::CutShort:
        EXPECT_EQ(message, good[2].left(good[2].size() / 2));
        EXPECT_NE(uint8_t(message.back()), 0xF7);
        break;
    default:
        // A new fault without a check of its own fails here instead of passing unnoticed.
        FAIL();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SimulatedRackFaults,
                         ::testing::Values(FaultCase{"BadChecksum", SimulatedRack::Fault::BadChecksum},
                                           FaultCase{"WrongByteCount", SimulatedRack::Fault::WrongByteCount},
                                           FaultCase{"MissingDump", SimulatedRack::Fault::MissingDump},
                                           FaultCase{"CutShort", SimulatedRack::Fault::CutShort},
                                           FaultCase{"Silence", SimulatedRack::Fault::Silence},
                                           FaultCase{"OtherDeviceNumber", SimulatedRack::Fault::OtherDeviceNumber}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

namespace {

class Collector : public MidiDriverReceiver {
public:
    void shortMessage(uint32_t) override {}
    void longMessage(const uint8_t* bytes, size_t length) override
    {
        received.push_back(QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(length)));
    }
    std::vector<QByteArray> received;
};

} // namespace

TEST(SimulatedRack, OnALoopbackPairItAnswersOnTheInputOfThatPair)
{
    MidiLoopback& loopback = midiLoopback();
    loopback.reset();
    SimulatedRack rack;
    // Declared before the input that refers to it, so it is destroyed after it.
    Collector collector;
    std::unique_ptr<MidiDriverInput> input = loopback.openInput(1, collector);
    std::unique_ptr<MidiDriverOutput> output = loopback.openOutput(1);
    {
        SimulatedRackOnLoopback attached(rack, loopback, 1);
        ASSERT_TRUE(output->sendLong(reinterpret_cast<const uint8_t*>(MultiRequest.constData()),
                                     size_t(MultiRequest.size()), [] {}));
        // Read without waiting, so the reply must be there when sendLong() returns. Asking the
        // rack directly gives the same messages because the request leaves its memory as it was.
        EXPECT_EQ(collector.received, rack.receive(MultiRequest));
    }
    // Detached: the cable is back.
    collector.received.clear();
    output->sendLong(reinterpret_cast<const uint8_t*>(MultiRequest.constData()), size_t(MultiRequest.size()), [] {});
    EXPECT_EQ(collector.received, std::vector<QByteArray>{MultiRequest});
    loopback.reset();
}
