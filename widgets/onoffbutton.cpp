/*
 * Ties a checkable button to a parameter value and draws it from faces cut out of one combined
 * image. A value arrives through process(), applyValue() and applyState(), which sets the check
 * state silently; a user's toggle goes the other way through handleStateChanged(), which writes
 * the value. The faces live in pd_, which buttons of the same name can share through a cache
 * server once they are polished. Changes of state rebuild the cached look, which paintEvent() then
 * draws.
 */
#include "widgets/onoffbutton.h"

#include "memapi/memsilenthelper.h"

#include "utilities/imagehelpers.h"
#include "utilities/systemhelpers.h"
#include "widgets/deferredcall.h"
#include "widgets/editorlookups.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>

CDummy::CDummy()
    : value(0)
{
}

COnOffButton::COnOffButton(QWidget* parent, const char* name)
    : QPushButton(parent)
    , CBoundControl(this)
    , pd_(new COnOffButton_PD)
    , clickDelay_(new CDeferredCall(this, "clickDelay", ClickDelayMs, [this] { clickDelayDone(); }))
{
    setObjectName(QString::fromLatin1(name));
    // The name is the key under which shareThroughCacheServer() looks for shared data; a button
    // without one keeps its own.
    if (name)
        pd_->name = objectName();
    setCheckable(true);
    setNumDefaultKind(0);
    // The connection is kept so that disconnectAutomaticObserver() can cut it; after that a toggle
    // no longer writes the value.
    automaticObserver_ = connect(this, &QAbstractButton::toggled, this,
                                 [this](bool checked) { handleStateChanged(checked ? On : Off); });
}

COnOffButton::~COnOffButton()
{
    detachFromMemAPI();
    // Shared data stays in the server's cache, where other buttons may be using it.
    if (!sharedData_)
        delete pd_;
}

void COnOffButton::disconnectAutomaticObserver() { disconnect(automaticObserver_); }

// A boolClipValue of n makes n - 1 the on value, so 4 means on at 3; zero means a plain switch
// that is on at 1.
int COnOffButton::onValue() const { return pd_->boolClipValue ? pd_->boolClipValue - 1 : 1; }

bool COnOffButton::currentValue(int* value) const
{
    // A selection takes precedence over the button's own parameter. When neither is there, the
    // caller's value is left untouched.
    if (selection_) {
        *value = selection_->getValue();
        return true;
    }
    if (!memAPI())
        return false;
    *value = memAPI()->MAPI_getValue(element, parameter, instance, 0, nullptr);
    return true;
}

// --- binding ----------------------------------------------------------------------------

void COnOffButton::process(const uint8_t* data, int operation, uint32_t extra)
{
    // Widgets may be touched on the main thread only, so a call from another thread is posted as
    // an event instead.
    if (!NS_Utilities::mainThreadRunning()) {
        if (memAPI())
            MAPI_postObserverEvent(memAPI(), this);
        return;
    }
    if (operation != -1 && !selection_ && !memAPIReady())
        return;
    setWidgetShowState(this);
    // Operation -1 carries the value itself in extra, so nothing is read and no binding has to be
    // ready. For other operations extra is a repaint flag and the value is read.
    int value = static_cast<int>(extra);
    if (operation != -1 && !currentValue(&value))
        return;
    if (operation > Copy)
        return;
    if (operation >= Default && operation <= Copy) {
        TMemProxy* source = selection_ ? static_cast<TMemProxy*>(selection_.data()) : this;
        if (!source->memAPIReady())
            return;
        // The value is worked out from data on whichever source is bound. Copy ends after this
        // call and leaves the button as it was.
        value = valueForOperation(*source, data, operation);
        if (operation == Copy)
            return;
    }
    applyValue(value, operation, operation == -1 ? 0 : extra);
}

