// The memory sections of the shipped definition folder: blocks, styles and boards.
#include "console/blocks/asgnstyle.h"
#include "console/blocks/dispstyle.h"
#include "console/blocks/editorblk.h"
#include "console/definitions/libraryfolder.h"
#include "console/map/mixnametables.h"
#include "console/blocks/pluginboardblk.h"
#include "console/tests/fixtures/recordingowner.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

constexpr char kMultiMap[] = "TERLA-RACK/LQTERLA-RACK.tpm";
constexpr char kVoiceMap[] = "TERLA-RACK/TERLA-RACK(Voice)/TERLA-RACK.tpm";
// Display style that the default check skips, just as it skips -1, without asking for a text.
constexpr int kPlainNumber = 38;
// Pseudo elements of the part mute, solo and assign and of the switch bits.
constexpr int kMuteSoloElement = 1;
constexpr int kSwitchElement = 2;

// Loads one map with its boards and styles and reports the outcome in a single flag. The members
// are given each other's addresses on the way, so an instance should stay where it was built. The
// owner is declared before the blocks and boards and is therefore destroyed after them.
struct ShippedMap {
    explicit ShippedMap(const char* relative)
    {
        path = ResolveDataPath(relative);
        folder = QFileInfo(path).absolutePath() + "/";
        loaded = owner.formats.LoadMidiFormats(path);
        blk.Attach(&owner, &owner.formats);
        // The flag stands first in each condition, so after one failure the later loaders are not
        // called and the flag stays false. A test has to check it before it uses the members.
        loaded = loaded && blk.LoadEditorBlock(path);
        loaded = loaded && boards.LoadPlugInBoards(folder, &blk) == 1;
        blk.SetBoards(&boards);
        loaded = loaded && disp.LoadDispStyles(path, &boards) == 1 && asgn.LoadAssignStyles(path, &boards) == 1;
    }

    QString path, folder;
    bool loaded = false;
    RecordingOwner owner;
    CEditorBlk blk;
    CPlugInBoardBlk boards;
    CDispStyle disp;
    CAsgnStyle asgn;
};

QByteArray Bytes(const uint8_t* bytes, int size)
{
    return QByteArray(reinterpret_cast<const char*>(bytes), size);
}

// Reads the bytes as one unsigned number, highest byte first: 01 2C gives 1 * 256 + 44 = 300, and
// no bytes give 0. The cast keeps a byte of 0x80 or more from being sign-extended. Eight bytes are
// the most that fit.
uint64_t Number(const QByteArray& bytes)
{
    uint64_t n = 0;
    for (char b : bytes)
        n = n << 8 | uint8_t(b);
    return n;
}

