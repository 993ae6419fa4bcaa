#pragma once
// The geometry of a window that reopens from a saved layout, whatever the layout holds.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace LayoutGeometry {

// The saved rectangle at its top-left corner, with a width and a height that a window can
// take (1 to QWIDGETSIZE_MAX), however far apart its corners lie.
QRect bounded(const QRect& saved);

// The position nearest to the saved one at which a frame of that size lies inside an area of
// that size; a frame wider or taller than the area starts at its left or top edge.
QPoint inside(const QPoint& saved, const QSize& frame, const QSize& area);

} // namespace LayoutGeometry
