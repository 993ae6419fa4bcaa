// The view windows' scroll frame: its focus handling and how it takes its view.
#include "addons/framework/terlascrollview.h"

#include <QFocusEvent>

TerlaScrollViewBase::TerlaScrollViewBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QScrollArea(parent)
{
    setWindowFlags(flags);
    setAttribute(Qt::WA_DeleteOnClose);
    if (name)
        setObjectName(QString::fromLatin1(name));
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(nullptr);
    setLineWidth(0);
    setFrameStyle(QFrame::NoFrame);
    // Qt 3's AutoOne: the only child is shown at its own size.
    setWidgetResizable(false);
}

void TerlaScrollViewBase::setView(QWidget* view)
{
    setWidget(view);
    view->move(0, 0);
    // The frame is as large as the view: there is nothing to scroll to.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QSize size = view->maximumSize();
    setMaximumSize(size);
    setFixedSize(size);
}

void TerlaScrollViewBase::focusInEvent(QFocusEvent* event)
{
    // The frame of an editor window is its parent; its position is the window's.
    const QWidget* frame = parentWidget() ? parentWidget() : this;
    const int y = frame->y();
    if (firstSeenY_ == -1) {
        firstSeenY_ = y;
        lastSeenY_ = y;
    } else if (y != lastSeenY_ && y >= firstSeenY_) {
        setMaximumHeight(maximumHeight() + (y - lastSeenY_));
        lastSeenY_ = y;
    }
    QScrollArea::focusInEvent(event);
}

bool TerlaScrollViewBase::isFocusCandidate(QWidget* candidate) const
{
    QWidget* port = viewport();
    if (candidate == port || candidate == this)
        return false;
    bool inside = false;
    for (QWidget* up = candidate->parentWidget(); up && up != this; up = up->parentWidget()) {
        if (up == port) {
            inside = true;
            break;
        }
    }
    return inside && (candidate->focusPolicy() & Qt::TabFocus) && !candidate->focusProxy()
           && candidate->isVisibleTo(const_cast<TerlaScrollViewBase*>(this)) && candidate->isVisible()
           && candidate->isEnabled();
}

bool TerlaScrollViewBase::focusNextPrevChild(bool next)
{
    if (!viewport() || !widget())
        return false;
    QWidget* start = focusWidget() ? focusWidget() : widget();
    QWidget* first = nullptr;
    QWidget* candidate = start;
    // The chain is a ring; a walk that comes back to where it began stops.
    for (;;) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!first)
            first = candidate;
        else if (candidate == first || candidate == start)
            break;
        if (isFocusCandidate(candidate)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    first->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
