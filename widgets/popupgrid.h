#pragma once
// How the popup selector lays its choices out: groups of labels (by a common prefix or by
// explicit counts), each starting a new row, rows filled evenly up to the column count.
#include "rack_xdk21_widgets_export.h"

#include <QStringList>

#include <vector>

namespace PopupGrid {

struct Grouping {
    bool enabled = true;
    int matchCount = 1;                // prefix length that keeps labels in one group
    std::vector<unsigned short> sizes; // explicit group sizes by group number
};

// Rows of `columns` entries, each a label position or -1 for an empty cell. Fewer than one
// column counts as one; a group size beyond the labels left ends at the last label.
RACK_XDK21_WIDGETS_EXPORT std::vector<std::vector<int>> layOut(const QStringList& labels, int columns,
                                                               const Grouping& grouping);
// The group sizes of a ";"-separated text of counts.
RACK_XDK21_WIDGETS_EXPORT std::vector<unsigned short> parseGroupSizes(const QString& text);

} // namespace PopupGrid
