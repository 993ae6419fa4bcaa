// The part-detail view on the memory-API object of the shipped definitions: its pages and
// cells, its binding to its part, the bank and voice names, the controls a drum voice
// lacks, the surface's page and focus requests, and a picture of every page.
#include "addons/framework/detailgrid.h"
#include "addons/framework/tests/viewfixture.h"
#include "addons/mixer/tests/recordingservices.h"
#include "addons/partdetail/partdetailaddon.h"
#include "addons/partdetail/partdetailieditorextensions.h"
#include "console/api/terlaimemapi.h"
#include "memapi/simplenotifier.h"
#include "memapi/stdimemapi.h"
#include "utilities/dialogfeatures.h"
#include "utilities/windowkinds.h"
#include "widgets/hotspotlabel.h"
#include "widgets/knob.h"
#include "widgets/onoffbutton.h"
#include "widgets/textslider.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Element and parameter numbers of the memory API. The part is the instance between them and
// counts from zero.
constexpr int MixPart = 0x37;
constexpr int BankMSB = 0x00;
constexpr int BankLSB = 0x01;
constexpr int Program = 0x02;
constexpr int Cutoff = 0x17;
constexpr int Resonance = 0x18;
constexpr int EditorSwitches = 0x02;

// The controls of one cell: everything on the page frame bound to the address, and the
// label that follows them.
struct Cell {
    // A value cell fills slider and knob, a switch cell fills button, and the rest stay null.
    // Tests assert on the pointers they need before using them.
    CTextSlider* slider = nullptr;
    CDial* knob = nullptr;
    COnOffButton* button = nullptr;
    QLabel* label = nullptr;
};

// Relies on the order of the frame's children: a cell's controls come first and its label right
// after them. Creating the label before its controls would pair each control with the next cell's
// label. An address the page lacks gives a Cell of nulls.
Cell cellOf(QFrame* frame, const QString& address)
{
    Cell cell;
    bool found = false;
    for (QObject* child : frame->children()) {
        auto* proxy = dynamic_cast<TMemProxy*>(child);
        if (proxy && proxy->namedAddress() == address) {
            // Labels seen before the first match belong to earlier cells and are passed over. The
            // loop does not stop here, because a value cell has a second control with the same
            // address.
            found = true;
            if (auto* slider = qobject_cast<CTextSlider*>(child))
                cell.slider = slider;
            else if (auto* knob = qobject_cast<CDial*>(child))
                cell.knob = knob;
            else if (auto* button = qobject_cast<COnOffButton*>(child))
                cell.button = button;
        } else if (found && !proxy && qobject_cast<QLabel*>(child)) {
            // Only a label that is not itself bound to memory counts, so no control can be
            // mistaken for the caption. Stopping here keeps later cells out.
            cell.label = static_cast<QLabel*>(child);
            break;
        }
    }
    return cell;
}

// Each test gets a fresh view with recording services but no memory API yet. Calling attach()
// connects one, and tests that skip it see the view without a context.
class PartDetailView : public ViewFixture<PartDetailIEditorExtensions> {
protected:
    void SetUp() override { view = std::make_unique<PartDetailIEditorExtensions>(nullptr, nullptr, &services, nullptr); }
    // The layer is set before the memory API arrives, so the controls connect to the wanted part
    // from the start.
    void attach(int layer)
    {
        view->setLayerNumber(layer);
        ViewFixture::attach();
    }
    // Writes to the part the view currently shows, so attach() must come first. A failed ASSERT
    // here leaves only this helper, not the test that called it.
    void write(int parameter, int value)
    {
        ASSERT_EQ(api->MAPI_setValue(MixPart, parameter, view->layerNumber(), value, api->MAPI_writeFlags(nullptr), 1),
                  S_OK);
    }
    // Valid for 0 to 6; the index is not checked.
    QFrame* page(int p) const { return view->pageFrames[p]; }

    RecordingServices services;
};

} // namespace

