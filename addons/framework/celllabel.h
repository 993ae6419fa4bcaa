#pragma once
// The caption under a detail cell's controls, on the page's own background.
#include <QPoint>
#include <QString>

class QLabel;
class QWidget;

// A centred, word-wrapped label of 76 x 15 at the foot of the cell at origin, its text also
// its tool tip.
QLabel* makeCellLabel(QWidget* frame, const QPoint& origin, const QString& text);
