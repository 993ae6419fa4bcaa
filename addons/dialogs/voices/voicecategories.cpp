// The voice category table.
#include "addons/dialogs/voices/voicecategories.h"

namespace {

// Keeps a fixed table whose row number is the category's combo index. Lookups by index share one
// range check and give a null string outside the table, while the lookup by code scans the rows
// from the top.
struct Category {
    const char* name;
    const char* code;
};

constexpr Category kCategories[VoiceCategories::kCount] = {
    {"-------", "--"},         {"A.Piano", "Ap"},       {"Keyboard", "Kb"},       {"Organ", "Or"},
    {"Guitar/Plucked", "Gt"},  {"Bass", "Ba"},          {"Strings", "St"},        {"Brass", "Br"},
    {"Reed/Pipe", "Rp"},       {"Syn.Lead", "Ld"},      {"Syn.Pad/Choir", "Pd"},  {"Syn.Comp", "Sc"},
    {"Chromatic Perc", "Cp"},  {"Drum/Perc", "Dr"},     {"Sound Effect", "Se"},   {"Musical FX", "Me"},
    {"Combination", "Co"},
};

bool inRange(int index)
{
    return index >= 0 && index < VoiceCategories::kCount;
}

} // namespace

namespace VoiceCategories {

QString name(int index)
{
    return inRange(index) ? QString::fromLatin1(kCategories[index].name) : QString();
}

QString code(int index)
{
    return inRange(index) ? QString::fromLatin1(kCategories[index].code) : QString();
}

// The comparison is exact and case-sensitive: "Ap" gives 1, "ap" gives 17. As code(17) is empty,
// callers can pass the result on unchecked.
int indexOfCode(const QString& code)
{
    for (int i = 0; i < kCount; ++i) {
        if (code == QLatin1String(kCategories[i].code))
            return i;
    }
    return kCount;
}

} // namespace VoiceCategories
