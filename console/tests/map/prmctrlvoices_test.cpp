// Voices, copy rules, special functions, presets and boards of the shipped maps, through
// the device memory that links them.
#include "console/definitions/mappaths.h"
#include "console/memory/synthmemory.h"
#include "console/tests/fixtures/recordingport.h"
#include "console/tests/fixtures/shippedcopy.h"
#include "host/hostinterfaces.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <cstring>

namespace {

// Runs the maps inside a CSynthMemory, which links multi and voice map. Voice selection, copy
// rules and presets need both, so a map loaded alone would not do.
class ShippedMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Checked first because without a voice map no test here can work. A fatal failure in
        // SetUp keeps the test body from running.
        ASSERT_NE(memory.VoiceMap(), nullptr);
        multi = memory.MultiMap();
        multi->SetMidiPort(&device, 0);
    }

    // Declared before the memory, so it is constructed first and the maps load from the copy, and
    // it outlives them at the end.
    ShippedCopy copy;  // the presets file is written into the copy
    CSynthMemory memory{nullptr};
    // Borrowed from memory, which keeps ownership.
    CPrmCtrl* multi = nullptr;
    RecordingPort device;
};

TEST_F(ShippedMemory, VoiceListLinesShowNumberCategoryAndName)
{
    QString text;
    ASSERT_TRUE(memory.GetVoiceHeaderText(0, 17, &text));
    const QStringList items = text.split(' ', Qt::SkipEmptyParts);
    ASSERT_GE(items.size(), 3) << text.toStdString();
    EXPECT_EQ(items.at(0), "B02") << "voice 17 is B02";
    QString name, category;
    ASSERT_TRUE(memory.GetVoiceHeaderItems(0, 17, &name, &category));
    EXPECT_EQ(category, items.at(1));
    // The name is compared as the end of the line, not as the third item, since a name may contain
    // blanks and split into several items. The line closes with one blank.
    EXPECT_TRUE(text.endsWith(name + ' '));
}

TEST_F(ShippedMemory, SelectingAVoiceCopiesItsParametersIntoThePart)
{
    // Normal User 1 (bank 3F 08) voice 5 gets a pitch-bend range of its own.
    const uint8_t pbUp[3] = {0x40, 0x00, 0x01};
    uint8_t* source = nullptr;
    int size = 0;
    // The returned pointer leads into the stored voice itself, so the assignment below edits voice
    // 5 directly, without a message or a queued change.
    ASSERT_TRUE(memory.VoiceMap()->VceMem().FindVoiceParam(0, 5, pbUp, &source, &size, &size, false, 3));
    *source = 7;
    // The bank has to be set before the voice number: writing the number is what makes the map
    // look up the voice and copy its parameters.
    ASSERT_TRUE(memory.SetValue(0x37, 4, 0x01, 8));
    device.TakeMessages();
    ASSERT_TRUE(memory.SetValue(0x37, 4, 0x02, 5));
    EXPECT_EQ(memory.GetValue(0x37, 4, 0x09), 7);
    EXPECT_EQ(device.TakeMessages().size(), 1) << "the device copies for itself";
    int h, m, l;
    bool queued = false;
    // The copied byte was not written by the caller, so it must come through the queue for
    // displays to learn of it.
    while (multi->NextChange(&h, &m, &l))
        queued |= h == 0x37 && m == 4 && l == 0x09;
    EXPECT_TRUE(queued);
}

TEST_F(ShippedMemory, APartOnABankWithoutRulesIsSetToTheFirstBank)
{
    // Bank 10 has no copy rules. The repair writes bank 3F 00 and voice 0, and sends the three
    // bytes in address order.
    ASSERT_TRUE(memory.SetValue(0x37, 6, 0x00, 0x10));
    device.TakeMessages();
    EXPECT_TRUE(multi->ApplyAllPrmCopies());
    EXPECT_EQ(memory.GetValue(0x37, 6, 0x00), 0x3F);
    EXPECT_EQ(memory.GetValue(0x37, 6, 0x01), 0x00);
    EXPECT_EQ(memory.GetValue(0x37, 6, 0x02), 0);
    EXPECT_EQ(device.TakeMessages(),
              (QByteArrayList{"F0 7D 10 5A 37 06 00 3F 04 F7", "F0 7D 10 5A 37 06 01 00 42 F7",
                              "F0 7D 10 5A 37 06 02 00 41 F7"}));
    EXPECT_FALSE(multi->ApplyAllPrmCopies()) << "nothing left to repair";
}

TEST_F(ShippedMemory, TransmittedVoiceParametersGoOutForEveryPart)
{
    // Saving fills the buffer. The reset then sends the parameters and empties it, so the two
    // calls belong together in this order.
    memory.SaveVoiceParameterData();
    EXPECT_FALSE(multi->VoiceParameterBuffer().isEmpty());
    device.TakeMessages();
    memory.ResetVoiceParameterData();
    EXPECT_TRUE(multi->VoiceParameterBuffer().isEmpty());
    // Six copied parameters of a normal voice per part.
    EXPECT_EQ(device.TakeMessages().size(), 16 * 6);
    EXPECT_FALSE(multi->TransmitFlag());
}

TEST_F(ShippedMemory, TheArpeggioSwitchIsExclusiveAmongPartsOfOtherChannels)
{
    // Part 1 on channel 2 switches its arpeggio on while part 0 (channel 1) has it on.
    ASSERT_TRUE(memory.SetValue(2, 0, 1, 1));
    // Channels are stored from 0, so 1 puts part 1 on channel 2. The switch is exclusive between
    // different channels, hence the move before it is turned on.
    ASSERT_TRUE(memory.SetValue(0x37, 1, 0x03, 1));
    ASSERT_TRUE(memory.SetValue(2, 1, 1, 1));
    EXPECT_EQ(memory.GetValue(2, 1, 1), 1);
    EXPECT_EQ(memory.GetValue(2, 0, 1), 0) << "the other channel's switch went off";
}

