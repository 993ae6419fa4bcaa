#pragma once
// The list of the arpeggio and wave dialogs: the display texts of a parameter's values,
// each entry keeping its value, as values without a text are left out.
#include "addons/dialogs/voices/parameteraddress.h"

class IMemAPI;
class QListWidget;

namespace ValueList {

// No list holds more entries than this, whatever range a parameter claims.
constexpr int kMaxEntries = 16384;

// Refills the list, its signals blocked, with the texts of the values from `first` to
// `last` that have one, and makes the entry of `selected` current (the first entry when
// none has that value).
void fill(QListWidget* list, IMemAPI* api, const ParameterAddress& address, int first, int last, int selected);
// One entry of its own (the arpeggio list's "No Type").
void fillOne(QListWidget* list, const QString& text, int value);
// The value of the current entry; false when there is none.
bool currentValue(const QListWidget* list, int* value);

} // namespace ValueList
