/*
 * Keeps a widget's drawing in a pixmap and paints from it until it is marked stale or no longer
 * fits. invalidate clears the flag and schedules a repaint, which comes through paint to look,
 * where the rendering happens; adopt fills the same pixmap from outside. drawControlCell works
 * without the cache and chooses between the plain, disabled, focused and greyed cell.
 */
#include "widgets/controllook.h"

#include "utilities/imagehelpers.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

CLookCache::CLookCache(QWidget* widget)
    : widget_(widget)
{
}

void CLookCache::followFocus(const QColor* focusColour)
{
    // The address is kept, not the colour, so later colour changes count, and the QColor must live
    // as long as the filter is in use.
    focusColour_ = focusColour;
    widget_->installEventFilter(this);
}

bool CLookCache::eventFilter(QObject* watched, QEvent* event)
{
    const bool focusChange = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
    if (watched == widget_ && focusChange && focusColour_ && focusColour_->isValid())
        invalidate();
    return false;
}

void CLookCache::invalidate()
{
    valid_ = false;
    widget_->update();
}

const QPixmap& CLookCache::look(const Render& render)
{
    // An adopted pixmap of another size also fails this test and is rendered over at the next
    // paint.
    if (valid_ && pixmap_.size() == widget_->size())
        return pixmap_;
    // A widget of size 0 x 20 gets a 1 x 20 pixmap, since a painter cannot work on an empty one.
    pixmap_ = QPixmap(widget_->size().expandedTo(QSize(1, 1)));
    pixmap_.fill(Qt::transparent);
    QPainter painter(&pixmap_);
    painter.setPen(widget_->palette().color(widget_->foregroundRole()));
    painter.setBackground(widget_->palette().brush(widget_->backgroundRole()));
    painter.setFont(widget_->font());
    render(painter);
    painter.end();
    valid_ = true;
    return pixmap_;
}

void CLookCache::adopt(const QPixmap& pixmap)
{
    pixmap_ = pixmap;
    valid_ = true;
    widget_->update();
}

void CLookCache::paint(const Render& render)
{
    const QPixmap& pixmap = look(render);
    QPainter painter(widget_);
    painter.drawPixmap(0, 0, pixmap);
}

void drawControlCell(QPainter& painter, const QPixmap& image, const QSize& grid, int column, int row,
                     const CellLook& look)
{
    if (image.isNull() || grid.width() < 1 || grid.height() < 1)
        return;
    // Tested before the row range, so a disabled control draws its disabled row even when row is
    // outside the grid.
    if (!look.enabled && look.disabledRow >= 0) {
        NS_Utilities::drawPartialPixmap(painter, QPoint(column, look.disabledRow), image, grid, nullptr);
        return;
    }
    if (row < 0 || row >= grid.height())
        return;
    const bool focusLook = look.enabled && look.focused && look.focusColor.isValid();
    if (look.enabled && !focusLook) {
        NS_Utilities::drawPartialPixmap(painter, QPoint(column, row), image, grid, nullptr);
        return;
    }
    const QPixmap cell = image.copy(NS_Utilities::cellRect(image.size(), grid, QPoint(column, row)));
    const QImage changed = focusLook ? NS_Utilities::applyFocusHilite(look.focusColor, cell)
                                     : NS_Utilities::applyGreyTransformation(cell);
    painter.drawImage(0, 0, changed);
}
