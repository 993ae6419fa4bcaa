#pragma once
// Lists of a definition file: a section with "size" N and rows "0" to N-1.
#include "console/definitions/inifilejob.h"

#include <QByteArray>

#include <vector>

inline constexpr int kDefinitionRowSize = 512;
// Section names are kept in 64-byte slots: at most 63 characters.
inline constexpr int kSectionNameSlot = 64;

// Selects `section` (without a parent) and reads its "size"; false when either is
// missing or the size is negative.
RACK_XDK21_CONSOLE_EXPORT bool SelectList(CIniFileJob& job, const char* section, int* count);
// Row `i` of the selected section.
RACK_XDK21_CONSOLE_EXPORT bool ReadRow(const CIniFileJob& job, int i, char (&row)[kDefinitionRowSize]);
// The rows of list `section` as names of further sections; false for a missing row
// or a name longer than a slot holds.
RACK_XDK21_CONSOLE_EXPORT bool ReadNameList(CIniFileJob& job, const char* section, std::vector<QByteArray>* names);
