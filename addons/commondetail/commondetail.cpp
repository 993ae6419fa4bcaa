// The common-detail form.
#include "addons/commondetail/commondetail.h"

#include "addons/commondetail/commondetailcells.h"
#include "addons/commondetail/commondetailpagetable.h"
#include "addons/framework/celllabel.h"
#include "addons/framework/detailgrid.h"
#include "addons/framework/detailpages.h"
#include "addons/framework/pixmapframe.h"
#include "addons/framework/selectorchoices.h"
#include "addons/framework/switchcell.h"
#include "addons/framework/valuecell.h"
#include "memapi/imemapi.h"
#include "memapi/simplenotifier.h"
#include "utilities/dialogs.h"
#include "widgets/hotspotlabel.h"
#include "widgets/knob.h"
#include "widgets/onoffbutton.h"
#include "widgets/popup.h"
#include "widgets/pulldownmenu.h"
#include "widgets/textslider.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

#include <utility>

namespace {

// The form and its pages share the width of 616; a page is 40 pixels lower than the form (399 -
// 359).
constexpr QSize FormSize(616, 399);
constexpr QSize PageSize(616, 359);

// Entry n is the background of page n, because the constructor adds the pages in this order. The
// order has to follow the page numbers of the page table. Too few entries would still compile and
// leave null pointers at the end.
const char* const PageBackgrounds[CommonDetail::PageCount]
    = {"terla_CommonDetailArpeggiator.png", "terla_CommonDetailReverb.png",     "terla_CommonDetailChorus.png",
       "terla_CommonDetailMEQ.png",         "terla_CommonDetailInsertionSw.png", "terla_CommonDetailControlNumber.png",
       "terla_CommonDetailName.png"};

// Tab n shows page n; the images skip number 4, the master effect the rack lacks.
const struct {
    // The steps between neighbouring tabs vary from 58 to 60 pixels, so no single step would give
    // these positions.
    int x;
    const char* image;
} Tabs[CommonDetail::PageCount] = {
    {197, "terla_Com-0-TabBtn.png"}, {256, "terla_Com-1-TabBtn.png"}, {314, "terla_Com-2-TabBtn.png"},
    {374, "terla_Com-3-TabBtn.png"}, {433, "terla_Com-5-TabBtn.png"}, {492, "terla_Com-6-TabBtn.png"},
    {551, "terla_Com-7-TabBtn.png"},
};

// This address and ArpSwitchAddress have to be spelled exactly as in the page table: buildCell
// compares the texts to find the controls it must remember.
const char* const LowEQFrequencyAddress = "FCkCommonEQ/kEQFreq1";
const char* const ArpSwitchAddress = "00kCommon/kCommARPSw";
const char* const ArpTypeAddress = "00kCommon/kCommARPType";
const char* const ArpTypeBankAddress = "00kCommon/kCommARPTypeBank";
const char* const EQShape1Address = "FCkCommonEQ/kEQShape1";
// Only a prefix: connectMemAPI appends the character's number, counted from 1, as in
// "00kCommon/kCommMultiName1".
const char* const MultiNameAddress = "00kCommon/kCommMultiName";
// One address serves all parts; the layer given to the notifier, 0 to 15, picks the part.
const char* const PartArpSwitchAddress = "FEkEditorSwitches/kPartArpeggioSw";

// The memory API's value-text kinds: the text of a value, the parameter's name.
constexpr int ValueTextKind = 0;
constexpr int ParameterNameKind = 1;

// Compares the text and not the pointers, since equal literals in two source files need not share
// storage. A null address matches nothing, not even another null.
bool sameAddress(const char* a, const char* b)
{
    return a && b && qstrcmp(a, b) == 0;
}

// The name of the parameter a named address stands for; false when the name resolves to
// no parameter.
bool parameterName(IMemAPI* api, const QString& namedAddress, QString* name)
{
    IMemAPI::TAddressList list;
    api->MAPI_resolveNamedAddress(&list, namedAddress);
    // The count is tested first, so entry 0 is read only when there is one. A negative element or
    // parameter also counts as unresolved.
    if (list.count() == 0 || list.entries[0].element < 0 || list.entries[0].parameter < 0)
        return false;
    const IMemAPI::TSingleAddress& first = list.entries[0];
    api->MAPI_valueText(first.instance, ParameterNameKind, name, nullptr, 0, 0, first.element, first.parameter);
    // True even when the name came back empty: updateParameterNames takes an empty name as the
    // sign to hide the cell's controls.
    return true;
}

} // namespace

