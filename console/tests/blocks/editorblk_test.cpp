/*
 * Checks CEditorBlk, which holds the parameter images of a device as laid out by a definition
 * file. An address is resolved to a block, a parameter and an instance; a write then changes the
 * current image, may redefine other parameters through links, and sends a message unless solo or
 * mute holds it back. RecordingOwner stands at the other end and collects the messages and surface
 * notices, which tests clear between steps. The formats must be loaded and attached before
 * LoadEditorBlock, and tests of other definitions mostly load them into a block of their own.
 */
#include "console/blocks/editorblk.h"
#include "console/blocks/pluginboardblk.h"
#include "console/tests/fixtures/definitionfile.h"
#include "console/tests/fixtures/recordingowner.h"

#include <gtest/gtest.h>


namespace {

// Row p names the volume address of part p, the parameter that solo and mute hold back. Row 10,
// for example, becomes 10=370A00.
QByteArray SoloMuteRows()
{
    QByteArray rows = "[solo_mute_info]\nsolo_mode=1\nmute_mode=1\nmidi_format=0\nsize=16\n";
    for (int p = 0; p < 16; ++p)
        rows += QByteArray::number(p) + "=37" + QByteArray::number(p, 16).rightJustified(2, '0').toUpper() + "00\n";
    return rows;
}

// An info row gives the first and last address, the low and high ends of the varying bytes, and
// the bytes per instance. Part varies its middle byte from 00 to 0F: 16 instances of 4 bytes fill
// MemSize 64. Grid varies two bytes, 2 * 4 instances of 2 bytes, 16 in all. A parameter row holds
// address, range index, offset, size, minimum, maximum, initial value, assign style, display
// style, link and name; a two-byte parameter has a second row at the same address for its second
// byte.
const char kBlocks[] =
    "[common_info]\n"
    "edit_mode=1\n"
    "[block_list]\n"
    "size=4\n"
    "0=BlkCommon\n"
    "1=BlkPart\n"
    "2=BlkGrid\n"
    "3=BlkNative\n"
    "[BlkCommon]\n"
    "MemSize=4\nmidi=0\nadrsInfoSize=1\ninfo0=360000,360003,000000,000000,4\nName=Common\n"
    "BlkPrmSize=3\nsize=4\n"
    "0=360000,0,0,1,00,02,00,0,100,0,FxType\n"
    "1=360001,0,1,1,00,7F,40,0,38,-1,FxDepth\n"
    "2=360002,0,2,2,00,7F,01,4,38,-1,Wide\n"
    "3=360002,0,2,2,00,7F,02\n"
    "[BlkPart]\n"
    "MemSize=64\nmidi=0\nadrsInfoSize=1\ninfo0=370000,370F03,000000,000F00,4\nName=Part\n"
    "BlkPrmSize=3\nsize=4\n"
    "0=370000,0,0,1,00,7F,64,0,38,-1,Volume\n"
    "1=370001,0,1,2,00,7F,00,4,8,-1,Detune\n"
    "2=370001,0,1,2,01,7E,40\n"
    "3=370003,0,3,1,00,01,00,0,100,-1,Switch\n"
    "[BlkGrid]\n"
    "MemSize=16\nmidi=0\nadrsInfoSize=1\ninfo0=500000,510301,500000,510300,2\nName=Grid\n"
    "BlkPrmSize=2\nsize=2\n"
    "0=500000,0,0,1,00,7F,11,0,38,-1,GridA\n"
    "1=500001,0,1,1,00,7F,22,0,38,-1,GridB\n"
    "[BlkNative]\n"
    "MemSize=2\nmidi=0\nadrsInfoSize=1\ninfo0=4E0000,4E0001,000000,000000,2\nName=Native\n"
    "BlkPrmSize=2\nsize=2\n"
    "0=4E0000,0,0,1,00,7F,05,0,38,-1,NatA\n"
    "1=4E0001,0,1,1,00,7F,06,0,38,-1,NatB\n";

// FxType is the trigger of link 0, and its target is 36 00 01, FxDepth. MapFx turns the written
// value into a data set: 00 picks DataKeep, which has a range of 00 to 64 and no initial value to
// apply, and 01 picks DataInit, with a range of 10 to 20 and the initial value 18.
const char kLinks[] =
    "[InitLinkList]\nsize=1\n0=0,0\n"
    "[Init adrs]\nsize=1\n0=AdrsFx\n"
    "[AdrsFx]\nsize=1\n0=0,360001,000000\n"
    "[Init data]\nsize=2\n0=DataKeep\n1=DataInit\n"
    "[DataKeep]\nprmSize=1,0\nsize=1\n0=1,00,64,FF,0,22,Depth\n"
    "[DataInit]\nprmSize=1,1\nsize=1\n0=1,10,20,18,0,23,Rate\n"
    "[InitDataMapList]\nsize=1\n0=MapFx\n"
    "[MapFx]\nsize=2\n0=00,0\n1=01,1\n";

QByteArray Definition()
{
    return kOneTypeFormats + QByteArray(kBlocks) + SoloMuteRows() + kLinks;
}

QByteArray Bytes(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

const uint8_t* U(const QByteArray& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

// SetUp loads the full definition into m_blk, so each test starts from the initial values. Calling
// Load again with another text replaces that map.
class EditorBlk : public ::testing::Test {
protected:
    QString Write(const QByteArray& text)
    {
        // The counter gives every definition its own file name, so a test can write several
        // without overwriting one.
        return WriteDefinition(m_dir, QStringLiteral("map%1.tpm").arg(++m_files), text);
    }
    bool Load(const QByteArray& text)
    {
        const QString path = Write(text);
        // Block loading checks addresses against the message types, so the formats come first and
        // are attached before LoadEditorBlock runs.
        if (!m_owner.formats.LoadMidiFormats(path))
            return false;
        m_blk.Attach(&m_owner, &m_owner.formats);
        return m_blk.LoadEditorBlock(path);
    }
    void SetUp() override { ASSERT_TRUE(Load(Definition())); }

    // Returns a copy, because GetParamData hands out a pointer into the image that later writes
    // would change. An address that names no parameter gives an empty array.
    QByteArray Current(int type, const QByteArray& address)
    {
        uint8_t* data = nullptr;
        int size = 0;
        if (!m_blk.GetParamData(type, U(address), &data, &size))
            return QByteArray();
        return QByteArray(reinterpret_cast<const char*>(data), size);
    }
    bool Write(const QByteArray& address, const QByteArray& value, bool links = false, bool send = true)
    {
        int linked = -1;
        // The last argument, when true, suppresses the notice to the surface; here it is left on.
        return m_blk.WriteParam(0, U(address), U(value), &linked, links, send, false);
    }

    QTemporaryDir m_dir;
    int m_files = 0;
    RecordingOwner m_owner;
    CEditorBlk m_blk;
};

struct ResolveCase {
    const char* name;
    QByteArray address;
    const char* block;  // null: no parameter
    const char* param;
    int index;
    // Byte position in the block's image: instance times bytes per instance, plus the parameter's
    // offset.
    int at;
};

TEST_F(EditorBlk, ResolvesAddressesToBlockParameterAndInstance)
{
    // For part 5, 5 * 4 + 1 = 21. In Grid, 51 02 is one step in the first byte and two in the
    // second, so instance 1 * 4 + 2 = 6 and byte 6 * 2 + 1 = 13. An address must hit a parameter's
    // first byte: 37 05 02 is the second byte of Detune and resolves to nothing.
    const ResolveCase cases[] = {
        {"fixed block", Bytes({0x36, 0x00, 0x01}), "Common", "FxDepth", 0, 1},
        {"part 5 of sixteen", Bytes({0x37, 0x05, 0x01}), "Part", "Detune", 5, 21},
        {"last part, last byte", Bytes({0x37, 0x0F, 0x03}), "Part", "Switch", 15, 63},
        {"two varying bytes", Bytes({0x51, 0x02, 0x01}), "Grid", "GridB", 6, 13},
        {"two varying bytes, instance 0", Bytes({0x50, 0x00, 0x00}), "Grid", "GridA", 0, 0},
        {"part beyond the range", Bytes({0x37, 0x10, 0x00}), nullptr, nullptr, 0, 0},
        {"inner byte of a two-byte parameter", Bytes({0x37, 0x05, 0x02}), nullptr, nullptr, 0, 0},
        {"no block", Bytes({0x38, 0x00, 0x00}), nullptr, nullptr, 0, 0},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PARAM_REF ref = m_blk.Resolve(0, U(c.address));
        // The assertion guards the reads of ref.blk and ref.prm below.
        ASSERT_EQ(ref.IsValid(), c.block != nullptr);
        EXPECT_EQ(m_blk.IsValidParam(0, U(c.address)), c.block != nullptr);
        if (!c.block)
            continue;
        EXPECT_EQ(ref.blk->Name, c.block);
        EXPECT_EQ(ref.prm->names.At(ref.index), c.param);
        EXPECT_EQ(ref.index, c.index);
        EXPECT_EQ(ref.at, c.at);
    }
    // A type without an address length names nothing.
    EXPECT_FALSE(m_blk.IsValidParam(1, U(Bytes({0x36, 0x00, 0x01}))));
}

TEST_F(EditorBlk, InstanceZeroAddressAndBoardSubstitution)
{
    QByteArray base;
    ASSERT_NE(m_blk.FindBlock(0, U(Bytes({0x51, 0x02, 0x01})), &base), nullptr);
    // The varying bytes go back to their low ends, 51 02 to 50 00, while the offset byte 01 stays.
    EXPECT_EQ(base, Bytes({0x50, 0x00, 0x01}));

    CPlugInBoardBlk boards;
    for (int init : {0x33, 0x44}) {
        PLUGIN_BOARD_DATA board;
        // A copy of the map's block, so changing its first byte leaves the map's own 05 alone.
        // Each board gets a different value to show which one is in use.
        BLK native = *m_blk.FindBlock(0, U(Bytes({0x4E, 0x00, 0x00})));
        native.current[0] = char(init);
        board.blocks.push_back(native);
        boards.AddBoard(board);
    }
    m_blk.SetBoards(&boards);
    const QByteArray address = Bytes({0x4E, 0x00, 0x00});
    EXPECT_EQ(Current(0, address), Bytes({0x05})) << "no current board: the map's own block";
    boards.SetCurrentBoardIndex(1);
    // The current board's block with the same address now takes the place of the map's, while
    // FindBaseBlock still reaches the original.
    EXPECT_EQ(Current(0, address), Bytes({0x44}));
    EXPECT_EQ(m_blk.FindBaseBlock(0, U(address))->current.at(0), 0x05);
    EXPECT_EQ(Current(0, Bytes({0x37, 0x00, 0x00})), Bytes({0x64})) << "other blocks stay";
}

TEST_F(EditorBlk, RowsFillEveryInstanceOfImagesAndRanges)
{
    PRM_INFO info;
    ASSERT_TRUE(m_blk.GetParamInfo(0, U(Bytes({0x37, 0x03, 0x01})), &info));
    const PARAM_REF ref = m_blk.Resolve(0, U(Bytes({0x37, 0x03, 0x01})));
    // Ranges are kept for each instance: 16 parts of 2 bytes.
    EXPECT_EQ(ref.prm->minimum.size(), 32);
    // The pointer itself is compared: info points into the parameter's own range bytes, at 3 * 2 =
    // 6, and is not a copy.
    EXPECT_EQ(info.minimum, U(ref.prm->minimum) + 6) << "instance 3 of a two-byte parameter";
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(info.minimum), 2), Bytes({0x00, 0x01}));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(info.maximum), 2), Bytes({0x7F, 0x7E}));
    EXPECT_EQ(info.size, 2);
    EXPECT_EQ(info.assignStyle, 4);
    EXPECT_EQ(info.dispStyle, 8);
    EXPECT_EQ(info.name, "Detune");
    // The file states the initial value once, and the load repeats it in all sixteen parts.
    for (int part = 0; part < 16; ++part)
        EXPECT_EQ(Current(0, Bytes({0x37, part, 0x01})), Bytes({0x00, 0x40})) << part;
    uint8_t* initial = nullptr;
    int size = 0;
    ASSERT_TRUE(m_blk.GetInitialParamData(0, U(Bytes({0x36, 0x00, 0x02})), &initial, &size));
    // One byte from each of the two rows at 36 00 02.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(initial), size), Bytes({0x01, 0x02}));
    ASSERT_NE(m_blk.ParamNames(0), nullptr);
    EXPECT_EQ(m_blk.ParamNames(0)->At(2), "Wide");
}

