// The master strip form.
#include "addons/mixer/masterstrip.h"

#include "addons/framework/pixmapframe.h"
#include "addons/mixer/stripcontrols.h"
#include "widgets/fader.h"
#include "widgets/knob.h"
#include "widgets/onoffbutton.h"
#include "widgets/popup.h"

using namespace MixerLooks;

namespace {

// Gives the strip's three effect popups one look: cyan text on black and small type. The caller
// supplies the place and the number of columns, and parent owns the popup.
CPopup* makePopup(QWidget* parent, const char* name, const QRect& geometry, int columns)
{
    auto* popup = new CPopup(parent, name);
    popup->setGeometry(geometry);
    popup->setColumnsCount(columns);
    QPalette palette = popup->palette();
    // The text colour is set for both the button and the label role, and the backgrounds below
    // likewise, so the popup looks the same whichever role a part of it is painted with.
    palette.setColor(QPalette::ButtonText, QColor(0, 255, 255));
    palette.setColor(QPalette::WindowText, QColor(0, 255, 255));
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::Button, Qt::black);
    popup->setPalette(palette);
    popup->setFont(QFont(QStringLiteral("Helvetica"), 7));
    popup->setAlignment(Qt::AlignCenter);
    popup->setEnableFocusRect(false);
    popup->setFocusColor(FocusColour);
    popup->setButtonTextColor(QColor(0, 255, 255));
    popup->setGrouping(false);
    popup->setLabelSizeToContents(true);
    popup->setGreyOnDisable(true);
    makeHandControl(popup);
    return popup;
}

} // namespace

// Builds the controls on one background panel, names their parameters in languageChange() and
// finishes in init(). That order matters, because languageChange() names the master effect
// controls too and init() takes those names away again.
MasterStrip::MasterStrip(QWidget* parent, const char* name)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    // Maximum makes the size hint the upper limit for the height in a layout. The mixer view uses
    // no layout and sets the geometry itself.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    setMinimumSize(84, 27);
    // Parent of all the controls, so their coordinates count from the panel's corner.
    BackGround = new TPixmapFrame(this, "BackGround");
    BackGround->setGeometry(0, 0, 91, 428);
    BackGround->setMinimumSize(91, 428);
    BackGround->setBackgroundImage(QStringLiteral("terla_MasterStrip.png"));

    DetailButton = new COnOffButton(BackGround, "DetailButton");
    makeButton(DetailButton, {51, 413, 31, 10}, "terla_Detail.png", 6, false);
    MasterEqHiDial = new CDial(BackGround, "MasterEqHiDial");
    makeKnob(MasterEqHiDial, {31, 16, 26, 26}, "terla_knob1states.png");
    MasterEqHiMidDial = new CDial(BackGround, "MasterEqHiMidDial");
    makeKnob(MasterEqHiMidDial, {31, 47, 26, 26}, "terla_knob1states.png");
    MasterEqLowMidDial = new CDial(BackGround, "MasterEqLowMidDial");
    makeKnob(MasterEqLowMidDial, {31, 78, 26, 26}, "terla_knob1states.png");
    MasterEqLowDial = new CDial(BackGround, "MasterEqLowDial");
    makeKnob(MasterEqLowDial, {31, 109, 26, 26}, "terla_knob1states.png");
    // The four equaliser knobs stand 31 pixels apart, at y = 16, 47, 78 and 109, and share one
    // table id.
    for (CDial* knob : {MasterEqHiDial, MasterEqHiMidDial, MasterEqLowMidDial, MasterEqLowDial})
        knob->setTableId(0);
    ReverbType = makePopup(BackGround, "ReverbType", {9, 149, 71, 11}, 1);
    ChorusType = makePopup(BackGround, "ChorusType", {9, 173, 71, 11}, 2);
    ChorusType_2 = makePopup(BackGround, "ChorusType_2", {9, 208, 71, 11}, 1);
    MasterEffectButton = new COnOffButton(BackGround, "MasterEffectButton");
    makeButton(MasterEffectButton, {29, 245, 31, 10}, "terla_OFF_TRX.png", 5, true);
    MasterFader = new CFader(BackGround, "MasterFader");
    makeFader(MasterFader, {37, 276, 20, 132}, "terla_MasterSliderKnob.png");

    // Needs all the controls created, since it sets texts and addresses on them.
    languageChange();
    resize(91, 428);
    // Runs from the top of the panel to the bottom, including the two controls that init() hides.
    const QList<QWidget*> order = {MasterEqHiDial, MasterEqHiMidDial, MasterEqLowMidDial, MasterEqLowDial,
                                   ReverbType,     ChorusType,        ChorusType_2,       MasterEffectButton,
                                   MasterFader,    DetailButton};
    // Links neighbours front to back, so ten widgets take nine calls.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    connect(DetailButton, &QPushButton::clicked, this, &MasterStrip::openDetail);
    init();
}

// Runs once at the end of construction, after the addresses and the tab order are set, because it
// changes both.
void MasterStrip::init()
{
    setAttribute(Qt::WA_StaticContents);
    registered_.bits = 0;
    // Puts the fader directly after the chorus popup, ahead of the two controls hidden below.
    setTabOrder(ChorusType, MasterFader);
    // The master effect is neither shown nor bound.
    for (QWidget* hidden : std::initializer_list<QWidget*> {MasterEffectButton, ChorusType_2})
        hidden->hide();
    // An empty name replaces the address that languageChange() has just given. Run the other way
    // round, the hidden controls would keep their addresses.
    MasterEffectButton->setNamedAddress(QString());
    ChorusType_2->setNamedAddress(QString());
}

// Collects the widget and its flag in registered_, whose bits init() set to 0.
void MasterStrip::setUILayer(QWidget* widget, bool flag)
{
    registered_.add(widget, flag);
}

// There is one master strip, so unlike the channel strip's signal this one carries no index. The
// mixer view answers it by opening the common detail window.
void MasterStrip::openDetail()
{
    emit openMasterDetail();
}

// Sets the texts first and then the parameter names. The names go through tr() as well, so a
// translation must return them unchanged for the controls to find their parameters.
void MasterStrip::languageChange()
{
    setWindowTitle(tr("MasterStrip"));
    DetailButton->setProperty("operation", tr("Push"));
    // The popup texts are starting values, set before a memory API is attached; the mixer view has
    // the popups filled from it in SetContext().
    ReverbType->setText(tr("Hall1"));
    ChorusType->setText(tr("Chorus1"));
    ChorusType_2->setText(tr("Distortion"));
    MasterEqHiDial->setNamedAddress(tr("00kCommon/kCommEQHiGain"));
    MasterEqHiMidDial->setNamedAddress(tr("00kCommon/kCommEQHiMidGain"));
    MasterEqLowMidDial->setNamedAddress(tr("00kCommon/kCommEQLoMidGain"));
    MasterEqLowDial->setNamedAddress(tr("FBkCommon/kCommEQLoGain"));
    ReverbType->setNamedAddress(tr("FBkCommonReverb/kRevType"));
    ChorusType->setNamedAddress(tr("FBkCommonChorus/kChoType"));
    // Named here like the others, although init() clears this name and the button's below during
    // construction.
    ChorusType_2->setNamedAddress(tr("00kCommonMasterEF/kMasterEFType"));
    MasterEffectButton->setNamedAddress(tr("FBkCommonMasterEF/kMasterEFSw"));
    MasterFader->setNamedAddress(tr("00kCommon/kCommMasterVol"));
}
