#pragma once
// The looks that the strips' controls share: knobs, faders, buttons and name labels.
#include <QColor>
#include <QRect>
#include <QString>

class CDial;
class CFader;
class CHotspotLabel;
class COnOffButton;
class QWidget;

namespace MixerLooks {

const QColor FocusColour(155, 255, 255);

// Pointing-hand cursor, strong focus.
void makeHandControl(QWidget* control);
// A knob of 0 to 127 with a 29-cell image, a black background and the value as tool tip.
void makeKnob(CDial* knob, const QRect& geometry, const char* image);
// A fader of 0 to 255 with flipped values and a number tool tip.
void makeFader(CFader* fader, const QRect& geometry, const char* thumb);
// A button showing one of the combined image's cells.
void makeButton(COnOffButton* button, const QRect& geometry, const char* image, int cells, bool inverted);
// A cyan-on-black name label with its clickable rectangle.
void makeNameLabel(CHotspotLabel* label, const QRect& geometry, const QRect& hotSpot);

} // namespace MixerLooks