TEST_F(EditorBlk, ParameterAddressesByPositionAndLinkedAddresses)
{
    uint8_t address[3] = {0, 0, 0};
    // Positions run through the parameters of one part before the next part: 7 = 2 * 3 + 1 is part
    // 2, parameter 1. Detune counts once although it has two rows.
    ASSERT_TRUE(m_blk.GetParamAddress(1, 7, address));
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(address), 3), Bytes({0x37, 0x02, 0x01}));
    ASSERT_TRUE(m_blk.GetParamAddress(1, 2, address));
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(address), 3), Bytes({0x37, 0x00, 0x03}));
    EXPECT_FALSE(m_blk.GetParamAddress(1, 48, address)) << "three parameters of sixteen parts";
    EXPECT_FALSE(m_blk.GetParamAddress(9, 0, address));

    QByteArray linked;
    // The step counts parameters within the same instance: two on from Volume is Switch, still in
    // part 5. A step past either end of the list fails and does not move on to a neighbouring
    // part.
    ASSERT_TRUE(m_blk.GetLinkedAddress(0, U(Bytes({0x37, 0x05, 0x00})), 2, &linked));
    EXPECT_EQ(linked, Bytes({0x37, 0x05, 0x03}));
    EXPECT_FALSE(m_blk.GetLinkedAddress(0, U(Bytes({0x37, 0x05, 0x00})), 3, &linked));
    EXPECT_FALSE(m_blk.GetLinkedAddress(0, U(Bytes({0x37, 0x05, 0x01})), -2, &linked));
}

