// The background-image frame of the views and strips.
#include "addons/framework/pixmapframe.h"

#include "utilities/imagehelpers.h"

#include <QPainter>

// Paints a stored pixmap unscaled from the frame's top left corner, with QFrame's own painting
// after it; setBackgroundImage replaces the pixmap and schedules the repaint.
TPixmapFrame::TPixmapFrame(QWidget* parent, const char* name)
    : QFrame(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setFrameStyle(QFrame::NoFrame);
    setLineWidth(0);
}

void TPixmapFrame::setBackgroundImage(const QString& name)
{
    background_ = NS_Utilities::loadPixmap(name);
    update();
}

void TPixmapFrame::paintEvent(QPaintEvent* event)
{
    // Stays null until an image has been set.
    if (!background_.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, background_);
    }
    QFrame::paintEvent(event);
}
