/*
 * Generates the text of a map definition, writes it to a temporary folder and loads it in three
 * stages: MIDI formats, then edit blocks, then voice memory. Each stage uses the objects filled by
 * the one before, so the order in Load is fixed and the first failure ends it. The voice memory
 * also gets a stub owner, whose current voice and board data a test sets and inspects directly.
 */
#pragma once
// A map definition with voice blocks and voice categories, loaded into a real block set.
#include "console/editorblk.h"
#include "console/tests/definitionfile.h"
#include "console/tests/recordingowner.h"
#include "console/vcemem.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <vector>

// A block section: `instances` copies (in the middle address byte) of one-byte parameters
// at element `element`, except those whose sizes are given in `sizes` (offset -> size).
// Byte b of an instance starts as initBase + b.
inline QByteArray VoiceBlock(const char* section, const char* name, int element, int instances, int stride,
                             std::vector<std::pair<int, int>> sizes = {}, int initBase = 0)
{
    // Packs three address bytes into six upper-case hex digits, padded with zeros: 0x41, 0, 10
    // becomes "41000A".
    auto hex = [](int a, int b, int c) {
        return QByteArray::number(a << 16 | b << 8 | c, 16).rightJustified(6, '0').toUpper();
    };
    QByteArray rows;
    int params = 0;
    // The body advances the offset by the size of the parameter, so each size in the list must be
    // at least 1. A multi-byte parameter counts once: the name block, with a stride of 20 and 10
    // bytes at offset 0, has 1 + 10 = 11 parameters.
    for (int offset = 0; offset < stride;) {
        int size = 1;
        for (const auto& [at, s] : sizes)
            size = at == offset ? s : size;
        // Each byte of a parameter gets a row of its own, but the rows share the address and
        // offset of its first byte, and only the first row carries the trailing fields. Byte 3 of
        // the name gives "3=410000,0,0,10,00,7F,44", where 44 is 'A' + 3.
        for (int b = 0; b < size; ++b) {
            const QByteArray init = QByteArray::number((initBase + offset + b) & 0x7F, 16).rightJustified(2, '0').toUpper();
            rows += QByteArray::number(offset + b) + "=" + hex(element, 0, offset) + ",0," + QByteArray::number(offset)
                + "," + QByteArray::number(size) + ",00,7F," + init;
            rows += b == 0 ? ",0,38,-1,P" + QByteArray::number(offset) + "\n" : "\n";
        }
        ++params;
        offset += size;
    }
    // MemSize covers all instances while size covers one, and BlkPrmSize counts parameters, not
    // bytes. The element block, with 4 instances of 2 bytes, gets MemSize=8 and
    // info0=440000,440301,000000,000300,2.
    return "[" + QByteArray(section) + "]\nMemSize=" + QByteArray::number(stride * instances)
        + "\nmidi=0\nadrsInfoSize=1\ninfo0=" + hex(element, 0, 0) + "," + hex(element, instances - 1, stride - 1)
        + ",000000," + hex(0, instances - 1, 0) + "," + QByteArray::number(stride) + "\nName=" + name
        + "\nBlkPrmSize=" + QByteArray::number(params) + "\nsize=" + QByteArray::number(stride) + "\n" + rows;
}

// The extra text lands inside [common_info], so it must be whole lines ending in a newline;
// otherwise the [block_list] header would be glued to its last line.
inline QByteArray VoiceBlocks(const QByteArray& nameInfo = QByteArray())
{
    return "[common_info]\nedit_mode=1\n" + nameInfo
        + "[block_list]\nsize=5\n0=BlkCommon\n1=BlkName\n2=BlkElement\n3=BlkFirst\n4=BlkSecond\n"
        + VoiceBlock("BlkCommon", "Common", 0x40, 1, 100) + VoiceBlock("BlkName", "Name", 0x41, 1, 20, {{0, 10}}, 'A')
        + VoiceBlock("BlkElement", "Element", 0x44, 4, 2) + VoiceBlock("BlkFirst", "First", 0x48, 1, 4)
        + VoiceBlock("BlkSecond", "Second", 0x49, 2, 3)
        + "[InitLinkList]\nsize=0\n[Init adrs]\nsize=0\n[Init data]\nsize=0\n[InitDataMapList]\nsize=0\n";
}

