#pragma once
// The 17 voice categories of the voice lists, in combo order: name and two-letter code.
#include <QString>

namespace VoiceCategories {

constexpr int kCount = 17;

// "-------", "A.Piano", ... "Combination"; empty for an index outside 0 to 16.
QString name(int index);
// "--", "Ap", ... "Co"; empty outside 0 to 16.
QString code(int index);
// The index of a code, kCount when it is not one of them.
int indexOfCode(const QString& code);

} // namespace VoiceCategories