TEST_F(PartDetailView, FormShrinksToThePagesTopAndCarriesHeaderAndTabs)
{
    EXPECT_EQ(view->objectName(), "PartDetail");
    EXPECT_EQ(view->size(), QSize(616, 196));
    EXPECT_EQ(view->maximumSize(), QSize(616, 196));
    EXPECT_EQ(view->font().pointSize(), 7);
    EXPECT_EQ(view->windowTitle(), "Part Detail");
    // The pages start at y 40 and reach 40 + 223 = 263, below the form's height of 196, so the
    // form shows only their upper 156 pixels.
    EXPECT_EQ(view->TabPages->geometry(), QRect(0, 40, 616, 223));
    EXPECT_EQ(view->TabPages->count(), 7);
    EXPECT_EQ(page(0)->size(), QSize(616, 223));
    // A QStackedWidget sizes only its current page. Page 0 therefore has the stack's 223, while
    // page 1 still has the height it was built with.
    EXPECT_EQ(page(1)->size(), QSize(616, 231));
    EXPECT_EQ(view->PartNumber->geometry(), QRect(174, 11, 20, 16));
    EXPECT_EQ(view->PartNumber->text(), "1");
    EXPECT_EQ(view->PartNumber->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Each tab is 56 wide with a gap of 3, so the positions step by 59: 197, 256, up to 551.
    const int xs[] = {197, 256, 315, 374, 433, 492, 551};
    for (int n = 0; n < 7; ++n) {
        EXPECT_EQ(view->tabs[n]->objectName(), QStringLiteral("Tab%1").arg(n));
        EXPECT_EQ(view->tabs[n]->geometry(), QRect(xs[n], 3, 56, 17)) << n;
        EXPECT_EQ(view->tabs[n]->isChecked(), n == 0) << n;
    }
}

TEST_F(PartDetailView, CellsSitInTheirGridPlacesWithTheirLabels)
{
    // Cells are numbered along the rows of eight, so the cell index is row * 8 + column.
    const struct {
        int page;
        int cell;
        const char* address;
        const char* label;
        bool isSwitch;
    } cases[] = {
        {0, 3, "FEkMixPart/kPartRcvCh", "Rcv Channel", false},
        {0, 6, "FEkMixPart/kPartVoicePanSw", "Voice EL Pan", true},
        {1, 3, "FEkMixPart/kPartVeloLmtHi", "Vel Limit High", false},
        {2, 4, "FEkMixPart/kPartPortamentoSw", "Portamnt SW", true},
        {4, 7, "FEkMixPart/kPartFEGReleaseTime", "Release Time", false},
        {5, 6, "FEkMixPart/kPartEQResonance", "Mid Resonance", false},
        {6, 0, "FEkEditorSwitches/kPartArpeggioSw", "Arpeggio SW", true},
        {6, 15, "FEkEditorSwitches/kPartAssign2Sw", "Assign Knob2", true},
    };
    for (const auto& c : cases) {
        const Cell cell = cellOf(page(c.page), QString::fromLatin1(c.address));
        const QPoint o = DetailGrid::cellOrigin(c.cell);
        // The switch and the slider with its knob are alternative contents of the same cell. With
        // cell 15 at (532, 68), its switch sits at (558, 114) and its label at (537, 137).
        if (c.isSwitch) {
            ASSERT_NE(cell.button, nullptr) << c.address;
            EXPECT_EQ(cell.button->geometry(), QRect(o.x() + 26, o.y() + 46, 31, 10)) << c.address;
        } else {
            ASSERT_TRUE(cell.slider && cell.knob) << c.address;
            // The slider ends at 27 + 11 = 38, exactly where the knob below it begins.
            EXPECT_EQ(cell.slider->geometry(), QRect(o.x() + 14, o.y() + 27, 56, 11)) << c.address;
            EXPECT_EQ(cell.knob->geometry(), QRect(o.x() + 29, o.y() + 38, 27, 27)) << c.address;
            EXPECT_EQ(cell.slider->tableId(), 0) << c.address;
        }
        ASSERT_NE(cell.label, nullptr) << c.address;
        EXPECT_EQ(cell.label->text(), c.label) << c.address;
        EXPECT_EQ(cell.label->geometry(), QRect(o.x() + 5, o.y() + 69, 76, 15)) << c.address;
    }
    // Cell 15 of the receive switches: column 7, row 1.
    EXPECT_EQ(DetailGrid::cellOrigin(15), QPoint(532, 68));

    // The first page's bank and voice names, and the receive page's hidden dummy.
    const QList<CHotspotLabel*> names = page(0)->findChildren<CHotspotLabel*>();
    // The order of the list is the order of creation: the bank name first, then the voice name.
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0]->geometry(), QRect(14, 44, 54, 11));
    EXPECT_EQ(names[1]->geometry(), QRect(82, 44, 86, 11));
    COnOffButton* dummy = page(6)->findChild<COnOffButton*>("DummyButton");
    ASSERT_NE(dummy, nullptr);
    // isHidden() is true only for a widget that is itself hidden. isVisible() would be false for
    // every control here, because the view has not been shown.
    EXPECT_TRUE(dummy->isHidden());
    // Every cell with a label has one; the dummy and the end have none.
    EXPECT_EQ(page(6)->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size(), 16);
    // The page has four value cells and so four knobs: attack time, decay 2 time and level, and
    // release time.
    EXPECT_EQ(page(3)->findChildren<CDial*>().size(), 4);
}

