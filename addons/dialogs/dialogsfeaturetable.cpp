// The dialogs add-on's feature table and the descriptors built from it.
#include "addons/dialogs/dialogsfeaturetable.h"

#include "platform/uuidguid.h"
#include "utilities/dialogfeatures.h"
#include "utilities/windowkinds.h"

#include <QCoreApplication>

#include <new>

namespace {

// The flag sets build on each other: every one below adds a single flag to an earlier one, so a
// change here reaches all the commands in the table.
constexpr uint16_t Command = FD_SingleInstance | FD_Command;
constexpr uint16_t CommandAfterSeparator = Command | FD_SeparatorBefore;
constexpr uint16_t UnlockedCommand = Command | FD_NoLock;
constexpr uint16_t UnlockedCommandAfterSeparator = UnlockedCommand | FD_SeparatorBefore;
// Stands for "no place in a menu" in both the item order and the menu order. It lies above every
// real order used here, the highest of which is 100.
constexpr uint16_t NoOrder = 2100;

using M = DialogsMenu;

// clang-format off
const DialogsFeatureEntry Table[] = {
    {DF_Manual, DF_Manual, M::Help, "&Manual...", "F1", 0, 1150, Command, "Manual"},
    {DF_About, DF_About, M::Help, "&About...", "", 1, 1151, CommandAfterSeparator, "About"},
    {DF_ReceiveVoiceBulk, DF_ReceiveVoiceBulk, M::Setup, "Receive Voice Bulk", "", 4, 1111, Command, "ReceiveVoice"},
    {DF_ReceiveMultiBulk, DF_ReceiveMultiBulk, M::Setup, "Receive Multi Bulk", "Ctrl+R", 2, 1109, Command,
     "Receive Multi"},
    {DF_Setup, DF_Setup, M::Setup, "Set&up...", "", 0, 1107, Command, "Setup"},
    {DF_TransmitVoiceBulk, DF_TransmitVoiceBulk, M::Setup, "Transmit Voice Bulk...", "", 3, 1110, Command,
     "TransmitVoice"},
    {DF_TransmitMultiBulk, DF_TransmitMultiBulk, M::Setup, "Transmit Multi Bulk", "Ctrl+T", 1, 1108, Command,
     "Transmit Multi"},
    {DF_VoiceList, DF_VoiceList, M::None, nullptr, nullptr, NoOrder, -1, Command, "Voice List"},
    {DF_PresetReceive, DF_PresetReceive, M::None, nullptr, nullptr, NoOrder, -1, Command, "Receive Preset Voices"},
    {DF_ArpSelect, DF_ArpSelect, M::None, nullptr, nullptr, NoOrder, -1, Command, "Arp Select"},
    // A lasting window, not a command.
    {DF_Toolbar, DF_Toolbar, M::None, nullptr, nullptr, NoOrder, -1, FD_SingleInstance, "Toolbar"},
    {DF_FileNew, DF_FileNew, M::File, "&New", "Ctrl+N", 1, 1113, UnlockedCommand, "New"},
    {DF_FileOpen, DF_FileOpen, M::File, "&Open...", "Ctrl+O", 2, 1114, UnlockedCommand, "Open"},
    {DF_ImportVoice, DF_ImportVoice, M::File, "&Import Voice...", "Ctrl+I", 3, 1115, UnlockedCommand, "Import"},
    {DF_FileSave, DF_FileSave, M::File, "&Save", "Ctrl+S", 4, 1116, UnlockedCommand, "Save"},
    {DF_Close, DF_Close, M::None, nullptr, nullptr, 100, -1, UnlockedCommandAfterSeparator, "Close"},
    {DF_PartVoice, DF_PartVoice + 15, M::None, nullptr, "", NoOrder, -1, Command, "Part Voice"},
    {DF_FileSaveAs, DF_FileSaveAs, M::File, "Save &As...", "", 5, 1117, UnlockedCommand, "SaveAs"},
    {DF_MonitorEditVoice, DF_MonitorEditVoice, M::None, nullptr, nullptr, NoOrder, -1, Command, nullptr},
    {DF_MonitorVoice, DF_MonitorVoice, M::None, nullptr, nullptr, NoOrder, -1, Command, nullptr},
    {DF_Store, DF_Store, M::None, nullptr, nullptr, NoOrder, -1, Command, nullptr},
    {DF_DrumKeyWaveSelect, DF_DrumKeyWaveSelect, M::None, nullptr, nullptr, NoOrder, -1, Command, "Wave Select"},
    {DF_NormalPhraseSelect, DF_PluginPhraseSelect, M::None, nullptr, nullptr, NoOrder, -1, Command, "Phrase Select"},
    {DF_ElementWaveSelect, DF_ElementWaveSelect + 3, M::None, nullptr, nullptr, NoOrder, -1, Command, "Wave Select"},
};
// clang-format on

struct MenuRecord {
    const char* title;
    uint16_t order;
    int id;
};

// The menu's title, its order and its id are kept here once, so all items of a menu carry the same
// three values. The title is untranslated; fill() translates it.
MenuRecord menuRecord(DialogsMenu menu)
{
    switch (menu) {
    case DialogsMenu::File:
        return {"&File", 1, 1040};
    case DialogsMenu::Setup:
        return {"&Setup", 2, 1020};
    case DialogsMenu::Help:
        return {"&Help", 100, 1050};
    case DialogsMenu::None:
        break;
    }
    // Reached for None only. The null title must not get into a menu path; fill() avoids that by
    // asking for a record only when the entry has an item text, and the table gives such entries a
    // real menu.
    return {nullptr, NoOrder, -1};
}

// A free function has no tr() of its own, so the context is named here. It is part of the lookup
// key: with another name the existing translations would no longer be found.
QString tr(const char* text)
{
    return QCoreApplication::translate("DialogsAddOn", text);
}

// Copies an entry over the defaults set by newDialogsFeatureDescriptor(). Parts that are null in
// the entry are skipped and keep what the descriptor already holds. For DF_FileOpen the result is
// menu order 1, menu id 1040, item order 2, item id 1114 and a path made of "&File", the separator
// and "&Open...".
void fill(FeatureDescriptor& descriptor, const DialogsFeatureEntry& entry)
{
    // Assigned, not combined with the default flags, because the toolbar's entry must lose
    // FD_Command.
    descriptor.flags = entry.flags;
    descriptor.itemOrder = entry.itemOrder;
    descriptor.itemId = entry.itemId;
    if (entry.caption)
        descriptor.caption = new QString(QString::fromLatin1(entry.caption));
    // Null and "" differ here: null makes no key sequence at all, while "" still makes an object.
    if (entry.accelerator)
        descriptor.accelerator = new QKeySequence(tr(entry.accelerator));
    if (entry.item) {
        const MenuRecord menu = menuRecord(entry.menu);
        // Title and item are translated separately and joined afterwards, so the separator never
        // passes through a translation.
        descriptor.menuPath
            = new QString(tr(menu.title) + QString::fromLatin1(FeatureMenuPathSeparator) + tr(entry.item));
        descriptor.menuOrder = menu.order;
        descriptor.menuId = menu.id;
    }
}

} // namespace

