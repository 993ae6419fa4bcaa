/*
 * Turns mouse, wheel and key input and typed numbers into values of the range, and keeps the
 * painted text in step with them. The handlers end in setValue(), addLine() and the like;
 * valueChange() then offers the value to the model, rebuilds the text and emits valueChanged().
 * Values from the model come in through process() and applyValue(). Both ways use refreshText(),
 * which stores the string and invalidates the cached look. A drag rests on what mousePressEvent()
 * recorded, so moves and releases without it change no value.
 */
#include "widgets/textslider.h"

#include "utilities/numberformat.h"
#include "utilities/numedit.h"
#include "widgets/editorlookups.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {

const QColor GreyText(128, 128, 128);
const char* const DefaultEditFormat = "%.1f";
// Ranges from here on move ten and a hundred times as fast.
constexpr long long TenfoldRange = 127;
constexpr long long HundredfoldRange = 1000;

// A 16 x 16 arrow cursor: a white triangle with a black outline, pointing up in rows 3 to 7
// or down in rows 8 to 12, hot spot at the centre.
QCursor arrowCursor(bool down)
{
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QPolygon up({QPoint(8, 3), QPoint(12, 7), QPoint(4, 7)});
    const QPolygon downward({QPoint(4, 8), QPoint(12, 8), QPoint(8, 12)});
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawPolygon(down ? downward : up);
    // The painter has to let go of the pixmap before the cursor copies it.
    painter.end();
    return QCursor(image, 8, 8);
}

} // namespace

CTextSlider::CTextSlider(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , CBoundControl(this)
{
    setObjectName(QString::fromLatin1(name));
    init();
}

// The line step starts at 1. Overrides of this class cannot be reached from the base constructor,
// so the first text comes with the Polish event.
CTextSlider::CTextSlider(int minValue, int maxValue, int pageStep, int value, QWidget* parent, const char* name)
    : QWidget(parent)
    , CRangeControl(minValue, maxValue, 1, pageStep, value)
    , CBoundControl(this)
{
    setObjectName(QString::fromLatin1(name));
    init();
}

CTextSlider::~CTextSlider() { detachFromMemAPI(); }

void CTextSlider::init() { setFocusPolicy(Qt::WheelFocus); }

// --- texts ------------------------------------------------------------------------------

double CTextSlider::divisor() const
{
    // The result is never zero, so stringForValue() can divide by it: with no divisor set, 48000
    // Hz gives 48.0, and an unbound slider gives 1.0.
    if (rangeDiv_ > 0)
        return rangeDiv_;
    // Without a divisor of its own the number is shown and typed in thousandths of the
    // sample rate, both ways alike.
    const int rate = memAPI() ? memAPI()->MAPI_sampleRate(nullptr) : 0;
    return rate > 0 ? rate / 1000.0 : 1.0;
}

// Takes the first source that applies: lookup function, match label, value table, number format.
// Unbound, only the lookup is asked; without one the old text comes back, which keeps a text given
// to setValueText().
QString CTextSlider::stringForValue(int value) const
{
    QString text = text_;
    if (lookup_) {
        lookup_(text, value);
        return text;
    }
    if (!memAPI())
        return text;
    if (!matchLabel_.isNull() && value == matchValue_)
        return matchLabel_;
    if (useTableId_) {
        QString fromTable;
        memAPI()->MAPI_valueText(static_cast<int16_t>(instance + firstInstance), tableId_, &fromTable, nullptr, value, 0,
                                 element, parameter);
        return fromTable;
    }
    // The value label becomes part of the format string. With divisor 10, 1205 is formatted as
    // 120.5.
    return NS_Utilities::formatNumber(formatLabel_ + valueLabel_, value / divisor());
}

void CTextSlider::refreshText()
{
    text_ = stringForValue(value());
    look_.invalidate();
}

void CTextSlider::forceUpdate()
{
    if (memAPI())
        process(nullptr, Refresh, 0);
    refreshText();
}

// --- binding ----------------------------------------------------------------------------

void CTextSlider::process(const uint8_t* data, int operation, uint32_t extra)
{
    CBoundControl::process(data, operation <= Copy ? operation : Refresh, extra);
}

void CTextSlider::valueChange()
{
    int shown = value();
    // After a write the value is read back from the model, so the signal carries what the model
    // holds, not what was asked for.
    if (writeUserValue(value()))
        shown = memAPI()->MAPI_getValue(element, parameter, instance, 0, nullptr);
    refreshText();
    emit valueChanged(shown);
}

void CTextSlider::rangeChange() { look_.invalidate(); }

void CTextSlider::applyValue(int value, int, uint32_t)
{
    const int before = this->value();
    setValue(value);
    // A refresh that keeps the value still brings its text: the slider may have been
    // polished before it was bound.
    if (this->value() == before)
        refreshText();
}

void CTextSlider::acceptNum(double number)
{
    if (!memAPI())
        return;
    // The way back from stringForValue(): with divisor 10 a typed 120.5 becomes 1205, and in table
    // mode the table converts.
    const int v = useTableId_ ? memAPI()->MAPI_valueFromDisplay(tableId_, static_cast<float>(number), nullptr)
                              : boundReal(number * divisor());
    setFocus();
    setValue(v);
    look_.invalidate();
}

// --- input ------------------------------------------------------------------------------

int CTextSlider::valueForPoint(const QPoint& point) const
{
    // Half the height minus pressOffset_ is the row of the press, and steps count upwards from it.
    // Pressed at y 10 and moved to y 4, that is 6 / 2 = 3 steps: 3 in a range of 100, 30 in one of
    // 200, 300 in one of 1000, but 3 in each with Shift.
    long long steps = (height() / 2 - pressOffset_ - point.y()) / PixelsPerStep;
    const long long range = static_cast<long long>(maxValue()) - minValue();
    if (!(pressModifiers_ & NS_Utilities::ShiftButton)) {
        if (range >= HundredfoldRange)
            steps *= 100;
        else if (range >= TenfoldRange)
            steps *= 10;
    }
    return bound(pressValue_ + steps);
}

void CTextSlider::setArrowCursor(bool down) { setCursor(arrowCursor(down)); }

void CTextSlider::setClickStepping(bool on)
{
    clickStepping_ = on;
    // Hover arrows need move events without a button down, which Qt sends only with mouse tracking
    // on.
    if (on)
        setMouseTracking(true);
}

void CTextSlider::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // A second button pressed during a drag must not move the anchor, so only the first press
    // records it.
    if (!pressed_) {
        pressModifiers_ = NS_Utilities::buttonStateFromQt(event->modifiers());
        pressed_ = true;
        pressValue_ = value();
        pressX_ = at.x();
        pressOffset_ = height() / 2 - at.y();
        setValue(valueForPoint(at));
        emit dialPressed();
    }
    lastY_ = at.y();
}

