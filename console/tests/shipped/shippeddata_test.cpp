// The definition folder as it is copied beside the library.
#include "console/messages/blkadrs.h"
#include "console/messages/hdr.h"
#include "console/definitions/inifilejob.h"
#include "console/blocks/initlink.h"
#include "console/definitions/libraryfolder.h"
#include "console/messages/midictrl.h"
#include "console/messages/midiformat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// The iterator promises no order, so the paths are sorted to make failures appear in the same
// sequence on each run.
QStringList ShippedFiles()
{
    QStringList files;
    QDirIterator it(DataFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

TEST(ShippedData, BothMapsResolveFromTheSpellingsTheLoadersUse)
{
    ASSERT_TRUE(QFileInfo(DataFolder()).isDir()) << DataFolder().toStdString();
    EXPECT_TRUE(QFileInfo::exists(ResolveDataPath("TERLA-RACK/LQTERLA-RACK.tpm")));
    EXPECT_TRUE(QFileInfo::exists(ResolveDataPath("TERLA-RACK/TERLA-RACK(Voice)/TERLA-RACK.tpm")));
    // Letter case must not matter, even on a file system that distinguishes it: both spellings
    // have to resolve to one and the same path.
    EXPECT_EQ(ResolveDataPath("terla-rack/lqterla-rack.TPM"), ResolveDataPath("TERLA-RACK/LQTERLA-RACK.tpm"));
}

// The reader keeps a bare line feed in a value, and a line of 510 bytes or more is
// split, so every line must end in CR LF and stay short.
TEST(ShippedData, EveryLineEndsInCrLfAndFitsOneRead)
{
    const QStringList files = ShippedFiles();
    ASSERT_FALSE(files.isEmpty());
    for (const QString& path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        // Splitting at the line feed leaves the carriage return on each piece. A file that ends in
        // a line feed also yields an empty last piece, which is checked here and left out of the
        // loop.
        const QList<QByteArray> lines = file.readAll().split('\n');
        ASSERT_TRUE(lines.last().isEmpty()) << path.toStdString() << ": no line end at the end";
        for (int i = 0; i + 1 < lines.size(); ++i) {
            EXPECT_TRUE(lines[i].endsWith('\r')) << path.toStdString() << " line " << i + 1;
            // The added 1 stands for the line feed that the split removed. A piece of 508 bytes
            // counts as 509 and passes; one of 509 counts as 510 and fails.
            EXPECT_LT(lines[i].size() + 1, 510) << path.toStdString() << " line " << i + 1;
        }
    }
}

const char kMultiMap[] = "TERLA-RACK/LQTERLA-RACK.tpm";
const char kVoiceMap[] = "TERLA-RACK/TERLA-RACK(Voice)/TERLA-RACK.tpm";

class ShippedMaps : public ::testing::TestWithParam<const char*> {
protected:
    QString Path() const { return ResolveDataPath(QString::fromLatin1(GetParam())); }
};

// Holds only the latest message, so each send must be checked before the next one. The formats are
// kept by reference and have to outlive the recorder.
class Recorder : public IMidiCtrlOwner {
public:
    explicit Recorder(const CMidiFormat& formats) : m_formats(formats) {}
    const CMidiFormat& MidiFormats() const override { return m_formats; }
    MIDI_MSG_VALUES MessageValues() const override { return {}; }
    const ASSIGN_RULE_DATA* AssignRule(int) const override { return nullptr; }
    void SendToPort(int, const uint8_t* bytes, int length) override
    {
        sent = QByteArray(reinterpret_cast<const char*>(bytes), length);
    }
    QByteArray sent;

private:
    const CMidiFormat& m_formats;
};

TEST_P(ShippedMaps, MessagesHaveTheDeviceBytes)
{
    CMidiFormat formats;
    ASSERT_TRUE(formats.LoadMidiFormats(Path()));
    ASSERT_EQ(formats.MidiTypeCount(), 1);
    EXPECT_EQ(formats.AddressLength(0), 3);
    Recorder port(formats);
    CMidiCtrl ctrl(port, 0);
    const uint8_t volume[3] = {0x37, 0x01, 0x0D};
    const uint8_t hundred = 100;
    ctrl.Send(0, volume, &hundred, 1);
    // The byte before F7 brings the sum of address and data to a multiple of 128. Here 55 + 1 + 13
    // + 100 = 169, and 169 + 87 (0x57) = 256.
    EXPECT_EQ(port.sent.toHex().toUpper(), QByteArray("F07D105A37010D6457F7"));
    const uint8_t multi[3] = {0x0E, 0x7F, 0x00};
    ctrl.SendBulkRequest(0, multi, nullptr, 0);
    // The same rule holds for a request, which carries no data: 14 + 127 + 0 = 141, and 141 + 115
    // (0x73) = 256.
    EXPECT_EQ(port.sent.toHex().toUpper(), QByteArray("F07D205A0E7F0073F7"));
    const uint8_t header[3] = {0x0E, 0x00, 0x05};
    // The dump is returned to the caller, so the result is compared and not the recorder's last
    // message. Its sum is 14 + 0 + 5 + 109 (0x6D) = 128.
    EXPECT_EQ(ctrl.MakeBulkDump(0, header, nullptr, 0).toHex().toUpper(), QByteArray("F07D005A00000E00056DF7"));
}

TEST_P(ShippedMaps, HeaderTemplatesAndBankBlocksLoad)
{
    CHdr hdr;
    ASSERT_TRUE(hdr.LoadHeaderTemplates(Path()));
    ASSERT_EQ(hdr.TemplateCount(), 4);
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(hdr.ItemCount(t), 3);
        EXPECT_TRUE(hdr.GetItem(t, 0).IsText());
        EXPECT_EQ(hdr.GetItem(t, 1).addressLength, 0);
    }
    CMidiFormat formats;
    ASSERT_TRUE(formats.LoadMidiFormats(Path()));
    CBlkAdrs blocks;
    blocks.SetFormats(&formats);
    ASSERT_TRUE(blocks.LoadBankBlockAddresses(Path()));
    ASSERT_EQ(blocks.ListCount(), 4);
    // normal, drum, plug-in and multi records, one row per block instance
    EXPECT_EQ(blocks.GetAdrsCount(0), 9);
    EXPECT_EQ(blocks.GetAdrsCount(1), 150);
    EXPECT_EQ(blocks.GetAdrsCount(2), 4);
    EXPECT_EQ(blocks.GetAdrsCount(3), 23);
}

TEST_P(ShippedMaps, TriggerValuesChooseTheirDefinitions)
{
    CMidiFormat formats;
    ASSERT_TRUE(formats.LoadMidiFormats(Path()));
    CinitLink links;
    ASSERT_EQ(links.LoadInitLinks(Path(), formats), 1);
    ASSERT_EQ(links.LinkCount(), 8);
    struct Trigger {
        int link;
        const char* value;
        // Passed along with the value; -1 is used in the cases that do not depend on it.
        int byteBefore;
        // Index of the definition that the value must lead to.
        int data;
        const char* firstName;
    };
    // Several values may share a definition, and for link 2 the byte before is part of the case:
    // 05 with 3F and 00 with 00 both lead to definition 4, while 08 with 7F leads to 5.
    const Trigger triggers[] = {
        {0, "00", -1, 0, "WaveNumber"},      {0, "01", -1, 1, "WaveNumber"},
        {1, "01", -1, 3, "WaveNumber"},      {2, "05", 0x3F, 4, "PartMode"},
        {2, "00", 0x00, 4, "PartMode"},      {2, "08", 0x7F, 5, "PartMode"},
        {3, "0000", -1, 6, ""},              {3, "0400", -1, 7, "Rev Time"},
        {3, "0600", -1, 8, "Rev Time"},      {4, "4301", -1, 11, "LFO Freq"},
        {4, "4E00", -1, 13, "Delay L"},      {4, "5100", -1, 14, "Drive"},
        {5, "01", -1, 16, "ARPType"},        {6, "01", -1, 18, "EQFreq1"},
        {7, "00", -1, 19, "EQFreq5"},
    };
    for (const Trigger& t : triggers) {
        // Two hex digits make one byte, so "0400" becomes the two bytes 04 00, and the length
        // passed on follows from the text.
        const QByteArray value = QByteArray::fromHex(t.value);
        const std::vector<INITADRS_DATA>* rows = nullptr;
        const INITDATA* data = nullptr;
        // Both pointers start as null and are dereferenced below, so a failed lookup has to end
        // the test here.
        ASSERT_EQ(links.ApplyInitData(t.link, reinterpret_cast<const uint8_t*>(value.constData()), int(value.size()),
                                      t.byteBefore, &rows, &data),
                  1)
            << "link " << t.link << " value " << t.value;
        // This compares addresses and not contents, so another definition that happens to have
        // equal items would not pass.
        EXPECT_EQ(data, links.GetInitData(t.data)) << "link " << t.link << " value " << t.value;
        // one definition for every dependent address
        EXPECT_EQ(data->items.size(), rows->size()) << "link " << t.link;
        EXPECT_EQ(data->items.at(0).name.toStdString(), t.firstName);
    }
    // a bank that no map row names keeps the part as it is
    const uint8_t unknownBank = 0x07;
    const std::vector<INITADRS_DATA>* rows = nullptr;
    const INITDATA* data = nullptr;
    EXPECT_EQ(links.ApplyInitData(2, &unknownBank, 1, 0x3F, &rows, &data), 0);
}

// Sections of one map only; every other section of the same name in both maps must be
// the same text, so that numbers mean the same in both.
const char* const kMapOwnSections[] = {"[voice_memory_category]", "[block_list]", "[common_info]", "[header]",
                                       "[hooter]", "[bulk_req_list]", "[bulk_out_list]", "[bulk_out_item_list]",
                                       "[bulk_out_current_list]", "[libraryfile_Com]", "[libraryfile_Header]",
                                       "[libraryfile_VoiceHeader]", "[libraryfile_Directory]", "[library_Voice_Data]"};

// Section header -> the section's text up to the next header.
std::map<QByteArray, QByteArray> Sections(const char* relative)
{
    QFile file(ResolveDataPath(QString::fromLatin1(relative)));
    // ASSERT cannot be used in a function that returns a value. A file that does not open is
    // reported here and then reads as empty, which gives an empty map.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::map<QByteArray, QByteArray> sections;
    // Elements of a std::map stay where they are when others are inserted, so this pointer remains
    // valid from line to line. Text before the first header has no section and is dropped.
    QByteArray* current = nullptr;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Trimming removes the carriage return from the key. A header that occurs twice continues
        // the same text. Lines that start with a semicolon are left out, so comments may differ
        // between the maps, but body lines keep their carriage return and spaces, which therefore
        // count in comparisons.
        if (line.startsWith('['))
            current = &sections[line.trimmed()];
        else if (current != nullptr && !line.isEmpty() && !line.startsWith(';'))
            current->append(line).append('\n');
    }
    return sections;
}

