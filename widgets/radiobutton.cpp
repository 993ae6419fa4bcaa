/*
 * Runs a radio button whose state follows a parameter in memory. A change of the check state
 * becomes stateChanged, and handleStateChanged either writes the button's value or, for any state
 * but On, asks the memory whether the button should be on. The mouse handlers keep a tracking flag
 * that selects the pressed picture and blocks further presses until it is cleared. The focus
 * policy moves along with the state, so that a button that is off is not a stop for the Tab key.
 */
#include "widgets/radiobutton.h"

#include "utilities/imagehelpers.h"
#include "widgets/deferredcall.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {

// Rows of the combined image: on, off, tracking.
constexpr int OnRow = 0;
constexpr int OffRow = 1;
constexpr int TrackingRow = 2;
constexpr int CombinedRows = 3;

} // namespace

CRadioButton::CRadioButton(QWidget* parent, const char* name)
    : QRadioButton(parent)
    , CBoundControl(this)
{
    setObjectName(QString::fromLatin1(name));
    // Only a button group makes radio buttons exclusive, not a shared parent.
    setAutoExclusive(false);
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) { emit stateChanged(checked ? On : Off); });
    connect(this, &CRadioButton::stateChanged, this, &CRadioButton::handleStateChanged);
    setFocusPolicy(Qt::NoFocus);
    setNumDefaultKind(0);
}

CRadioButton::~CRadioButton() { detachFromMemAPI(); }

void CRadioButton::process(const uint8_t* data, int operation, uint32_t extra)
{
    CBoundControl::process(data, operation <= Copy ? operation : Refresh, extra);
}

void CRadioButton::handleStateChanged(int state)
{
    if (state == On) {
        writeUserValue(onValue_);
        return;
    }
    // Reached both when the button goes off and on a refresh. A click that switches off a button
    // outside an exclusive group is undone below while the memory still holds its value.
    if (!memAPIReady())
        return;
    // An exclusive group turns this button off before the newly chosen one announces
    // itself, while the memory still holds this button's value: the group's choice stands.
    const QButtonGroup* buttons = group();
    const bool otherChosen = buttons && buttons->exclusive() && buttons->checkedButton()
                             && buttons->checkedButton() != this;
    if (otherChosen || memAPI()->MAPI_getValue(element, parameter, instance, 0, nullptr) != onValue_) {
        setFocusPolicy(Qt::NoFocus);
        return;
    }
    // Turning on emits toggled and so comes back here with On, which writes the value the memory
    // already holds.
    setChecked(true);
    setFocusPolicy(Qt::StrongFocus);
}

void CRadioButton::setOffState(const QPixmap& image)
{
    offState_ = image;
    // The off picture sets the size of the button; the other pictures do not change it.
    setFixedSize(image.size());
}

void CRadioButton::mousePressEvent(QMouseEvent* event)
{
    // With a tracking picture the flag outlasts the release by the click delay, and a press within
    // that time is dropped.
    if (tracking_)
        return;
    tracking_ = true;
    QRadioButton::mousePressEvent(event);
}

void CRadioButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!trackingState_.isNull()) {
        // Made on first use, as buttons without a tracking picture need no timer.
        if (!clickTimer_)
            clickTimer_ = new CDeferredCall(this, "clickDelay", clickDelay_, [this] { clickDelayDone(); });
        clickTimer_->start(clickDelay_);
    } else {
        tracking_ = false;
    }
    if (hitButton(event->position().toPoint())) {
        // The policy is raised before focus is taken. The reason given is not the mouse, so when
        // the focus arrives, focusInEvent turns on a button that is still off.
        setFocusPolicy(Qt::StrongFocus);
        setFocus(Qt::OtherFocusReason);
    }
    QRadioButton::mouseReleaseEvent(event);
}

void CRadioButton::clickDelayDone()
{
    tracking_ = false;
    update();
}

void CRadioButton::focusInEvent(QFocusEvent* event)
{
    if (event->reason() != Qt::MouseFocusReason && !isChecked())
        setChecked(true);
    QRadioButton::focusInEvent(event);
}

void CRadioButton::focusOutEvent(QFocusEvent* event)
{
    // A press whose release never arrives would otherwise leave the flag set and block later
    // presses.
    tracking_ = false;
    QRadioButton::focusOutEvent(event);
}

void CRadioButton::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!combinedImage_.isNull() && nSubImages_ >= CombinedRows) {
        // An image 90 high with three rows has cells of 30, so the tracking row is copied from y
        // 60.
        const int row = tracking_ ? TrackingRow : (isChecked() ? OnRow : OffRow);
        const int cellHeight = combinedImage_.height() / nSubImages_;
        const QPixmap cell = combinedImage_.copy(0, row * cellHeight, combinedImage_.width(), cellHeight);
        if (isEnabled())
            painter.drawPixmap(0, 0, cell);
        else
            painter.drawImage(0, 0, NS_Utilities::applyGreyTransformation(cell));
    } else if (tracking_ && !trackingState_.isNull()) {
        painter.drawPixmap(0, 0, trackingState_);
    } else {
        const QPixmap& state = isChecked() ? onState_ : offState_;
        if (state.isNull()) {
            // The base class opens its own painter on this widget, and two may not be active at
            // once. It also draws its own focus mark, hence the return.
            painter.end();
            QRadioButton::paintEvent(event);
            return;
        }
        painter.drawPixmap(0, 0, state);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
