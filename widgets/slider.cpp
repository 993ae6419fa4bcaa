/*
 * Turns pointer, key and wheel input into changes of a ranged value and keeps a drawn handle in
 * step with it. Input ends in moveSlider, in the range's line and page steps or in setValue;
 * valueChange then brings the handle to the new value and emits valueChanged. The handle keeps a
 * value and a pixel of its own, so it can run ahead of the range's value while a drag is not
 * tracked. state_ records what a mouse press began, and resetState ends it, committing the
 * handle's value after a drag.
 */
#include "widgets/slider.h"

#include "memapi/memproxy.h"
#include "widgets/editorlookups.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>

#include <cmath>

namespace {

// The wheel's fraction of a step is kept across events while one slider gets them.
float s_wheelAccumulator = 0.0f;
// Only compared with this and not dereferenced, so it may outlive the slider it points to.
const CSlider* s_wheelOwner = nullptr;

constexpr int HintLength = 84;
constexpr int TickSpace = 5;

bool rightToLeft() { return QApplication::isRightToLeft(); }

} // namespace

CSlider::CSlider(QWidget* parent, const char* name)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    init();
}

CSlider::CSlider(Qt::Orientation orientation, QWidget* parent, const char* name)
    : QWidget(parent)
    , orientation_(orientation)
{
    setObjectName(QString::fromLatin1(name));
    init();
}

CSlider::CSlider(int minValue, int maxValue, int pageStep, int value, Qt::Orientation orientation, QWidget* parent,
                 const char* name)
    : QWidget(parent)
    , CRangeControl(minValue, maxValue, 1, pageStep, value)
    , handleValue_(value)
    , orientation_(orientation)
{
    setObjectName(QString::fromLatin1(name));
    init();
}

// Needs orientation_ already set by the member initialisers, because the policy expands along the
// travel and is fixed across it.
void CSlider::init()
{
    setFocusPolicy(Qt::ClickFocus);
    tickOffset_ = style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, nullptr, this);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (orientation_ == Qt::Vertical)
        policy.transpose();
    setSizePolicy(policy);
    // setSizePolicy marks the policy as explicitly chosen. Clearing the mark keeps it a default,
    // which setOrientation may turn together with the slider.
    setAttribute(Qt::WA_WState_OwnSizePolicy, false);
}

// A cross-cast: CSlider itself does not derive from TMemProxy, so this holds only for an object
// whose derived class adds that base.
bool CSlider::isBound() const { return dynamic_cast<const TMemProxy*>(this) != nullptr; }

// The style gets both values: sliderPosition is where the handle is, sliderValue what the range
// holds. They differ during a drag with tracking off.
void CSlider::initStyleOption(QStyleOptionSlider* option) const
{
    option->initFrom(this);
    option->orientation = orientation_;
    option->minimum = minValue();
    option->maximum = maxValue();
    option->sliderPosition = handleValue_;
    option->sliderValue = value();
    option->singleStep = lineStep();
    option->pageStep = pageStep();
    option->tickInterval = tickInterval_;
    option->tickPosition = QSlider::TickPosition(int(tickmarks_));
    // The minimum sits at the top of a vertical slider, as positionFromValue places it.
    option->upsideDown = orientation_ == Qt::Horizontal && rightToLeft();
}

int CSlider::goodPart(const QPoint& pointer) const
{
    return orientation_ == Qt::Horizontal ? pointer.x() : pointer.y();
}

QRect CSlider::sliderRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

int CSlider::getSlideLength() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_SliderLength, &option, this);
}

int CSlider::getSlideThickness() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_SliderThickness, &option, this);
}

int CSlider::available() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_SliderSpaceAvailable, &option, this);
}

// Right to left, a horizontal travel is mirrored in pixels: with a span of 100, position 30
// becomes 70. valueFromPosition must mirror under the same condition, or a drag would run against
// the pointer.
int CSlider::positionFromValue(int value) const
{
    const int span = available();
    const int position = CRangeControl::positionFromValue(value, span);
    return (orientation_ == Qt::Horizontal && rightToLeft()) ? span - position : position;
}

int CSlider::valueFromPosition(int position) const
{
    const int value = CRangeControl::valueFromPosition(position, available());
    // Mirrors within the range: in 10 to 20, a value of 12 becomes 20 - 12 + 10 = 18.
    return (orientation_ == Qt::Horizontal && rightToLeft()) ? maxValue() - value + minValue() : value;
}