TEST_F(EditorBlk, ReadsStayInsideTheBlock)
{
    uint8_t bytes[4] = {0, 0, 0, 0};
    EXPECT_EQ(m_blk.ReadParamBytes(0, U(Bytes({0x37, 0x02, 0x01})), bytes), 2);
    EXPECT_EQ(bytes[1], 0x40);
    // The extra offset counts from the parameter's start: 2 + 1 = 3 is the last byte of the four
    // in Common, so one byte is copied. An offset of 2 reaches the end and copies none.
    EXPECT_EQ(m_blk.ReadParamBytesAt(0, U(Bytes({0x36, 0x00, 0x02})), bytes, 1), 1) << "one byte left in the block";
    EXPECT_EQ(bytes[0], 0x02);
    EXPECT_EQ(m_blk.ReadParamBytesAt(0, U(Bytes({0x36, 0x00, 0x02})), bytes, 2), 0);
    EXPECT_EQ(m_blk.ReadParamBytes(0, U(Bytes({0x38, 0x00, 0x00})), bytes), 0);
}

TEST_F(EditorBlk, WriteChangesTheImageAndSendsTheParameterMessage)
{
    ASSERT_TRUE(Write(Bytes({0x37, 0x02, 0x01}), Bytes({0x01, 0x02})));
    EXPECT_EQ(Current(0, Bytes({0x37, 0x02, 0x01})), Bytes({0x01, 0x02}));
    EXPECT_EQ(Current(0, Bytes({0x37, 0x03, 0x01})), Bytes({0x00, 0x40})) << "other parts keep theirs";
    // The byte before F7 completes the sum of address and data to 80 hex: 37 + 02 + 01 + 01 + 02 =
    // 3D, and 3D + 43 = 80.
    EXPECT_EQ(m_owner.Messages(), QByteArrayList{"F0 7D 10 5A 37 02 01 01 02 43 F7"});
    EXPECT_EQ(m_owner.sent.front().first, 0);
    ASSERT_EQ(m_owner.notices.size(), 1u);
    // The notice joins the raw bytes, the first highest; it does not carry the 130 that assign
    // style 4 would decode from them.
    EXPECT_EQ(m_owner.notices[0].value, 0x0102);
    EXPECT_EQ(m_owner.notices[0].count, 1);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(m_owner.notices[0].address), 3), Bytes({0x37, 0x02, 0x01}));

    m_owner.sent.clear();
    m_owner.notices.clear();
    int linked = -1;
    EXPECT_TRUE(m_blk.WriteParam(0, U(Bytes({0x37, 0x02, 0x00})), U(Bytes({0x10})), &linked, true, true, true));
    // Links were asked for, but Volume has link -1, so none was applied.
    EXPECT_EQ(linked, 0);
    EXPECT_EQ(m_owner.sent.size(), 1u);
    EXPECT_TRUE(m_owner.notices.empty()) << "no surface notice asked";
    m_owner.multiMap = false;
    EXPECT_TRUE(Write(Bytes({0x37, 0x02, 0x00}), Bytes({0x11})));
    EXPECT_TRUE(m_owner.notices.empty()) << "only the multi map tells the surface";
    // The send count stays at 2 after this write, as the image changes without a message.
    EXPECT_TRUE(Write(Bytes({0x37, 0x02, 0x00}), Bytes({0x12}), false, false));
    EXPECT_EQ(m_owner.sent.size(), 2u) << "a write without send";

    // Part 16 does not exist; the write fails before anything is sent.
    EXPECT_FALSE(Write(Bytes({0x37, 0x10, 0x00}), Bytes({0x12})));
    EXPECT_EQ(m_owner.sent.size(), 2u);
}

