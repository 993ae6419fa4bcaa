// The part-detail form.
#include "addons/partdetail/partdetail.h"

#include "addons/framework/celllabel.h"
#include "addons/framework/detailgrid.h"
#include "addons/framework/detailpages.h"
#include "addons/framework/pixmapframe.h"
#include "addons/framework/switchcell.h"
#include "addons/framework/valuecell.h"
#include "addons/partdetail/partdetailpagetable.h"
#include "memapi/imemapi.h"
#include "memapi/simplenotifier.h"
#include "widgets/hotspotlabel.h"
#include "widgets/onoffbutton.h"
#include "widgets/textslider.h"

#include <QLabel>
#include <QStackedWidget>

#include <utility>

using namespace PartDetailPageTable;

namespace {

// The memory API's value-text kinds of the part's voice name and bank name.
constexpr int PartVoiceNameKind = 6;
constexpr int PartBankNameKind = 5;
// The output select (37 pp 1E), whose text the view refreshes when it is shown again.
constexpr int MixPartElement = 55;
// In hex, 55 is 37 and 30 is 1E, the two fixed bytes of that address.
constexpr int OutputSelParameter = 30;

const QColor NameText(0, 255, 255);

// Indexed by page, so the order has to match TabX, the tab slots and the rows of the page table.
const char* const Backgrounds[PartDetail::PageCount] = {
    "terla_PartDetailGeneral.png", "terla_PartDetailNoteVelo.png", "terla_PartDetailPitch.png",
    "terla_PartDetailAEG.png",     "terla_PartDetailFEG.png",      "terla_PartDetailPartEQ.png",
    "terla_PartDetailRcvSw.png"};
// The tabs stand 59 pixels apart: page 3 is at 197 + 3 * 59 = 374.
const int TabX[PartDetail::PageCount] = {197, 256, 315, 374, 433, 492, 551};

// The label starts without text; buildPage connects it to the signal that fills it. The frame is
// its Qt parent and so deletes it.
CHotspotLabel* makeNameLabel(QWidget* frame, const QRect& geometry)
{
    auto* label = new CHotspotLabel(frame, nullptr);
    label->setGeometry(geometry);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, NameText);
    label->setPalette(palette);
    // Without this Qt would not paint the black Window colour behind the text.
    label->setAutoFillBackground(true);
    // The hot spot is in the label's own coordinates, hence the origin 0, 0 and not that of the
    // geometry.
    label->setHotSpot({0, 0, geometry.width(), geometry.height()});
    label->setFocusColor(NameText);
    label->setInverseColorOnFocus(true);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

// The order matters: the frames come first, then the number and the tabs that languageChange
// writes to, and BuildPages last, since it fills the page frames and cuts down the final size.
// Virtual calls made here reach this class's versions, not those of a derived view.
PartDetail::PartDetail(QWidget* parent, const char* name)
    : QWidget(parent)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("PartDetail"));
    setMaximumSize(616, 263);
    QFont small = font();
    small.setPointSize(7);
    setFont(small);
    setMouseTracking(false);

    MainFrame = DetailPages::makeMainFrame(this, {616, 263});
    TabPages = DetailPages::makePageStack(MainFrame, {616, 223});
    // Page 1 gets 8 more rows than the others, 231 instead of 223.
    for (int p = 0; p < PageCount; ++p)
        pageFrames[p] = DetailPages::addPage(TabPages, {616, p == 1 ? 231 : 223}, Backgrounds[p]);

    HeaderFrame = DetailPages::makeHeaderFrame(MainFrame, 616, "terla_PartDetailTab.png");
    PartNumber = new QLabel(HeaderFrame);
    PartNumber->setObjectName(QStringLiteral("PartNumber"));
    PartNumber->setGeometry(174, 11, 20, 16);
    QPalette palette = PartNumber->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    PartNumber->setPalette(palette);

    for (int n = 0; n < PageCount; ++n) {
        const QByteArray image = QStringLiteral("terla_Prt-%1-TabBtn.png").arg(n).toLatin1();
        tabs << DetailPages::makeTabButton(HeaderFrame, n, TabX[n], image.constData());
    }
    tabs[0]->setChecked(true);

    languageChange();
    resize(QSize(616, 263).expandedTo(minimumSizeHint()));
    // Calls through pointers to virtual members are still dispatched virtually, so an overridden
    // tab slot is the one that runs.
    void (PartDetail::*const tabSlots[PageCount])() = {&PartDetail::tab0, &PartDetail::tab1, &PartDetail::tab2,
                                                    &PartDetail::tab3, &PartDetail::tab4, &PartDetail::tab5,
                                                    &PartDetail::tab6};
    for (int n = 0; n < PageCount; ++n)
        connect(tabs[n], &QPushButton::clicked, this, tabSlots[n]);
    BuildPages();
}

