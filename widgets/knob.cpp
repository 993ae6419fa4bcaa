/*
 * Turns mouse, wheel and key input into values of a dial, writes them to the bound parameter and
 * shows values that come back from it. Both directions meet in setValue: a change runs
 * sliderChange, which calls emitValueChanges to write if needed, send the signals and refresh the
 * face. Values from the binding arrive through applyValue, which also forces that path when the
 * number is unchanged but its display may not be. The face is one cell of the combined image,
 * shared between dials through QPixmapCache.
 */
#include "widgets/knob.h"

#include "appserver/appserver.h"
#include "appserver/marshallevent.h"
#include "utilities/systemhelpers.h"
#include "widgets/editorlookups.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>

namespace {

// One setting for the whole process, read at each drag step, so a switch affects existing dials as
// well as new ones.
bool s_verticalMode = false;

// Default size when the knob has no image.
constexpr QSize FallbackSize(40, 30);
// Qt reports wheel rotation in eighths of a degree, so a usual notch of 15 degrees is 120.
constexpr int WheelNotch = 120;
constexpr int SampleRateTableFlagTable = -3;
constexpr int SampleRateTableFlagMaximum = 5;

// Runs when a posted TMarshallEvent is delivered. It passes false because the first pass has
// already done any write; true would store the value again.
void emitValueChangesMarshalled(QObject* target)
{
    if (auto* knob = dynamic_cast<CDial*>(target))
        knob->emitValueChanges(false);
}

} // namespace

CDial::CDial(QWidget* parent, const char* name)
    : QDial(parent)
    , CBoundControl(this)
{
    setObjectName(QString::fromLatin1(name));
    setRange(SentinelMinimum, SentinelMaximum);
    setPageStep(10);
    setSingleStep(1);
    setValue(SentinelMinimum);
    setWrapping(false);
    setFocusPolicy(Qt::WheelFocus);
    look_.followFocus(&focusColor_);
}

// Detaching happens here, while the CDial part still exists; once this body ends, virtual calls no
// longer reach its overrides.
CDial::~CDial() { detachFromMemAPI(); }

void CDial::setVerticalMode(bool vertical) { s_verticalMode = vertical; }
bool CDial::verticalMode() { return s_verticalMode; }

// --- binding -----------------------------------------------------------------------------

void CDial::connectMemAPI()
{
    if (!memAPIReady())
        return;
    TMemProxy::connectMemAPI();
    // The refresh has to follow the connection; it replaces the sentinel range and value set by
    // the constructor.
    process(nullptr, Refresh, 0);
}

// Remembers that a reposted refresh asked for signals. applyValue honours the count even if the
// call that reaches it carries another extra.
void CDial::beforeRepost(int operation, uint32_t extra)
{
    if (operation == Refresh && extra == 1)
        ++pendingSignalRefresh_;
}

void CDial::applyRange(int minValue, int maxValue) { setRange(minValue, maxValue); }

void CDial::applyValue(int value, int, uint32_t extra)
{
    // setValue does nothing for an equal number, so the else branch calls sliderChange by hand
    // when the same number may now need another text or picture.
    if (this->value() != value) {
        setValue(value);
    } else if (fxValueTransform_ || forceRefresh_) {
        // Cleared before the call, so one change of mode forces one refresh; fxValueTransform_ in
        // contrast keeps forcing them.
        forceRefresh_ = false;
        sliderChange(SliderValueChange);
    }
    // Sends the signals without a write. Several pending requests are answered by this one pass,
    // hence the reset to 0 rather than a decrement.
    if (extra == 1 || pendingSignalRefresh_ > 0) {
        emitValueChanges(false);
        pendingSignalRefresh_ = 0;
    }
}

int CDial::changeMemApiValue()
{
    writeUserValue(value());
    // Reads the value back, so that the signals and the text report what was stored, should it
    // differ from what was written.
    return memAPI()->MAPI_getValue(element, parameter, instance, 0, nullptr);
}