struct SoloMuteCase {
    const char* name;
    std::vector<int> soloed, muted;
    int part;     // whose solo/mute parameter (volume) is written
    bool passes;  // it goes out
};

TEST_F(EditorBlk, SoloAndMuteHoldBackOnlyTheSilencingParameter)
{
    // While any part is soloed, only soloed parts pass and mute is not consulted, so a part that
    // is both soloed and muted goes out. Mute decides only when there is no solo.
    const SoloMuteCase cases[] = {
        {"nothing set", {}, {}, 2, true},
        {"muted part", {}, {2}, 2, false},
        {"another part muted", {}, {3}, 2, true},
        {"soloed part", {4}, {}, 4, true},
        {"not the soloed part", {4}, {}, 5, false},
        {"soloed and muted", {4}, {4}, 4, true},
        {"two soloed", {4, 6}, {}, 6, true},
    };
    for (const SoloMuteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The block is shared by all rows, so the flags of the previous row must be cleared first.
        for (int p = 0; p < 16; ++p) {
            ASSERT_TRUE(m_blk.SetSolo(p, false));
            ASSERT_TRUE(m_blk.SetMute(p, false));
        }
        for (int p : c.soloed)
            m_blk.SetSolo(p, true);
        for (int p : c.muted)
            m_blk.SetMute(p, true);
        m_owner.sent.clear();
        const QByteArray volume = Bytes({0x37, c.part, 0x00});
        ASSERT_TRUE(Write(volume, Bytes({0x55})));
        EXPECT_EQ(Current(0, volume), Bytes({0x55})) << "the image changes either way";
        EXPECT_EQ(m_owner.sent.size(), c.passes ? 1u : 0u);
        m_owner.sent.clear();
        ASSERT_TRUE(Write(Bytes({0x37, c.part, 0x03}), Bytes({0x01})));
        EXPECT_EQ(m_owner.sent.size(), 1u) << "other parameters of the part always go out";
    }
    // Rests on the last row above, which leaves parts 4 and 6 soloed and nothing muted.
    EXPECT_TRUE(m_blk.AnySolo());
    EXPECT_FALSE(m_blk.AnyMute());
    // Part numbers run from 0 to 15; others are refused and read as not muted.
    EXPECT_FALSE(m_blk.SetSolo(16, true));
    EXPECT_FALSE(m_blk.IsMuted(-1));
}

TEST_F(EditorBlk, PartMuteSendsZerosOrTheStoredValueAndKeepsTheImage)
{
    const QByteArray volume = Bytes({0x37, 0x02, 0x00});
    // Stored without sending, so that the list below holds only the messages of SendPartMute.
    ASSERT_TRUE(Write(volume, Bytes({0x64}), false, false));
    m_blk.SendPartMute(2, true);
    m_blk.SendPartMute(2, false);
    // Muting sends 00 in place of the value and unmuting sends the image's 64. The sum may pass 80
    // hex: 37 + 02 + 64 = 9D, and 9D + 63 = 100, again a multiple of 80.
    EXPECT_EQ(m_owner.Messages(), (QByteArrayList{"F0 7D 10 5A 37 02 00 00 47 F7", "F0 7D 10 5A 37 02 00 64 63 F7"}));
    EXPECT_EQ(Current(0, volume), Bytes({0x64}));
    int type = -1;
    ASSERT_NE(m_blk.SoloMuteAddress(15, &type), nullptr);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(m_blk.SoloMuteAddress(16, &type), nullptr);
    // A part outside the list sends nothing, so the count stays at 2.
    m_blk.SendPartMute(16, true);
    EXPECT_EQ(m_owner.sent.size(), 2u);
}

