#pragma once
// A detail cell's on/off switch, and the hidden button that closes a page's controls.
#include <QPoint>

class COnOffButton;
class QWidget;

// The switch of the cell at origin on frame, bound to the address when there is one.
COnOffButton* makeSwitchCell(QWidget* frame, const QPoint& origin, const char* address);
// "DummyButton": hidden, unbound and never focused.
COnOffButton* makeDummyButton(QWidget* frame);