CommonDetail::CommonDetail(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("CommonDetail"));
    setMaximumSize(FormSize);
    setBaseSize(0, 0);
    setMouseTracking(false);

    mainFrame_ = DetailPages::makeMainFrame(this, FormSize);
    stack_ = DetailPages::makePageStack(mainFrame_, PageSize);
    // A page gets its number from the order of adding, which is the number pageFrame and showPage
    // take later.
    for (const char* background : PageBackgrounds)
        DetailPages::addPage(stack_, PageSize, background);
    header_ = DetailPages::makeHeaderFrame(mainFrame_, FormSize.width(), "terla_CommonDetailTab.png");
    for (int n = 0; n < PageCount; ++n)
        tabs_.append(DetailPages::makeTabButton(header_, n, Tabs[n].x, Tabs[n].image));
    // setChecked() does not emit clicked(), so this only marks the tab and runs no tab slot.
    tabs_[0]->setChecked(true);

    languageChange();
    resize(FormSize.expandedTo(minimumSizeHint()));
    // Each slot calls the virtual showPage, so a derived class that overrides it also gets the tab
    // clicks.
    void (CommonDetail::*const tabSlots[PageCount])()
        = {&CommonDetail::tab0, &CommonDetail::tab1, &CommonDetail::tab2, &CommonDetail::tab3,
           &CommonDetail::tab4, &CommonDetail::tab5, &CommonDetail::tab6};
    for (int n = 0; n < PageCount; ++n)
        connect(tabs_[n], &QPushButton::clicked, this, tabSlots[n]);
    // Comes after the pages exist, as the cells are built into their frames. Called from the
    // constructor, the virtual function runs this class's version even when a derived object is
    // being made.
    BuildPages();
}

void CommonDetail::languageChange()
{
    setWindowTitle(tr("Common Detail"));
    for (COnOffButton* tab : std::as_const(tabs_))
        tab->setText(QString());
}

QFrame* CommonDetail::pageFrame(int page) const
{
    return DetailPages::pageFrame(stack_, page);
}

// Turns the page table into controls, one cell at a time in cell order. Nothing built earlier is
// removed, so a second call would put a second set of controls and connections on the same frames.
void CommonDetail::BuildPages()
{
    multiName_ = QString();
    for (int page = 0; page < PageCount; ++page) {
        QFrame* frame = pageFrame(page);
        const int length = commonDetailPageLength(page);
        for (int cell = 0; cell < length; ++cell)
            buildCell(frame, cell, CommonDetailPageTable[page][cell]);
    }
    // The form's font passes down to the children, but a size a child has set itself stays, such
    // as the 7 points of the selectors.
    QFont font(QStringLiteral("arial"));
    font.setPixelSize(10);
    setFont(font);
}

// The kind picks the control, and the text label is added afterwards for any kind that has one. An
// empty cell falls to the default and, having no label, leaves its place blank.
void CommonDetail::buildCell(QFrame* frame, int cell, const PageItem& item)
{
    const QPoint origin = DetailGrid::cellOrigin(cell);
    switch (item.kind) {
    case CK_ArpType: {
        // The label follows no address of its own. Its text arrives through arpTextChanged, which
        // arpChanged emits, and a click is only passed on as arpClick for the view to answer.
        CHotspotLabel* label = CommonDetailCells::makeArpTypeLabel(frame, origin);
        connect(this, &CommonDetail::arpTextChanged, label, &CLabelDisplay::setText);
        connect(label, &CHotspotLabel::hotspotClicked, this, &CommonDetail::arpClick);
        break;
    }
    case CK_Selector:
    case CK_WideSelector: {
        CPopup* popup
            = CommonDetailCells::makeSelector(frame, origin, item.kind == CK_WideSelector, item.namedAddress);
        // Every selector is connected, the arpeggio bank included, so a choice in any of them
        // refreshes the parameter names of all pages.
        connect(popup, qOverload<int>(&CPopup::selectionChanged), this, &CommonDetail::comboSelection);
        break;
    }
    case CK_Value3:
    case CK_Value4:
    case CK_Value5:
    case CK_Value6: {
        // The four value kinds are built alike here; the kind itself is not passed on.
        const ValueCell value = makeValueCell(frame, origin, item.namedAddress, 0);
        // Remembered for OnEQShape1Changed, which has to refresh exactly these two controls.
        if (sameAddress(item.namedAddress, LowEQFrequencyAddress)) {
            lowEQFrequencySlider_ = value.slider;
            lowEQFrequencyKnob_ = value.knob;
        }
        break;
    }
    case CK_Switch: {
        COnOffButton* button = makeSwitchCell(frame, origin, item.namedAddress);
        if (sameAddress(item.namedAddress, ArpSwitchAddress))
            arpSwitch_ = button;
        break;
    }
    case CK_NameEditor:
        nameEditor_ = CommonDetailCells::makeNameEditor(frame, origin);
        connect(this, &CommonDetail::nameTextChanged, nameEditor_, &QLineEdit::setText);
        // Only Return commits the text; leaving the field writes nothing to the memory API.
        connect(nameEditor_, &QLineEdit::returnPressed, this, &CommonDetail::commonNameEnterPressed);
        break;
    case CK_Dummy:
        makeDummyButton(frame);
        break;
    default:
        break;
    }
    // The label has to be created after the cell's controls, because updateParameterNames depends
    // on that order among the frame's children.
    if (item.label) {
        QLabel* label = makeCellLabel(frame, origin, QString::fromLatin1(item.label));
        // The object name carries the address to updateParameterNames. Cell 8 of the reverb page
        // starts as "Param0" and is named "FCkCommonReverb/kRevParam1", under which its real name
        // is looked up.
        if (item.flag)
            label->setObjectName(QString::fromLatin1(item.namedAddress));
    }
}