TEST_F(EditorBlk, WithoutSoloMuteSectionEveryOperationAnswersNo)
{
    // A fresh block, because the fixture's own was loaded with the section.
    CEditorBlk blk;
    const QString path = Write(kOneTypeFormats + QByteArray(kBlocks) + kLinks);
    blk.Attach(&m_owner, &m_owner.formats);
    ASSERT_TRUE(blk.LoadEditorBlock(path));
    EXPECT_EQ(blk.SoloMuteCount(), 0);
    EXPECT_FALSE(blk.SetSolo(0, true));
    EXPECT_FALSE(blk.SetMute(0, true));
    EXPECT_FALSE(blk.IsSoloed(0));
    EXPECT_FALSE(blk.AnyMute());
    EXPECT_EQ(blk.SoloMuteAddress(0, nullptr), nullptr);
    // With no solo and mute data, nothing may be held back.
    EXPECT_TRUE(blk.PassesSoloMute(0, U(Bytes({0x37, 0x00, 0x00})), 3));
}

TEST_F(EditorBlk, OptionalSectionsAreReadWhenPresent)
{
    // The text takes the place of the plain common_info section. A byte string is preceded by its
    // length, as in 3,F07D10. A part_mode row holds type, address, data length, data and an
    // optional value.
    const QByteArray sections =
        "[common_info]\nedit_mode=0\nvoice_mode=1\npart_mode=1\nlib_mode=2,3\ninitial_edit=4,5\n"
        "store_mode=6\ninit_file=init.bin\n"
        "[voice_mode]\nmidi_format=3,F07D10\ndata_pos=2\nmode_on=1\nmode_off=0\n"
        "[voice_name_info]\nterminator=*\ninvalid_num=2\n0=10\n1=11\ninvalid_head_num=1\nhead0=32\n"
        "[part_mode]\npart_max=16\nboard_max=2\ndata_pos=3\ndata_status=1\nwaitTime=20\nsize=2\n"
        "0=0,370000,2,0102,5\n1=0,370100,1,7F\n"
        "[disable_cmd]\nsize=2\n0=7\n1=9\n"
        "[AssignRule]\nsize=2\n0=RuleA\n1=RuleMissing\n"
        "[RuleA]\nsize=3\n0=2,1\n2=4,3\n"
        "[save_info]\ncustom_mode=1\nsave_mode=2\n";
    QByteArray text = Definition();
    text.replace("[common_info]\nedit_mode=1\n", sections);
    ASSERT_TRUE(Load(text));
    EXPECT_EQ(m_blk.EditMode(), 0);
    // The new common_info sets edit_mode to 0, and the name lists are built only when it is on.
    EXPECT_EQ(m_blk.ParamNames(0), nullptr) << "no name lists without edit mode";
    EXPECT_EQ(m_blk.LibMode()[1], 3);
    EXPECT_EQ(m_blk.InitialEdit()[0], 4);
    EXPECT_EQ(m_blk.StoreMode(), 6);
    EXPECT_EQ(m_blk.InitFile(), "init.bin");
    EXPECT_EQ(m_blk.VoiceModeTemplate(), Bytes({0xF0, 0x7D, 0x10}));
    EXPECT_EQ(m_blk.VoiceModeDataPos(), 2);
    EXPECT_EQ(m_blk.NameTerminator(), '*');
    EXPECT_EQ(m_blk.InvalidNumbers(), Bytes({10, 11}));
    EXPECT_EQ(m_blk.InvalidHeadNumbers(), Bytes({32}));
    ASSERT_EQ(m_blk.PartAssigns().size(), 2u);
    EXPECT_EQ(m_blk.PartAssigns()[0].data, Bytes({0x01, 0x02}));
    EXPECT_EQ(m_blk.PartAssigns()[0].value, 5);
    EXPECT_EQ(m_blk.PartAssigns()[1].value, -1) << "a row without a value";
    EXPECT_EQ(m_blk.PartMax(), 16);
    EXPECT_EQ(m_blk.DisabledCommands(), (std::vector<uint32_t>{7, 9}));
    const ASSIGN_RULE_DATA* rule = m_blk.AssignRule(0);
    ASSERT_NE(rule, nullptr);
    // The count comes from size=3 although RuleA has only rows 0 and 2. Row 1 is filled from row
    // 0, whose offset is 2.
    ASSERT_EQ(rule->items.size(), 3u);
    EXPECT_EQ(rule->items[1].offset, 2) << "a missing row repeats the pair before it";
    EXPECT_EQ(rule->items[2].kind, 3);
    ASSERT_NE(m_blk.AssignRule(1), nullptr);
    EXPECT_TRUE(m_blk.AssignRule(1)->items.empty()) << "a rule without its section stays empty";
    EXPECT_EQ(m_blk.AssignRule(2), nullptr);
    EXPECT_TRUE(m_blk.CustomMode());
    EXPECT_EQ(m_blk.SaveMode(), 2);

    // The parsed block above stays as it is; the shortened text goes into a new one. Unlike a
    // rule, part mode has no fallback for a missing key.
    text.replace("waitTime=20\n", "");
    CEditorBlk blk;
    blk.Attach(&m_owner, &m_owner.formats);
    EXPECT_FALSE(blk.LoadEditorBlock(Write(text))) << "part mode needs every key";
}

