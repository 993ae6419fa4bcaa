// The files beside a map's definition may be edited by hand: a plug-in board's
// definition, its voice file and the part bank list. The input holds the three,
// separated by zero bytes; each is loaded as the map loads it, against the shipped multi
// map, and what loaded is then used. Nothing may crash or touch memory it does not own.
#include "console/blocks/asgnstyle.h"
#include "console/blocks/dispstyle.h"
#include "console/blocks/editorblk.h"
#include "fuzz/silentblockowner.h"
#include "console/definitions/inificache.h"
#include "console/definitions/libraryfolder.h"
#include "console/messages/midiformat.h"
#include "console/blocks/pluginboardblk.h"
#include "console/voices/voicebanks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

const char kShippedMap[] = TERLA_FUZZ_DATA "/TERLA-RACK/LQTERLA-RACK.tpm";

// The map's styles that the boards change, and one of each other kind: rebuilt for every
// input, so kept apart from the shipped map's many others.
const char kBoardStyles[] =
    "[DispStyleList]\r\nsize=3\r\n0=OffOn\r\n1=PlugInBoardName\r\n2=PlugInVoiceFileName\r\n"
    "[OffOn]\r\nszPrm=1\r\nsize=2\r\n0=00,Off\r\n1=01,On\r\n"
    "[PlugInBoardName]\r\nszPrm=3\r\nsize=1\r\n0=000000,----------\r\n"
    "[PlugInVoiceFileName]\r\nszPrm=3\r\nsize=1\r\n0=000000,----------\r\n"
    "[AssignStyleList]\r\nsize=2\r\n0=0,1,0\r\n1=0,2,1\r\n"
    "[AssignStyleDataList]\r\nsize=2\r\n0=TwoTypes\r\n1=PlugInBoardType\r\n"
    "[TwoTypes]\r\nprmSize=2\r\nsize=2\r\n0=0000\r\n1=0100\r\n"
    "[PlugInBoardType]\r\nprmSize=3\r\nsize=1\r\n0=000000\r\n";

class BankMap : public IVoiceBankMap {
public:
    bool GetCategoryInfo(int category, VCEMEM_CATEGORY* out) const override
    {
        if (category < 0 || category > 3)
            return false;
        *out = VCEMEM_CATEGORY{};
        out->voiceCount = 128;
        return true;
    }
    QString GetHeaderItemText(int, int, int, int) const override { return QStringLiteral("x"); }
    QString GetDispListText(int, int) const override { return QStringLiteral("y"); }
};

// The shipped multi map, loaded once; a data folder whose files each input replaces.
struct Setup {
    Setup()
    {
        QDir().mkpath(BoardFolder());
        QDir().mkpath(m_dir.filePath(QStringLiteral("TERLA-RACK")));
        for (const QString& path : {BoardPath(), VoicePath(), PartsPath()}) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
        }
        SetDataFolder(m_dir.path());
        loaded = owner.formats.LoadMidiFormats(kShippedMap);
        blocks.Attach(&owner, &owner.formats);
        loaded = loaded && blocks.LoadEditorBlock(kShippedMap);
        CacheFileText(StylesPath(), kBoardStyles);
    }

    QString Folder() const { return m_dir.path() + "/"; }
    QString BoardFolder() const { return m_dir.filePath(QStringLiteral("PlugIn")); }
    QString BoardPath() const { return BoardFolder() + "/board.tpm"; }
    QString VoicePath() const { return BoardFolder() + "/voices.vce"; }
    QString PartsPath() const { return m_dir.filePath(QStringLiteral("TERLA-RACK/parts.ini")); }
    QString StylesPath() const { return m_dir.filePath(QStringLiteral("styles.tpm")); }

    QTemporaryDir m_dir;
    SilentBlockOwner owner{true};
    CEditorBlk blocks;
    bool loaded = false;
};

// The loaders find the input in the definition cache; the files stay empty on disk, for
// the folder scans.
void Replace(const QString& path, const QByteArray& bytes) { CacheFileText(path, bytes); }

void UseBoards(CPlugInBoardBlk& boards, CEditorBlk& blocks, const CDispStyle& dispStyle, const CAsgnStyle& asgnStyle)
{
    for (int i = 0; i < boards.BoardCount(); ++i) {
        boards.SetCurrentBoardIndex(i);
        for (int b = 0; b < blocks.BlockCount(); ++b)
            boards.SubstituteBlock(blocks.Block(b));
        const uint8_t value[4] = {0x00, 0x01, 0x7F, 0x40};
        for (int style = 0; style < dispStyle.StyleCount() + 600; style += 1) {
            QString text;
            dispStyle.ValueText(style, value, 1, &text, &blocks);
        }
        for (int style = 0; style < asgnStyle.StyleCount(); ++style) {
            uint8_t decoded[4] = {};
            asgnStyle.Decode(style, value, decoded, 1);
        }
    }
    boards.SetCurrentBoardIndex(-1);
    QByteArray packed;
    if (boards.PackBoardData(&packed))
        boards.UnpackBoardData(packed);
}

void UseBanks(const CVoiceBanks& banks)
{
    for (int i = 0; i < banks.Count(); ++i) {
        int type = 0, msb = 0, lsb = 0, category = 0;
        QString name, name2, text;
        if (!banks.GetBankAt(i, &type, &msb, &lsb, &name, &name2, &category))
            continue;
        banks.GetVoiceName(msb, lsb, 0, &text);
        banks.VoiceListText(msb, lsb, 127, &text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    if (!setup.loaded)
        __builtin_trap();
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    Replace(setup.BoardPath(), parts.value(0));
    Replace(setup.VoicePath(), parts.value(1));
    Replace(setup.PartsPath(), parts.value(2));

    CPlugInBoardBlk boards;
    boards.LoadPlugInBoards(setup.Folder(), &setup.blocks);
    setup.blocks.SetBoards(&boards);
    CDispStyle dispStyle;
    CAsgnStyle asgnStyle;
    if (dispStyle.LoadDispStyles(setup.StylesPath(), &boards) && asgnStyle.LoadAssignStyles(setup.StylesPath(), &boards))
        UseBoards(boards, setup.blocks, dispStyle, asgnStyle);
    setup.blocks.SetBoards(nullptr);

    CVoiceBanks banks;
    BankMap map;
    if (banks.LoadBankList(&map))
        UseBanks(banks);
    return 0;
}
