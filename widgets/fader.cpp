/*
 * Places, draws and reports a slider whose value belongs to a memory parameter. Positions and
 * values are converted by the memory API when it is ready and answers S_OK, otherwise by the
 * slider's own range, with flipping and right-to-left layout added here. A changed value passes
 * through valueChange, which writes it to the memory, sends its text and marks the cached look;
 * the next paint then draws the background and the thumb at sliderStart.
 */
#include "widgets/fader.h"

#include "utilities/imagehelpers.h"
#include "widgets/deferredcall.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

namespace {

constexpr int FaderMaximum = 1023;

// Callers compute in long long, so extreme values cannot overflow: negating INT_MIN gives
// 2147483648, which is cut to 2147483647.
int clampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

CFader::CFader(QWidget* parent, const char* name)
    : CSlider(0, FaderMaximum, 10, 0, Qt::Vertical, parent, name)
    , CBoundControl(this)
    , deferredText_(new CDeferredCall(this, "deferredText", BlockedTextDelayMs, [this] { emit_textualValueChange(); }))
{
    setFocusPolicy(Qt::WheelFocus);
    look_.followFocus(&focusColor_);
}

CFader::~CFader() { detachFromMemAPI(); }

// --- geometry ---------------------------------------------------------------------------

QRect CFader::thumbCell() const
{
    // nSubImages_ can be 0, as its setter masks the number, and must not become the divisor.
    const int rows = std::max(1, nSubImages_);
    return QRect(0, 0, thumbImage_.width(), thumbImage_.height() / rows);
}

QRect CFader::sliderRect() const
{
    if (thumbImage_.isNull())
        return CSlider::sliderRect();
    const QPoint at = orientation() == Qt::Vertical ? QPoint(0, sliderStart()) : QPoint(sliderStart(), 0);
    return thumbCell().translated(at);
}

int CFader::getSlideLength() const
{
    const QRect r = sliderRect();
    return orientation() == Qt::Vertical ? r.height() : r.width();
}

int CFader::getSlideThickness() const
{
    const QRect r = sliderRect();
    return orientation() == Qt::Vertical ? r.width() : r.height();
}

int CFader::available() const
{
    const int length = orientation() == Qt::Vertical ? height() : width();
    // The travel of the thumb: a vertical fader 200 high with a thumb 30 high has 170 positions to
    // move through. A thumb longer than the fader gives 0, not a negative span.
    return std::max(0, length - getSlideLength());
}

QSize CFader::sizeHint() const
{
    const QSize cell = thumbCell().size();
    return orientation() == Qt::Vertical ? QSize(cell.width(), 4 * cell.height())
                                         : QSize(4 * cell.width(), cell.height());
}

// Mirrors a value by the kind of range. From 0 to 1023, 1000 becomes 23; a range across zero, such
// as -12 to 12, changes the sign, so 5 becomes -5; a range that ends at zero or below, such as -60
// to 0, turns -10 into 10 - 60 = -50.
int CFader::applyFlipedTransformation(int value, int minValue, int maxValue) const
{
    if (!flipValues_)
        return value;
    if (maxValue > 0 && minValue >= 0)
        return clampToInt(static_cast<long long>(maxValue) - value);
    if (maxValue > 0)
        return clampToInt(-static_cast<long long>(value));
    return clampToInt(-static_cast<long long>(value) - std::llabs(static_cast<long long>(maxValue) - minValue));
}

int CFader::positionFromValue(int value) const
{
    if (memAPIReady()) {
        int32_t position = available();
        // The variable goes in holding the travel and comes back holding the position. Here the
        // flip is applied to the resulting pixels; in the fallback below it is applied to the
        // value before the conversion.
        if (memAPI()->MAPI_positionFromValue(&position, element, parameter, value) == S_OK)
            return applyFlipedTransformation(position, 0, available());
    }
    const int span = available();
    const int position =
        CRangeControl::positionFromValue(applyFlipedTransformation(value, minValue(), maxValue()), span);
    // Right-to-left layout is mirrored only on this path: with a span of 170, position 30 becomes
    // 140.
    return (orientation() == Qt::Horizontal && QApplication::isRightToLeft()) ? span - position : position;
}

int CFader::valueFromPosition(int position) const
{
    if (memAPIReady()) {
        int32_t value = available();
        // The position is flipped before the API sees it, the reverse of the order in
        // positionFromValue.
        if (memAPI()->MAPI_valueFromPosition(&value, element, parameter,
                                             applyFlipedTransformation(position, 0, available()))
            == S_OK)
            return value;
    }
    // Undoes the fallback of positionFromValue step by step: first the right-to-left mirror, then
    // the flip.
    int value = CRangeControl::valueFromPosition(position, available());
    if (orientation() == Qt::Horizontal && QApplication::isRightToLeft())
        value = maxValue() - value + minValue();
    return applyFlipedTransformation(value, minValue(), maxValue());
}

// --- value ------------------------------------------------------------------------------

void CFader::valueChange()
{
    CSlider::valueChange();
    if (memAPIReady()) {
        // During a refresh the control is silent and this writes nothing, but the text and the
        // look below still follow the new value.
        writeUserValue(value());
        // With signals blocked the text would be lost, so it is tried again after the delay; if
        // they are still blocked then, it is dropped.
        if (signalsBlocked())
            deferredText_->start();
        else
            emit_textualValueChange();
    }
    updateErasePixmap();
}

void CFader::emit_textualValueChange()
{
    if (signalsBlocked())
        return;
    const QString text = memAPIReady() ? valueText(value(), tableId_, nullptr, 0, false) : QString::number(value());
    tip_.showText(text);
    emit textualValueChange(text);
}

void CFader::acceptNum(double number)
{
    int v = 0;
    if (valueOfTypedNumber(number, tableId_, &v))
        setValue(v);
}

void CFader::setNumberToolTip(bool on)
{
    tip_.setEnabled(on);
    if (on)
        emit_textualValueChange();
}

void CFader::useDisabledImage(bool use)
{
    if (use == useDisabledImage_)
        return;
    useDisabledImage_ = use;
    updateErasePixmap();
}

void CFader::setPixmap(const QPixmap& pixmap)
{
    pixmap_ = pixmap;
    updateErasePixmap();
}

// --- look -------------------------------------------------------------------------------

void CFader::drawBackground(QPainter& painter)
{
    if (!pixmap_.isNull()) {
        painter.drawPixmap(0, 0, pixmap_);
        return;
    }
    // The parent's background shows through, from the parent's origin.
    const QWidget* parent = parentWidget();
    const QBrush brush = parent ? parent->palette().brush(parent->backgroundRole()) : QBrush();
    if (parent && !brush.texture().isNull()) {
        // A fader at 40, 10 draws the texture at -40, -10, so the piece that lies under the fader
        // lands on its own origin.
        painter.drawPixmap(-x(), -y(), brush.texture());
        return;
    }
    painter.fillRect(rect(), painter.background().color());
}

void CFader::repaintScreenPrimitive(QPainter& painter)
{
    drawBackground(painter);
    const QPoint at = orientation() == Qt::Vertical ? QPoint(0, sliderStart()) : QPoint(sliderStart(), 0);
    const int rows = std::max(1, nSubImages_);
    // The focus look comes first: it is made from the top cell and wins over useDisabledImage_.
    if (focusColor_.isValid() && hasFocus()) {
        const QPixmap normal = thumbImage_.copy(thumbCell());
        painter.drawImage(at, NS_Utilities::applyFocusHilite(focusColor_, normal));
        return;
    }
    // The last row stands for disabled: row 2 of three. With a single row both states draw the
    // same cell.
    const int row = (!isEnabled() || useDisabledImage_) ? rows - 1 : 0;
    NS_Utilities::drawPartialPixmap(painter, QPoint(0, row), thumbImage_, QSize(1, rows), &at);
}

void CFader::updateErasePixmap(QPixmap* pixmap) { look_.rebuild(pixmap); }

void CFader::paintEvent(QPaintEvent*)
{
    look_.paint([this](QPainter& p) { repaintScreenPrimitive(p); });
}

bool CFader::event(QEvent* event)
{
    const bool handled = CSlider::event(event);
    // The base class has handled the event by now, so the look and the text are rebuilt from the
    // polished state.
    if (event->type() == QEvent::Polish) {
        updateErasePixmap();
        emit_textualValueChange();
    }
    if (event->type() == QEvent::EnabledChange)
        updateErasePixmap();
    return handled;
}

// Accepted without calling the slider's own handler, so a double click neither acts here nor
// travels on to the parent.
void CFader::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