void COnOffButton::applyValue(int value, int operation, uint32_t extra)
{
    // With boolClipValue 3 the button is on at 2 and off at any other value; inverted logic swaps
    // the two.
    const bool on = (value == onValue()) != pd_->invertedLogic;
    applyState(on, extra != 0, operation);
}

void COnOffButton::applyState(bool on, bool repaint, int operation)
{
    // Must live until setChecked() has returned: toggled runs handleStateChanged() inside that
    // call, and without the silence the value just received would be written back.
    TMemSilentHelper silent(silentCounter(), operation);
    // Read before setChecked(), whose toggled handler can rebuild the look and so hide that a
    // rebuild was due.
    const bool rebuild = repaint || !look_.isValid();
    if (on != isChecked()) {
        markRepaint();
        setChecked(on);
    }
    if (rebuild)
        updateErasePixmap();
}

void COnOffButton::handleStateChanged(int state)
{
    if (!NS_Utilities::mainThreadRunning() || !memAPI())
        return;
    int value = state == On ? onValue() : 0;
    if (pd_->invertedLogic)
        value = value ? 0 : onValue();
    // With a clip value and no off state, the button acts as one choice among several: it can be
    // switched on, but a switch to zero is not written.
    const bool refusedOff = state != On && value == 0 && pd_->boolClipValue && !pd_->hasOffState;
    if (!isSilent() && !refusedOff) {
        if (memAPIReady())
            writeUserValue(value);
        else if (selection_)
            selection_->setValue(value);
    }
    // The look is renewed even when nothing was written, since silent changes alter the check
    // state too.
    markRepaint();
    updateErasePixmap();
    update();
}

// --- input ------------------------------------------------------------------------------

bool COnOffButton::hitButton(const QPoint& pos) const
{
    if (!QPushButton::hitButton(pos))
        return false;
    if (!pd_->boolClipValue || pd_->hasOffState)
        return true;
    int value = 0;
    // A choice that is already on refuses the click, so it cannot be switched off by pressing it
    // again. If the value cannot be read, the click is accepted.
    return !(currentValue(&value) && value == onValue());
}

COnOffButton::TOnOffStateTrigger COnOffButton::triggerFromPresentState() const
{
    // The trigger belongs to the change about to happen: a checked button can only go off. It has
    // to be asked before the click toggles the state.
    return isChecked() ? pd_->offTrigger : pd_->onTrigger;
}

void COnOffButton::mousePressEvent(QMouseEvent* event)
{
    markRepaint();
    // tracking_ stays set while the click delay runs, so a quick second press in that time is
    // dropped.
    if (disabledUI() || tracking_ || event->button() != Qt::LeftButton)
        return;
    tracking_ = true;
    if (triggerFromPresentState() != buttonPush) {
        QPushButton::mousePressEvent(event);
        return;
    }
    clickDelayDone();
    QPushButton::mousePressEvent(event);
    // A push trigger acts on the press, so a release at the same spot completes the click at once.
    // It goes straight to the base class, past this class's own release handling.
    QMouseEvent release(QEvent::MouseButtonRelease, event->position(), event->globalPosition(), Qt::LeftButton,
                        Qt::NoButton, event->modifiers());
    QPushButton::mouseReleaseEvent(&release);
}

void COnOffButton::mouseReleaseEvent(QMouseEvent* event)
{
    markRepaint();
    // Without a tracking face there is nothing to hold on screen, so tracking ends at once.
    if (disabledUI() || pd_->faces[TrackingFace].isNull()) {
        tracking_ = false;
        QPushButton::mouseReleaseEvent(event);
        return;
    }
    if (triggerFromPresentState() == buttonPush)
        clickDelayDone();
    else
        clickDelay_->start();
    QPushButton::mouseReleaseEvent(event);
}

void COnOffButton::clickDelayDone()
{
    tracking_ = false;
    updateErasePixmap();
    update();
}

// Changes the pressed look without toggling or writing a value, and returns the former state so
// that a caller can put it back.
bool COnOffButton::setClicked(bool down)
{
    const bool was = tracking_;
    tracking_ = down;
    markRepaint();
    return was;
}

