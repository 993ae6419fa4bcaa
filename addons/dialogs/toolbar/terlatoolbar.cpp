// The family's common toolbar.
#include "addons/dialogs/toolbar/terlatoolbar.h"

#include "utilities/imagehelpers.h"

#include <QLabel>
#include <QMainWindow>
#include <QToolButton>

CTerlaToolbar::CTerlaToolbar(QMainWindow* mainWindow, const QString& name)
    : QToolBar(mainWindow)
{
    // QMainWindow::saveState() and restoreState() identify toolbars by object name, so an empty
    // name is replaced rather than kept.
    setObjectName(name.isEmpty() ? QStringLiteral("CTerlaToolbar") : name);
    setMovable(false);
    // No buttons are made here, because createButtons() is pure virtual at this level; the derived
    // constructor has to call it.
    if (mainWindow)
        mainWindow->addToolBar(this);
}

void CTerlaToolbar::SetDisplayString(const QString& text)
{
    // label_ stays null until a subclass creates the label, and until then the text is dropped.
    if (label_)
        label_->setText(text);
}

QToolButton* CTerlaToolbar::addButton(const char* name, const char* image, const QString& tip)
{
    // The toolbar owns the button; the pointer returned is only for connecting and later access.
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(NS_Utilities::loadPixmap(QString::fromLatin1(image))));
    button->setToolTip(tip);
    addWidget(button);
    return button;
}

void CTerlaToolbar::createCommonButtons()
{
    open_ = addButton("OpenButton", "terla_ToolbarOpen.png", tr("Open..."));
    save_ = addButton("SaveButton", "terla_ToolbarSave.png", tr("Save..."));
    addSeparator();
    setup_ = addButton("SetupButton", "terla_ToolbarSetup.png", tr("Setup..."));
    addSeparator();
    transmit_ = addButton("TransmitButton", "terla_ToolbarTransmitMulti.png", tr("Transmit Multi Bulk"));
    receive_ = addButton("ReceiveButton", "terla_ToolbarReceiveMulti.png", tr("Receive Multi Bulk"));
}

void CTerlaToolbar::connectCommonButtons(QObject* receiver)
{
    // The receiver is a plain QObject, so its slots are looked up by name at run time and must be
    // declared as slots there. createCommonButtons() has to run first, since these pointers are
    // null before it.
    connect(open_, SIGNAL(clicked()), receiver, SLOT(launchOpen()));
    connect(setup_, SIGNAL(clicked()), receiver, SLOT(launchSetup()));
    connect(save_, SIGNAL(clicked()), receiver, SLOT(launchSave()));
    connect(transmit_, SIGNAL(clicked()), receiver, SLOT(launchTransmit()));
    connect(receive_, SIGNAL(clicked()), receiver, SLOT(launchReceive()));
}
