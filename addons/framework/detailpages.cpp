// The page frames and tabs of the detail views.
#include "addons/framework/detailpages.h"

#include "addons/framework/pixmapframe.h"
#include "utilities/imagehelpers.h"
#include "widgets/onoffbutton.h"

#include <QStackedWidget>

namespace DetailPages {

namespace {

// Builds the nested widgets of a tabbed detail view and switches between its pages. The main frame
// goes on the form, the header and the page stack go inside that frame, and the tab buttons sit on
// the header. addPage appends to the stack, so the order of its calls fixes the page numbers that
// pageFrame and showPage take. showPage matches tabs to pages by position alone, so the tab list
// must follow the same order.
void noFrameShape(QFrame* frame)
{
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
}

} // namespace

QFrame* makeMainFrame(QWidget* form, const QSize& size)
{
    auto* frame = new QFrame(form);
    frame->setObjectName(QStringLiteral("MainFrame"));
    frame->setGeometry(0, 0, size.width(), size.height());
    noFrameShape(frame);
    return frame;
}

QStackedWidget* makePageStack(QFrame* mainFrame, const QSize& size)
{
    auto* stack = new QStackedWidget(mainFrame);
    stack->setObjectName(QStringLiteral("TabPages"));
    stack->setGeometry(0, HeaderHeight, size.width(), size.height());
    return stack;
}

TPixmapFrame* addPage(QStackedWidget* stack, const QSize& frameSize, const char* background)
{
    auto* page = new QWidget(stack);
    auto* frame = new TPixmapFrame(page, nullptr);
    frame->setGeometry(0, 0, frameSize.width(), frameSize.height());
    noFrameShape(frame);
    frame->setBackgroundImage(QString::fromLatin1(background));
    stack->addWidget(page);
    return frame;
}

QFrame* pageFrame(QStackedWidget* stack, int page)
{
    QWidget* widget = stack->widget(page);
    // The empty name matches any frame, and the search stops at direct children so that it cannot
    // pick a QFrame nested deeper, such as a label on the page's frame.
    return widget ? widget->findChild<QFrame*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

TPixmapFrame* makeHeaderFrame(QFrame* mainFrame, int width, const char* image)
{
    auto* header = new TPixmapFrame(mainFrame, "HeaderFrame");
    header->setGeometry(0, 0, width, HeaderHeight);
    header->setBackgroundImage(QString::fromLatin1(image));
    return header;
}

COnOffButton* makeTabButton(QWidget* header, int number, int x, const char* image)
{
    auto* tab = new COnOffButton(header, QStringLiteral("Tab%1").arg(number).toLatin1().constData());
    tab->setGeometry(x, 3, 56, 17);
    tab->setFocusPolicy(Qt::ClickFocus);
    tab->setCombinedImage(NS_Utilities::loadPixmap(QString::fromLatin1(image)));
    tab->setProperty("nSubImages", 3);
    return tab;
}

void showPage(QStackedWidget* stack, const QList<COnOffButton*>& tabs, int page)
{
    // A number outside the list clears every tab. The stack has its own range check and then keeps
    // the page it was showing.
    for (int n = 0; n < tabs.size(); ++n)
        tabs[n]->setChecked(n == page);
    if (page >= 0 && page < stack->count())
        stack->setCurrentIndex(page);
}

} // namespace DetailPages
