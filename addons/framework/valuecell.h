#pragma once
// A detail cell's value control: the value text above its knob, both on one parameter.
#include <QPoint>

class CDial;
class CTextSlider;
class QWidget;

struct ValueCell {
    CTextSlider* slider;
    CDial* knob;
};

// The slider and knob of the cell at origin on frame; with an address both are bound to it
// and take the table id of their value texts.
ValueCell makeValueCell(QWidget* frame, const QPoint& origin, const char* address, int tableId);
