/*
 * Gives names to parameters of the normal, drum and plug-in voice blocks and gathers them in a
 * registry. Each table serves one block and pairs a name with the numbers that locate the
 * parameter. BuildVoiceNameRegistry enters the tables under the names by which they are looked up.
 * A table closes with a row whose name is null, so code that walks the rows can stop there without
 * knowing their count.
 */
#include "console/map/voicenametables.h"

// The voice blocks' parameters that views, dialogs and notifiers name; the voice map
// holds the same blocks as the multi map.
namespace {
// The ten name positions fill parameters 0x00 to 0x09 without a gap, and the category follows at
// 0x0A. The drum and plug-in tables repeat this layout under 0x4800 and 0x4D00. New rows belong
// above the null row, since a walk that stops there would miss those below it.
const NameRegistryRow kNormalCommonExtraRows[] = {
    {"kNrmComVoiceName1", 0x4100, 0x00, 0, 1},
    {"kNrmComVoiceName2", 0x4100, 0x01, 0, 1},
    {"kNrmComVoiceName3", 0x4100, 0x02, 0, 1},
    {"kNrmComVoiceName4", 0x4100, 0x03, 0, 1},
    {"kNrmComVoiceName5", 0x4100, 0x04, 0, 1},
    {"kNrmComVoiceName6", 0x4100, 0x05, 0, 1},
    {"kNrmComVoiceName7", 0x4100, 0x06, 0, 1},
    {"kNrmComVoiceName8", 0x4100, 0x07, 0, 1},
    {"kNrmComVoiceName9", 0x4100, 0x08, 0, 1},
    {"kNrmComVoiceName10", 0x4100, 0x09, 0, 1},
    {"kNrmComCategory", 0x4100, 0x0A, 0, 1},
    {nullptr, 0xFFFF, 0xFF, 0xFF, 0xFF},
};

const NameRegistryRow kNormalElementRows[] = {
    {"kNrmElmWaveBank", 0x0044, 0x00, 0, 1},
    {"kNrmElmWaveNumber", 0x0044, 0x01, 0, 1},
    {nullptr, 0xFFFF, 0xFF, 0xFF, 0xFF},
};

const NameRegistryRow kNormalAuditionRows[] = {
    {"kNrmAudPhraseNumber", 0x4500, 0x00, 0, 1},
    {nullptr, 0xFFFF, 0xFF, 0xFF, 0xFF},
};

// The key-off row carries the numbers 0x47 and 0x01, which CSynthMemory::GetParamName also uses to
// decide whether a drum key shows its parameter names. A change to one has to be matched in the
// other.
const NameRegistryRow kDrumKeyAssignRows[] = {
    {"kDrmKeyAsnKeyOff", 0x0047, 0x01, 0, 1},
    {"kDrmKeyAsnCoarse", 0x0047, 0x06, 0, 1},
    {nullptr, 0xFFFF, 0xFF, 0xFF, 0xFF},
};

const NameRegistryRow kDrumCommonExtraRows[] = {
    {"kDrmComVoiceName1", 0x4800, 0x00, 0, 1},
    {"kDrmComVoiceName2", 0x4800, 0x01, 0, 1},
    {"kDrmComVoiceName3", 0x4800, 0x02, 0, 1},
    {"kDrmComVoiceName4", 0x4800, 0x03, 0, 1},
    {"kDrmComVoiceName5", 0x4800, 0x04, 0, 1},
    {"kDrmComVoiceName6", 0x4800, 0x05, 0, 1},
    {"kDrmComVoiceName7", 0x4800, 0x06, 0, 1},
    {"kDrmComVoiceName8", 0x4800, 0x07, 0, 1},
    {"kDrmComVoiceName9", 0x4800, 0x08, 0, 1},
    {"kDrmComVoiceName10", 0x4800, 0x09, 0, 1},
    {"kDrmComCategory", 0x4800, 0x0A, 0, 1},
    {nullptr, 0xFFFF, 0xFF, 0xFF, 0xFF},
};

// The number 0x4A is also the element that CSynthMemory treats as a drum key when it hides names.
const NameRegistryRow kDrumKeyRows[] = {
    {"kDrmKeyWaveBank", 0x004A, 0x00, 0, 1},
    {"kDrmKeyWaveNumber", 0x004A, 0x01, 0, 1},
    {nullptr, 0xFFFF, 0xFF, 0xFF, 0xFF},
};

const NameRegistryRow kDrumAuditionRows[] = {
    {"kDrmAudPhraseNumber", 0x4B00, 0x00, 0, 1},
    {nullptr, 0xFFFF, 0xFF, 0xFF, 0xFF},
};

const NameRegistryRow kPluginCommonRows[] = {
    {"kPlgComBoard", 0x4C00, 0x00, 0, 1},
    {nullptr, 0xFFFF, 0xFF, 0xFF, 0xFF},
};

const NameRegistryRow kPluginCommonExtraRows[] = {
    {"kPlgComVoiceName1", 0x4D00, 0x00, 0, 1},
    {"kPlgComVoiceName2", 0x4D00, 0x01, 0, 1},
    {"kPlgComVoiceName3", 0x4D00, 0x02, 0, 1},
    {"kPlgComVoiceName4", 0x4D00, 0x03, 0, 1},
    {"kPlgComVoiceName5", 0x4D00, 0x04, 0, 1},
    {"kPlgComVoiceName6", 0x4D00, 0x05, 0, 1},
    {"kPlgComVoiceName7", 0x4D00, 0x06, 0, 1},
    {"kPlgComVoiceName8", 0x4D00, 0x07, 0, 1},
    {"kPlgComVoiceName9", 0x4D00, 0x08, 0, 1},
    {"kPlgComVoiceName10", 0x4D00, 0x09, 0, 1},
    {"kPlgComCategory", 0x4D00, 0x0A, 0, 1},
    {nullptr, 0xFFFF, 0xFF, 0xFF, 0xFF},
};

const NameRegistryRow kPluginAuditionRows[] = {
    {"kPlgAudPhraseNumber", 0x4F00, 0x00, 0, 1},
    {nullptr, 0xFFFF, 0xFF, 0xFF, 0xFF},
};

}  // namespace

// Builds a new registry on each call and returns it by value. The tables themselves have static
// storage, so they outlast the registry. A key is the name of its table without the ending Rows,
// and a new table can be found only once it has a line here.
MixNameRegistry BuildVoiceNameRegistry()
{
    MixNameRegistry registry;
    registry.emplace("kNormalCommonExtra", kNormalCommonExtraRows);
    registry.emplace("kNormalElement", kNormalElementRows);
    registry.emplace("kNormalAudition", kNormalAuditionRows);
    registry.emplace("kDrumKeyAssign", kDrumKeyAssignRows);
    registry.emplace("kDrumCommonExtra", kDrumCommonExtraRows);
    registry.emplace("kDrumKey", kDrumKeyRows);
    registry.emplace("kDrumAudition", kDrumAuditionRows);
    registry.emplace("kPluginCommon", kPluginCommonRows);
    registry.emplace("kPluginCommonExtra", kPluginCommonExtraRows);
    registry.emplace("kPluginAudition", kPluginAuditionRows);
    return registry;
}