// Moves the handle for a drag. sliderMoved follows the handle's value, while the range's value
// follows only with tracking on; otherwise resetState commits it when the drag ends.
void CSlider::moveSlider(int position)
{
    // The inner max keeps the upper bound from falling below 0 when the widget is shorter than its
    // handle, since std::clamp needs ordered bounds.
    int p = std::clamp(position, 0, std::max(0, available()));
    // A handle that stays on its pixel keeps its value: a pixel holds several values, and
    // the one read back from it need not be the one shown.
    if (p == handlePosition_)
        return;
    const int newValue = valueFromPosition(p);
    // A snapping style puts the handle on the exact pixel of the new value instead of the
    // pointer's pixel, so p can end up where the handle already is.
    if (style()->styleHint(QStyle::SH_Slider_SnapToValue, nullptr, this))
        p = positionFromValue(newValue);
    if (p != handlePosition_)
        reallyMoveSlider(p);
    if (newValue != handleValue_) {
        handleValue_ = newValue;
        emit sliderMoved(newValue);
    }
    if (tracking_ && handleValue_ != value())
        setValue(handleValue_);
}

void CSlider::reallyMoveSlider(int position)
{
    // The old rectangle has to be taken before the position changes, so that the repaint covers
    // the place the handle leaves as well as the one it reaches.
    const QRegion before = sliderRect();
    handlePosition_ = position;
    update(before.united(sliderRect()));
    handleMoved();
}

void CSlider::placeHandle()
{
    const int p = positionFromValue(value());
    if (p != handlePosition_)
        reallyMoveSlider(p);
}

// The handle is placed only if it shows another value, so a tracked drag leaves it on the
// pointer's pixel. The signal goes out in both cases, also when a mouse press calls this directly.
void CSlider::valueChange()
{
    if (handleValue_ != value()) {
        handleValue_ = value();
        placeHandle();
    }
    emit valueChanged(value());
}

// The value may be the same, but its pixel depends on the range, so the position is computed
// again.
void CSlider::rangeChange() { placeHandle(); }

void CSlider::resizeEvent(QResizeEvent* event)
{
    placeHandle();
    tickOffset_ = style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, nullptr, this);
    QWidget::resizeEvent(event);
}

// Pages once at once, then lets a single shot of FirstRepeatMs lead to repeatTimeout, which pages
// nothing itself but starts the steady repeat. A press held from 0 ms therefore pages at 0, 400,
// 500, 600 ms and so on.
void CSlider::startPaging(State state)
{
    state_ = state;
    if (state == PagingUp)
        addPage();
    else
        subtractPage();
    if (!timer_) {
        timer_ = new QTimer(this);
        timer_->setObjectName(QStringLiteral("repeat"));
    }
    // The one timer serves both phases, so an earlier connection must go first, or one timeout
    // would run two slots.
    timer_->disconnect(this);
    connect(timer_, &QTimer::timeout, this, &CSlider::repeatTimeout);
    timer_->setSingleShot(true);
    timer_->start(FirstRepeatMs);
}

// Swaps the timer's slot according to the direction kept in state_. The slots addStep and
// subtractStep move by a page, like the first press.
void CSlider::repeatTimeout()
{
    timer_->disconnect(this);
    if (state_ == PagingDown)
        connect(timer_, &QTimer::timeout, this, &CSlider::subtractStep);
    else if (state_ == PagingUp)
        connect(timer_, &QTimer::timeout, this, &CSlider::addStep);
    timer_->setSingleShot(false);
    timer_->start(RepeatMs);
}