TEST_F(PartDetailView, ControlsBindToTheWindowsPart)
{
    attach(2);
    const Cell cutoff = cellOf(page(4), "FEkMixPart/kPartCutoff");
    ASSERT_TRUE(cutoff.knob && cutoff.slider);
    // Slider and knob each have a connection of their own, so both are checked; one bound to a
    // wrong part would otherwise go unseen.
    for (TMemProxy* proxy : {static_cast<TMemProxy*>(cutoff.knob), static_cast<TMemProxy*>(cutoff.slider)}) {
        EXPECT_TRUE(proxy->isConnected());
        EXPECT_EQ(proxy->element, MixPart);
        EXPECT_EQ(proxy->instance, 2);
        EXPECT_EQ(proxy->parameter, Cutoff);
    }
    // The surface finds a value cell through its knob.
    EXPECT_EQ(view->controlAt(MixPart, Cutoff), cutoff.knob);
    write(Cutoff, 0x21);
    // The value reaches the knob through notifications, so the event loop has to run while the
    // test waits, for two seconds at most.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cutoff.knob->value() == 0x21; }, 2000)) << cutoff.knob->value();
}

// Every control of the pages is bound to its parameter of the window's part (37 pp ll, or
// the switch bit of 02 pp bb).
TEST_F(PartDetailView, EveryControlIsBoundToItsParameterOfThePart)
{
    attach(7);
    // The table is written out because the numbers follow no page order: the switch parameters
    // have gaps, and foot controller 1 is 0x12 while 2 is 0x10. Two switches, voice pan and
    // portamento, belong to the mix part and not to the editor switches.
    const std::map<QString, std::pair<int, int>> expected = {
        {"FEkMixPart/kPartRcvCh", {MixPart, 0x03}},          {"FEkMixPart/kPartPartMode", {MixPart, 0x04}},
        {"FEkMixPart/kPartOutputSel", {MixPart, 0x1E}},      {"FEkMixPart/kPartVoicePanSw", {MixPart, 0x24}},
        {"FEkMixPart/kPartDryLevel", {MixPart, 0x15}},       {"FEkMixPart/kPartNoteLmtLo", {MixPart, 0x07}},
        {"FEkMixPart/kPartNoteLmtHi", {MixPart, 0x08}},      {"FEkMixPart/kPartVeloLmtLo", {MixPart, 0x05}},
        {"FEkMixPart/kPartVeloLmtHi", {MixPart, 0x06}},      {"FEkMixPart/kPartVeloSnsDepth", {MixPart, 0x0B}},
        {"FEkMixPart/kPartVeloSnsOfst", {MixPart, 0x0C}},    {"FEkMixPart/kPartDetune", {MixPart, 0x10}},
        {"FEkMixPart/kPartNoteShift", {MixPart, 0x16}},      {"FEkMixPart/kPartPBRngUp", {MixPart, 0x09}},
        {"FEkMixPart/kPartPBRngLo", {MixPart, 0x0A}},        {"FEkMixPart/kPartPortamentoSw", {MixPart, 0x1A}},
        {"FEkMixPart/kPartPortamentoTime", {MixPart, 0x1B}}, {"FEkMixPart/kPartPortamentoMode", {MixPart, 0x1C}},
        {"FEkMixPart/kPartAEGAttackTime", {MixPart, 0x23}},  {"FEkMixPart/kPartAEGDecay2Time", {MixPart, 0x25}},
        {"FEkMixPart/kPartAEGDecay2Lvl", {MixPart, 0x22}},   {"FEkMixPart/kPartAEGReleaseTime", {MixPart, 0x26}},
        {"FEkMixPart/kPartCutoff", {MixPart, 0x17}},         {"FEkMixPart/kPartResonance", {MixPart, 0x18}},
        {"FEkMixPart/kPartFEGDepth", {MixPart, 0x2C}},       {"FEkMixPart/kPartFEGAttackTime", {MixPart, 0x28}},
        {"FEkMixPart/kPartFEGDecay2Time", {MixPart, 0x2A}},  {"FEkMixPart/kPartFEGDecay2Lvl", {MixPart, 0x27}},
        {"FEkMixPart/kPartFEGReleaseTime", {MixPart, 0x2B}}, {"FEkMixPart/kPartEQLoFreq", {MixPart, 0x2E}},
        {"FEkMixPart/kPartEQLoGain", {MixPart, 0x30}},       {"FEkMixPart/kPartEQHiFreq", {MixPart, 0x36}},
        {"FEkMixPart/kPartEQHiGain", {MixPart, 0x38}},       {"FEkMixPart/kPartEQMidFreq", {MixPart, 0x32}},
        {"FEkMixPart/kPartEQMidGain", {MixPart, 0x34}},      {"FEkMixPart/kPartEQResonance", {MixPart, 0x35}},
        {"FEkEditorSwitches/kPartArpeggioSw", {EditorSwitches, 0x01}},
        {"FEkEditorSwitches/kPartControlSw", {EditorSwitches, 0x02}},
        {"FEkEditorSwitches/kPartBankSw", {EditorSwitches, 0x03}},
        {"FEkEditorSwitches/kPartProgramSw", {EditorSwitches, 0x04}},
        {"FEkEditorSwitches/kPartAfterTouchSw", {EditorSwitches, 0x05}},
        {"FEkEditorSwitches/kPartPitchBendSw", {EditorSwitches, 0x06}},
        {"FEkEditorSwitches/kPartVolSw", {EditorSwitches, 0x08}},
        {"FEkEditorSwitches/kPartPanSw", {EditorSwitches, 0x09}},
        {"FEkEditorSwitches/kPartSustnSw", {EditorSwitches, 0x0B}},
        {"FEkEditorSwitches/kPartModSw", {EditorSwitches, 0x0D}},
        {"FEkEditorSwitches/kPartFootCtrl1Sw", {EditorSwitches, 0x12}},
        {"FEkEditorSwitches/kPartFootCtrl2Sw", {EditorSwitches, 0x10}},
        {"FEkEditorSwitches/kPartFootSwitchSw", {EditorSwitches, 0x11}},
        {"FEkEditorSwitches/kPartBreathSw", {EditorSwitches, 0x13}},
        {"FEkEditorSwitches/kPartAssign1Sw", {EditorSwitches, 0x14}},
        {"FEkEditorSwitches/kPartAssign2Sw", {EditorSwitches, 0x15}},
    };
    std::map<QString, int> seen;
    // The search is recursive and takes in hidden widgets, so the pages that are not showing are
    // covered as well.
    for (QWidget* widget : view->findChildren<QWidget*>()) {
        auto* proxy = dynamic_cast<TMemProxy*>(widget);
        // Proxies without an address are not bound to a parameter and have nothing to compare.
        if (!proxy || proxy->namedAddress().isEmpty())
            continue;
        const QString name = proxy->namedAddress();
        const auto found = expected.find(name);
        // An ASSERT, since the iterator is dereferenced in the lines that follow.
        ASSERT_NE(found, expected.end()) << name.toStdString();
        EXPECT_TRUE(proxy->isConnected()) << name.toStdString();
        EXPECT_EQ(proxy->element, found->second.first) << name.toStdString();
        EXPECT_EQ(proxy->instance, 7) << name.toStdString();
        EXPECT_EQ(proxy->parameter, found->second.second) << name.toStdString();
        ++seen[name];
    }
    // Each value cell has its slider and knob, each switch cell its button.
    EXPECT_EQ(seen.size(), expected.size());
    // The ending of the name decides the count: kPartCutoff is seen twice, as slider and knob, and
    // kPartPortamentoSw once.
    for (const auto& [name, count] : seen)
        EXPECT_EQ(count, name.endsWith("Sw") ? 1 : 2) << name.toStdString();
}