void CDial::sliderChange(SliderChange change)
{
    if (change == SliderValueChange || change == SliderRangeChange) {
        // When this is false the whole change ends here: no signals, no new face and no QDial
        // handling either.
        if (!NS_Utilities::mainThreadRunning())
            return;
        if (change == SliderValueChange)
            emitValueChanges(true);
        // The face follows the value whether or not the value signals ran.
        updateErasePixmap();
    }
    QDial::sliderChange(change);
}

// The order matters: the write comes first, then the check for blocked signals, so a user's change
// is stored even when its signals have to wait. A silent dial reports its own value and writes
// nothing.
void CDial::emitValueChanges(bool userChange)
{
    if (!memAPIReady())
        return;
    const int v = (!isSilent() && userChange) ? changeMemApiValue() : value();
    // Signals emitted now would be lost, so the pass is posted to run again later.
    if (signalsBlocked()) {
        CAppServer::post(new TMarshallEvent(this, emitValueChangesMarshalled));
        return;
    }
    emit memoryAPIValueChange(v);
    QString text;
    QPixmap image;
    if (alternativeMode_) {
        text = value() == minimum() ? QStringLiteral("OFF") : QStringLiteral("ON");
    } else {
        // A table is indexed from 0, so a negative range is shifted up: with minimum -64, the
        // value -10 looks up entry 54. Without a table the number itself is shown.
        const int shown = (tableId_ >= 0 && minimum() < 0) ? v - minimum() : v;
        const int flag = (tableId_ == SampleRateTableFlagTable && maximum() == SampleRateTableFlagMaximum) ? 1 : 0;
        text = valueText(shown, tableId_, &image, flag, true);
    }
    // valueText answers with either words or a picture. A picture goes out by its own signal and
    // leaves the number tip alone.
    if (image.isNull()) {
        emit textualValueChange(text);
        tip_.showText(text);
    } else {
        emit pixmapValueChange(image);
    }
    emit altAddressMode(value() == minimum());
    updateErasePixmap();
}

void CDial::triggerEmitValueChanged(bool userChange)
{
    if (NS_Utilities::mainThreadRunning())
        emitValueChanges(userChange);
}

void CDial::acceptNum(double number)
{
    int v = 0;
    // v is used only if the number could be converted; setValue then bounds it to the range.
    if (valueOfTypedNumber(number, tableId_, &v))
        setValue(v);
}

void CDial::handle_changeAltNamedValue(int)
{
    // The names behind the value changed, not the value, so the signals are repeated without a
    // write.
    emitValueChanges(false);
    update();
}

void CDial::changeAltAddressMode(bool on)
{
    if (on == alternativeMode_)
        return;
    // The number may stay the same while its text turns into ON or OFF, so the next applyValue
    // must not skip it as unchanged.
    forceRefresh_ = true;
    alternativeMode_ = on;
}

// --- steps ------------------------------------------------------------------------------

void CDial::stepBy(int lines, int pages)
{
    const int steps = lines * singleStep() + pages * pageStep();
    if (tableId_ != SampleRateTable) {
        // The sum is formed in long long, so a large step near the ends of int is clamped instead
        // of wrapping round.
        setValue(static_cast<int>(std::clamp<long long>(static_cast<long long>(value()) + steps, minimum(), maximum())));
        return;
    }
    if (!memAPI())
        return;
    // Here a step depends on the current sample rate, so without a memory API there is nothing to
    // step by.
    const int rate = memAPI()->MAPI_sampleRate(nullptr);
    setValue(KnobGeometry::sampleRateStep(value(), rate, steps));
}

void CDial::addLine() { stepBy(1, 0); }
void CDial::subtractLine() { stepBy(-1, 0); }
void CDial::addPage() { stepBy(0, 1); }
void CDial::subtractPage() { stepBy(0, -1); }

// --- input ------------------------------------------------------------------------------

void CDial::traceTo(const QPointF& global)
{
    setValue(KnobGeometry::valueOfAngle(drag_.trace(global), minimum(), maximum()));
}

