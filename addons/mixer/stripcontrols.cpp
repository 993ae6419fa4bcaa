// The shared looks of the strips' controls.
#include "addons/mixer/stripcontrols.h"

#include "utilities/imagehelpers.h"
#include "widgets/fader.h"
#include "widgets/hotspotlabel.h"
#include "widgets/knob.h"
#include "widgets/onoffbutton.h"

namespace MixerLooks {

namespace {

// Works on a copy of the control's palette and replaces the Window role only, so its other colours
// stay.
void blackBackground(QWidget* control)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, Qt::black);
    control->setPalette(palette);
}

} // namespace

void makeHandControl(QWidget* control)
{
    control->setCursor(Qt::PointingHandCursor);
    control->setFocusPolicy(Qt::StrongFocus);
}

void makeKnob(CDial* knob, const QRect& geometry, const char* image)
{
    knob->setGeometry(geometry);
    // One step for each value of a 7-bit MIDI data byte.
    knob->setRange(0, 127);
    knob->setCombinedImage(NS_Utilities::loadPixmap(QString::fromLatin1(image)));
    // Must agree with the image: one of 26 by 754 pixels holds 29 square cells, since 29 * 26 =
    // 754.
    knob->setnSubImages(29);
    knob->setFocusColor(FocusColour);
    knob->setNumberToolTip(true);
    knob->setTransparent(true);
    blackBackground(knob);
    makeHandControl(knob);
}

void makeFader(CFader* fader, const QRect& geometry, const char* thumb)
{
    fader->setGeometry(geometry);
    fader->setRange(0, 255);
    // Comes after the range, so 0 is already a valid value when it is set.
    fader->setValue(0);
    fader->setThumbImage(NS_Utilities::loadPixmap(QString::fromLatin1(thumb)));
    fader->setFlipValues(true);
    fader->setTableId(0);
    fader->setFocusColor(FocusColour);
    fader->setNumberToolTip(true);
    blackBackground(fader);
    makeHandControl(fader);
}

// The inverted flag decides two things: the button's logic and its focus colour, black for
// inverted buttons and FocusColour for the others.
void makeButton(COnOffButton* button, const QRect& geometry, const char* image, int cells, bool inverted)
{
    button->setGeometry(geometry);
    button->setInvertedLogic(inverted);
    button->setCombinedImage(NS_Utilities::loadPixmap(QString::fromLatin1(image)));
    button->setnSubImages(cells);
    button->setFocusColor(inverted ? QColor(Qt::black) : FocusColour);
    makeHandControl(button);
}

void makeNameLabel(CHotspotLabel* label, const QRect& geometry, const QRect& hotSpot)
{
    label->setGeometry(geometry);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(85, 255, 255));
    palette.setColor(QPalette::Window, Qt::black);
    label->setPalette(palette);
    // Without this Qt leaves a child widget's background unpainted, and the black Window colour
    // would not show.
    label->setAutoFillBackground(true);
    label->setFont(QFont(QStringLiteral("Helvetica"), 7));
    // Keeps Qt from reading a name that contains markup characters as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setHotSpot(hotSpot);
    label->setFocusColor(FocusColour);
    label->setInverseColorOnFocus(true);
    makeHandControl(label);
}

} // namespace MixerLooks
