#pragma once
// Counts the add-on records of the process per library. Qt keeps one handle per library
// file for all its QLibrary objects, so one object's unload would take the library from
// under another editor's add-ons: only the last user unloads.
#include <QLibrary>

namespace LibraryUses {

void add(const QLibrary& library);
// Unloads the library unless another user still holds it.
void release(QLibrary& library);

} // namespace LibraryUses
