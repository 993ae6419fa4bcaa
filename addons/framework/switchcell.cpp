// The switches of the detail views.
#include "addons/framework/switchcell.h"

#include "utilities/imagehelpers.h"
#include "widgets/onoffbutton.h"

// Makes the inverted-logic switch of a detail cell and the hidden, unbound button of a page, both
// on the frame the caller passes.
COnOffButton* makeSwitchCell(QWidget* frame, const QPoint& origin, const char* address)
{
    auto* button = new COnOffButton(frame, nullptr);
    // The offset is fixed within the cell: an origin of (532, 68) puts the switch at (558, 114).
    button->setGeometry(origin.x() + 26, origin.y() + 46, 31, 10);
    button->setCombinedImage(NS_Utilities::loadPixmap(QStringLiteral("terla_OFF_TRX.png")));
    button->setnSubImages(5);
    button->setFocusColor(Qt::black);
    button->setInvertedLogic(true);
    button->setCursor(Qt::PointingHandCursor);
    // A null address leaves the binding as the constructor made it.
    if (address)
        button->setNamedAddress(QString::fromLatin1(address));
    return button;
}

COnOffButton* makeDummyButton(QWidget* frame)
{
    auto* button = new COnOffButton(frame, "DummyButton");
    button->setFocusPolicy(Qt::NoFocus);
    button->setNamedAddress(QString());
    button->hide();
    return button;
}