TEST_F(PartDetailView, BankAndVoiceLabelsShowThePartsBankAndVoice)
{
    attach(5);
    const QList<CHotspotLabel*> names = page(0)->findChildren<CHotspotLabel*>();
    ASSERT_EQ(names.size(), 2);
    // Asks the memory API for the text of the notifier's current address and value, so no bank or
    // voice name is fixed in the test. Kind 5 is used for the bank and 6 for the voice.
    auto expected = [&](int kind, CSimpleNotifier* notifier) {
        QString text;
        api->MAPI_valueText(notifier->instance, kind, &text, nullptr, notifier->getValue(), 0, notifier->element,
                            notifier->parameter);
        return text;
    };
    // The notifiers exist only once a memory API is connected; the lambda reads their fields
    // unchecked.
    ASSERT_NE(view->programNotifier(), nullptr);
    ASSERT_NE(view->bankLSBNotifier(), nullptr);
    EXPECT_EQ(view->programNotifier()->instance, 5);
    const QString bank = expected(5, view->bankLSBNotifier());
    // Without this, an empty label would match an empty expected text and prove nothing.
    EXPECT_FALSE(bank.isEmpty());
    EXPECT_EQ(names[0]->text(), bank);
    EXPECT_EQ(names[1]->text(), expected(6, view->programNotifier()));

    // Another program of the part's bank renames the voice.
    const QString before = names[1]->text();
    write(Program, 7);
    // The expected text is worked out again on every poll, because the notifier's own value
    // changes with the write too.
    EXPECT_TRUE(QTest::qWaitFor([&] { return names[1]->text() == expected(6, view->programNotifier()); }, 2000));
    // A drum bank renames the bank.
    write(BankMSB, 0x7F);
    write(BankLSB, 0x00);
    // The bank takes two writes, MSB then LSB. The wait compares with the text for the notifier's
    // value at that moment, and the next line makes sure the bank name did change.
    EXPECT_TRUE(QTest::qWaitFor([&] { return names[0]->text() == expected(5, view->bankLSBNotifier()); }, 2000));
    EXPECT_NE(names[0]->text(), bank);

    // A click on either asks for the part's voice list.
    emit names[0]->hotspotClicked();
    emit names[1]->hotspotClicked();
    // Exactly one request for each click. The services only record it, so no dialog opens.
    ASSERT_EQ(services.requests.size(), 2u);
    for (const auto& request : services.requests) {
        EXPECT_EQ(request.kind, DialogsWindowKind);
        // The feature is the base number plus the zero-based part, here part 6.
        EXPECT_EQ(request.feature, DF_PartVoice + 5);
    }
}