PartDetail::~PartDetail()
{
    deleteNotifiers();
}

void PartDetail::languageChange()
{
    setWindowTitle(tr("Part Detail"));
    PartNumber->setText(tr("1"));
    for (COnOffButton* tab : tabs)
        tab->setText(QString());
}

// Relies on the constructor having just set the full 616 by 263 size and created the page frames.
void PartDetail::BuildPages()
{
    bankMSB_ = nullptr;
    bankLSB_ = nullptr;
    program_ = nullptr;
    layerNumber_ = 0;
    // The pages show their top 156 rows below the header.
    const QSize shown(width(), height() - 67);
    // The height comes to 263 - 67 = 196. The maximum is lowered along with the size, so the
    // window cannot be stretched back over the rows cut off.
    setMaximumSize(shown);
    resize(shown);
    for (int p = 0; p < PageCount; ++p) {
        QFrame* frame = DetailPages::pageFrame(TabPages, p);
        if (!frame)
            break;
        buildPage(p, frame);
    }
}

// The index n is both the place in the table and the cell in the grid, so an Empty entry leaves a
// gap and later cells keep their positions. The walk stops at End or after ItemsPerPage entries,
// and a page without a table builds nothing.
void PartDetail::buildPage(int page, QFrame* frame)
{
    const PageItem* items = pageItems(page);
    for (int n = 0; items && n < ItemsPerPage && items[n].kind != End; ++n) {
        const PageItem& item = items[n];
        const QPoint origin = DetailGrid::cellOrigin(n);
        switch (item.kind) {
        case BankLabel: {
            CHotspotLabel* label = makeNameLabel(frame, {origin.x() + 14, origin.y() + 44, 54, 11});
            connect(this, &PartDetail::bankTextChanged, label, &QLabel::setText);
            // Signal to signal: the form only passes the click on, and the derived view decides
            // what it opens.
            connect(label, &CHotspotLabel::hotspotClicked, this, &PartDetail::voiceClick);
            break;
        }
        case VoiceLabel: {
            CHotspotLabel* label = makeNameLabel(frame, {origin.x() + 6, origin.y() + 44, 86, 11});
            connect(this, &PartDetail::voiceTextChanged, label, &QLabel::setText);
            connect(label, &CHotspotLabel::hotspotClicked, this, &PartDetail::voiceClick);
            break;
        }
        // Both kinds build the same cell here; the kind itself is not handed on.
        case Value:
        case NoteValue:
            makeValueCell(frame, origin, item.address, item.tableId);
            break;
        case Switch:
            makeSwitchCell(frame, origin, item.address);
            break;
        case Dummy:
            makeDummyButton(frame);
            break;
        default:
            break;
        }
        // Has to stay after the controls: showApplicableControls walks the children in creation
        // order and ties a label to the controls before it.
        if (item.label)
            makeCellLabel(frame, origin, QString::fromLatin1(item.label));
    }
}

void PartDetail::showPage(int page)
{
    DetailPages::showPage(TabPages, tabs, page);
}

