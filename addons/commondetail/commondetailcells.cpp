// The common-detail window's own cell controls.
#include "addons/commondetail/commondetailcells.h"

#include "widgets/hotspotlabel.h"
#include "widgets/popup.h"

#include <QLineEdit>

namespace CommonDetailCells {

namespace {

const QColor Cyan(0, 255, 255);

// The text role differs by control: WindowText for the label, ButtonText for the selector, Text
// for the editor. All three background roles turn black, so it does not matter which one a control
// paints with.
void cyanOnBlack(QWidget* control, QPalette::ColorRole text)
{
    QPalette palette = control->palette();
    palette.setColor(text, Cyan);
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Button, Qt::black);
    control->setPalette(palette);
    // Without this Qt would not fill a child widget's background from its palette before painting.
    control->setAutoFillBackground(true);
}

} // namespace

CHotspotLabel* makeArpTypeLabel(QWidget* frame, const QPoint& origin)
{
    auto* label = new CHotspotLabel(frame, nullptr);
    label->setGeometry(origin.x() + 6, origin.y() + 45, 89, 11);
    cyanOnBlack(label, QPalette::WindowText);
    label->setHotSpot({0, 0, 90, 26});
    label->setFocusColor(Cyan);
    label->setInverseColorOnFocus(true);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

CPopup* makeSelector(QWidget* frame, const QPoint& origin, bool wide, const char* namedAddress)
{
    auto* popup = new CPopup(frame, nullptr);
    // Both kinds start at the same height; the wide one covers x + 6 to x + 92 of the cell, the
    // narrow one x + 14 to x + 70.
    if (wide)
        popup->setGeometry(origin.x() + 6, origin.y() + 45, 86, 10);
    else
        popup->setGeometry(origin.x() + 14, origin.y() + 45, 56, 10);
    cyanOnBlack(popup, QPalette::ButtonText);
    popup->setEnableFocusRect(true);
    popup->setCursor(Qt::PointingHandCursor);
    popup->setLabelSizeToContents(true);
    popup->setGrouping(false);
    popup->setGreyOnDisable(true);
    popup->setButtonTextColor(Cyan);
    QFont font = popup->font();
    font.setPointSize(7);
    popup->setFont(font);
    popup->setNamedAddress(QString::fromLatin1(namedAddress));
    return popup;
}

QLineEdit* makeNameEditor(QWidget* frame, const QPoint& origin)
{
    auto* editor = new QLineEdit(frame);
    editor->setGeometry(origin.x() + 6, origin.y() + 45, 89, 11);
    cyanOnBlack(editor, QPalette::Text);
    // Holds for typing, pasting and setText() alike; longer text is cut.
    editor->setMaxLength(10);
    editor->setFrame(false);
    return editor;
}

int selectorColumns(int lowest, int highest)
{
    const int span = highest - lowest;
    // Rounds up to whole columns: a range of 0 to 31 gives (31 + 29) / 30 = 2, and 0 to 127 gives
    // 156 / 30 = 5. The result is at least 1, even for an empty or reversed range.
    return span <= 30 ? 1 : (span + 29) / 30;
}

} // namespace CommonDetailCells
