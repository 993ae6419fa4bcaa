/*
 * Builds and runs the open grid of a popup selector, a top-level popup window that lives for one
 * opening. The constructor reads columns, grouping, sizes and font from the owning popup once, so
 * these must be set before the grid is made. Pointer and keys move one shared hot position through
 * makeHot. A click, Space or Enter ends in customClose, which hands the chosen label position to
 * the owner and then asks the grid to close. Closing also schedules the grid's deletion, so it
 * cannot be opened a second time.
 */
#include "widgets/popupitem.h"

#include "utilities/systemhelpers.h"
#include "widgets/popup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

// --- cells ------------------------------------------------------------------------------

CPopupLabel::CPopupLabel(QWidget* grid, int position)
    : QPushButton(grid)
    , position_(position)
{
    connect(this, &QAbstractButton::clicked, this, &CPopupLabel::customPressed);
}

void CPopupLabel::customPressed() { emit customClose(this); }

void CPopupLabel::setLook(Look look)
{
    look_ = look;
    update();
}

// The earlier look is stored only on the step into Hot, so a repeated setHot(true) cannot store
// Hot itself and leave the cell lit for good. If setLook has changed a hot cell meanwhile,
// setHot(false) leaves the newer look alone.
void CPopupLabel::setHot(bool hot)
{
    if (hot && look_ != Hot) {
        beforeHot_ = look_;
        setLook(Hot);
    } else if (!hot && look_ == Hot) {
        setLook(beforeHot_);
    }
}

void CPopupLabel::enterEvent(QEnterEvent* event)
{
    // Asks the grid instead of lighting this cell directly, so that the cell lit before, perhaps
    // by a key, is put out.
    if (auto* grid = qobject_cast<CPopupItem*>(parentWidget()))
        grid->makeHot(position_);
    QPushButton::enterEvent(event);
}

void CPopupLabel::paintEvent(QPaintEvent*)
{
    const QPalette& normal = palette();
    QColor button = normal.color(QPalette::Button);
    QColor text = normal.color(QPalette::ButtonText);
    if (look_ == Hot) {
        button = normal.color(QPalette::Highlight);
        text = normal.color(QPalette::HighlightedText);
    } else if (look_ == Selected) {
        // A factor of 200 halves the brightness, which keeps the selected cell distinct from the
        // hot one although both start from the highlight colour.
        button = normal.color(QPalette::Highlight).darker(200);
        text = normal.color(QPalette::BrightText);
    }
    QPainter painter(this);
    painter.fillRect(rect(), button);
    painter.setPen(text);
    painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, this->text());
}

// --- the grid ---------------------------------------------------------------------------

CPopupItem::CPopupItem(CPopup* popup, const QStringList& labels)
    : QLabel(popup, Qt::Popup | Qt::WindowStaysOnTopHint)
    , labels_(labels)
    , popup_(popup)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    setAlignment(Qt::AlignCenter);
    setMouseTracking(true);
    build();
}

void CPopupItem::build()
{
    rows_ = PopupGrid::layOut(labels_, popup_->columnsCount(), popup_->groupingRules());
    const int columns = rows_.empty() ? 1 : static_cast<int>(rows_.front().size());
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(popup_->cellMargin(), popup_->cellMargin(), popup_->cellMargin(), popup_->cellMargin());
    layout->setSpacing(popup_->cellSpacing());
    // Indexed by label position, not by place in the grid. A label the layout did not place would
    // stay null, so users of cell() check its result.
    cells_.assign(labels_.size(), nullptr);
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        for (int c = 0; c < columns; ++c) {
            const int position = rows_[r][c];
            if (position < 0)
                continue;
            auto* cell = new CPopupLabel(this, position);
            cell->ensurePolished();
            cell->setFixedSize(popup_->labelSize());
            cell->setFont(popup_->font());
            cell->setText(labels_[position]);
            connect(cell, &CPopupLabel::customClose, this, [this](CPopupLabel* chosen) { customClose(chosen, true); });
            layout->addWidget(cell, r, c);
            cells_[position] = cell;
        }
    }
}

CPopupLabel* CPopupItem::cell(int position) const
{
    return (position >= 0 && position < static_cast<int>(cells_.size())) ? cells_[position] : nullptr;
}

// The old cell is put out before the new one is lit, so calling this with the current position
// still ends with that cell hot. A position without a cell just clears the mark.
void CPopupItem::makeHot(int position)
{
    if (CPopupLabel* previous = cell(hot_))
        previous->setHot(false);
    hot_ = position;
    if (CPopupLabel* now = cell(hot_))
        now->setHot(true);
}

void CPopupItem::popup()
{
    move(popup_->mapToGlobal(QPoint(0, popup_->height() - 1)));
    for (CPopupLabel* c : cells_)
        c->setLook(c->position() == selected_ ? CPopupLabel::Selected : CPopupLabel::Normal);
    adjustPositionToRect();
}

