// A map's definition file may be edited by hand. Every loader of the map's load chain
// runs on the input in the chain's order, each stopping the chain when its checks fail,
// as the parameter map does; what loaded is then used the way the map uses it. Nothing
// may crash or touch memory it does not own.
#include "console/blocks/asgnstyle.h"
#include "console/messages/blkadrs.h"
#include "console/voices/copyblkinfo.h"
#include "console/voices/copyprminfo.h"
#include "console/blocks/dispstyle.h"
#include "console/blocks/editorblk.h"
#include "console/blocks/editorblkowner.h"
#include "console/messages/hdr.h"
#include "console/definitions/inificache.h"
#include "console/messages/midiformat.h"
#include "console/voices/prmcopier.h"
#include "console/blocks/pluginboardblk.h"
#include "console/blocks/specialprminfo.h"
#include "console/voices/vcemem.h"
#include "console/voices/vcememowner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The map's stand-in: what the loaders ask of the parameter map that owns them.
class Owner : public IEditorBlkOwner, public IVceMemOwner, public IPrmCopyMap {
public:
    Owner(CEditorBlk* blocks, CVceMem* voices) : m_blocks(blocks), m_voices(voices) {}

    const CMidiFormat& MidiFormats() const override { return formats; }
    MIDI_MSG_VALUES MessageValues() const override { return MIDI_MSG_VALUES{}; }
    const ASSIGN_RULE_DATA* AssignRule(int index) const override { return m_blocks->AssignRule(index); }
    void SendToPort(int, const uint8_t*, int) override {}
    bool IsMultiMap() const override { return true; }
    void NotifyRemote(const REMOTE_CHANGE&) override {}
    bool InitialImageFlag() const override { return true; }

    int GetCurrentVoice(int* category, int* position, int* number) override
    {
        *category = *position = *number = 0;
        return -1;
    }
    int BoardDataSize() const override { return 0; }
    bool PackBoardData(QByteArray*) override { return false; }
    bool UnpackBoardData(const QByteArray&) override { return false; }
    void DeselectBoard() override {}

    bool GetParamData(int type, const uint8_t* address, uint8_t** data, int* size) override
    {
        return m_blocks->GetParamData(type, address, data, size);
    }
    void QueueChange(uint8_t, uint8_t, uint8_t) override {}

    // The map's own voice memory stands in for the voice map's.
    bool HasVoiceMap() const override { return true; }
    bool FindVoiceParam(int category, int voice, int, const uint8_t* address, int length, const uint8_t** data,
                        int* size) override
    {
        uint8_t* bytes = nullptr;
        int recordLength = 0;
        if (!m_voices->FindVoiceParam(category, voice, address, &bytes, size, &recordLength, true, length))
            return false;
        *data = bytes;
        return true;
    }
    bool WriteParamQuiet(int type, const uint8_t* address, const uint8_t* value) override
    {
        uint8_t* data = nullptr;
        int size = 0;
        if (!m_blocks->GetParamData(type, address, &data, &size))
            return false;
        std::memmove(data, value, size_t(size));
        return true;
    }
    void SendParam(int, const uint8_t*, const uint8_t*, int) override {}
    bool TransmitFlag() const override { return false; }
    void ClearTransmitFlag() override {}

    CMidiFormat formats;

private:
    CEditorBlk* m_blocks;
    CVceMem* m_voices;
};

struct Map {
    CEditorBlk blocks;
    CVceMem vceMem;
    Owner owner{&blocks, &vceMem};
    CHdr hdr;
    CBlkAdrs blkAdrs;
    CPlugInBoardBlk boards;
    CDispStyle dispStyle;
    CAsgnStyle asgnStyle;
    CCopyBlkInfo copyBlkInfo;
    CCopyPrmInfo copyPrmInfo;
    CSpecialPrmInfo specialPrmInfo;
};

// The map file in a folder of its own, beside a copy of the shipped plug-in boards.
class Scratch {
public:
    Scratch()
    {
        const QString boards = m_dir.filePath(QStringLiteral("PlugIn"));
        QDir().mkpath(boards);
        const QDir shipped(QStringLiteral(TERLA_FUZZ_DATA "/TERLA-RACK/PlugIn"));
        for (const QString& name : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(name), boards + "/" + name);
    }

    QString Folder() const { return m_dir.path() + "/"; }
    QString MapPath() const { return m_dir.filePath(QStringLiteral("map.tpm")); }

private:
    QTemporaryDir m_dir;
};

