#pragma once
// The drawing of the common-detail window's panels.
#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

namespace WidgetImages {

// A cell of a detail page's grid that holds controls; a wide cell's controls reach into
// the next cell.
struct DetailCell {
    int number;
    bool wide = false;
};
// A common-detail page with plates under its cells' controls and captions; the title is
// shown in the middle of a page without cells.
QImage paintCommonDetailPage(const QSize& size, const std::vector<DetailCell>& cells, const QString& title = {});
// The common-detail tab header.
QImage paintCommonDetailHeader(const QSize& size);

} // namespace WidgetImages
