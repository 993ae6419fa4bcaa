#pragma once
// The grid of the detail views' pages: eight cells to a row, each 76 x 68 pixels.
#include <QPoint>

namespace DetailGrid {

constexpr int Columns = 8;
constexpr int CellWidth = 76;
constexpr int CellHeight = 68;

// The origin of cell n on its page frame.
constexpr QPoint cellOrigin(int n)
{
    return QPoint(CellWidth * (n % Columns), CellHeight * (n / Columns));
}

} // namespace DetailGrid