TEST_F(EditorBlk, DumpsMustHoldTheWholeBlock)
{
    const QByteArray dump = Bytes({0x01, 0x02, 0x03, 0x04});
    // Three bytes for a block of four are refused as a whole, which the unchanged 40 in the next
    // check confirms.
    EXPECT_FALSE(m_blk.StoreBlockData(0, U(Bytes({0x36, 0x00, 0x00})), U(dump), 3));
    EXPECT_EQ(Current(0, Bytes({0x36, 0x00, 0x01})), Bytes({0x40}));
    // Any address inside the block selects it, and the data still starts at the block's first
    // byte: 36 00 03 is given, yet bytes 2 and 3 become 03 04.
    EXPECT_TRUE(m_blk.StoreBlockData(0, U(Bytes({0x36, 0x00, 0x03})), U(dump), 4));
    EXPECT_EQ(Current(0, Bytes({0x36, 0x00, 0x02})), Bytes({0x03, 0x04}));
    EXPECT_FALSE(m_blk.StoreBlockData(0, U(Bytes({0x38, 0x00, 0x00})), U(dump), 4));
}

TEST_F(EditorBlk, LinksRedefineTheirTargetsOnWrite)
{
    const QByteArray type = Bytes({0x36, 0x00, 0x00});
    const QByteArray depth = Bytes({0x36, 0x00, 0x01});
    int linked = -1;
    // Value 01 selects DataInit, so FxDepth gets a new name, range and display style, and 18 in
    // both its current and its initial image.
    ASSERT_TRUE(m_blk.WriteParam(0, U(type), U(Bytes({0x01})), &linked, true, true, false));
    EXPECT_EQ(linked, 1);
    PRM_INFO info;
    ASSERT_TRUE(m_blk.GetParamInfo(0, U(depth), &info));
    EXPECT_EQ(info.name, "Rate");
    EXPECT_EQ(info.dispStyle, 23);
    EXPECT_EQ(info.maximum[0], 0x20);
    EXPECT_EQ(Current(0, depth), Bytes({0x18}));
    uint8_t* initial = nullptr;
    int size = 0;
    ASSERT_TRUE(m_blk.GetInitialParamData(0, U(depth), &initial, &size));
    EXPECT_EQ(initial[0], 0x18);
    // The trigger's own message goes out before the target's.
    EXPECT_EQ(m_owner.Messages(), (QByteArrayList{"F0 7D 10 5A 36 00 00 01 49 F7", "F0 7D 10 5A 36 00 01 18 31 F7"}));

    // Without initial data the kept one-byte value is clamped into the new range.
    ASSERT_TRUE(Write(depth, Bytes({120})));
    m_owner.sent.clear();
    // Value 00 selects DataKeep, whose maximum is 64 hex = 100, so the stored 120 is cut to 100.
    // The write of 120 itself was not clamped, although the range then ended at 20 hex.
    ASSERT_TRUE(m_blk.WriteParam(0, U(type), U(Bytes({0x00})), &linked, true, true, false));
    EXPECT_EQ(Current(0, depth), Bytes({100}));
    EXPECT_EQ(m_owner.sent.size(), 1u) << "the kept value is not sent";
    ASSERT_TRUE(m_blk.GetParamInfo(0, U(depth), &info));
    EXPECT_EQ(info.name, "Depth");

    // A value that the link does not map leaves everything as it is.
    ASSERT_TRUE(m_blk.WriteParam(0, U(type), U(Bytes({0x02})), &linked, true, false, false));
    EXPECT_EQ(linked, 1);
    // Value 02 lies within FxType's range, but MapFx has rows only for 00 and 01.
    ASSERT_TRUE(m_blk.GetParamInfo(0, U(depth), &info));
    EXPECT_EQ(info.name, "Depth");
}

TEST_F(EditorBlk, SendTypeNeedingALongerAddressFailsTheLoad)
{
    QByteArray text = Definition();
    ASSERT_TRUE(text.contains("MemSize=2\nmidi=0\n"));
    // Native's addresses have three bytes, and sending as type 1 must not need more than that.
    // With adrsLen=4 the fourth byte would not exist, so the load fails; with 3 it fits.
    text.replace("MemSize=2\nmidi=0\n", "MemSize=2\nmidi=0\nmidiformat=1\n");
    text.replace("adrsLen=0", "adrsLen=4");
    EXPECT_FALSE(Load(text));
    text.replace("adrsLen=4", "adrsLen=3");
    EXPECT_TRUE(Load(text));
    PRM_INFO info;
    // midiformat changes only the type used for sending, so the parameter is still found under
    // type 0.
    EXPECT_TRUE(m_blk.GetParamInfo(0, U(Bytes({0x4E, 0x00, 0x00})), &info));
}

