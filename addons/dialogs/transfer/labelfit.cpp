/*
 * Widens a label to its size hint and takes the extra width from the left side of the field next
 * to it.
 */
#include "addons/dialogs/transfer/labelfit.h"

#include <QLabel>

#include <algorithm>

void fitLabelBeside(QLabel* label, QWidget* field)
{
    // right() is x + width - 1. With a label at 10, 50 wide, and a field from 66 to 165, the gap
    // is 66 - 59 - 1 = 6. If 70 is needed, the field starts at 86 and is 80 wide.
    const int gap = field->x() - label->geometry().right() - 1;
    const int needed = label->sizeHint().width();
    if (needed <= label->width())
        return;
    const int right = field->geometry().right();
    label->resize(needed, label->height());
    const int left = label->x() + needed + std::max(gap, 0);
    field->setGeometry(left, field->y(), right - left + 1, field->height());
}
