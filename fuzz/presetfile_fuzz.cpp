// The preset file is read back from the data folder at start-up and may be damaged: the
// loader must survive any bytes and commit nothing it did not fully read.
#include "console/blocks/editorblk.h"
#include "fuzz/silentblockowner.h"
#include "console/messages/midiformat.h"
#include "console/voices/vcemem.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

// Feeds each input as a preset stream to a voice memory built once from the small definition
// below. On the first input the text is written to a temporary folder and loaded in dependency
// order: message formats, then the blocks that use them, then the voice memory that uses both.
// That memory is static, so later inputs load into the same object rather than a fresh one.
const char kDefinition[] =
    "[midi_format]\r\nsize=1\r\n0=0,0,0,0\r\n"
    "[midi_format_list]\r\nsize=1\r\n0=FmtParam\r\n"
    "[FmtParam]\r\nmidi_type=0\r\nmidi_format=4,F07D105A\r\ndevice_num_pos=2\r\nbyte_count_pos=-1\r\n"
    "adrs_pos=4\r\nchecksum=4,1\r\nheader=0\r\nadrsLen=3\r\nmodify_flag=0\r\n"
    "[common_info]\r\nedit_mode=1\r\n"
    "[block_list]\r\nsize=1\r\n0=BlkVoice\r\n"
    "[BlkVoice]\r\nMemSize=4\r\nmidi=0\r\nadrsInfoSize=1\r\ninfo0=400000,400003,000000,000000,4\r\n"
    "Name=Voice\r\nBlkPrmSize=4\r\nsize=4\r\n"
    "0=400000,0,0,1,00,7F,00,0,38,-1,A\r\n1=400001,0,1,1,00,7F,00,0,38,-1,B\r\n"
    "2=400002,0,2,1,00,7F,00,0,38,-1,C\r\n3=400003,0,3,1,00,7F,00,0,38,-1,D\r\n"
    "[InitLinkList]\r\nsize=0\r\n[Init adrs]\r\nsize=0\r\n[Init data]\r\nsize=0\r\n[InitDataMapList]\r\nsize=0\r\n"
    "[voice_memory_category]\r\nsize=2\r\n0=CatA\r\n1=CatB\r\n"
    "[CatA]\r\ncurrent=0\r\nname=A\r\nvoice_name_adrs=0,400000,4,0\r\nvoice_cate_adrs=0,0E0000,0,0\r\n"
    "voice_num=3\r\ntemplate=0\r\nedit=0\r\npreset_voice=1\r\nsize=1\r\n0=0,400000\r\n"
    "[CatB]\r\ncurrent=0\r\nname=B\r\nvoice_name_adrs=0,400000,4,0\r\nvoice_cate_adrs=0,0E0100,0,0\r\n"
    "voice_num=130\r\ntemplate=0\r\nedit=0\r\npreset_voice=1\r\nsize=1\r\n0=0,400000\r\n"
    "[voice_memory_template]\r\nsize=0\r\n";

// Reports no current voice by returning -1 and leaves the three outputs unwritten; a board data
// size of 0 goes with pack and unpack both refusing.
class NoVoice : public IVceMemOwner {
public:
    int GetCurrentVoice(int*, int*, int*) override { return -1; }
    int BoardDataSize() const override { return 0; }
    bool PackBoardData(QByteArray*) override { return false; }
    bool UnpackBoardData(const QByteArray&) override { return false; }
    void DeselectBoard() override {}
};

struct Memory {
    Memory()
    {
        const QString path = dir.filePath(QStringLiteral("voice.tpm"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(kDefinition);
        // Closing flushes the buffered text, which the loaders below then open by path.
        file.close();
        owner.formats.LoadMidiFormats(path);
        blocks.Attach(&owner, &owner.formats);
        blocks.LoadEditorBlock(path);
        memory.SetContext(&blocks, &owner.formats, &noVoice);
        loaded = memory.LoadVoiceMemory(path) == 1;
    }

    QTemporaryDir dir;
    SilentBlockOwner owner{false};
    CEditorBlk blocks;
    NoVoice noVoice;
    // Declared after the objects whose addresses it is given, so it is destroyed before them.
    CVceMem memory;
    bool loaded = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Memory memory;
    // Without the trap, a failed setup would let every input pass with nothing tested.
    if (!memory.loaded)
        __builtin_trap();
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The buffer reads from bytes through a pointer, so bytes must outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    memory.memory.LoadPresets(&buffer);
    return 0;
}