TEST_F(EditorBlk, LinksOfCurrentValuesLeaveTheCurrentImage)
{
    const QByteArray type = Bytes({0x36, 0x00, 0x00});
    const QByteArray depth = Bytes({0x36, 0x00, 0x01});
    // Storing a dump puts 01 into FxType without running its link; ApplyAllInitLinks does that
    // afterwards from the current values.
    ASSERT_TRUE(m_blk.StoreBlockData(0, U(type), U(Bytes({0x01, 0x7F, 0x00, 0x00})), 4));
    m_blk.ApplyAllInitLinks();
    PRM_INFO info;
    ASSERT_TRUE(m_blk.GetParamInfo(0, U(depth), &info));
    EXPECT_EQ(info.name, "Rate");
    // The stored 7F stays although the new range ends at 20: the links change the definition and
    // not the value.
    EXPECT_EQ(Current(0, depth), Bytes({0x7F}));
    uint8_t* initial = nullptr;
    int size = 0;
    ASSERT_TRUE(m_blk.GetInitialParamData(0, U(depth), &initial, &size));
    EXPECT_EQ(initial[0], 0x18) << "the owner's flag puts the initial data into the initial image";
    EXPECT_TRUE(m_owner.sent.empty());

    m_owner.initialImageFlag = false;
    // The pointer leads into the initial image, so this plants a marker. With the owner's flag
    // off, applying the link again must not put 18 back.
    initial[0] = 0x40;
    EXPECT_TRUE(m_blk.ApplyInitLink(0, U(type), U(Bytes({0x01})), 1, 0));
    EXPECT_EQ(initial[0], 0x40);
    // The map has no row for 05, so no data set applies and the call reports failure.
    EXPECT_FALSE(m_blk.ApplyInitLink(0, U(type), U(Bytes({0x05})), 1, 0));
}

// A trigger whose message type has a shorter address than the targets of its link: the
// masked bytes beyond the trigger's own address take nothing from it.
TEST_F(EditorBlk, LinksOfAShortAddressTriggerReadOnlyItsOwnBytes)
{
    QByteArray text = Definition();
    // Gives type 1 a one-byte address, which the added block uses.
    text.replace("adrsLen=0", "adrsLen=1");
    text.replace("size=4\n0=BlkCommon\n", "size=5\n4=BlkShort\n0=BlkCommon\n");
    // The mask marks the second and third address bytes as coming from the trigger, whose address
    // here has only one byte.
    text.replace("0=0,360001,000000", "0=0,360001,00FFFF");
    text += "[BlkShort]\nMemSize=1\nmidi=1\nadrsInfoSize=1\ninfo0=10,10,00,00,1\nName=Short\n"
            "BlkPrmSize=1\nsize=1\n0=10,0,0,1,00,7F,00,0,38,0,Trigger\n";
    ASSERT_TRUE(Load(text));
    // Exactly as long as an address of type 1, so that reading a second byte would leave the
    // array.
    const uint8_t trigger[1] = {0x10};
    const uint8_t on = 0x01;
    int linked = 0;
    ASSERT_TRUE(m_blk.WriteParam(1, trigger, &on, &linked, true, false, false));
    EXPECT_EQ(linked, 1);
    // The masked bytes lie beyond the trigger's address: the target stays 36 00 01 and takes
    // the initial value of the data that value 01 selects.
    EXPECT_EQ(Current(0, Bytes({0x36, 0x00, 0x01})), Bytes({0x18}));
}

TEST_F(EditorBlk, SoloMuteRowsAreOptionalEachAndAPartWithoutOneHoldsNothingBack)
{
    // The section is present and says 16 parts, but it lists no address for them.
    const QByteArray head = "[solo_mute_info]\nsolo_mode=1\nmute_mode=1\nmidi_format=0\nsize=16\n";
    const struct {
        const char* name;
        QByteArray soloMute;
    } cases[] = {
        {"without the row of part 15", SoloMuteRows().replace("15=370F00\n", "")},
        {"without any row", head},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray text = kOneTypeFormats + QByteArray(kBlocks) + c.soloMute + kLinks;
        CEditorBlk blk;
        const QString path = Write(text);
        blk.Attach(&m_owner, &m_owner.formats);
        ASSERT_TRUE(blk.LoadEditorBlock(path));
        // The count follows the size key and not the rows found, so flags can be set for a part
        // without a row.
        EXPECT_EQ(blk.SoloMuteCount(), 16);
        EXPECT_EQ(blk.SoloMuteAddress(15, nullptr), nullptr);
        ASSERT_TRUE(blk.SetMute(15, true));
        m_owner.sent.clear();
        int linked = 0;
        ASSERT_TRUE(blk.WriteParam(0, U(Bytes({0x37, 0x0F, 0x00})), U(Bytes({0x55})), &linked, false, true, false));
        EXPECT_EQ(m_owner.sent.size(), 1u) << "muting the part changes nothing";
        blk.SendPartMute(15, true);
        // The count still stands at the one message of the write before.
        EXPECT_EQ(m_owner.sent.size(), 1u) << "there is nothing to silence";
    }
}

TEST_F(EditorBlk, MessagesOfInitialDataLinksAreNotHeldBackByMute)
{
    // Part 0's silencing parameter is the one that the effect type's link sends.
    QByteArray text = Definition();
    // The row of part 0 now names FxDepth instead of the part's volume.
    text.replace("0=370000\n", "0=360001\n");
    CEditorBlk blk;
    const QString path = Write(text);
    blk.Attach(&m_owner, &m_owner.formats);
    ASSERT_TRUE(blk.LoadEditorBlock(path));
    ASSERT_TRUE(blk.SetMute(0, true));
    m_owner.sent.clear();
    int linked = 0;
    // Part 0 is muted and FxDepth is its silencing parameter, yet the link's message with 18
    // follows the trigger's. Only a direct write of FxDepth, as below, is checked against mute.
    ASSERT_TRUE(blk.WriteParam(0, U(Bytes({0x36, 0x00, 0x00})), U(Bytes({0x01})), &linked, true, true, false));
    EXPECT_EQ(m_owner.Messages(), (QByteArrayList{"F0 7D 10 5A 36 00 00 01 49 F7", "F0 7D 10 5A 36 00 01 18 31 F7"}));
    m_owner.sent.clear();
    ASSERT_TRUE(blk.WriteParam(0, U(Bytes({0x36, 0x00, 0x01})), U(Bytes({0x19})), &linked, true, true, false));
    EXPECT_TRUE(m_owner.sent.empty()) << "the parameter's own message is held back";
}