// The part parameters a drum voice has no text for (the bank's init link), each with the
// page its cell sits on.
TEST_F(PartDetailView, ADrumVoiceHidesTheControlsThatDoNotApplyWithTheirLabels)
{
    attach(3);
    // Rows with drum set to false are as important as the others: they must stay shown on both
    // kinds of voice, which catches a rule that hides too much.
    const struct {
        int page;
        const char* address;
        bool drum; // hidden on a drum voice
    } cases[] = {
        {0, "FEkMixPart/kPartPartMode", true},        {0, "FEkMixPart/kPartRcvCh", false},
        {0, "FEkMixPart/kPartOutputSel", false},      {2, "FEkMixPart/kPartPortamentoSw", true},
        {2, "FEkMixPart/kPartPortamentoTime", true},  {2, "FEkMixPart/kPartPortamentoMode", true},
        {2, "FEkMixPart/kPartPBRngUp", false},        {4, "FEkMixPart/kPartCutoff", false},
        {4, "FEkMixPart/kPartResonance", false},      {4, "FEkMixPart/kPartFEGDepth", true},
        {4, "FEkMixPart/kPartFEGAttackTime", true},   {4, "FEkMixPart/kPartFEGDecay2Time", true},
        {4, "FEkMixPart/kPartFEGDecay2Lvl", true},    {4, "FEkMixPart/kPartFEGReleaseTime", true},
        {3, "FEkMixPart/kPartAEGReleaseTime", false},
    };
    // Called in three states: normal, drum, and normal again. It looks the cells up anew each time
    // and uses isHidden(), so cells on pages that are not current can be checked too.
    auto check = [&](bool drumVoice, const char* step) {
        for (const auto& c : cases) {
            const Cell cell = cellOf(page(c.page), QString::fromLatin1(c.address));
            const bool hidden = drumVoice && c.drum;
            // A switch cell is judged by its button and a value cell by its knob; the slider is
            // checked on its own below.
            QWidget* control = cell.button ? static_cast<QWidget*>(cell.button) : cell.knob;
            ASSERT_TRUE(control && cell.label) << c.address;
            EXPECT_EQ(control->isHidden(), hidden) << step << " " << c.address;
            if (cell.slider) {
                EXPECT_EQ(cell.slider->isHidden(), hidden) << step << " " << c.address;
            }
            EXPECT_EQ(cell.label->isHidden(), hidden) << step << " " << c.address;
        }
    };
    check(false, "normal voice");
    write(BankMSB, 0x7F);
    write(BankLSB, 0x00);
    // Waits for one affected control only and then checks all rows without waiting, so the
    // controls must be hidden together in one update.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cellOf(page(4), "FEkMixPart/kPartFEGDepth").knob->isHidden(); }, 2000));
    check(true, "drum voice");
    // The name labels of the first page stay.
    for (CHotspotLabel* name : page(0)->findChildren<CHotspotLabel*>())
        EXPECT_FALSE(name->isHidden());
    // Going back to a normal bank must bring every hidden control back, not just stop hiding more.
    write(BankMSB, 0x3F);
    write(BankLSB, 0x00);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !cellOf(page(4), "FEkMixPart/kPartFEGDepth").knob->isHidden(); }, 2000));
    check(false, "normal voice again");
}