// Every instance of every parameter of `blocks`: its default lies in its range and, when
// it has a display style, shows a text.
void ExpectDefaultsInRange(const ShippedMap& map, std::vector<BLK>& blocks)
{
    for (BLK& blk : blocks) {
        for (const BLKPRM& prm : blk.params) {
            // The checked access throws on a range index outside the block, so a bad index fails
            // the test instead of reading foreign memory.
            const BLKADRINFO& range = blk.ranges.at(prm.range);
            for (int j = 0; j < range.InstanceCount(); ++j) {
                SCOPED_TRACE(QString("%1 %2 instance %3").arg(blk.Name, prm.names.At(j)).arg(j).toStdString());
                const short asg = prm.assignStyles[size_t(j)];
                // Instances lie one stride apart in the initial image: with offset 5 and stride
                // 16, instance 2 starts at 5 + 2 * 16 = 37.
                const QByteArray init = blk.initial.mid(prm.offset + j * range.stride, prm.size);
                // The limits have a spacing of their own, slot bytes per instance, which need not
                // equal the stride of the image.
                const auto* min = reinterpret_cast<const uint8_t*>(prm.minimum.constData()) + j * prm.slot;
                const auto* max = reinterpret_cast<const uint8_t*>(prm.maximum.constData()) + j * prm.slot;
                // Eight zeroed bytes are the widest value that Number can hold; only the first
                // prm.size of them are compared.
                QByteArray value(8, '\0'), low(8, '\0'), high(8, '\0');
                // The default and both limits pass through the same assign style, so the
                // comparison is between values in one form. A failed ASSERT leaves only this
                // helper, and the calling test goes on with its next statement.
                ASSERT_EQ(map.asgn.Decode(asg, reinterpret_cast<const uint8_t*>(init.constData()),
                                          reinterpret_cast<uint8_t*>(value.data()), prm.size),
                          1);
                ASSERT_EQ(map.asgn.MinValue(asg, min, reinterpret_cast<uint8_t*>(low.data()), prm.size), 1);
                ASSERT_EQ(map.asgn.MaxValue(asg, max, reinterpret_cast<uint8_t*>(high.data()), prm.size), 1);
                const int n = prm.size;
                EXPECT_LE(Number(low.left(n)), Number(value.left(n)));
                EXPECT_LE(Number(value.left(n)), Number(high.left(n)));
                const short style = prm.dispStyles[size_t(j)];
                if (style == -1 || style == kPlainNumber)
                    continue;
                QString text;
                EXPECT_EQ(map.disp.ValueText(style, reinterpret_cast<const uint8_t*>(value.constData()), n, &text,
                                             &map.blk),
                          1)
                    << "display style " << style;
            }
        }
    }
}

class ShippedBlocks : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedBlocks, LoadWithStylesAndBoards)
{
    ShippedMap map(GetParam());
    ASSERT_TRUE(map.loaded) << map.path.toStdString();
    // The loops below use boards 0 and 1 directly, so any other count has to stop the test here.
    ASSERT_EQ(map.boards.BoardCount(), 2);
    QStringList names;
    for (int b = 0; b < 2; ++b)
        names << map.boards.Board(b)->Name;
    // Sorting makes the check independent of the order in which the boards were loaded. For the
    // same reason the expected LSB below is chosen by name and not by index.
    names.sort();
    EXPECT_EQ(names, (QStringList{"EXB900-BK", "EXB900-QW"}));
    for (int b = 0; b < 2; ++b) {
        const PLUGIN_BOARD_DATA& board = *map.boards.Board(b);
        EXPECT_EQ(board.MSB, 64);
        EXPECT_EQ(board.LSB, board.Name == "EXB900-BK" ? 1 : 2);
        ASSERT_EQ(board.voiceNames.size(), 1u);
        ASSERT_EQ(board.voiceNames[0].banks.size(), 1u);
        EXPECT_FALSE(board.voiceNames[0].banks[0].names.contains("Silence")) << "every voice is named";
        EXPECT_EQ(board.blocks.size(), 1u);
        EXPECT_NE(map.blk.FindSameBlock(board.blocks[0]), nullptr) << "a board block stands in for the map's";
    }
}

TEST_P(ShippedBlocks, EveryDefaultLiesInItsRangeAndShowsItsStyle)
{
    ShippedMap map(GetParam());
    ASSERT_TRUE(map.loaded);
    std::vector<BLK> blocks;
    // The map's blocks are copied into a vector so that they can go through the same helper as the
    // blocks of a board.
    for (int i = 0; i < map.blk.BlockCount(); ++i)
        blocks.push_back(*map.blk.Block(i));
    ExpectDefaultsInRange(map, blocks);
    for (int b = 0; b < map.boards.BoardCount(); ++b) {
        map.boards.SetCurrentBoardIndex(b);
        ExpectDefaultsInRange(map, *map.boards.BoardBlocks(b));
    }
}

