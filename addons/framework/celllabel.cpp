// The cell captions of the detail views.
#include "addons/framework/celllabel.h"

#include <QLabel>

// Places a caption at a fixed offset from its cell: origin (76, 68) puts it at (81, 137). The
// frame owns and deletes the label.
QLabel* makeCellLabel(QWidget* frame, const QPoint& origin, const QString& text)
{
    auto* label = new QLabel(frame);
    label->setGeometry(origin.x() + 5, origin.y() + 69, 76, 15);
    label->setFocusPolicy(Qt::NoFocus);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setText(text);
    label->setToolTip(text);
    return label;
}