void CPopupItem::adjustPositionToRect()
{
    // The window is shown before it is measured, because frameGeometry() is reliable only once the
    // layout has given the grid its size.
    show();
    const QPoint corner = popup_->mapToGlobal(QPoint(0, popup_->height() - 1));
    move(corner);
    const QScreen* screen = popup_->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect grid = frameGeometry();
    if (area.contains(grid, true))
        return;
    // Shifts the grid back by its overhang: with a screen area ending at x 1919 and a grid from
    // 1800 to 1999, dx is 1919 - 1999 = -80 and the grid moves to 1720.
    int dx = 0, dy = 0;
    if (grid.left() < area.left())
        dx = area.left() - grid.left();
    if (grid.right() > area.right())
        dx = area.right() - grid.right();
    if (grid.top() < area.top())
        dy = area.top() - grid.top();
    if (grid.bottom() > area.bottom())
        dy = area.bottom() - grid.bottom();
    // A grid larger than the screen would now start beyond the left or top edge. Those edges win:
    // a grid 2000 wide at x 100 first gets dx -180, which would put it at -80, so dx becomes -100
    // and it starts at 0.
    const QPoint p = pos();
    if (p.x() + dx < area.left())
        dx = area.left() - grid.left();
    if (p.y() + dy < area.top())
        dy = area.top() - grid.top();
    if (dx || dy)
        move(p + QPoint(dx, dy));
}

void CPopupItem::customClose(CPopupLabel* chosen, bool)
{
    chosen->setLook(CPopupLabel::Selected);
    // Told apart by position, so that two cells of one text are two choices.
    const int choice = chosen->position();
    selected_ = choice;
    // The owner's reaction to the choice may delete this grid, so members are touched afterwards
    // only if the guard still holds.
    QPointer<CPopupItem> guard(this);
    popup_->setSelectionConfirm(choice);
    if (guard)
        cancelClose();
}

void CPopupItem::cancelClose()
{
    if (NS_Utilities::mainThreadRunning())
        close();
}

void CPopupItem::closeEvent(QCloseEvent* event)
{
    // The button was pressed to open the grid; it is released when the grid goes.
    if (!released_) {
        // Set before the event is sent, so that a second close event, even one caused by the
        // owner's handler, sends no further release.
        released_ = true;
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), popup_->mapToGlobal(QPointF(0, 0)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(popup_, &release);
    }
    QLabel::closeEvent(event);
    // Deferred, because callers such as customClose and Qt's own close handling are still running
    // in this object.
    deleteLater();
}

void CPopupItem::updateSelected(int position)
{
    if (CPopupLabel* previous = cell(selected_))
        previous->setLook(CPopupLabel::Normal);
    selected_ = position;
    if (CPopupLabel* now = cell(selected_))
        now->setLook(CPopupLabel::Selected);
}

// Walks a column in the given direction, which must be 1 or -1, and goes on in the neighbouring
// column at the end, skipping empty cells. With rows 0 1 2 and 3 4 -1, Down from 2 meets the empty
// cell, wraps to the top of the first column and returns 0; Up from 0 wraps to the last column,
// skips the same cell and returns 2.
int CPopupItem::stepVertically(int from, int direction) const
{
    const int rowCount = static_cast<int>(rows_.size());
    if (rowCount == 0)
        return -1;
    const int columns = static_cast<int>(rows_.front().size());
    int r = 0, c = 0;
    for (int i = 0; i < rowCount; ++i)
        for (int j = 0; j < columns; ++j)
            if (rows_[i][j] == from) {
                r = i;
                c = j;
            }
    // As many steps as there are cells visit each once, the starting cell last, so the loop ends
    // even when a single label is left to find.
    for (int step = 0; step < rowCount * columns; ++step) {
        r += direction;
        if (r < 0) {
            r = rowCount - 1;
            c = (c - 1 + columns) % columns;
        } else if (r >= rowCount) {
            r = 0;
            c = (c + 1) % columns;
        }
        if (rows_[r][c] >= 0)
            return rows_[r][c];
    }
    return -1;
}

void CPopupItem::keyPressEvent(QKeyEvent* event)
{
    const int count = labels_.size();
    if (count == 0) {
        QLabel::keyPressEvent(event);
        return;
    }
    // Without a hot cell the keys start from the selected one. If neither is set, from is -1: Left
    // then goes to the last label and Right to the first.
    const int from = hot_ >= 0 ? hot_ : selected_;
    int to = -1;
    switch (event->key()) {
    case Qt::Key_Left:
        to = from <= 0 ? count - 1 : from - 1;
        break;
    case Qt::Key_Right:
        to = (from < 0 || from >= count - 1) ? 0 : from + 1;
        break;
    case Qt::Key_Up:
        to = stepVertically(from, -1);
        break;
    case Qt::Key_Down:
        to = stepVertically(from, 1);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Confirms the hot cell only; with nothing hot the key is swallowed and the grid stays
        // open.
        if (CPopupLabel* c = cell(hot_))
            customClose(c, true);
        return;
    default:
        // Escape arrives here: the base class closes a popup window on the cancel key.
        QLabel::keyPressEvent(event);
        return;
    }
    if (to >= 0 && to < count)
        makeHot(to);
}
