// The channel strip form.
#include "addons/mixer/channelstrip.h"

#include "addons/framework/pixmapframe.h"
#include "addons/mixer/stripcontrols.h"
#include "utilities/imagehelpers.h"
#include "widgets/fader.h"
#include "widgets/hotspotlabel.h"
#include "widgets/knob.h"
#include "widgets/onoffbutton.h"
#include "widgets/statedisplay.h"

#include <QLabel>

using namespace MixerLooks;

// The children are created first, because languageChange() and the tab order dereference them. The
// header items are children of ChannelVoiceBackGround and the other controls are children of
// wholeStrip, so their coordinates count from those frames and not from the strip.
ChannelStrip::ChannelStrip(QWidget* parent, const char* name)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    wholeStrip = new TPixmapFrame(this, "wholeStrip");
    wholeStrip->setGeometry(0, 0, 43, 501);
    wholeStrip->setBackgroundImage(QStringLiteral("terla_ChannelStrip.png"));

    ChannelVoiceBackGround = new CPixmapSwitcher(wholeStrip, "ChannelVoiceBackGround");
    ChannelVoiceBackGround->setGeometry(1, 1, 43, 70);
    ChannelVoiceBackGround->setLineWidth(0);
    ChannelVoiceBackGround->setMargin(0);
    ChannelVoiceBackGround->setCombinedImage(NS_Utilities::loadPixmap(QStringLiteral("terla_ChannelHeaders.png")));
    ChannelVoiceBackGround->setnSubImages(3);

    ChVoiceName = new CHotspotLabel(ChannelVoiceBackGround, "ChVoiceName");
    // The label is 72 pixels wide on a strip of 43, and Qt clips a child to its parent. The mixer
    // view therefore takes this label over as its own child.
    makeNameLabel(ChVoiceName, {0, 38, 72, 11}, {0, 0, 72, 13});
    ChBankName = new CHotspotLabel(ChannelVoiceBackGround, "ChBankName");
    makeNameLabel(ChBankName, {5, 22, 31, 11}, {0, 0, 31, 11});

    ChPartNumber = new QLabel(ChannelVoiceBackGround);
    ChPartNumber->setObjectName(QStringLiteral("ChPartNumber"));
    ChPartNumber->setGeometry(7, 4, 31, 11);
    QPalette palette = ChPartNumber->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 85, 0));
    palette.setColor(QPalette::Window, Qt::black);
    ChPartNumber->setPalette(palette);
    // A QLabel paints its Window colour only when it fills its background. Without this the black
    // set above would not show.
    ChPartNumber->setAutoFillBackground(true);
    ChPartNumber->setFont(QFont(QStringLiteral("Helvetica"), 7));
    ChPartNumber->setTextFormat(Qt::PlainText);
    ChPartNumber->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    DetailButton = new COnOffButton(wholeStrip, "DetailButton");
    makeButton(DetailButton, {6, 486, 31, 10}, "terla_Detail.png", 6, false);
    ChannelFader = new CFader(wholeStrip, "ChannelFader");
    makeFader(ChannelFader, {13, 350, 20, 132}, "terla_SliderKnob.png");
    ChPan = new CDial(wholeStrip, "ChPan");
    makeKnob(ChPan, {3, 306, 36, 36}, "terla_knob2states.png");
    SoloButton = new COnOffButton(wholeStrip, "SoloButton");
    makeButton(SoloButton, {6, 293, 31, 10}, "terla_SoloBtn.png", 6, true);
    MuteButton = new COnOffButton(wholeStrip, "MuteButton");
    makeButton(MuteButton, {6, 280, 31, 10}, "terla_MuteBtn.png", 6, true);
    ChEffCho = new CDial(wholeStrip, "ChEffCho");
    makeKnob(ChEffCho, {8, 237, 26, 26}, "terla_knob1states.png");
    ChEffRev = new CDial(wholeStrip, "ChEffRev");
    makeKnob(ChEffRev, {8, 206, 26, 26}, "terla_knob1states.png");
    InsertionButton = new COnOffButton(wholeStrip, "InsertionButton");
    makeButton(InsertionButton, {6, 192, 31, 10}, "terla_INS_EF.png", 5, true);
    ChEqHi = new CDial(wholeStrip, "ChEqHi");
    makeKnob(ChEqHi, {8, 89, 26, 26}, "terla_knob1states.png");
    ChEqHi->setPageStep(10);
    ChEqHi->setTableId(0);
    ChEqMid = new CDial(wholeStrip, "ChEqMid");
    makeKnob(ChEqMid, {8, 120, 26, 26}, "terla_knob1states.png");
    ChEqLow = new CDial(wholeStrip, "ChEqLow");
    makeKnob(ChEqLow, {8, 151, 26, 26}, "terla_knob1states.png");

    // Gives the controls their named addresses, so it needs each control it names to exist by now.
    languageChange();
    resize(43, 501);

    // Widgets are created roughly from the bottom up, and Qt would tab through them in that order.
    // This list runs from the header down to the detail button instead.
    const QList<QWidget*> order = {ChBankName, ChVoiceName, ChEqHi, ChEqMid, ChEqLow, InsertionButton, ChEffRev,
                                   ChEffCho, MuteButton, SoloButton, ChPan, ChannelFader, DetailButton};
    // setTabOrder() puts its second widget right after its first, so the pairs have to be linked
    // front to back: 13 widgets take 12 calls.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The clicks go to slots of the strip, which add the part index that the widgets themselves
    // don't know.
    connect(DetailButton, &QPushButton::clicked, this, &ChannelStrip::openDetail);
    connect(ChBankName, &CHotspotLabel::hotspotClicked, this, &ChannelStrip::openVoice);
    connect(ChVoiceName, &CHotspotLabel::hotspotClicked, this, &ChannelStrip::openVoice);
    init();
}