TEST(ShippedData, SharedSectionsOfBothMapsAreIdentical)
{
    const auto multi = Sections(kMultiMap);
    const auto voice = Sections(kVoiceMap);
    int shared = 0;
    // Walking one map is enough, because a shared section has to be in both.
    for (const auto& [name, text] : multi) {
        const auto other = voice.find(name);
        // The search compares the text of the names, not pointers, because one side is a
        // QByteArray.
        if (other == voice.end() || std::find(std::begin(kMapOwnSections), std::end(kMapOwnSections), name)
                                        != std::end(kMapOwnSections))
            continue;
        EXPECT_EQ(text, other->second) << name.constData();
        ++shared;
    }
    // Guards against a pass in which no section was compared at all.
    EXPECT_GT(shared, 0);
}

// What both maps must share so that numbers mean the same in both: the message formats,
// the style lists, the four link lists, the header templates, the bank block lists and the
// sixteen voice blocks, each with the sections its rows name.
const char* const kSharedRoots[] = {
    "[midi_format]", "[midi_format_list]", "[DispStyleList]", "[AssignStyleList]", "[AssignStyleDataList]",
    "[InitLinkList]", "[InitDataMapList]", "[Init adrs]", "[Init data]", "[LibHdrTplList]",
    "[bank_block_adrs_list]", "[BlkNormalCommon]", "[BlkNormalCommonExtra]", "[BlkNormalEffect]",
    "[BlkNormalController]", "[BlkNormalElement]", "[BlkNormalAudition]", "[BlkDrumCommon]",
    "[BlkDrumKeyAssign]", "[BlkDrumCommonExtra]", "[BlkDrumEffect]", "[BlkDrumKey]", "[BlkDrumAudition]",
    "[BlkPluginCommon]", "[BlkPluginCommonExtra]", "[BlkPluginNative]", "[BlkPluginAudition]",
};