TEST_F(ShippedMemory, PresetsRoundTripThroughTheirFile)
{
    CPrmCtrl* voice = memory.VoiceMap();
    EXPECT_FALSE(voice->PresetsPresent()) << "not shipped";
    int size = 0;
    // The image is the map's own memory, handed out read-only. Casting const away changes the
    // stored voice in place.
    uint8_t* image = const_cast<uint8_t*>(voice->GetVoiceImage(3, 9, &size));
    ASSERT_NE(image, nullptr);
    image[0] = 0x11;
    ASSERT_TRUE(voice->SavePresets());
    EXPECT_TRUE(voice->PresetsPresent());
    EXPECT_TRUE(QFileInfo::exists(PresetFilePath()));
    // Changed after saving, so that reading 11 again can only come from the file.
    image[0] = 0x22;
    ASSERT_TRUE(voice->LoadPresets());
    EXPECT_EQ(voice->GetVoiceImage(3, 9, &size)[0], 0x11);

    // The copy is still in place, so a second memory finds the file just written and loads it
    // while its voice map is created.
    CSynthMemory again(nullptr);
    EXPECT_TRUE(again.VoiceMap()->PresetsPresent()) << "the voice map loads them with its chain";
    EXPECT_EQ(again.VoiceMap()->GetVoiceImage(3, 9, &size)[0], 0x11);
}

TEST_F(ShippedMemory, TheCurrentVoiceComesFromTheBulkEnginesRecord)
{
    // Non-zero start values show that the outputs are cleared even when the call returns -1.
    int category = 9, position = 9, number = 9;
    EXPECT_EQ(multi->GetCurrentVoice(&category, &position, &number), -1) << "no engine: no voice";
    EXPECT_EQ(category, 0);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(number, 0);
}

TEST_F(ShippedMemory, BoardBlocksTakeTheMapsBlockWhenTheModeEnds)
{
    CPlugInBoardBlk& boards = multi->Boards();
    ASSERT_GT(boards.BoardCount(), 0);
    std::vector<BLK>* blocks = boards.BoardBlocks(0);
    ASSERT_NE(blocks, nullptr);
    ASSERT_FALSE(blocks->empty());
    BLK& board = blocks->front();
    const BLK* own = multi->EditorBlk().FindSameBlock(board);
    ASSERT_NE(own, nullptr);
    // The two images get different bytes, 05 in the map and 01 in the board, so it is visible
    // whose content survives. The sizes may not be assumed here, hence fill.
    const_cast<BLK*>(own)->current.fill('\x05');
    board.current.fill('\x01');

    // Entering mode 1 leaves the board's image alone. The copy happens on the way back to 0.
    multi->SetCurrentBoard(0, 1);
    EXPECT_EQ(board.current.at(0), '\x01');
    multi->SetCurrentBoard(0, 0);
    EXPECT_EQ(board.current, own->current) << "from non-zero to 0: the map's image";
    EXPECT_EQ(boards.CurrentBoard(), 0);

    multi->InitBoardBlocks();
    EXPECT_EQ(board.current, board.initial);
    EXPECT_EQ(board.third, board.initial);
    multi->SetCurrentBoard(-1, 0);
    EXPECT_EQ(boards.CurrentBoard(), -1);
}

// A host property set that keeps one 12-byte record.
class PropertySet : public IHXPropertySet {
public:
    // The object lives on the test's stack, so the reference counts are constants and Release
    // destroys nothing.
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT QuerySupport(REFGUID, ULONG* size) override
    {
        *size = 12;
        return S_OK;
    }
    HRESULT GetPropertyId(ULONG, GUID*) override { return S_FALSE; }
    HRESULT GetProperty(REFGUID id, ULONG, ULONG, ULONG*, ULONG size, void* buffer) override
    {
        if (!(id == HostPropertyInputMode) || size != 12)
            return E_INVALIDARG;
        std::memcpy(buffer, record, 12);
        return S_OK;
    }
    HRESULT SetProperty(REFGUID id, ULONG, ULONG, ULONG size, const void* buffer) override
    {
        // A refusal comes before the copy, so a failed write leaves the record as it was.
        if (fail || !(id == HostPropertyInputMode) || size != 12)
            return E_FAIL;
        std::memcpy(record, buffer, 12);
        return S_OK;
    }

    // Twelve different bytes, so that a comparison shows exactly which ones were switched.
    uint8_t record[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    bool fail = false;
};

TEST_F(ShippedMemory, TheHostPropertyIsSwitchedAndRestored)
{
    PropertySet host;
    EXPECT_FALSE(memory.SetHostPropertySet(&host, false)) << "already off";
    EXPECT_FALSE(memory.SetHostPropertySet(nullptr, true));
    ASSERT_TRUE(memory.SetHostPropertySet(&host, true));
    // Switching on clears the first four bytes and writes the other eight back as they were read.
    const uint8_t on[12] = {0, 0, 0, 0, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(std::memcmp(host.record, on, 12), 0);
    EXPECT_FALSE(memory.SetHostPropertySet(&host, true));
    // When restoring fails, the property still counts as on. The next attempt can therefore still
    // put back the saved bytes 1 to 4.
    host.fail = true;
    EXPECT_FALSE(memory.SetHostPropertySet(&host, false));
    EXPECT_TRUE(memory.HostPropertyOn());
    host.fail = false;
    ASSERT_TRUE(memory.SetHostPropertySet(&host, false));
    EXPECT_EQ(host.record[0], 1);
    EXPECT_EQ(host.record[3], 4);
}

}  // namespace