void CommonDetail::showPage(int page)
{
    DetailPages::showPage(stack_, tabs_, page);
}

void CommonDetail::comboSelection(int)
{
    for (int page = 0; page < PageCount; ++page)
        updateParameterNames(pageFrame(page));
    update();
}

// Renames the flagged labels of one page and hides the knob and slider of parameters without a
// name. A label whose address does not resolve keeps its text and leaves its controls showing.
void CommonDetail::updateParameterNames(QWidget* frame)
{
    IMemAPI* api = memAPI();
    if (!api || !frame)
        return;
    // Each label comes after its slider and knob, so the walk backwards meets it first and
    // decides whether they show.
    bool showKnob = true;
    // Knob and slider have a flag each, and each flag is set back once used, so an empty name
    // hides one cell only. If "Param9" has no name, its knob and slider are hidden, and the walk
    // then reaches the label of "Param8" with both flags true again.
    bool showSlider = true;
    // Children are listed in order of creation, but raise() and lower() move a widget within the
    // list; using them on a cell's controls would break the pairing.
    const QObjectList children = frame->children();
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        if (auto* label = qobject_cast<QLabel*>(*child)) {
            QString name;
            if (label->objectName().isEmpty() || !parameterName(api, label->objectName(), &name))
                continue;
            label->setText(name);
            label->setToolTip(name);
            if (name.isEmpty())
                showKnob = showSlider = false;
        } else if (auto* knob = qobject_cast<CDial*>(*child)) {
            if (showKnob) {
                knob->show();
                knob->process(nullptr, 0, 0);
            } else {
                knob->hide();
            }
            showKnob = true;
        } else if (auto* slider = qobject_cast<CTextSlider*>(*child)) {
            if (showSlider) {
                slider->show();
                slider->forceUpdate();
            } else {
                slider->hide();
            }
            showSlider = true;
        }
    }
}

// Brings the form up to date with a new memory API: choices first, then column counts and
// parameter names, and the notifiers last. Without an API nothing is changed, not even the
// notifiers, which SetContext has deleted by then.
void CommonDetail::initComboBoxesFromMemAPI()
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    for (CPullDownMenu* menu : findChildren<CPullDownMenu*>())
        fillPullDownMenu(api, menu);
    const QList<CPopup*> popups = findChildren<CPopup*>();
    FillPopupLabels(api, popups);
    for (CPopup* popup : popups) {
        double value = 0, lowest = 0, highest = 0;
        bool known = false;
        popup->getInformation(value, lowest, highest, known);
        popup->setColumnsCount(CommonDetailCells::selectorColumns(int(lowest), int(highest)));
    }
    for (int page = 0; page < PageCount; ++page)
        updateParameterNames(pageFrame(page));
    update();
    connectMemAPI();
}

// The result stays null if Create does not fill it in, so the slots test a notifier before reading
// it.
CSimpleNotifier* CommonDetail::makeNotifier(IMemAPI* api, const QString& address, int layer, const char* slot)
{
    CSimpleNotifier* notifier = nullptr;
    CSimpleNotifier::Create(api, this, address, layer, slot, notifier);
    return notifier;
}

// Each member is null before its notifier is deleted, so no code that runs during the deletion
// finds a dangling pointer. Deleting null does nothing, which lets SetContext and connectMemAPI
// both call this in one change of context.
void CommonDetail::deleteNotifiers()
{
    for (CSimpleNotifier*& notifier : nameNotifiers_)
        delete std::exchange(notifier, nullptr);
    for (CSimpleNotifier*& notifier : partArpSwitchNotifiers_)
        delete std::exchange(notifier, nullptr);
    delete std::exchange(arpTypeNotifier_, nullptr);
    delete std::exchange(eqShapeNotifier_, nullptr);
    delete std::exchange(arpTypeBankNotifier_, nullptr);
}