// The roots and, transitively, every section that a row's first field names.
std::set<QByteArray> SectionsToShare(const std::map<QByteArray, QByteArray>& sections)
{
    std::set<QByteArray> shared;
    // Work list of names still to visit. It starts with the roots and grows while rows name
    // further sections.
    std::vector<QByteArray> open(std::begin(kSharedRoots), std::end(kSharedRoots));
    while (!open.empty()) {
        const QByteArray name = open.back();
        open.pop_back();
        // The insert fails for a name already visited, so the walk ends even if sections name each
        // other in a circle.
        if (!shared.insert(name).second)
            continue;
        // A root without a section stays in the result, so the caller can report it as missing.
        const auto section = sections.find(name);
        if (section == sections.end())
            continue;
        for (const QByteArray& row : section->second.split('\n')) {
            // The first field is what follows the equals sign, up to the comma: "1=BlkA, 5" gives
            // "[BlkA]". Without an equals sign indexOf returns -1, so the field starts at position
            // 0.
            const QByteArray named = '[' + row.mid(row.indexOf('=') + 1).split(',').front().trimmed() + ']';
            // A first field that matches no header is taken as a plain value and not followed.
            if (sections.count(named) != 0)
                open.push_back(named);
        }
    }
    return shared;
}

TEST(ShippedData, BothMapsHoldTheSectionsTheyMustShare)
{
    const auto multi = Sections(kMultiMap);
    const auto voice = Sections(kVoiceMap);
    // Only the rows of the multi map are followed. That is sufficient, because the voice map must
    // hold the same texts and so names the same sections.
    const std::set<QByteArray> shared = SectionsToShare(multi);
    EXPECT_GT(shared.size(), std::size(kSharedRoots)) << "the lists name their entry sections";
    for (const QByteArray& name : shared) {
        const auto inMulti = multi.find(name);
        const auto inVoice = voice.find(name);
        ASSERT_NE(inMulti, multi.end()) << name.constData() << " is missing from the multi map";
        ASSERT_NE(inVoice, voice.end()) << name.constData() << " is missing from the voice map";
        EXPECT_EQ(inMulti->second, inVoice->second) << name.constData();
    }
}

// Index 0 is the first entry of Values, so the order there decides which tests are called Multi
// and which Voice.
INSTANTIATE_TEST_SUITE_P(BothMaps, ShippedMaps, ::testing::Values(kMultiMap, kVoiceMap),
                         [](const auto& info) { return info.index == 0 ? std::string("Multi") : std::string("Voice"); });

}  // namespace