TEST_F(PartDetailView, AWindowOpenedOnADrumPartHidesAtOnce)
{
    // Does not use attach(), because the drum bank has to be in memory before the view is
    // connected. No change arrives afterwards, so the hiding must come from connecting itself.
    api = new TerlaIMemAPI();
    const uint32_t flags = api->MAPI_writeFlags(nullptr);
    ASSERT_EQ(api->MAPI_setValue(MixPart, BankMSB, 9, 0x7F, flags, 1), S_OK);
    ASSERT_EQ(api->MAPI_setValue(MixPart, BankLSB, 9, 0x00, flags, 1), S_OK);
    view->setLayerNumber(9);
    ASSERT_EQ(view->SetContext(api), 0);
    const Cell depth = cellOf(page(4), "FEkMixPart/kPartFEGDepth");
    // Checked without a wait: the controls are hidden by the time SetContext() returns.
    EXPECT_TRUE(depth.knob->isHidden());
    EXPECT_TRUE(depth.label->isHidden());
    EXPECT_FALSE(cellOf(page(4), "FEkMixPart/kPartCutoff").knob->isHidden());
}

TEST_F(PartDetailView, SurfaceFocusReachesOnlyThisPartsControls)
{
    attach(2);
    // Qt gives the keyboard focus only to a visible widget in the active window, so the view is
    // shown and activated and the filter page is brought up first.
    view->show();
    QApplication::setActiveWindow(view.get());
    const Cell cutoff = cellOf(page(4), "FEkMixPart/kPartCutoff");
    const Cell resonance = cellOf(page(4), "FEkMixPart/kPartResonance");
    view->showPage(4);
    // A control of the address has the focus already: it keeps it.
    cutoff.slider->setFocus();
    // Slider and knob share this address. The request would normally go to the knob, but it must
    // not pull the focus away from the slider.
    view->remoteFocusChanged(MixPart, 2, Cutoff);
    EXPECT_TRUE(cutoff.slider->hasFocus());

    // The focus is on a control of another address now, so it moves, and it goes to the knob of
    // the cell.
    view->remoteFocusChanged(MixPart, 2, Resonance);
    EXPECT_TRUE(resonance.knob->hasFocus());
    // Each row differs from a valid request in one respect: the first has the right address but
    // the next part, the second the right part but an unbound address.
    const struct {
        const char* name;
        int hi, mid, lo;
    } unchanged[] = {
        {"another part", MixPart, 3, Cutoff},
        {"an address nothing is bound to", 0x7F, 2, 0x7F},
    };
    for (const auto& c : unchanged) {
        view->remoteFocusChanged(c.hi, c.mid, c.lo);
        EXPECT_TRUE(resonance.knob->hasFocus()) << c.name;
    }
    // The same request as the first one, but this time the slider does not have the focus, so the
    // knob receives it.
    view->remoteFocusChanged(MixPart, 2, Cutoff);
    EXPECT_TRUE(cutoff.knob->hasFocus());
}