void ChannelStrip::init()
{
    // The contents stay anchored to the top left corner, so a resize repaints only the newly
    // exposed area.
    setAttribute(Qt::WA_StaticContents);
    registered_.bits = 0;
}

// Records the widget and its flag in registered_, which layerBits() and registeredWidgets() read
// back.
void ChannelStrip::setUILayer(QWidget* widget, bool flag)
{
    registered_.add(widget, flag);
}

// The index is read at the time of the click, so setPartIndex() may run after construction. It
// counts from 0, and the mixer view turns it into a feature number.
void ChannelStrip::openDetail()
{
    emit openPartDetail(partIndex_);
}

void ChannelStrip::openVoice()
{
    emit openVoiceDialog(partIndex_);
}

// The addresses pass through tr() like the visible texts, so a translation has to leave them
// unchanged or the control would name another parameter. They are the same in each strip and don't
// say which part is meant.
void ChannelStrip::languageChange()
{
    setWindowTitle(tr("ChannelStrip"));
    // A starting text only; the mixer view replaces it with the strip's own number.
    ChPartNumber->setText(tr("Part1"));
    ChannelFader->setNamedAddress(tr("FEkMixPart/kPartVolume"));
    ChPan->setNamedAddress(tr("FEkMixPart/kPartPan"));
    SoloButton->setNamedAddress(tr("FEkEditorSwitches/kPartSolo"));
    MuteButton->setNamedAddress(tr("FEkEditorSwitches/kPartMute"));
    ChEffCho->setNamedAddress(tr("FEkMixPart/kPartChoSend"));
    ChEffRev->setNamedAddress(tr("FEkMixPart/kPartRevSend"));
    InsertionButton->setNamedAddress(tr("FEkEditorSwitches/kPartInsert"));
    ChEqHi->setNamedAddress(tr("FEkMixPart/kPartEQHiGain"));
    ChEqMid->setNamedAddress(tr("FEkMixPart/kPartEQMidGain"));
    ChEqLow->setNamedAddress(tr("FEkMixPart/kPartEQLoGain"));
}
