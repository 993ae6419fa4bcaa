// This editor's toolbar.
#include "addons/dialogs/toolbar/xdktoolbar.h"

#include <QLabel>
#include <QToolButton>

void CXDKToolbar::createButtons()
{
    createCommonButtons();
    addSeparator();
    mixer_ = addButton("MixerButton", "terla_ToolbarMixerIcon.png", tr("Show Part Mixer"));
    // This fills the base class's label_, which is what lets CTerlaToolbar::SetDisplayString()
    // show anything.
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("DocumentNameLabel"));
    label_->setContentsMargins(8, 0, 8, 0);
    addWidget(label_);
    setMinimumSize(MinimumSize);
    // Each dimension takes the larger value: a hint of 280 by 40 gives 300 by 40.
    resize(sizeHint().expandedTo(MinimumSize));
}

void CXDKToolbar::connectButtons(QObject* receiver)
{
    connectCommonButtons(receiver);
    connect(mixer_, SIGNAL(clicked()), receiver, SLOT(launchMixer()));
}