void CommonDetail::connectMemAPI()
{
    IMemAPI* api = memAPI();
    // The notifiers of an earlier memory API go before the new ones come.
    deleteNotifiers();
    if (!api)
        return;
    arpTypeNotifier_ = makeNotifier(api, QString::fromLatin1(ArpTypeAddress), 0, "arpChanged( int )");
    // Shows the current type at once instead of waiting for the first change; it needs the
    // notifier made just above.
    arpChanged(0);
    eqShapeNotifier_ = makeNotifier(api, QString::fromLatin1(EQShape1Address), 0, "OnEQShape1Changed( int )");
    arpTypeBankNotifier_
        = makeNotifier(api, QString::fromLatin1(ArpTypeBankAddress), 0, "OnARPTypeBankChanged( int )");
    // The array counts from 0 and the addresses from 1, so nameNotifiers_[0] follows the address
    // ending in 1.
    for (int i = 0; i < MultiNameLength; ++i)
        nameNotifiers_[size_t(i)] = makeNotifier(api, QString::fromLatin1(MultiNameAddress) + QString::number(i + 1),
                                                 0, "commonNameChanged(int)");
    for (int part = 0; part < PartCount; ++part)
        partArpSwitchNotifiers_[size_t(part)]
            = makeNotifier(api, QString::fromLatin1(PartArpSwitchAddress), part, "OnPartArpSwChanged( int )");
    // Runs after the loop over the name notifiers, so the first name shown is read from the full
    // set.
    commonNameChanged(0);
}

// Reads the type from its notifier and ignores the argument, which is why it can also be called
// with 0 or with a bank number.
void CommonDetail::arpChanged(int)
{
    IMemAPI* api = memAPI();
    if (!api || !arpTypeNotifier_)
        return;
    QString text;
    api->MAPI_valueText(arpTypeNotifier_->instance, ValueTextKind, &text, nullptr, arpTypeNotifier_->getValue(), 0,
                        arpTypeNotifier_->element, arpTypeNotifier_->parameter);
    emit arpTextChanged(text);
}

void CommonDetail::OnARPTypeBankChanged(int value)
{
    arpChanged(value);
}

// A change of one character rebuilds the whole name from all notifiers; a position without a
// notifier counts as 0.
void CommonDetail::commonNameChanged(int)
{
    if (!memAPI())
        return;
    MultiNameCharacters characters {};
    for (int i = 0; i < MultiNameLength; ++i) {
        CSimpleNotifier* notifier = nameNotifiers_[size_t(i)];
        characters[size_t(i)] = notifier ? notifier->getValue() : 0;
    }
    // Stored as well as emitted: commonNameEnterPressed puts this text back when it refuses an
    // entry.
    multiName_ = multiNameText(characters);
    emit nameTextChanged(multiName_);
}

void CommonDetail::commonNameEnterPressed()
{
    if (!nameEditor_)
        return;
    const std::optional<MultiNameCharacters> characters = multiNameCharacters(nameEditor_->text());
    if (!characters) {
        NS_Utilities::showMessageBox(NS_Utilities::DialogKind::Warning, this, tr("TERLA-RACK Editor"),
                                     tr("Use the ASCII characters only"));
        nameEditor_->setText(multiName_);
        return;
    }
    // Every position is written, whatever the length of the typed text. The characters were taken
    // from the editor beforehand, so a commonNameChanged that resets the editor during the loop
    // cannot alter what is still to be written.
    for (int i = 0; i < MultiNameLength; ++i) {
        if (CSimpleNotifier* notifier = nameNotifiers_[size_t(i)])
            notifier->setValue((*characters)[size_t(i)]);
    }
}

// The low band's frequency controls are refreshed when its shape changes, although their own
// address has not changed.
void CommonDetail::OnEQShape1Changed(int)
{
    if (!memAPI() || !eqShapeNotifier_)
        return;
    if (lowEQFrequencySlider_)
        lowEQFrequencySlider_->forceUpdate();
    if (lowEQFrequencyKnob_)
        lowEQFrequencyKnob_->process(nullptr, 0, 0);
}

// All 16 part notifiers end here, and whichever part changed, the one ARP switch is refreshed.
void CommonDetail::OnPartArpSwChanged(int)
{
    if (memAPI() && arpSwitch_)
        arpSwitch_->process(nullptr, 0, 0);
}