// A press only arms the drag. The value stays put until the mouse moves, so a plain click doesn't
// turn the knob.
void CDial::mousePressEvent(QMouseEvent* event)
{
    const bool plainLeft = event->button() == Qt::LeftButton
                           && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    if (pressPending_ || !plainLeft)
        return;
    pressPending_ = true;
    // The centre is in global coordinates like the mouse position it is paired with. The angle of
    // the present value goes in too, as the drag's starting point.
    const QPointF centre = QPointF(mapToGlobal(QPoint(0, 0))) + QPointF(width() / 2, height() / 2);
    drag_.start(centre, KnobGeometry::angleOfValue(value(), minimum(), maximum()), event->globalPosition());
    emit dialPressed();
}

void CDial::mouseMoveEvent(QMouseEvent* event)
{
    if (pressPending_) {
        // The first move starts the real drag and is then handled as a move as well.
        pressPending_ = false;
        mousePressEventInternal(event);
    }
    mouseMoveEventInternal(event);
}

void CDial::mouseReleaseEvent(QMouseEvent* event)
{
    if (pressPending_) {
        pressPending_ = false;
        emit dialReleased();
        return;
    }
    mouseReleaseEventInternal(event);
}

void CDial::mousePressEventInternal(QMouseEvent* event)
{
    // buttons() is needed because this is called with a move event, for which button() is always
    // NoButton.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    dragging_ = true;
    if (verticalMode()) {
        // The first move becomes the origin, so the move handling that follows for the same event
        // sees a distance of 0.
        verticalOrigin_ = event->position().toPoint();
        setValue(value());
    } else {
        traceTo(event->globalPosition());
    }
    emit dialPressed();
}

void CDial::mouseMoveEventInternal(QMouseEvent* event)
{
    if (!dragging_ || !(event->buttons() & Qt::LeftButton))
        return;
    if (verticalMode()) {
        const QPoint at = event->position().toPoint();
        setValue(KnobGeometry::verticalDragValue(value(), at.x() - verticalOrigin_.x(), at.y() - verticalOrigin_.y(),
                                                 minimum(), maximum()));
        // The origin follows the mouse, so each move adds only the distance since the last one to
        // the present value.
        verticalOrigin_ = at;
    } else {
        traceTo(event->globalPosition());
    }
    emit dialMoved(value());
}

void CDial::mouseReleaseEventInternal(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && !(event->buttons() & Qt::LeftButton))
        return;
    dragging_ = false;
    emit dialReleased();
}

void CDial::wheelEvent(QWheelEvent* event)
{
    if (!rect().contains(event->position().toPoint()))
        return;
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    // Two notches give 240 / 120 = 2 steps. At 126 with a maximum of 127 the sum 128 is clamped to
    // 127.
    setValue(static_cast<int>(std::clamp<long long>(static_cast<long long>(value()) + delta / WheelNotch, minimum(),
                                                    maximum())));
    // The focus policy lets the wheel take the focus; this passes it on to the editor view if one
    // is found.
    if (QWidget* view = findEditorExtensions(this))
        view->setFocus();
    event->accept();
}

void CDial::keyPressEvent(QKeyEvent* event)
{
    // These keys go through stepBy, so they follow the sample-rate steps too; QDial's own key
    // handling would not.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        addLine();
        return;
    case Qt::Key_Down:
    case Qt::Key_Left:
        subtractLine();
        return;
    case Qt::Key_PageUp:
        addPage();
        return;
    case Qt::Key_PageDown:
        subtractPage();
        return;
    default:
        QDial::keyPressEvent(event);
    }
}

void CDial::showEvent(QShowEvent* event)
{
    // The counter must go up and down in pairs. It is held across the signals, so slots they call
    // directly run within the silent period too.
    ++silentCounter();
    emitValueChanges(false);
    --silentCounter();
    QDial::showEvent(event);
}

void CDial::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        updateErasePixmap();
        update();
    }
    QDial::changeEvent(event);
}

bool CDial::event(QEvent* event)
{
    const bool handled = QDial::event(event);
    // Polish arrives after construction and before the first show, when the image properties can
    // be used to fix the size.
    if (event->type() == QEvent::Polish)
        polishLook();
    return handled;
}

