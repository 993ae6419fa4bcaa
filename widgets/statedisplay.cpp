/*
 * Shows one row of an image whose rows lie below each other, and sizes the widgets to a single
 * row. The display reads its value from the model on a refresh, maps it to a row and repaints
 * through a cached look, which must be invalidated whenever the row may change. The switcher holds
 * its row index itself and changes it by call or by a press on a tab. Both take their size from
 * the image when Qt polishes them, after the properties have usually been set.
 */
#include "widgets/statedisplay.h"

#include "utilities/imagehelpers.h"
#include "utilities/systemhelpers.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr double MinimumTabWidth = 0.1;

} // namespace

// --- state display ----------------------------------------------------------------------

StateDisplayWidget::StateDisplayWidget(QWidget* parent, const char* name)
    : QFrame(parent)
    , CBoundControl(this)
{
    setObjectName(QString::fromLatin1(name));
    setNumDefaultKind(0);
    setUndoEnable(false);
    setFocusPolicy(Qt::ClickFocus);
}

// Detaches in the body because d_ and look_ are destroyed only after it, so both still exist
// during the call.
StateDisplayWidget::~StateDisplayWidget() { detachFromMemAPI(); }

// With boolean logic row 1 stands for a value equal to cmpValue and row 0 for any other; without
// it the value is the row. The result is clamped: of three rows, value 7 shows row 2 and NoValue
// shows row 0. No rows must be caught first, as the clamp would get an upper bound of -1.
int StateDisplayWidget::pixmapId(int value) const
{
    if (d_.nSubImages == 0)
        return -1;
    const int row = d_.booleanLogic ? (value == d_.cmpValue ? 1 : 0) : value;
    return std::clamp(row, 0, d_.nSubImages - 1);
}

void StateDisplayWidget::setValue(int value)
{
    // Calls from other threads are dropped, and an unchanged value keeps the cached look.
    if (!NS_Utilities::mainThreadRunning() || value == d_.value)
        return;
    d_.value = value;
    look_.invalidate();
}

void StateDisplayWidget::process(const uint8_t*, int operation, uint32_t)
{
    // The thread check comes last, so it is reached only for a refresh that the model can answer.
    if (operation != Refresh || !memAPIReady() || repostedOffGuiThread())
        return;
    // The value is read afresh from the model; the data passed with the call is not used.
    setValue(memAPI()->MAPI_getValue(element, parameter, instance, 0, nullptr));
}

void StateDisplayWidget::connectMemAPI()
{
    // Held up for the registration and the first refresh, and lowered again even when there is no
    // model, so that the count stays balanced.
    ++silentCounter();
    if (memAPIReady()) {
        // Observing starts before the first read, so a change between the two steps is still
        // reported.
        memAPI()->MAPI_registerObserver(this, observerKey(), nullptr);
        process(nullptr, Refresh, 0);
    }
    --silentCounter();
}

void StateDisplayWidget::paintEvent(QPaintEvent*)
{
    look_.paint([this](QPainter& p) {
        NS_Utilities::drawPartialPixmap(p, QPoint(0, pixmapId(d_.value)), d_.combinedImage,
                                        QSize(1, d_.nSubImages), nullptr);
    });
}

void StateDisplayWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        d_.pressed = true;
}

void StateDisplayWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs a left press seen by this widget first. Where the pointer is on release does
    // not matter.
    if (event->button() != Qt::LeftButton || !d_.pressed)
        return;
    d_.pressed = false;
    emit clicked(instance + firstInstance);
}

bool StateDisplayWidget::event(QEvent* event)
{
    const bool handled = QFrame::event(event);
    if (event->type() == QEvent::Polish) {
        // One row gives the size: an image of 20 by 60 with three rows makes a widget of 20 by 20.
        if (d_.nSubImages != 0 && !d_.combinedImage.isNull())
            setFixedSize(d_.combinedImage.width(), d_.combinedImage.height() / d_.nSubImages);
        look_.invalidate();
    }
    return handled;
}

// --- image switcher ---------------------------------------------------------------------