void CSlider::mousePressEvent(QMouseEvent* event)
{
    const bool bound = isBound();
    const int slideLength = getSlideLength();
    // Ends whatever another button began before the new press is looked at. An unfinished drag is
    // committed here, so startValue_ is taken afterwards.
    resetState();
    startValue_ = handleValue_;
    const QRect r = sliderRect();
    if (event->button() == Qt::RightButton)
        return;
    emit alternativeDisplayBegin();
    // Only the handle is brought to the value: the value did not change, so a derived
    // class's handling (a bound fader's write) does not run.
    CSlider::valueChange();
    const QPoint at = event->position().toPoint();
    // QRect's right and bottom are the last pixels inside: a handle at left 10 with width 8 ends
    // at 17, and 18 is the first pixel after it. A press beside the handle but level with it is
    // neither before nor after.
    const bool before = orientation_ == Qt::Horizontal ? at.x() < r.left() : at.y() < r.top();
    const bool after = orientation_ == Qt::Horizontal ? at.x() > r.right() : at.y() > r.bottom();
    if (r.contains(at)) {
        state_ = Dragging;
        clickOffset_ = goodPart(at) - handlePosition_;
        emit sliderPressed();
    } else if (event->button() == Qt::MiddleButton) {
        // Centres the handle under the pointer: a press at 50 with a handle 20 long asks for
        // position 40. The same half length becomes the offset, so the drag that follows keeps the
        // handle centred.
        moveSlider(goodPart(at) - slideLength / 2);
        state_ = Dragging;
        clickOffset_ = slideLength / 2;
    } else if (before && !bound) {
        startPaging(rightToLeft() ? PagingUp : PagingDown);
    } else if (after && !bound) {
        startPaging(rightToLeft() ? PagingDown : PagingUp);
    }
    update(sliderRect());
}

void CSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (state_ != Dragging)
        return;
    const QPoint at = event->position().toPoint();
    if (!isBound()) {
        const int m = style()->pixelMetric(QStyle::PM_MaximumDragDistance, nullptr, this);
        // A negative distance from the style switches the snap back off.
        if (m >= 0) {
            const QRect w = rect();
            const QRect tolerance = orientation_ == Qt::Horizontal
                                        ? QRect(w.x() - m, w.y() - 2 * m / 3, w.width() + 2 * m, w.height() + 3 * m)
                                        : QRect(w.x() - 2 * m / 3, w.y() - m, w.width() + 3 * m, w.height() + 2 * m);
            if (!tolerance.contains(at)) {
                // The drag goes on after the snap back: state_ stays Dragging, so the handle
                // follows again once the pointer returns to the tolerated area.
                moveSlider(positionFromValue(startValue_));
                return;
            }
        }
    }
    // Keeps the grabbed point under the pointer: a handle at 40 pressed at 47 has offset 7, so a
    // pointer at 60 moves it to 53.
    moveSlider(goodPart(at) - clickOffset_);
}

void CSlider::mouseReleaseEvent(QMouseEvent*)
{
    resetState();
    emit alternativeDisplayEnd();
    update(sliderRect());
}

// Leaves state_ Idle and the timer without a slot, whatever was going on. Paging needs no commit,
// as each page has already changed the value.
void CSlider::resetState()
{
    if (timer_) {
        timer_->stop();
        timer_->disconnect(this);
    }
    switch (state_) {
    case Dragging:
        // With tracking off this is where the dragged value reaches the range. It comes before
        // sliderReleased, so listeners to that signal read the final value.
        setValue(handleValue_);
        emit sliderReleased();
        break;
    case PagingUp:
    case PagingDown:
    case Idle:
        break;
    default: {
        const QByteArray name = objectName().isEmpty() ? QByteArray("unnamed") : objectName().toLatin1();
        qWarning("CSlider: (%s) in wrong state", name.constData());
    }
    }
    state_ = Idle;
}

void CSlider::keyPressEvent(QKeyEvent* event)
{
    const State previous = state_;
    // Code that runs while the key changes the value sees Dragging in tracking_state(). The
    // earlier state is put back at the end, so a key pressed during a mouse drag does not end it.
    state_ = Dragging;
    const bool sloppy = style()->styleHint(QStyle::SH_Slider_SloppyKeyEvents, nullptr, this);
    const bool horizontal = orientation_ == Qt::Horizontal;
    bool handled = true;
    switch (event->key()) {
    case Qt::Key_Left:
        // Without sloppy keys an arrow across the travel changes nothing, yet it still counts as
        // handled and is not passed to the parent.
        if (sloppy || horizontal)
            subtractLine();
        break;
    case Qt::Key_Right:
        if (sloppy || horizontal)
            addLine();
        break;
    case Qt::Key_Up:
        if (sloppy || !horizontal)
            addLine();
        break;
    case Qt::Key_Down:
        if (sloppy || !horizontal)
            subtractLine();
        break;
    case Qt::Key_PageUp:
        addPage();
        break;
    case Qt::Key_PageDown:
        subtractPage();
        break;
    case Qt::Key_Home:
        // With horDir_ off Home goes to the maximum and End to the minimum.
        setValue(horDir_ ? minValue() : maxValue());
        break;
    case Qt::Key_End:
        setValue(horDir_ ? maxValue() : minValue());
        break;
    default:
        handled = false;
        event->ignore();
    }
    if (handled)
        event->accept();
    state_ = previous;
}