void CTextSlider::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (!pressed_) {
        if (clickStepping_)
            setArrowCursor(at.y() > height() / 2);
        return;
    }
    if (!tracking_ || !(event->buttons() & Qt::LeftButton))
        return;
    if (clickStepping_) {
        // 0 stands for no earlier row, so there is no direction to show yet.
        if (lastY_ != 0)
            setArrowCursor(at.y() > lastY_);
        lastY_ = at.y();
    }
    setValue(valueForPoint(at));
    emit dialMoved(value());
}

void CTextSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressed_)
        return;
    const QPoint at = event->position().toPoint();
    pressed_ = false;
    // With tracking off, this is where the whole drag takes effect.
    setValue(valueForPoint(at));
    emit dialReleased();
    // A release on the row of the press counts as a click. At height 14, a click at y 3 has offset
    // 4 and adds a line; one at y 10 has offset -3 and subtracts one.
    if (clickStepping_ && at.y() == height() / 2 - pressOffset_) {
        if (pressOffset_ >= 0)
            addLine();
        else
            subtractLine();
    }
    lastY_ = 0;
}

void CTextSlider::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!editable_) {
        // Qt's default handler calls mousePressEvent(), so a quick second click still steps or
        // drags.
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    if (!numEdit_) {
        numEdit_ = new NS_Utilities::CNumEdit(this, "numedit");
        connect(numEdit_, &NS_Utilities::CNumEdit::numberProposed, this, &CTextSlider::acceptNum);
    }
    const QByteArray format = editFormat_.isNull() ? QByteArray(DefaultEditFormat) : editFormat_.toLatin1();
    numEdit_->doEdit(text_, format.constData());
}

void CTextSlider::wheelEvent(QWheelEvent* event)
{
    // The horizontal angle counts only when there is no vertical one. An angle of 240 moves the
    // value by 2, whatever the line step.
    const long long delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    setValue(bound(value() + delta / WheelNotch));
    event->accept();
    if (QWidget* view = findEditorExtensions(this))
        view->setFocus();
}

void CTextSlider::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Home:
        setValue(minValue());
        break;
    case Qt::Key_End:
        setValue(maxValue());
        break;
    case Qt::Key_Up:
        addLine();
        break;
    case Qt::Key_Down:
        subtractLine();
        break;
    case Qt::Key_PageUp:
        addPage();
        break;
    case Qt::Key_PageDown:
        subtractPage();
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

// --- look -------------------------------------------------------------------------------

void CTextSlider::paintEvent(QPaintEvent*)
{
    // The drawing depends on text, enabled state and focus, so refreshText(), changeEvent() and
    // event() invalidate the look.
    look_.paint([this](QPainter& painter) {
        painter.fillRect(rect(), palette().color(backgroundRole()));
        painter.setPen((!isEnabled() && greyOnDisable_) ? GreyText : palette().color(foregroundRole()));
        painter.drawText(rect(), Qt::AlignCenter, text_);
        if (hasFocus() && enableFocusRect_) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.backgroundColor = palette().color(backgroundRole());
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    });
}

void CTextSlider::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        look_.invalidate();
    QWidget::changeEvent(event);
}

bool CTextSlider::event(QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        look_.invalidate();
    const bool handled = QWidget::event(event);
    // Qt sends Polish before the first show, so labels and formats set up to then are in the first
    // text.
    if (event->type() == QEvent::Polish)
        refreshText();
    return handled;
}
