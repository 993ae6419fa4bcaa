#pragma once
// The controls of the common-detail cells that only this window has: the arpeggio-type
// label, the two selectors and the multi-name editor, each at its place in the cell whose
// origin is given.
#include <QPoint>

class CHotspotLabel;
class CPopup;
class QLineEdit;
class QWidget;

namespace CommonDetailCells {

// Cyan on black, opening the arpeggio list when clicked; bound to no address.
CHotspotLabel* makeArpTypeLabel(QWidget* frame, const QPoint& origin);
// A popup selector of the address; the wide one holds the effect types.
CPopup* makeSelector(QWidget* frame, const QPoint& origin, bool wide, const char* namedAddress);
// Ten characters, cyan on black, no frame.
QLineEdit* makeNameEditor(QWidget* frame, const QPoint& origin);

// The columns of a selector's choice grid for its range: up to 31 values fit one column,
// then one more column for each 30.
int selectorColumns(int lowest, int highest);

} // namespace CommonDetailCells