const DialogsFeatureEntry* dialogsFeatureEntry(int id)
{
    // The first entry whose range holds the id wins, with both ends included. An entry for one
    // feature has equal ends, while the part voice entry spans 16 ids, so all the parts share one
    // caption and one set of flags.
    for (const DialogsFeatureEntry& entry : Table) {
        if (id >= entry.firstId && id <= entry.lastId)
            return &entry;
    }
    return nullptr;
}

FeatureDescriptor* newDialogsFeatureDescriptor(int id)
{
    // The nothrow form turns a failed allocation into null, which GetFeatureDescriptor() reports
    // as E_FAIL.
    auto* descriptor = new (std::nothrow) FeatureDescriptor;
    if (!descriptor)
        return nullptr;
    descriptor->addOnId = guidFromUuid(DialogsWindowKind);
    // These defaults stay as they are for an id without an entry, so such an id still gets a
    // usable descriptor instead of null. They have to be set before fill(), which overwrites the
    // flags and the item order.
    descriptor->flags = FD_SingleInstance | FD_Command;
    descriptor->menuOrder = NoOrder;
    descriptor->itemOrder = NoOrder;
    if (const DialogsFeatureEntry* entry = dialogsFeatureEntry(id))
        fill(*descriptor, *entry);
    return descriptor;
}