// The name block starts as "ABCDEFGHIJ".
// Category sections of the fixture: User (0), Current (1), Preset (2), Crowd (3).
inline constexpr char kVoiceCategories[] =
    "[voice_memory_category]\n"
    "size=4\n"
    "0=CatUser\n"
    "1=CatCurrent\n"
    "2=CatPreset\n"
    "3=CatCrowd\n"
    "[CatUser]\n"
    "current=0\nname=User\nvoice_name_adrs=0,410000,10,0\nvoice_cate_adrs=0,0E0000,0,0\n"
    "voice_num=8\ntemplate=0\nedit=1\nname_duplicate=0\nvoice_name_def_len=6\n"
    "size=3\n0=0,400000\n1=0,410000\n2=0,440000\n"
    "MemoryMaxSize=10\nMemoryAddress=0,410000\n"
    "[CatCurrent]\n"
    "current=1\nname=Current\nvoice_name_adrs=0,410000,10,0\nvoice_cate_adrs=0,0E0F00,0,0\n"
    "voice_num=0\ntemplate=0\nedit=0\n"
    "size=3\n0=0,400000\n1=0,410000\n2=0,440000\n"
    "[CatPreset]\n"
    "current=0\nname=Preset\nvoice_name_adrs=0,440001,10,0\nvoice_cate_adrs=0,0E0200,0,0\n"
    "voice_num=2\ntemplate=1\nedit=0\npreset_voice=1\n"
    "size=1\n0=0,440000\n"
    "[CatCrowd]\n"
    "current=0\nname=Crowd\nvoice_name_adrs=0,480001,10,0\nvoice_cate_adrs=0,0E0300,0,0\n"
    "voice_num=200\ntemplate=1\nedit=1\npreset_voice=1\n"
    "size=1\n0=0,480000\n"
    "[duplicate_blk]\nsize=1\n0=0,480000,490100\n"
    "[voice_memory_template]\nsize=1\n0=TplOne\n"
    "[TplOne]\nsize=1\n0=1,400000,400001,400002,400003,2\n";

class VoiceMemOwnerStub : public IVceMemOwner {
public:
    // The outputs are written even when there is no current voice; only the return value, -1 or 1,
    // tells the two apart.
    int GetCurrentVoice(int* category, int* position, int* number) override
    {
        *category = 0;
        *position = currentPosition;
        *number = 0;
        return currentPosition < 0 ? -1 : 1;
    }
    int BoardDataSize() const override { return int(board.size()); }
    // An empty board is still copied out, but reported as a failure.
    bool PackBoardData(QByteArray* data) override
    {
        *data = board;
        return !board.isEmpty();
    }
    // Replaces the whole board and accepts any data, so a later PackBoardData gives back exactly
    // what was unpacked here.
    bool UnpackBoardData(const QByteArray& data) override
    {
        board = data;
        return true;
    }
    void DeselectBoard() override { ++deselected; }

    int currentPosition = -1;
    QByteArray board;
    int deselected = 0;
};

class VoiceMemFixture {
public:
    bool Load(const QByteArray& categories = kVoiceCategories, const QByteArray& nameInfo = QByteArray())
    {
        // The counter gives every call a new file name, map1.tpm, map2.tpm and so on, so a test
        // can load several definitions in turn without overwriting an earlier one.
        const QString path = WriteDefinition(dir, QStringLiteral("map%1.tpm").arg(++files),
                                             kOneTypeFormats + VoiceBlocks(nameInfo) + categories);
        if (!owner.formats.LoadMidiFormats(path))
            return false;
        blocks.Attach(&owner, &owner.formats);
        if (!blocks.LoadEditorBlock(path))
            return false;
        memory.SetContext(&blocks, &owner.formats, &voiceOwner);
        return memory.LoadVoiceMemory(path) == 1;
    }

    // Members are destroyed in reverse order. The memory and the blocks are handed pointers to
    // objects declared above them, so those objects must stay declared first to outlive their
    // users.
    QTemporaryDir dir;
    int files = 0;
    RecordingOwner owner;
    CEditorBlk blocks;
    VoiceMemOwnerStub voiceOwner;
    CVceMem memory;
};
