// The voice data interface's plug-in boards: the voice map's current board, and the slots
// of the board editors' objects, on the shipped device model (boards EXB900-BK and
// EXB900-QW).
#include "console/tests/api/apifixture.h"
#include "console/tests/fixtures/recordingslotowner.h"
#include "utilities/iterlavoicedata.h"

#include <QObject>

#include <vector>

namespace {

// ApiFixture makes a new API object for each test, so the slots start empty.
class Boards : public ApiFixture {
protected:
    CPrmCtrl& voiceMap() { return *facade().VoiceMap(); }
};

// A call that meets another model's object releases it to the owner and returns null. The caller
// has to ask again to get its own model's object, which stays in its slot when taken.
TEST_F(Boards, AModelsOwnObjectIsKeptAndAnotherModelsIsReleasedFirst)
{
    QObject tp, bk;
    RecordingSlotOwner owner;
    EXPECT_FALSE(voices().hasBoardSlots());
    voices().setBoardSlot("EXB900-TP", &tp);
    EXPECT_TRUE(voices().hasBoardSlots());

    EXPECT_EQ(voices().takeBoardSlot("EXB900-TP", 0, &owner), &tp);
    EXPECT_TRUE(owner.released.empty());
    EXPECT_TRUE(voices().hasBoardSlots()) << "taking keeps the model's own object";

    voices().setBoardSlot("EXB900-BK", &bk);
    EXPECT_EQ(voices().takeBoardSlot("EXB900-TP", 0, &owner), nullptr) << "slot 0 ends the scan";
    EXPECT_EQ(owner.released, std::vector<QObject*> {&bk});
    EXPECT_EQ(voices().takeBoardSlot("EXB900-TP", 0, &owner), &tp) << "the released slot was cleared";
    EXPECT_EQ(owner.released.size(), 1u);
}

// The second argument makes the difference: with 0 the model's own object is returned and kept,
// with 1 it too goes to the owner and its slot is emptied.
TEST_F(Boards, ReleasingAllHandsOverEvenTheModelsOwnObject)
{
    QObject tp;
    RecordingSlotOwner owner;
    voices().setBoardSlot("EXB900-TP", &tp);
    EXPECT_EQ(voices().takeBoardSlot("EXB900-TP", 1, &owner), nullptr);
    EXPECT_EQ(owner.released, std::vector<QObject*> {&tp});
    EXPECT_FALSE(voices().hasBoardSlots());
}

// The name made of dashes has no slot, so setting it stores nothing and clearing it is harmless.
TEST_F(Boards, ClearingEmptiesOnlyTheModelsSlotAndUnknownModelsHaveNone)
{
    QObject a, b;
    voices().setBoardSlot("----------", &a);
    EXPECT_FALSE(voices().hasBoardSlots());
    voices().setBoardSlot("EXB900-KR", &a);
    voices().setBoardSlot("EXB900-QW", &b);
    // The slot of the other model must survive this, which shows that clearing goes by model.
    voices().clearBoardSlot("EXB900-KR");
    EXPECT_TRUE(voices().hasBoardSlots());
    voices().clearBoardSlot("EXB900-QW");
    EXPECT_FALSE(voices().hasBoardSlots());
    voices().clearBoardSlot("----------");
    EXPECT_FALSE(voices().hasBoardSlots());
}

TEST_F(Boards, SelectingABoardSetsTheVoiceMapsBoardAndModeValue)
{
    // Both indexes used below, 0 and 1, need two boards in the device model.
    ASSERT_EQ(voiceMap().Boards().BoardCount(), 2);
    EXPECT_EQ(voices().setCurrentBoard(1, true), 1);
    EXPECT_EQ(voiceMap().Boards().CurrentBoard(), 1);
    EXPECT_EQ(voiceMap().BoardModeValue(), 1);
    EXPECT_EQ(voices().setCurrentBoard(0, false), 0);
    EXPECT_EQ(voiceMap().BoardModeValue(), 0);
    // The voice map and the multi map each keep a current board; choosing one here must not move
    // the other.
    EXPECT_EQ(facade().MultiMap()->Boards().CurrentBoard(), -1) << "the multi map's board stays";
}

TEST_F(Boards, ResettingPutsBackEveryBoardBlocksInitialImageWithNoBoardCurrent)
{
    std::vector<BLK>* blocks = voiceMap().Boards().BoardBlocks(1);
    ASSERT_TRUE(blocks && !blocks->empty());
    // A reference into the board's own list, so the checks after the reset read the same block in
    // place.
    BLK& block = blocks->front();
    ASSERT_FALSE(block.current.isEmpty());
    // Flipping the low seven bits gives a byte that differs from the initial one whatever its
    // value, so the reset has something to undo.
    block.current[0] = char(block.initial[0] ^ 0x7F);
    block.third[0] = char(block.initial[0] ^ 0x7F);
    // A board is made current first, so that the -1 after the reset is a real change.
    voices().setCurrentBoard(1, false);

    voices().resetBoards();

    EXPECT_EQ(block.current, block.initial);
    EXPECT_EQ(block.third, block.initial);
    EXPECT_EQ(voiceMap().Boards().CurrentBoard(), -1);
    EXPECT_EQ(voiceMap().BoardModeValue(), 1);
}

// Both directions are set in turn, so a fixed default could not pass.
TEST_F(Boards, TheImageDirectionIsTheVoiceMapsCopyDirection)
{
    voices().setBoardImageDirection(true);
    EXPECT_EQ(voiceMap().BoardCopyDirection(), 1);
    voices().setBoardImageDirection(false);
    EXPECT_EQ(voiceMap().BoardCopyDirection(), 0);
}

} // namespace
