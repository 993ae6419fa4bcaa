#pragma once
// The cached look of a control, rendered once per state change into a pixmap of the
// control's size and drawn by its paintEvent; and the general rule for drawing one cell
// of a combined image with the disabled and focused looks.
#include "rack_xdk21_widgets_export.h"

#include <QColor>
#include <QObject>
#include <QPixmap>

#include <functional>

class QPainter;
class QWidget;

class RACK_XDK21_WIDGETS_EXPORT CLookCache : public QObject {
    Q_OBJECT
public:
    using Render = std::function<void(QPainter&)>;

    explicit CLookCache(QWidget* widget);
    // Rebuilds the look on focus in and out while the colour is valid.
    void followFocus(const QColor* focusColour);

    // Marks the look for rebuilding and schedules a repaint.
    void invalidate();
    bool isValid() const { return valid_; }
    // The look, rebuilt first when marked or when the widget changed its size.
    const QPixmap& look(const Render& render);
    // Takes a look made elsewhere (shared by controls of one cache server).
    void adopt(const QPixmap& pixmap);
    // Takes the given look, or marks the look for rebuilding without one.
    void rebuild(const QPixmap* given) { given ? adopt(*given) : invalidate(); }
    // Draws the look on the widget; inside the widget's paintEvent.
    void paint(const Render& render);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* widget_;
    const QColor* focusColour_ = nullptr;
    QPixmap pixmap_;
    bool valid_ = false;
};

// How a cell is to be drawn: which row stands for disabled (-1: none, then the cell is
// greyed), and the focus look.
struct CellLook {
    bool enabled = true;
    bool focused = false;
    QColor focusColor;
    int disabledRow = -1;
};

// Draws cell (column, row) of image seen as grid at the origin, by the rule above. A grid
// without cells, an empty image or a row outside the grid draws nothing.
RACK_XDK21_WIDGETS_EXPORT void drawControlCell(QPainter& painter, const QPixmap& image, const QSize& grid, int column,
                                               int row, const CellLook& look);
