#pragma once
// A fixed-geometry label in front of its field: when the label's text needs more room than
// the form gives it (a wider font than the form was drawn with), the label grows and the
// field moves right by as much, keeping its right edge, so neither is cut off.
class QLabel;
class QWidget;

void fitLabelBeside(QLabel* label, QWidget* field);