void CSlider::wheelEvent(QWheelEvent* event)
{
    if (!rect().contains(event->position().toPoint()))
        return;
    if (s_wheelOwner != this) {
        s_wheelAccumulator = 0.0f;
        s_wheelOwner = this;
    }
    const long long step = std::max(lineStep(), pageStep());
    // A wheel that reports only sideways movement is used as if it were vertical. The 64-bit types
    // keep delta times step from overflowing.
    const long long delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    s_wheelAccumulator += static_cast<float>(horDir_ ? (delta * step) / WheelNotch : (delta * step) / -WheelNotch);
    // No step moves further than the whole range, so the sum is kept within it and its
    // whole part always fits.
    const float width = static_cast<float>(static_cast<long long>(maxValue()) - minValue());
    // For an empty range both bounds are 0, so the sum becomes 0 and the function returns below.
    s_wheelAccumulator = std::clamp(s_wheelAccumulator, -width, width);
    if (std::fabs(s_wheelAccumulator) < 1.0f)
        return;
    const long long whole = static_cast<long long>(s_wheelAccumulator);
    // The step is added on the mirrored scale, then mirrored back. On a flipped range of 0 to 255
    // with a step of 10, value 100 mirrors to 155, a forward notch with horDir_ off gives 145, and
    // mirroring back gives 110.
    const long long mirrored = static_cast<long long>(applyFlipedTransformation(value(), minValue(), maxValue())) + whole;
    setValue(applyFlipedTransformation(bound(mirrored), minValue(), maxValue()));
    s_wheelAccumulator -= static_cast<float>(whole);
    event->accept();
    if (QWidget* view = findEditorExtensions(this))
        view->setFocus();
}

void CSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (tickmarks_ != NoMarks)
        option.subControls |= QStyle::SC_SliderTickmarks;
    option.activeSubControls = state_ == Dragging ? QStyle::SC_SliderHandle : QStyle::SC_None;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}

QSize CSlider::sizeHint() const
{
    // The metrics below come from the style, which has to be applied to the widget before they are
    // asked for.
    ensurePolished();
    int thickness = getSlideThickness();
    // The settings are bits, so Both passes this test and the next and adds TickSpace twice.
    if (tickmarks_ & Above)
        thickness += TickSpace;
    if (tickmarks_ & Below)
        thickness += TickSpace;
    const QSize hint = orientation_ == Qt::Horizontal ? QSize(HintLength, thickness) : QSize(thickness, HintLength);
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_Slider, &option, hint, this);
}

// Only the length shrinks, down to the handle's own; the thickness stays that of the size hint.
QSize CSlider::minimumSizeHint() const
{
    QSize hint = sizeHint();
    if (orientation_ == Qt::Horizontal)
        hint.setWidth(getSlideLength());
    else
        hint.setHeight(getSlideLength());
    return hint;
}

void CSlider::setOrientation(Qt::Orientation orientation)
{
    if (orientation == orientation_)
        return;
    // A policy the caller set explicitly is left as it is; only the default one is turned.
    if (!testAttribute(Qt::WA_WState_OwnSizePolicy)) {
        QSizePolicy policy = sizePolicy();
        policy.transpose();
        setSizePolicy(policy);
        // setSizePolicy has just set the mark again. Left in place, it would stop the next change
        // of orientation from turning the policy.
        setAttribute(Qt::WA_WState_OwnSizePolicy, false);
    }
    orientation_ = orientation;
    // Has to follow the assignment, because the handle's pixel is worked out from the new
    // orientation.
    rangeChange();
    update();
}

void CSlider::setTickmarks(TickSetting marks)
{
    tickmarks_ = marks;
    tickOffset_ = style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, nullptr, this);
    update();
}

void CSlider::setTickInterval(int interval)
{
    tickInterval_ = std::max(0, interval);
    update();
}