// A short list that names one block of 1 MiB images over and over.
QByteArray RepeatedBigBlock(int times)
{
    // Each list row names the same section, so the text grows by a few bytes per block while the
    // memory asked for grows by the full images.
    QByteArray text = "[common_info]\nedit_mode=1\n[block_list]\nsize=" + QByteArray::number(times) + "\n";
    for (int i = 0; i < times; ++i)
        text += QByteArray::number(i) + "=Big\n";
    // The link lists must be present even when empty, because a definition without them fails to
    // load for that reason alone.
    return text
           + "[Big]\nMemSize=1048576\nmidi=0\nadrsInfoSize=1\ninfo0=360000,360003,000000,000000,4\nName=Big\n"
             "BlkPrmSize=0\nsize=0\n"
             "[InitLinkList]\nsize=0\n[Init adrs]\nsize=0\n[Init data]\nsize=0\n[InitDataMapList]\nsize=0\n";
}

TEST_F(EditorBlk, TheImagesOfAMapAreCapped)
{
    // Each block takes three images of 1 MiB, so five need 15 MiB and 340 need 1020 MiB. The two
    // rows show that a limit lies between these sizes and do not fix where.
    const struct {
        const char* name;
        int times;
        bool loads;
    } cases[] = {
        {"five blocks: 15 MiB of images", 5, true},
        {"a 1.1 KB list asking for 1 GB", 340, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CEditorBlk blk;
        const QString path = Write(kOneTypeFormats + RepeatedBigBlock(c.times));
        blk.Attach(&m_owner, &m_owner.formats);
        EXPECT_EQ(blk.LoadEditorBlock(path), c.loads);
    }
}

struct BrokenCase {
    const char* name;
    const char* from;
    const char* to;
};

TEST_F(EditorBlk, DefinitionsThatDoNotFitFailTheLoad)
{
    // Each row breaks a single rule. Offset 4 in part 15 would be byte 15 * 4 + 4 = 64, one past
    // MemSize 64. Offset 32768 is one more than a signed 16-bit number holds, and MemSize is
    // raised to 40000 so that the memory size is not what fails. The link item of size 2 has both
    // of its rows, so only its one-byte target is at odds with it. In the last row an instance
    // size of 0 puts 16777216 instances on the same bytes, which MemSize alone would allow.
    const BrokenCase cases[] = {
        {"initial value beyond the memory size", "3=370003,0,3,1,00,01,00", "3=370003,0,4,1,00,01,00"},
        {"last instance beyond the memory size", "MemSize=64\n", "MemSize=63\n"},
        {"varying byte beyond its range", "info0=370000,370F03,000000,000F00,4", "info0=370000,370E03,000000,000F00,4"},
        {"address of the wrong length", "0=4E0000,0,0,1", "0=4E00,0,0,1"},
        {"range index out of the list", "1=4E0001,0,1,1", "1=4E0001,1,1,1"},
        {"parameter of size 0", "0=500000,0,0,1", "0=500000,0,0,0"},
        {"type without an address", "MemSize=2\nmidi=0", "MemSize=2\nmidi=1"},
        {"missing range row", "info0=4E0000,4E0001,000000,000000,2\n", ""},
        {"missing parameter row", "3=360002,0,2,2,00,7F,02\n", ""},
        {"section name over 63 characters", "3=BlkNative\n",
         "3=BlkNativeXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\n"},
        {"link item larger than its target", "0=1,10,20,18,0,23,Rate\n", "0=2,10,20,18,0,23,Rate\n1=x,00,00,00\n"},
        {"missing common info", "[common_info]\nedit_mode=1\n", ""},
        {"missing link lists", "[InitLinkList]\nsize=1\n0=0,0\n", ""},
        {"offset beyond a short",
         "MemSize=4\nmidi=0\nadrsInfoSize=1\ninfo0=360000,360003,000000,000000,4\nName=Common\n"
         "BlkPrmSize=3\nsize=4\n0=360000,0,0,1",
         "MemSize=40000\nmidi=0\nadrsInfoSize=1\ninfo0=360000,360003,000000,000000,4\nName=Common\n"
         "BlkPrmSize=3\nsize=4\n0=360000,0,32768,1"},
        {"shared instances beyond the image bound", "info0=500000,510301,500000,510300,2",
         "info0=000000,FFFFFF,000000,FFFFFF,0"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text = Definition();
        // Makes sure that the replacement changes something; otherwise the row would load the
        // intact definition.
        ASSERT_TRUE(text.contains(c.from));
        text.replace(c.from, c.to);
        CEditorBlk blk;
        const QString path = Write(text);
        // The formats are those that SetUp loaded, so a failure comes from the changed block text.
        blk.Attach(&m_owner, &m_owner.formats);
        EXPECT_FALSE(blk.LoadEditorBlock(path));
    }
}

}  // namespace
