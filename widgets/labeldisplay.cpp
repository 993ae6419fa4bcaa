/*
 * Keeps a normal and an alternative text in two slots and shows the one that altLevel_ selects.
 * setText() writes the selected slot and rebuilds the cached look, which paintEvent() draws
 * through repaintScreenPrimitive(). altDisplayBegin() raises the level at once, while
 * altDisplayEnd() lowers it later through a timer, so begins and ends have to pair up. A double
 * click opens a number editor whose result leaves as valueChanged().
 */
#include "widgets/labeldisplay.h"

#include "utilities/imagehelpers.h"
#include "utilities/numedit.h"
#include "utilities/systemhelpers.h"
#include "widgets/deferredcall.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor DisabledFill(52, 54, 63);
const QColor GreyText(128, 128, 128);
const char* const DefaultEditFormat = "%.1f";

} // namespace

CLabelDisplay::CLabelDisplay(QWidget* parent, const char* name)
    : QLabel(parent)
{
    setObjectName(QString::fromLatin1(name));
    setAlignment(alignment() | Qt::AlignHCenter);
    setFocusPolicy(Qt::ClickFocus);
    setTextFormat(Qt::PlainText);
    look_.followFocus(&focusColor_);
}

// --- texts ------------------------------------------------------------------------------

void CLabelDisplay::setText(const QString& text)
{
    QString& slot = texts_[altLevel_ > 0 ? 1 : 0];
    // hasText_ lets the first call through even when it brings an empty text, which would equal
    // the untouched slot.
    if (hasText_ && slot == text)
        return;
    hasText_ = true;
    slot = text;
    QLabel::setText(text);
    updateErasePixmap();
}

void CLabelDisplay::setTextNoUnit(const QString& text)
{
    // A text of one character has no unit to lose.
    setText(text.size() >= 2 ? text.chopped(2) : text);
}

void CLabelDisplay::altDisplayBegin()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    ++altLevel_;
    // The slot is compared with itself here, so once a text has been set the label keeps showing
    // it until the next setText() brings the alternative.
    setText(texts_[1]);
}

void CLabelDisplay::altDisplayEnd()
{
    if (!NS_Utilities::mainThreadRunning() || altLevel_ <= 0)
        return;
    // One pending end per open begin at most, each 700 ms after its own call.
    if (findChildren<CDeferredCall*>(QStringLiteral("altDisplayEnd")).size() >= altLevel_)
        return;
    auto* end = new CDeferredCall(this, "altDisplayEnd", AltDisplayHoldMs, [] {});
    connect(end, &QTimer::timeout, this, [this, end] {
        end->deleteLater();
        // deleteLater() leaves the timer a child until the event loop runs. Without its name it no
        // longer counts as a pending end in altDisplayEnd().
        end->setObjectName(QString());
        handle_altDisplayEnd();
    });
    end->start();
}

void CLabelDisplay::handle_altDisplayEnd()
{
    // Copied before the slot is emptied below. Emptying makes setText() see a change; otherwise it
    // would return early and the alternative would stay on screen.
    const QString shown = texts_[altLevel_ > 1 ? 1 : 0];
    altLevel_ = std::max(0, altLevel_ - 1);
    texts_[altLevel_ > 0 ? 1 : 0] = QString();
    setText(shown);
}

// --- numeric entry ----------------------------------------------------------------------

void CLabelDisplay::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!editable_) {
        QLabel::mouseDoubleClickEvent(event);
        return;
    }
    if (!numEdit_) {
        numEdit_ = new NS_Utilities::CNumEdit(this, "numedit");
        connect(numEdit_, &NS_Utilities::CNumEdit::numberProposed, this, &CLabelDisplay::acceptNum);
    }
    // Only a null format falls back to the default; an empty one that is not null is passed on.
    // The byte array must outlive the call that reads its data.
    const QByteArray format = editFormat_.isNull() ? QByteArray(DefaultEditFormat) : editFormat_.toLatin1();
    numEdit_->doEdit(text(), format.constData());
}

void CLabelDisplay::acceptNum(double number)
{
    // The label's text is not changed here; whoever receives valueChanged() has to set it.
    setFocus();
    emit valueChanged(number);
}

// --- look -------------------------------------------------------------------------------

void CLabelDisplay::setFocusColor(const QColor& colour)
{
    focusColor_ = colour;
    setFocusPolicy(Qt::StrongFocus);
}

void CLabelDisplay::drawText(QPainter& painter, const QColor& colour)
{
    painter.setPen(colour);
    painter.drawText(contentsRect(), int(alignment()), text());
}

void CLabelDisplay::drawFocused(QPainter& painter)
{
    QColor background = palette().color(backgroundRole());
    QColor text = palette().color(foregroundRole());
    if (inverseColorOnFocus_) {
        // The text takes the old background colour, so this must come before the background is
        // overwritten.
        text = background;
        background = focusColor_;
    } else {
        background = QColor(NS_Utilities::focusTint(focusColor_, background.rgb()));
        text = QColor(NS_Utilities::focusTint(focusColor_, text.rgb()));
    }
    if (!pixmap().isNull())
        painter.drawImage(0, 0, NS_Utilities::applyFocusHilite(focusColor_, pixmap()));
    else
        painter.fillRect(rect(), background);
    drawText(painter, text);
}

void CLabelDisplay::repaintScreenPrimitive(QPainter& painter)
{
    if (focusColor_.isValid() && hasFocus()) {
        drawFocused(painter);
        return;
    }
    const int rows = std::max(1, nSubImages_);
    // The image is a column with the enabled look in row 0 and the disabled look in the last row:
    // with three rows, row 2. A single row has no disabled look, so a disabled label gets the
    // plain fill.
    if (!combinedImage_.isNull() && (nSubImages_ >= 2 || isEnabled()))
        NS_Utilities::drawPartialPixmap(painter, QPoint(0, isEnabled() ? 0 : rows - 1), combinedImage_,
                                        QSize(1, rows), nullptr);
    else
        painter.fillRect(rect(), isEnabled() ? palette().color(backgroundRole()) : DisabledFill);
    if (isEnabled())
        drawText(painter, palette().color(foregroundRole()));
    else if (greyOnDisable_)
        drawText(painter, GreyText);
}

void CLabelDisplay::updateErasePixmap(QPixmap* pixmap) { look_.rebuild(pixmap); }

void CLabelDisplay::paintEvent(QPaintEvent*)
{
    look_.paint([this](QPainter& p) { repaintScreenPrimitive(p); });
}

void CLabelDisplay::changeEvent(QEvent* event)
{
    // The cached look holds the old font and enabled state, so it has to be rebuilt.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        updateErasePixmap();
    QLabel::changeEvent(event);
}
