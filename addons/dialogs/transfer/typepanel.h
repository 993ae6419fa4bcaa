#pragma once
// What the voice bulk receive and transmit dialogs share: a label and a combo of what to
// transfer, a group box with the progress bar and the Start and Stop buttons, the Close
// button, in fixed places and tab order (combo, Stop, Start, Close).
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

struct TypePanel {
    QLabel* label;
    QComboBox* combo;
    QGroupBox* group;
    QProgressBar* bar;
    QPushButton* start;
    QPushButton* stop;
    QPushButton* close;
};

// The object names of the dialog's own widgets and where its label and Stop button sit.
struct TypePanelShape {
    const char* label;
    const char* combo;
    const char* bar;
    int labelWidth;
    int stopX;
};

TypePanel buildTypePanel(QDialog* dialog, const TypePanelShape& shape);