// Layers count from 0 and the display from 1, so layer 4 shows "5". The layer is not range-checked
// here. connectMemAPI reads the stored number when it makes the notifiers, so it should be set
// before that.
void PartDetail::setLayerNumber(const int layer)
{
    PartNumber->setText(QString::number(layer + 1));
    layerNumber_ = layer;
}

// Each member is null before its object is deleted, so nothing that runs during the delete can
// reach a dying notifier. Calling it again is harmless, as deleting null does nothing.
void PartDetail::deleteNotifiers()
{
    delete std::exchange(program_, nullptr);
    delete std::exchange(bankLSB_, nullptr);
    delete std::exchange(bankMSB_, nullptr);
}

// Because the API is read from memAPI(), a derived class must store the new one before calling
// this. With a null API the old notifiers still go and the three members stay null.
void PartDetail::connectMemAPI(IMemAPI*)
{
    // A new context replaces the notifiers of the old one.
    deleteNotifiers();
    IMemAPI* api = memAPI();
    if (!api)
        return;
    // The slot is named in a string, so renaming voicesChanged or changing its parameter is not
    // caught by the compiler here. If no notifier is made the result is null, which voicesChanged
    // checks for.
    auto make = [&](const char* address) {
        CSimpleNotifier* notifier = nullptr;
        CSimpleNotifier::Create(api, this, QString::fromLatin1(address), layerNumber_, "voicesChanged( int )",
                                notifier);
        if (notifier)
            notifier->setAlwaysUpdate(true);
        return notifier;
    };
    program_ = make("FEkMixPart/kPartPrgNo");
    bankLSB_ = make("FEkMixPart/kPartBankSelLSB");
    bankMSB_ = make("FEkMixPart/kPartBankSelMSB");
    // Fills in the names and the visibility at once instead of waiting for the first change.
    voicesChanged(0);
}

// Serves all three notifiers and ignores the value passed: both names are read afresh from the
// current program and bank LSB. The texts reach the labels through the signals, so no label
// pointers are kept.
void PartDetail::voicesChanged(int)
{
    IMemAPI* api = memAPI();
    // The bank MSB notifier is not needed here; it only triggers the refresh.
    if (!api || !program_ || !bankLSB_)
        return;
    QString voice;
    api->MAPI_valueText(program_->instance, PartVoiceNameKind, &voice, nullptr, program_->getValue(), 0,
                        program_->element, program_->parameter);
    emit voiceTextChanged(voice);
    QString bank;
    api->MAPI_valueText(bankLSB_->instance, PartBankNameKind, &bank, nullptr, bankLSB_->getValue(), 0,
                        bankLSB_->element, bankLSB_->parameter);
    emit bankTextChanged(bank);
    showApplicableControls();
}

// Needs a non-null API, which voicesChanged has checked before calling.
void PartDetail::showApplicableControls()
{
    IMemAPI* api = memAPI();
    // Carries a hidden control over to the next label, which then clears it. If the Cutoff control
    // is hidden, the "Cutoff" label goes too, while "Resonance" starts again from false.
    bool hideLabel = false;
    // Each label comes after its cell's controls, so a hidden parameter takes its label along.
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (auto* proxy = dynamic_cast<TMemProxy*>(widget)) {
            // Controls without an address or a connection keep their visibility and leave the flag
            // alone.
            if (proxy->namedAddress().isEmpty() || !proxy->isConnected())
                continue;
            // Starts as true, so a control stays visible if the call leaves the value untouched.
            bool hasText = true;
            bool flag2 = true;
            api->MAPI_hasValueText(proxy->element, proxy->parameter, proxy->instance, &hasText, &flag2);
            if (!hasText) {
                widget->hide();
                hideLabel = true;
                continue;
            }
            // An earlier voice may have hidden this control, so it is shown explicitly.
            widget->show();
            auto* slider = qobject_cast<CTextSlider*>(widget);
            if (slider && proxy->element == MixPartElement && proxy->parameter == OutputSelParameter)
                slider->forceUpdate();
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setVisible(!hideLabel);
            hideLabel = false;
        }
    }
}
