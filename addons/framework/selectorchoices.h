#pragma once
// The choice texts of the views' selectors, taken from the memory API over each
// selector's range.
#include <QList>

class CPopup;
class CPullDownMenu;
class IMemAPI;

// Labels of every value of each popup's range, refreshed and repainted.
void FillPopupLabels(IMemAPI* api, const QList<CPopup*>& popups);
// The menu items of a pull-down menu over its range, refreshed.
void fillPullDownMenu(IMemAPI* api, CPullDownMenu* menu);