TEST_P(ShippedBlocks, EveryLinkTargetIsAParameter)
{
    ShippedMap map(GetParam());
    ASSERT_TRUE(map.loaded);
    int targets = 0;
    for (int i = 0; i < map.blk.BlockCount(); ++i) {
        const BLK& blk = *map.blk.Block(i);
        for (const BLKPRM& prm : blk.params) {
            // A link of -1 means that the parameter has none.
            if (prm.initLink == -1)
                continue;
            const INITLINK link = map.blk.InitLinks().GetLink(prm.initLink);
            const auto* rows = map.blk.InitLinks().GetInitAddresses(link.addressList);
            ASSERT_NE(rows, nullptr) << blk.Name.toStdString();
            for (const INITADRS_DATA& row : *rows) {
                // The target is worked out from the row and the address of the parameter that
                // holds the link, so each pair of parameter and row is checked separately.
                const QByteArray target = row.Target(reinterpret_cast<const uint8_t*>(prm.address.constData()),
                                                      int(prm.address.size()));
                EXPECT_TRUE(map.blk.IsValidParam(row.type, reinterpret_cast<const uint8_t*>(target.constData())))
                    << target.toHex().constData();
                ++targets;
            }
        }
    }
    // Without this count the test would also pass if no parameter had a link.
    EXPECT_GT(targets, 0);
    map.blk.ApplyAllInitLinks();
    EXPECT_TRUE(map.owner.sent.empty()) << "applying links to current values sends nothing";
}

// The suffix follows the position in Values, so reordering the maps there would swap the test
// names.
INSTANTIATE_TEST_SUITE_P(BothMaps, ShippedBlocks, ::testing::Values(kMultiMap, kVoiceMap),
                         [](const auto& info) { return info.index == 0 ? std::string("Multi") : std::string("Voice"); });

TEST(ShippedBlocks, SoloMuteAndNamedAddressesAreParameters)
{
    ShippedMap map(kMultiMap);
    ASSERT_TRUE(map.loaded);
    ASSERT_EQ(map.blk.SoloMuteCount(), 16);
    for (int p = 0; p < 16; ++p) {
        int type = -1;
        const uint8_t* address = map.blk.SoloMuteAddress(p, &type);
        PRM_INFO info;
        ASSERT_TRUE(map.blk.GetParamInfo(type, address, &info)) << p;
        EXPECT_EQ(info.name, "Volume");
        // The second address byte is the part, so entry p has to belong to part p: entry 5 carries
        // 05 there.
        EXPECT_EQ(address[1], p);
    }
    // Every named address of the views is a parameter of the map, the pseudo parameters
    // of the part switches apart.
    int rows = 0;
    for (const auto& [block, table] : BuildMixNameRegistry()) {
        for (const NameRegistryRow* row = table; row->name; ++row) {
            // A code above 0xFF holds the element in its high byte and the instance in its low
            // byte: 0x3705 gives element 0x37 and instance 0x05. A smaller code is the element
            // itself, and instance 0 is used.
            const int element = row->code > 0xFF ? row->code >> 8 : row->code;
            if (element == kMuteSoloElement || element == kSwitchElement)
                continue;
            const uint8_t address[3] = {uint8_t(element), uint8_t(row->code > 0xFF ? row->code & 0xFF : 0),
                                        row->parameter};
            EXPECT_TRUE(map.blk.IsValidParam(0, address)) << block << "/" << row->name;
            ++rows;
        }
    }
    EXPECT_GT(rows, 0);
}

TEST(ShippedBlocks, BoardFilesOfBothFoldersAreTheSame)
{
    // Each map has a PlugIn folder of its own, so a change to a board file has to be made in both
    // copies.
    for (const char* name : {"EXB900-BK.tpm", "EXB900-BK.vce", "EXB900-QW.tpm", "EXB900-QW.vce"}) {
        QFile multi(ResolveDataPath(QString("TERLA-RACK/PlugIn/") + name));
        QFile voice(ResolveDataPath(QString("TERLA-RACK/TERLA-RACK(Voice)/PlugIn/") + name));
        ASSERT_TRUE(multi.open(QIODevice::ReadOnly)) << name;
        ASSERT_TRUE(voice.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(multi.readAll(), voice.readAll()) << name;
    }
}

}  // namespace