TEST_F(PartDetailView, LayerNumbersOutsideTheSixteenPartsChangeNothing)
{
    attach(4);
    const Cell cutoff = cellOf(page(4), "FEkMixPart/kPartCutoff");
    // 16 and -1 lie just outside the valid 0 to 15. The layer, the part number shown and the
    // controls' binding must all stay as they were, so none is updated ahead of the range check.
    for (int layer : {16, -1}) {
        view->setLayerNumber(layer);
        EXPECT_EQ(view->layerNumber(), 4) << layer;
        EXPECT_EQ(view->PartNumber->text(), "5") << layer;
        EXPECT_EQ(cutoff.knob->instance, 4) << layer;
    }
    // The highest valid layer moves the label and the live connections together, without a new
    // SetContext().
    view->setLayerNumber(15);
    EXPECT_EQ(view->PartNumber->text(), "16");
    EXPECT_EQ(cutoff.knob->instance, 15);
}

TEST_F(PartDetailView, SurfacePagesSwitchTheTabs)
{
    // The rows run in order on one view and depend on each other. Page 7 and page -1 leave page 3
    // from the first row in place but put out every tab; page 6 then lights one again.
    const struct {
        const char* name;
        int page;
        int shown;
        int lit; // -1: none
    } cases[] = {{"page 3", 3, 3, 3}, {"page 7", 7, 3, -1}, {"page -1", -1, 3, -1}, {"page 6", 6, 6, 6}};
    for (const auto& c : cases) {
        view->guiWindowChanged(5, c.page, -1);
        EXPECT_EQ(view->TabPages->currentIndex(), c.shown) << c.name;
        for (int n = 0; n < 7; ++n)
            EXPECT_EQ(view->tabs[n]->isChecked(), n == c.lit) << c.name << " tab " << n;
    }
    view->show();
    // The same switch through the tab itself. Tab 6 was lit by the last row above, so its going
    // out shows that a click leaves one tab lit.
    QTest::mouseClick(view->tabs[1], Qt::LeftButton);
    EXPECT_EQ(view->TabPages->currentIndex(), 1);
    EXPECT_TRUE(view->tabs[1]->isChecked());
    EXPECT_FALSE(view->tabs[6]->isChecked());
}