bool LoadChain(Map& m, const QString& folder, const QString& path)
{
    if (!m.hdr.LoadHeaderTemplates(path) || !m.owner.formats.LoadMidiFormats(path))
        return false;
    m.blocks.Attach(&m.owner, &m.owner.formats);
    if (!m.blocks.LoadEditorBlock(path))
        return false;
    m.blkAdrs.SetFormats(&m.owner.formats);
    if (!m.blkAdrs.LoadBankBlockAddresses(path))
        return false;
    m.vceMem.SetContext(&m.blocks, &m.owner.formats, &m.owner);
    if (!m.vceMem.LoadVoiceMemory(path))
        return false;
    if (!m.boards.LoadPlugInBoards(folder, &m.blocks))
        return false;
    m.blocks.SetBoards(&m.boards);
    if (!m.dispStyle.LoadDispStyles(path, &m.boards) || !m.asgnStyle.LoadAssignStyles(path, &m.boards))
        return false;
    m.copyBlkInfo.SetFormats(&m.owner.formats);
    m.copyPrmInfo.SetFormats(&m.owner.formats);
    m.specialPrmInfo.SetContext(&m.owner.formats, &m.owner);
    return m.copyBlkInfo.LoadBlockCopyRules(path) && m.copyPrmInfo.LoadPrmCopyRules(path)
           && m.specialPrmInfo.LoadSpecialParams(path);
}

// Instance 0's address of a parameter, on the heap and of its own length, so that a
// read past it is seen.
std::vector<uint8_t> ParamAddress(Map& m, int block, int param)
{
    const QByteArray& address = m.blocks.Block(block)->params[size_t(param)].address;
    return std::vector<uint8_t>(address.begin(), address.end());
}

// Every parameter of instance 0 of every block shown and decoded through its styles,
// and written back with its own value, as an edit would.
void UseParameters(Map& m)
{
    for (int b = 0; b < m.blocks.BlockCount(); ++b) {
        const BLK* blk = m.blocks.Block(b);
        for (int p = 0; p < int(blk->params.size()); ++p) {
            const std::vector<uint8_t> exact = ParamAddress(m, b, p);
            const uint8_t* address = exact.data();
            PRM_INFO info;
            if (exact.empty() || !m.blocks.GetParamInfo(blk->midi, address, &info))
                continue;
            uint8_t value[256] = {};
            const int size = m.blocks.ReadParamBytes(blk->midi, address, value);
            QString text;
            m.dispStyle.ValueText(info.dispStyle, value, size, &text, &m.blocks);
            uint8_t decoded[256] = {};
            m.asgnStyle.Decode(info.assignStyle, value, decoded, size);
            int linked = 0;
            m.blocks.WriteParam(blk->midi, address, value, &linked, true, true, false);
            m.specialPrmInfo.RunSpecialFunctions(blk->midi, address, int(exact.size()));
            CPrmCopier(m.copyPrmInfo, m.owner).ApplyPrmCopy(blk->midi, address, int(exact.size()), size, value);
        }
    }
}

// Each category's first voices through the transfers and names the editor offers, and
// every parameter of instance 0 looked up in the stored voice.
void UseVoices(Map& m)
{
    for (int cat = 0; cat < m.vceMem.CategoryCount(); ++cat) {
        m.vceMem.LoadVoice(cat, 0, true);
        m.vceMem.StoreVoice(cat, 1);
        QString name = m.vceMem.GetVoiceName(cat, 0);
        m.vceMem.MakeUniqueName(cat, &name, 16);
        m.vceMem.SetVoiceName(cat, 1, name);
        m.vceMem.MoveVoices(cat, 0, 1, 1);
        m.vceMem.InitVoice(cat, 0);
        // The first and last parameter of each block: the ends of its records.
        for (int b = 0; b < m.blocks.BlockCount(); ++b) {
            const int last = int(m.blocks.Block(b)->params.size()) - 1;
            if (last < 0)
                continue;
            for (int p : {0, last}) {
                const std::vector<uint8_t> address = ParamAddress(m, b, p);
                VCEMEM_PARAM param;
                if (!address.empty() && m.vceMem.FindVoiceParam(cat, 0, address.data(), &param))
                    m.vceMem.StoreVoiceParam(cat, 0, address.data(), address.data(), int(address.size()));
            }
        }
    }
    m.vceMem.ApplyDuplicateBlocks(1);
    m.vceMem.ApplyDuplicateBlocks(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Scratch scratch;
    const QString path = scratch.MapPath();
    // Parsed from memory: the loaders find the input in the definition cache.
    CacheFileText(path, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    Map map;
    if (!LoadChain(map, scratch.Folder(), path))
        return 0;
    map.blocks.ApplyAllInitLinks();
    UseParameters(map);
    UseVoices(map);
    return 0;
}
