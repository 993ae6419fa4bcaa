#pragma once
// The frames of a detail view: the main frame, the tab header with its buttons, and the
// stack of pages whose frames carry each page's background and controls.
#include <QList>
#include <QPoint>
#include <QSize>

class COnOffButton;
class QFrame;
class QRect;
class QStackedWidget;
class QWidget;
class TPixmapFrame;

namespace DetailPages {

constexpr int HeaderHeight = 40;

// "MainFrame" at (0, 0) on the form.
QFrame* makeMainFrame(QWidget* form, const QSize& size);
// "TabPages" in the main frame, below the header.
QStackedWidget* makePageStack(QFrame* mainFrame, const QSize& size);
// The next page of the stack: a widget holding one frame at (0, 0) with its background.
TPixmapFrame* addPage(QStackedWidget* stack, const QSize& frameSize, const char* background);
// The frame of page p; null when the stack has no such page or the page no frame.
QFrame* pageFrame(QStackedWidget* stack, int page);
// "HeaderFrame" across the top of the main frame.
TPixmapFrame* makeHeaderFrame(QFrame* mainFrame, int width, const char* image);
// Tab button "Tab<number>" on the header at (x, 3), 56 x 17, with its three-cell image.
COnOffButton* makeTabButton(QWidget* header, int number, int x, const char* image);
// Switches on only the tab of the page and, for a page of the stack, shows that page.
void showPage(QStackedWidget* stack, const QList<COnOffButton*>& tabs, int page);

} // namespace DetailPages