TEST_F(PartDetailView, ASecondContextReplacesTheNotifiersOfTheFirst)
{
    attach(1);
    // A QPointer turns null when its object is deleted, which is how the test tells replaced
    // notifiers from kept ones.
    QPointer<CSimpleNotifier> program = view->programNotifier();
    EXPECT_EQ(view->findChildren<CSimpleNotifier*>().size(), 3);
    EXPECT_EQ(view->SetContext(api), 0);
    // An unchanged pointer shows that the notifiers were kept and not built again.
    EXPECT_EQ(view->programNotifier(), program) << "the same memory API changes nothing";

    std::vector<QPointer<CSimpleNotifier>> old;
    for (CSimpleNotifier* notifier : view->findChildren<CSimpleNotifier*>())
        old.emplace_back(notifier);
    auto* second = new StdIMemAPI();
    EXPECT_EQ(view->SetContext(second), 0);
    // The old notifiers must be gone as soon as SetContext() returns; a deletion left to the event
    // loop would fail here, since none runs in between.
    for (const QPointer<CSimpleNotifier>& notifier : old)
        EXPECT_TRUE(notifier.isNull());
    // Three again, so the new set took the place of the old one and did not add to it.
    EXPECT_EQ(view->findChildren<CSimpleNotifier*>().size(), 3);
    // The view goes first, while the memory API it is connected to is still held by the test's own
    // reference, which the next line gives up.
    view.reset();
    second->Release();
}

TEST_F(PartDetailView, WithoutContextOrServicesNothingHappens)
{
    // No context has been set, so these calls must cope with a missing memory API.
    view->voicesChanged(0);
    view->connectMemAPI(nullptr);
    view->remoteFocusChanged(MixPart, 0, Cutoff);
    EXPECT_EQ(view->programNotifier(), nullptr);
    // Has neither services nor an add-on, unlike the fixture's view.
    PartDetailIEditorExtensions alone(nullptr, nullptr, nullptr, nullptr);
    // With no services to ask for the voice list, the click must simply do nothing.
    emit alone.voiceClick();
    EXPECT_TRUE(services.requests.empty());
    IGenericEditorPluginInterface* owner = nullptr;
    // A view made without an add-on reports failure, not S_OK with a null owner.
    EXPECT_EQ(alone.GetAddOn(&owner), E_FAIL);
}

TEST_F(PartDetailView, RendersEveryPage)
{
    // Creates the memory API used below. Layer 2 is also the layer of feature 3, so what write()
    // sends through the fixture's view reaches the part shown in the add-on's window.
    attach(2);
    auto* addOn = new PartDetailAddOn;
    std::unique_ptr<QWidget> window(addOn->CreateFeature(3, nullptr));
    auto* detail = dynamic_cast<PartDetailIEditorExtensions*>(addOn->QueryExtension(window.get(), nullptr));
    ASSERT_NE(detail, nullptr);
    detail->SetContext(api);
    window->show();
    // QImage::save() does not create folders, so the target must exist beforehand.
    QDir().mkpath(TERLA_RENDER_DIR);
    // In page order, since the page number is the index.
    const char* names[] = {"general", "notevelo", "pitch", "aeg", "feg", "parteq", "rcvsw"};
    for (int p = 0; p < 7; ++p) {
        detail->showPage(p);
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(shot.size(), QSize(616, 196));
        EXPECT_TRUE(shot.save(QStringLiteral(TERLA_RENDER_DIR "/partdetail-%1.png").arg(names[p]))) << p;
        // The page's plate is drawn below its cells' labels.
        EXPECT_NE(shot.pixelColor(600, 190), QColor(Qt::black)) << p;
        // y 190 lies on the page, which starts at 40, and y 10 lies on the tab strip above it.
        // Different colours show that the page has a plate of its own there.
        EXPECT_NE(shot.pixelColor(600, 190), shot.pixelColor(600, 10)) << p;
    }
    // On a drum voice the filter page keeps only cutoff and resonance.
    write(BankMSB, 0x7F);
    write(BankLSB, 0x00);
    const Cell depth = cellOf(detail->pageFrames[4], "FEkMixPart/kPartFEGDepth");
    // The picture is taken only after the view has reacted to the bank change; otherwise it could
    // still show the normal voice's controls.
    ASSERT_TRUE(QTest::qWaitFor([&] { return depth.knob->isHidden(); }, 2000));
    detail->showPage(4);
    const QImage drum = window->grab().toImage();
    EXPECT_TRUE(drum.save(QStringLiteral(TERLA_RENDER_DIR "/partdetail-feg-drum.png")));
    // The window is destroyed while its add-on is still alive, and only then is the test's
    // reference to the add-on released.
    window.reset();
    addOn->Release();
}