void COnOffButton::keyPressEvent(QKeyEvent* event)
{
    markRepaint();
    const bool arrow = event->key() == Qt::Key_Left || event->key() == Qt::Key_Up || event->key() == Qt::Key_Right
                       || event->key() == Qt::Key_Down;
    // QPushButton would use the arrows to move the focus; with a focus colour set they toggle the
    // button instead.
    if (pd_->focusColor.isValid() && arrow) {
        toggle();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void COnOffButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        updateErasePixmap();
        update();
    }
    QPushButton::changeEvent(event);
}

bool COnOffButton::event(QEvent* event)
{
    const bool focusChange = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
    if (focusChange && pd_->focusColor.isValid())
        updateErasePixmap();
    const bool handled = QPushButton::event(event);
    // Polish comes before the first show, when properties set after construction are in place, so
    // sharing and cutting wait for it.
    if (event->type() == QEvent::Polish)
        polishButton();
    return handled;
}

void COnOffButton::setDisabledUI(bool disabled)
{
    TMemProxy::setDisabledUI(disabled);
    updateErasePixmap();
}

// --- faces ------------------------------------------------------------------------------

bool COnOffButton::hasDisabledFace() const { return pd_->hasDisableImage || pd_->nSubImages == 4; }

QPixmap COnOffButton::staticPixmap() const
{
    const int onFace = pd_->imagesSwapped ? OffFace : OnFace;
    const int offFace = pd_->imagesSwapped ? OnFace : OffFace;
    // Blinking comes before the disabled face, so a disabled button still blinks, while a press in
    // progress interrupts it. Without memAPI() the off face is shown.
    if (!tracking_ && blinkingMode()) {
        bool lit = false;
        if (memAPI())
            memAPI()->MAPI_blinkingTimer(&lit);
        return pd_->faces[lit ? onFace : offFace];
    }
    if (!isEnabled() && !pd_->faces[DisabledFace].isNull())
        return pd_->faces[DisabledFace];
    if (tracking_ && pd_->useTrackingImage)
        return pd_->faces[TrackingFace];
    return pd_->faces[isChecked() ? onFace : offFace];
}

void COnOffButton::repaintScreenPrimitive(QPainter& painter)
{
    const bool focusLook = pd_->focusColor.isValid() && hasFocus();
    if (focusLook) {
        painter.drawImage(0, 0, NS_Utilities::applyFocusHilite(pd_->focusColor, staticPixmap()));
        return;
    }
    // reloadImage() fills the disabled face with the on face when the image has no disabled row,
    // so this case must be caught before staticPixmap() picks it; the face of the present state is
    // greyed instead.
    if (!isEnabled() && !hasDisabledFace()) {
        const int onFace = pd_->imagesSwapped ? OffFace : OnFace;
        const int offFace = pd_->imagesSwapped ? OnFace : OffFace;
        painter.drawImage(0, 0, NS_Utilities::applyGreyTransformation(pd_->faces[isChecked() ? onFace : offFace]));
        return;
    }
    painter.drawPixmap(0, 0, staticPixmap());
}

void COnOffButton::updateErasePixmap(QPixmap* pixmap) { look_.rebuild(pixmap); }