CPixmapSwitcher::CPixmapSwitcher(QWidget* parent, const char* name)
    : QLabel(parent)
{
    setObjectName(QString::fromLatin1(name));
    setScaledContents(false);
}

// An index out of range or already current changes nothing. Every path returns -1, so a change
// shows only through indexChanged or getCurrentImageID.
int CPixmapSwitcher::setCurrentImage(int index)
{
    if (index < 0 || index >= nSubImages_ || index == current_)
        return -1;
    current_ = index;
    if (usesPalleteBitmap_) {
        QPixmap row(combinedImage_.width(), combinedImage_.height() / std::max(1, nSubImages_));
        // A new pixmap has undefined content, which would show through the transparent parts of
        // the row.
        row.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the pixmap is copied into the brush.
            QPainter painter(&row);
            NS_Utilities::drawPartialPixmap(painter, QPoint(0, index), combinedImage_, QSize(1, nSubImages_), nullptr);
        }
        if (!row.isNull()) {
            QPalette background = palette();
            background.setBrush(backgroundRole(), QBrush(row));
            setPalette(background);
            setAutoFillBackground(true);
        }
    } else {
        update();
    }
    emit indexChanged(current_);
    return -1;
}

// Wraps after the last row: with three rows the order is 0, 1, 2, 0. A single row stays current
// and emits nothing.
void CPixmapSwitcher::toggleImage() { setCurrentImage(current_ + 1 >= nSubImages_ ? 0 : current_ + 1); }

// isHidden asks for the widget's own hidden flag, so this also toggles correctly while the parent
// is not shown.
void CPixmapSwitcher::toggleVisible() { setVisible(isHidden()); }

// Columns are categories and rows are images: 60 by 40 with three categories and two rows gives 20
// by 20. Counts below 1 keep the old size and avoid a division by zero.
void CPixmapSwitcher::updateDimensions()
{
    if (combinedImage_.isNull() || nImageCategories_ < 1 || nSubImages_ < 1)
        return;
    setFixedSize(combinedImage_.width() / nImageCategories_, combinedImage_.height() / nSubImages_);
}

void CPixmapSwitcher::setnSubImages(int n)
{
    if (n == nSubImages_)
        return;
    nSubImages_ = n;
    updateDimensions();
}

void CPixmapSwitcher::setnImageCategories(int n)
{
    if (n == nImageCategories_)
        return;
    nImageCategories_ = n;
    updateDimensions();
}

void CPixmapSwitcher::setUsesPalleteBitmap(bool uses)
{
    if (uses == usesPalleteBitmap_)
        return;
    usesPalleteBitmap_ = uses;
    updateDimensions();
}

void CPixmapSwitcher::paintEvent(QPaintEvent* event)
{
    // In this mode the row is already the background brush set by setCurrentImage, so the label's
    // own painting is enough.
    if (usesPalleteBitmap_) {
        QLabel::paintEvent(event);
        return;
    }
    if (nSubImages_ < 1)
        return;
    QPainter painter(this);
    const int cellHeight = combinedImage_.height() / nSubImages_;
    painter.drawPixmap(0, 0, combinedImage_, 0, current_ * cellHeight, combinedImage_.width(), cellHeight);
}

void CPixmapSwitcher::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The true asks for points strictly inside, so the border pixels of the area select nothing.
    if (tabbed_ && tabArea_.contains(at, true) && nSubImages_ != 0) {
        const double tabWidth = std::max(static_cast<double>(tabArea_.width()) / nSubImages_, MinimumTabWidth);
        // An area starting at 10 and 90 wide with three images has tabs of 30, so a press at 75
        // gives 65 / 30 and selects row 2.
        setCurrentImage(static_cast<int>((at.x() - tabArea_.left()) / tabWidth));
    }
    QLabel::mousePressEvent(event);
}

bool CPixmapSwitcher::event(QEvent* event)
{
    const bool handled = QLabel::event(event);
    if (event->type() == QEvent::Polish)
        updateDimensions();
    return handled;
}
