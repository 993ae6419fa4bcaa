/*
 * Shows a control's value in a small label placed beside it in the same parent. CNumberTipOwner
 * filters the control's enter and leave events to show and hide the label, and its QPointer turns
 * null if the parent deletes the label first.
 */
#include "widgets/numbertip.h"

#include <QEvent>
#include <QFontMetrics>

CNumberTip::CNumberTip(QWidget* control)
    : QLabel(control->parentWidget())
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 255, 60));
    colours.setColor(QPalette::WindowText, QColor(0, 0, 0));
    setPalette(colours);
    setAutoFillBackground(true);
    setAlignment(Qt::AlignCenter);
    // The position is taken once, so the tip does not follow a control that moves later.
    setGeometry(control->x(), control->geometry().bottom(), 0, 0);
    hide();
}

void CNumberTip::showText(const QString& text)
{
    const QFontMetrics metrics(font());
    // The two extra pixels leave one on each side of the centred text.
    resize(metrics.horizontalAdvance(text) + 2, metrics.height() + 2);
    setText(text);
}

CNumberTipOwner::CNumberTipOwner(QWidget* control)
    : control_(control)
{
    control->installEventFilter(this);
}

CNumberTipOwner::~CNumberTipOwner() { delete tip_.data(); }

bool CNumberTipOwner::setEnabled(bool on)
{
    if (!on) {
        // Deleting empties the QPointer, so isEnabled() turns false and a later switch-on creates
        // a new tip.
        delete tip_.data();
        return false;
    }
    if (tip_)
        return false;
    tip_ = new CNumberTip(control_);
    return true;
}

void CNumberTipOwner::showText(const QString& text)
{
    if (tip_)
        tip_->showText(text);
}

bool CNumberTipOwner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != control_ || !tip_)
        return false;
    if (event->type() == QEvent::Enter) {
        tip_->show();
        // Siblings created after the tip would otherwise cover it.
        tip_->raise();
    } else if (event->type() == QEvent::Leave) {
        tip_->hide();
    }
    // The event is never swallowed, so the control still handles its own enter and leave.
    return false;
}