// --- look -------------------------------------------------------------------------------

int CDial::currentIndex() const
{
    return KnobGeometry::imageRowOfValue(value(), minimum(), maximum(), nSubImages_, disabledImageIndex_, inverted_);
}

void CDial::repaintScreenPrimitive(QPainter& painter)
{
    CellLook cell;
    cell.enabled = isEnabled();
    cell.focused = hasFocus();
    cell.focusColor = focusColor_;
    cell.disabledRow = disabledImageIndex_;
    // Columns are categories and rows are values. A category of -1, none chosen yet, is drawn from
    // column 0.
    const QSize grid(nImageCategories_, nSubImages_);
    drawControlCell(painter, combinedImage_, grid, qMax(currentCategory_, 0), currentIndex(), cell);
}

void CDial::updateErasePixmap(QPixmap*)
{
    if (!testAttribute(Qt::WA_WState_Polished))
        return;
    QString caption;
    findCacheServer(parent(), &caption);
    if (caption.isEmpty()) {
        look_.invalidate();
        return;
    }
    // The key holds the caption and the row, so dials with the same caption and row share one
    // drawn face. Without a caption nothing is shared and each dial draws its own.
    const QString key = caption + QStringLiteral("rack_tnd21-CDial-%1").arg(currentIndex());
    QPixmap shared;
    if (QPixmapCache::find(key, &shared)) {
        look_.adopt(shared);
        return;
    }
    look_.invalidate();
    if (nSubImages_ > 0 && nImageCategories_ >= 1)
        QPixmapCache::insert(key, look_.look([this](QPainter& p) { repaintScreenPrimitive(p); }));
}

void CDial::paintEvent(QPaintEvent*)
{
    look_.paint([this](QPainter& p) { repaintScreenPrimitive(p); });
}

void CDial::polishLook()
{
    // The widget shrinks to one cell: an image of 40 x 1280 with one category and 32 rows gives 40
    // x 40.
    if (nSubImages_ > 0 && nImageCategories_ > 0 && combinedImage_.width() != 0)
        setFixedSize(combinedImage_.width() / nImageCategories_, combinedImage_.height() / nSubImages_);
    if (nImageCategories_ == 1)
        currentCategory_ = 0;
    updateMask();
    updateErasePixmap();
}

QSize CDial::sizeHint() const
{
    if (combinedImage_.width() >= 1 && combinedImage_.height() >= 1)
        return combinedImage_.size();
    return FallbackSize;
}

void CDial::updateMask()
{
    if (!transparent_ || combinedImage_.isNull() || nImageCategories_ < 1 || nSubImages_ < 1) {
        clearMask();
        return;
    }
    // The mask is taken from the top left cell and used for all of them, so the cells need the
    // same outline.
    const QPixmap first = combinedImage_.copy(0, 0, combinedImage_.width() / nImageCategories_,
                                              combinedImage_.height() / nSubImages_);
    setMask(first.createHeuristicMask(true));
}

void CDial::setCombinedImage(const QPixmap& image)
{
    combinedImage_ = image;
    if (isVisible())
        look_.invalidate();
    updateMask();
}

void CDial::setnSubImages(int n)
{
    nSubImages_ = n;
    if (isVisible())
        look_.invalidate();
    updateMask();
}

void CDial::setnImageCategories(int n)
{
    // Only the low three bits are kept, so the count lies between 0 and 7: 9 becomes 1.
    nImageCategories_ = n & 7;
    if (isVisible())
        look_.invalidate();
}

void CDial::setTransparent(bool transparent)
{
    transparent_ = transparent;
    updateMask();
}

void CDial::setCurrentImage(int category)
{
    if (category < 0 || category >= nImageCategories_)
        return;
    currentCategory_ = category;
    updateErasePixmap();
    update();
}

void CDial::setNumberToolTip(bool on)
{
    tip_.setEnabled(on);
    // Sends the present value again, so the tip has its text before the next change.
    if (on)
        emitValueChanges(false);
}