void COnOffButton::paintEvent(QPaintEvent* event)
{
    // Without faces the button is drawn as an ordinary push button.
    if (pd_->faces[OnFace].isNull() && pd_->faces[OffFace].isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    look_.paint([this](QPainter& p) { repaintScreenPrimitive(p); });
}

void COnOffButton::reloadImage()
{
    COnOffButton_PD& d = *pd_;
    // A zero row count would divide by zero below. When other buttons share the data, the faces
    // are left as they are.
    if (d.nSubImages == 0 || (sharedData_ && d.referenceCount > 1) || d.combinedImage.isNull())
        return;
    const int columns = std::max<int>(1, d.nImageCategories);
    // Categories are columns and looks are rows: a 40 x 88 image with two categories and four rows
    // gives cells of 20 x 22, and category 1 starts at x = 20.
    const QSize cell(d.combinedImage.width() / columns, d.combinedImage.height() / d.nSubImages);
    if (cell.isEmpty())
        return;
    setFixedSize(cell);
    auto cut = [&](int row) { return d.combinedImage.copy(QRect(QPoint(currentCategory_ * cell.width(), row * cell.height()), cell)); };
    d.faces[OnFace] = cut(0);
    // Rows the image lacks fall back to the on face, so no face stays null after loading.
    d.faces[OffFace] = d.nSubImages > 1 ? cut(1) : d.faces[OnFace];
    d.faces[TrackingFace] = d.nSubImages > 2 ? cut(2) : d.faces[OnFace];
    d.faces[DisabledFace] = hasDisabledFace() ? cut(d.nSubImages - 1) : d.faces[OnFace];
    // With one category nothing will be cut again, so the large image is released; with several,
    // setCurrentImage() still needs it.
    if (d.nImageCategories <= 1)
        d.combinedImage = QPixmap();
    updateErasePixmap();
}

void COnOffButton::shareThroughCacheServer()
{
    // Faces depend on the current category, so buttons with several categories keep their own
    // data.
    const bool shareable = !sharedData_ && !pd_->name.isEmpty() && pd_->nImageCategories == 1;
    TCacheServer* server = shareable ? asCacheServer(findCacheServer(parent(), nullptr)) : nullptr;
    if (!server) {
        // With the name gone, a later polish does not try to share again.
        pd_->name.clear();
        return;
    }
    QMutexLocker lock(server);
    sharedData_ = true;
    auto* existing = dynamic_cast<COnOffButton_PD*>(server->cached.value(pd_->name));
    if (existing) {
        // The cached data replaces this button's own, along with its properties. From here on a
        // setter that writes to pd_ affects every button sharing it.
        delete pd_;
        pd_ = existing;
    } else {
        server->cached.insert(pd_->name, pd_);
        pd_->name.clear();
    }
    // Still under the server's lock, like the lookup, so two buttons cannot both insert the same
    // name.
    ++pd_->referenceCount;
}

void COnOffButton::polishButton()
{
    // Sharing comes first because reloadImage() uses the reference count to decide whether the
    // faces still have to be cut.
    shareThroughCacheServer();
    reloadImage();
    updateErasePixmap();
}

void COnOffButton::setCombinedImage(const QPixmap& image)
{
    // Only stored here; the faces stay as they were until reloadImage() cuts them.
    pd_->combinedImage = image;
    markRepaint();
    if (isVisible())
        update();
}

void COnOffButton::setnSubImages(int n)
{
    // Only the low byte is kept: 256 becomes 0, and reloadImage() then does nothing.
    pd_->nSubImages = static_cast<unsigned char>(n & 0xff);
    markRepaint();
}

void COnOffButton::setnImageCategories(int n)
{
    pd_->nImageCategories = static_cast<unsigned char>(n & 0xff);
    markRepaint();
}

void COnOffButton::setHasDisableImage(bool has)
{
    pd_->hasDisableImage = has;
    markRepaint();
}

void COnOffButton::setUseTrackingImage(bool use)
{
    pd_->useTrackingImage = use;
    markRepaint();
}

void COnOffButton::setFocusColor(const QColor& colour)
{
    // A valid colour also turns on the focus highlight and the arrow keys.
    pd_->focusColor = colour;
    setFocusPolicy(Qt::StrongFocus);
}

void COnOffButton::setCurrentImage(int category)
{
    if (category < 0 || category >= pd_->nImageCategories)
        return;
    // Must be set before reloadImage(), which takes the column to cut from it.
    currentCategory_ = static_cast<short>(category);
    reloadImage();
    updateErasePixmap();
    update();
}
