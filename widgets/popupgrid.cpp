/*
 * Splits the labels into groups and spreads each group over rows of a fixed number of columns; the
 * rows hold label positions, with -1 in unused cells.
 */
#include "widgets/popupgrid.h"

#include <algorithm>

namespace PopupGrid {

namespace {

// Sizes of the groups in label order.
std::vector<int> groupSizes(const QStringList& labels, const Grouping& grouping)
{
    const int count = labels.size();
    if (!grouping.enabled)
        return count ? std::vector<int>{count} : std::vector<int>{};
    std::vector<int> sizes;
    int current = 0;
    for (int p = 0; p < count;) {
        const size_t group = sizes.size();
        // Once the list runs out, its last size goes on: 3 and 2 split eight labels into 3, 2, 2,
        // 1. A size of 0 groups by common prefix instead.
        if (group < grouping.sizes.size())
            current = grouping.sizes[group];
        int size = current;
        if (size <= 0) {
            const QString prefix = labels[p].left(std::max(grouping.matchCount, 1));
            size = 1;
            while (p + size < count && labels[p + size].startsWith(prefix))
                ++size;
        }
        size = std::min(size, count - p);
        sizes.push_back(size);
        p += size;
    }
    return sizes;
}

int ceilDiv(int a, int b) { return (a + b - 1) / b; }

} // namespace

std::vector<std::vector<int>> layOut(const QStringList& labels, int columns, const Grouping& grouping)
{
    columns = std::max(columns, 1);
    std::vector<std::vector<int>> rows;
    int position = 0;
    for (const int size : groupSizes(labels, grouping)) {
        int remaining = size;
        for (int rowsLeft = ceilDiv(size, columns); rowsLeft > 0; --rowsLeft) {
            // Rows are evened out rather than filled: 13 labels in 12 columns make rows of 7 and
            // 6.
            const int cells = ceilDiv(remaining, rowsLeft);
            std::vector<int> row(columns, -1);
            for (int c = 0; c < cells; ++c)
                row[c] = position++;
            remaining -= cells;
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::vector<unsigned short> parseGroupSizes(const QString& text)
{
    std::vector<unsigned short> sizes;
    // Text that is not a number, or is above 65535, becomes 0, which groupSizes takes as grouping
    // by prefix.
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        sizes.push_back(static_cast<unsigned short>(part.trimmed().toUShort()));
    return sizes;
}

} // namespace PopupGrid
