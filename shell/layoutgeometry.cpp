/*
 * Turns saved window geometry into sizes and positions that can be used, by clamping each axis
 * separately.
 */
#include "shell/layoutgeometry.h"

#include <QWidget>

#include <algorithm>

namespace {

int boundedExtent(int first, int last)
{
    // Computed in 64 bits, as corners far apart would overflow an int.
    const qint64 extent = qint64(last) - qint64(first) + 1;
    return int(std::clamp<qint64>(extent, 1, QWIDGETSIZE_MAX));
}

int boundedStart(int saved, int extent, int room)
{
    // Saved 900, extent 300, room 1000 gives 700.
    return std::clamp(saved, 0, std::max(0, room - extent));
}

} // namespace

QRect LayoutGeometry::bounded(const QRect& saved)
{
    return QRect(saved.topLeft(),
                 QSize(boundedExtent(saved.left(), saved.right()), boundedExtent(saved.top(), saved.bottom())));
}

QPoint LayoutGeometry::inside(const QPoint& saved, const QSize& frame, const QSize& area)
{
    return QPoint(boundedStart(saved.x(), frame.width(), area.width()),
                  boundedStart(saved.y(), frame.height(), area.height()));
}
