// The common-detail view on the memory-API object of the shipped definitions: its pages and
// cells, the effect parameters named by the effect type, the selectors, the arpeggio type,
// the multi's name, the surface's page and focus requests, and how every page looks.
#include "addons/commondetail/commondetailaddon.h"
#include "addons/commondetail/commondetailcells.h"
#include "addons/commondetail/commondetailieditorextensions.h"
#include "addons/framework/pixmapframe.h"
#include "addons/framework/tests/viewfixture.h"
#include "addons/mixer/tests/recordingservices.h"
#include "console/api/terlaimemapi.h"
#include "memapi/simplenotifier.h"
#include "utilities/dialogfeatures.h"
#include "utilities/dialogscript.h"
#include "utilities/imageregistry.h"
#include "utilities/windowkinds.h"
#include "widgets/hotspotlabel.h"
#include "widgets/knob.h"
#include "widgets/onoffbutton.h"
#include "widgets/popup.h"
#include "widgets/textslider.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace {

// The tests address a value by three numbers: this one, an instance and a parameter. The two lists
// below name the instances and parameters used.
constexpr int Common = 0x36;
constexpr int CommonInstance = 0;
constexpr int ReverbInstance = 1;
constexpr int TypeParameter = 0x00;
constexpr int ArpTypeBankParameter = 0x13;
constexpr int ArpTypeParameter = 0x14;
constexpr int ReverbReturnParameter = 0x22;
// An upper limit only: a wait ends as soon as its condition holds.
constexpr int WaitMs = 5000;

// Reverb types by value (the device's type list).
constexpr int Hall1 = 1;
// These are positions in the selector's list, not the bytes the device receives: Room1 is 3 here
// but goes out as 02 00.
constexpr int Room1 = 3;
constexpr int Spring = 8;

// Each test gets a new view with recording client services. Tests that need values from the memory
// call attach() first; the others look at the view as it was constructed.
class CommonDetailView : public ViewFixture<CommonDetailIEditorExtensions> {
protected:
    void SetUp() override
    {
        view = std::make_unique<CommonDetailIEditorExtensions>(nullptr, nullptr, Qt::WindowFlags(),
                                                               QStringLiteral("Common Detail"), &services);
    }
    // The parameter comes before the instance in MAPI_setValue, the reverse of this helper's own
    // order. A failed assertion here ends only the helper, not the test that called it.
    void write(int instance, int parameter, int value)
    {
        ASSERT_EQ(api->MAPI_setValue(Common, parameter, instance, value, api->MAPI_writeFlags(nullptr), 1), S_OK);
    }

    // Finds the control of one type bound to an address, or null. The type matters because a value
    // cell binds both its slider and its knob to the same address.
    template <class Control>
    Control* bound(int page, const char* address) const
    {
        for (Control* control : view->pageFrame(page)->findChildren<Control*>()) {
            if (control->namedAddress() == QLatin1String(address))
                return control;
        }
        return nullptr;
    }
    // Searches by object name, not by bound address, so it finds only labels that carry their
    // address as their name; for the others it gives null.
    QLabel* namedLabel(int page, const char* address) const
    {
        return view->pageFrame(page)->findChild<QLabel*>(QString::fromLatin1(address));
    }
    // The label of the reverb's or chorus's parameter n (1 to 16) and whether its slider
    // and knob are shown.
    struct EffectParameter {
        QString label;
        bool sliderShown;
        bool knobShown;
    };
    // Page 1 means the reverb and any other page the chorus: page 1 with n = 16 looks for
    // "FCkCommonReverb/kRevParam16".
    EffectParameter effectParameter(int page, int n) const
    {
        const QByteArray address = (page == 1 ? QByteArray("FCkCommonReverb/kRevParam")
                                              : QByteArray("FCkCommonChorus/kChoParam"))
                                   + QByteArray::number(n);
        QLabel* label = namedLabel(page, address.constData());
        auto* slider = bound<CTextSlider>(page, address.constData());
        auto* knob = bound<CDial>(page, address.constData());
        // A missing control yields a text that matches no expected name, so the test fails with a
        // readable message instead of following a null pointer.
        if (!label || !slider || !knob)
            return {QStringLiteral("<missing>"), false, false};
        // isHidden() tells whether the control itself was hidden. isVisible() would be false for
        // all of them, as most tests never show the view.
        return {label->text(), !slider->isHidden(), !knob->isHidden()};
    }

    // Keeps the window requests the view makes, so that a test can read them back.
    RecordingServices services;
};

// The visible children of a page frame that are controls or labels.
QList<QWidget*> shownCells(QWidget* frame)
{
    QList<QWidget*> shown;
    // Direct children only: the inner widgets of a control lie on top of it and would count as
    // overlapping cells.
    for (QWidget* child : frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden())
            shown << child;
    }
    return shown;
}

} // namespace

// Each expected rectangle is the cell's corner plus an offset. A slider is offset by (14, 27), so
// in cell 38 it lands at 456 + 14 = 470 and 272 + 27 = 299. EXB1's switch in cell 17 starts from
// (76, 136) and is offset by (26, 46), giving (102, 182).
TEST_F(CommonDetailView, CellsTakeTheirPlacesInTheGrid)
{
    // Cell n sits at (76 (n mod 8), 68 (n div 8)); cell 38 is column 6, row 4: (456, 272).
    const struct {
        const char* name;
        QWidget* control;
        QRect geometry;
    } cases[] = {
        {"reverb parameter 16's label", namedLabel(1, "FCkCommonReverb/kRevParam16"), {461, 341, 76, 15}},
        {"its slider", bound<CTextSlider>(1, "FCkCommonReverb/kRevParam16"), {470, 299, 56, 11}},
        {"its knob", bound<CDial>(1, "FCkCommonReverb/kRevParam16"), {485, 310, 27, 27}},
        {"the reverb type, wide, in cell 0", bound<CPopup>(1, "FCkCommonReverb/kRevType"), {6, 45, 86, 10}},
        {"the arpeggio bank in cell 0", bound<CPopup>(0, "00kCommon/kCommARPTypeBank"), {14, 45, 56, 10}},
        {"the arpeggio type's label in cell 1", view->pageFrame(0)->findChild<CHotspotLabel*>(), {82, 45, 89, 11}},
        {"EXB1's switch in cell 17", bound<COnOffButton>(4, "60kEditorSwitches/kPartInsert"), {102, 182, 31, 10}},
        {"the name editor in cell 0", view->nameEditor(), {6, 45, 89, 11}},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.control, nullptr) << c.name;
        EXPECT_EQ(c.control->geometry(), c.geometry) << c.name;
    }
    EXPECT_EQ(view->nameEditor()->parentWidget(), view->pageFrame(6));
    // The same ten characters that the multi's name can hold, so typing cannot run past them.
    EXPECT_EQ(view->nameEditor()->maxLength(), 10);
}

// Each page holds what its table lists, and nothing past its end.
TEST_F(CommonDetailView, EachPageBuildsTheCellsOfItsTable)
{
    const struct {
        int page;
        int sliders, knobs, switches, popups, labels;
    } pages[] = {
        {0, 12, 12, 2, 1, 16}, // two switches, a bank selector, the type label, twelve value cells
        {1, 18, 18, 0, 1, 19}, // type, return, pan and sixteen parameters
        {2, 19, 19, 0, 1, 20}, // and the send to the reverb
        {3, 17, 17, 0, 0, 17},
        {4, 0, 0, 18, 0, 18},  // parts 1 to 16, EXB1, EXB2
        {5, 5, 5, 0, 0, 5},
        {6, 1, 1, 1, 0, 2},    // the category, the hidden dummy button, the name editor
    };
    for (const auto& p : pages) {
        QFrame* frame = view->pageFrame(p.page);
        ASSERT_NE(frame, nullptr) << p.page;
        // The argument is a null pointer that only carries the type to count; its value is never
        // used.
        const auto count = [frame](auto* type) {
            using Control = std::remove_pointer_t<decltype(type)>;
            return int(frame->findChildren<Control*>().size());
        };
        EXPECT_EQ(count((CTextSlider*)nullptr), p.sliders) << p.page;
        EXPECT_EQ(count((CDial*)nullptr), p.knobs) << p.page;
        // findChildren also matches derived classes, so the popups are among the on/off buttons
        // and are taken off again. Page 0 has three such buttons, one of them a popup, which
        // leaves two switches.
        EXPECT_EQ(count((COnOffButton*)nullptr) - count((CPopup*)nullptr), p.switches) << p.page;
        EXPECT_EQ(count((CPopup*)nullptr), p.popups) << p.page;
        // The arpeggio type's clickable label is a QLabel too. Without it page 0 keeps 16
        // captions: two switches, the bank, the type and twelve value cells.
        const int labels = count((QLabel*)nullptr) - count((CHotspotLabel*)nullptr);
        EXPECT_EQ(labels, p.labels) << p.page;
    }
    // findChildren counts hidden widgets as well, so this button is the one switch expected on
    // page 6.
    auto* dummy = view->pageFrame(6)->findChild<COnOffButton*>(QStringLiteral("DummyButton"));
    ASSERT_NE(dummy, nullptr);
    EXPECT_TRUE(dummy->isHidden());
    // Only the effect parameters' labels carry their address as name.
    EXPECT_NE(namedLabel(2, "FCkCommonChorus/kChoParam16"), nullptr);
    // The return cell does have a label, but it is not named after its address, so the search by
    // name finds nothing.
    EXPECT_EQ(namedLabel(1, "FCkCommonReverb/kRevReturn"), nullptr);
}

TEST_F(CommonDetailView, TabsShowTheirPagesAndTheSurfacesPageRequestsToo)
{
    // The gaps between tabs vary from 58 to 60 pixels, so the positions are listed rather than
    // computed.
    const int xs[] = {197, 256, 314, 374, 433, 492, 551};
    for (int n = 0; n < CommonDetail::PageCount; ++n) {
        ASSERT_NE(view->tabButton(n), nullptr) << n;
        EXPECT_EQ(view->tabButton(n)->geometry(), QRect(xs[n], 3, 56, 17)) << n;
        EXPECT_EQ(view->tabButton(n)->isChecked(), n == 0) << n;
    }
    // The tab images skip number 4: tab 4 shows image 5, and so on.
    const int images[] = {0, 1, 2, 3, 5, 6, 7};
    for (int n = 0; n < CommonDetail::PageCount; ++n) {
        const QImage expected = NS_Utilities::registeredImage(QStringLiteral("terla_Com-%1-TabBtn.png").arg(images[n]));
        ASSERT_FALSE(expected.isNull()) << n;
        // Images in different pixel formats can compare unequal even when they look the same, so
        // the button's image is first converted to the expected one's format.
        EXPECT_EQ(view->tabButton(n)->combinedImage().toImage().convertToFormat(expected.format()), expected) << n;
    }
    EXPECT_EQ(view->pageStack()->currentIndex(), 0);
    // The pages start right below the 40-pixel tab strip and fill the rest of the 399-pixel
    // window.
    EXPECT_EQ(view->pageStack()->geometry(), QRect(0, 40, 616, 359));

    view->show();
    QTest::mouseClick(view->tabButton(5), Qt::LeftButton);
    EXPECT_EQ(view->pageStack()->currentIndex(), 5);

    const struct {
        const char* name;
        int page;
        int shown;
        int tabOn; // -1: none
    } cases[] = {
        {"page 3, the master EQ", 3, 3, 3},
        {"page 7 switches every tab off and keeps the page", 7, 3, -1},
        {"page -1 alike", -1, 3, -1},
        {"page 6", 6, 6, 6},
    };
    // The order of the cases matters: the two out-of-range requests expect page 3 because the
    // first case left it showing, and the last shows that a valid request switches a tab on again.
    for (const auto& c : cases) {
        view->guiWindowChanged(17, c.page, -1);
        EXPECT_EQ(view->pageStack()->currentIndex(), c.shown) << c.name;
        for (int n = 0; n < CommonDetail::PageCount; ++n)
            EXPECT_EQ(view->tabButton(n)->isChecked(), n == c.tabOn) << c.name << ", tab " << n;
    }
}

// The expected counts are the distance from lowest to highest divided by 30 and rounded up, but at
// least 1. For 0 to 127 that is 127 / 30, rounded up to 5; for 5 to 35 the distance is exactly 30,
// so one column is enough.
TEST_F(CommonDetailView, SelectorColumnsGrowByThirtyValues)
{
    const struct {
        int lowest, highest, columns;
    } cases[] = {{0, 30, 1}, {0, 31, 2}, {0, 127, 5}, {5, 35, 1}, {0, 0, 1}, {0, 60, 2}, {0, 61, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(CommonDetailCells::selectorColumns(c.lowest, c.highest), c.columns) << c.lowest << "-" << c.highest;
}

TEST_F(CommonDetailView, SelectorsTakeTheirChoicesAndColumnsFromTheMemory)
{
    CPopup* reverb = bound<CPopup>(1, "FCkCommonReverb/kRevType");
    CPopup* chorus = bound<CPopup>(2, "FCkCommonChorus/kChoType");
    ASSERT_NE(reverb, nullptr);
    ASSERT_NE(chorus, nullptr);
    attach();
    EXPECT_EQ(reverb->labelList(),
              QStringList({"No Effect", "Hall1", "Hall2", "Room1", "Room2", "Stage1", "Stage2", "Plate", "Spring",
                           "Cathedral"}));
    EXPECT_EQ(chorus->labelList().size(), 14);
    EXPECT_EQ(chorus->labelList().value(13), "Overdrive");
    // Ten and fourteen choices span 9 and 13 values, well within the 30 of a single column.
    for (CPopup* popup : {reverb, chorus})
        EXPECT_EQ(popup->columnsCount(), 1);
    // The type's value is also its position in the list, so Hall1, value 1, selects the second
    // entry.
    EXPECT_EQ(reverb->currentSelection(), Hall1);
}

// The names of the reverb's sixteen parameters come with its type; a parameter the type
// does not name hides its slider and knob, which come back with a type that names it.
TEST_F(CommonDetailView, TheReverbTypeNamesItsParametersAndHidesTheUnnamed)
{
    attach();
    // The order of the types matters: parameters 5 and 10 are named by Hall1, not by Spring and
    // again by Room1, so their controls must go and come back.
    const struct {
        int type;
        std::vector<std::pair<int, const char*>> named; // parameter, name
        std::vector<int> unnamed;
    } types[] = {
        {Hall1, {{1, "Rev Time"}, {5, "LPF Cutoff"}, {8, "Balance"}, {10, "FB Level"}}, {11, 12, 16}},
        {Spring, {{1, "Rev Time"}, {3, "Size"}, {4, "Decay Tone"}, {8, "Balance"}, {9, "High Damp"}},
         {5, 6, 7, 10, 16}},
        {Room1, {{5, "LPF Cutoff"}, {6, "Early Level"}, {10, "FB Level"}}, {11, 16}},
    };
    for (const auto& t : types) {
        // The memory starts out with Hall1, so the first pass checks the names taken on attaching,
        // without any write.
        if (t.type != Hall1)
            write(ReverbInstance, TypeParameter, t.type);
        EXPECT_TRUE(QTest::qWaitFor([&] { return effectParameter(1, t.named[0].first).label == t.named[0].second; },
                                    WaitMs))
            << "type " << t.type;
        for (const auto& [n, name] : t.named) {
            const EffectParameter shown = effectParameter(1, n);
            EXPECT_EQ(shown.label, QString::fromLatin1(name)) << "type " << t.type << ", parameter " << n;
            EXPECT_TRUE(shown.sliderShown && shown.knobShown) << "type " << t.type << ", parameter " << n;
        }
        for (int n : t.unnamed) {
            const EffectParameter shown = effectParameter(1, n);
            // An unnamed parameter's label must be emptied, not left with the name the previous
            // type gave it.
            EXPECT_TRUE(shown.label.isEmpty()) << "type " << t.type << ", parameter " << n;
            EXPECT_FALSE(shown.sliderShown || shown.knobShown) << "type " << t.type << ", parameter " << n;
        }
    }
    // The chorus keeps the names of its own type.
    EXPECT_EQ(effectParameter(2, 1).label, "LFO Freq");
    // The reverb, now on Room1, shows its parameter 5 while the chorus hides its own, so the two
    // pages do not follow each other's type.
    EXPECT_FALSE(effectParameter(2, 5).knobShown);
    EXPECT_EQ(effectParameter(2, 6).label, "EQ LowFreq");
    // The other cells keep their table text.
    EXPECT_EQ(view->pageFrame(1)->findChildren<QLabel*>().size(), 19);
}

TEST_F(CommonDetailView, TheArpeggioTypeShowsItsTextInTheBankItBelongsTo)
{
    CHotspotLabel* type = view->pageFrame(0)->findChild<CHotspotLabel*>();
    ASSERT_NE(type, nullptr);
    attach();
    EXPECT_EQ(type->text(), "Up 01");
    // The view learns of the write through a notifier, so the new text is waited for rather than
    // read at once.
    write(CommonInstance, ArpTypeParameter, 17);
    EXPECT_TRUE(QTest::qWaitFor([&] { return type->text() == "Down 02"; }, WaitMs)) << type->text().toStdString();
    // The user bank's types are numbered.
    write(CommonInstance, ArpTypeBankParameter, 1);
    // Only the bank was changed and the type is still 17. User types are counted from 1 and
    // written with three digits, hence 018.
    EXPECT_TRUE(QTest::qWaitFor([&] { return type->text() == "User 018"; }, WaitMs)) << type->text().toStdString();
}

TEST_F(CommonDetailView, TheArpeggioTypesLabelOpensTheArpeggioList)
{
    CHotspotLabel* type = view->pageFrame(0)->findChild<CHotspotLabel*>();
    // The signal is emitted directly, so the test depends neither on where the label lies nor on
    // the view being shown.
    emit type->hotspotClicked();
    ASSERT_EQ(services.requests.size(), 1u);
    EXPECT_EQ(services.requests[0].kind, DialogsWindowKind);
    EXPECT_EQ(services.requests[0].feature, DF_ArpSelect);

    // A view made without client services has nobody to ask for the list, and a click on its label
    // must do nothing. The count stays at the one request made before.
    CommonDetailIEditorExtensions alone(nullptr, nullptr, {}, QStringLiteral("Common Detail"), nullptr);
    emit alone.pageFrame(0)->findChild<CHotspotLabel*>()->hotspotClicked();
    EXPECT_EQ(services.requests.size(), 1u) << "without client services nothing opens";
}

// The low EQ's shape decides its frequency range: shelving 06-24, peaking 06-30.
TEST_F(CommonDetailView, TheLowEQFrequencyTakesTheRangeOfTheShape)
{
    attach();
    auto* slider = bound<CTextSlider>(3, "FCkCommonEQ/kEQFreq1");
    auto* knob = bound<CDial>(3, "FCkCommonEQ/kEQFreq1");
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(knob, nullptr);
    // The range's bounds are hexadecimal: 0x24 is 36 and 0x30 is 48. The slider and the knob each
    // keep their own maximum, so both are checked.
    EXPECT_EQ(slider->maxValue(), 0x24);
    EXPECT_EQ(knob->maximum(), 0x24);
    // Sets the shape, parameter 0x03 of instance 0x10, to 1, which is peaking.
    ASSERT_EQ(api->MAPI_setValue(Common, 0x03, 0x10, 1, api->MAPI_writeFlags(nullptr), 1), S_OK);
    EXPECT_TRUE(QTest::qWaitFor([&] { return slider->maxValue() == 0x30 && knob->maximum() == 0x30; }, WaitMs))
        << slider->maxValue() << " " << knob->maximum();
}

TEST_F(CommonDetailView, TheNameEditorShowsAndWritesTheMultisName)
{
    attach();
    QLineEdit* editor = view->nameEditor();
    // multiName() is what the view has gathered from the memory, while the editor's text is what
    // the user sees; the two must agree.
    EXPECT_EQ(view->multiName(), "Init Multi");
    EXPECT_EQ(editor->text(), "Init Multi");

    // A yen sign is written as the device's backslash, and the rest of the ten as zeros.
    editor->setText(QString::fromUtf8("A\u00A5C"));
    emit editor->returnPressed();
    // All ten places must be written: with only the first three, the rest of "Init Multi" would
    // remain and the name would read "A\Ct Multi".
    const int expected[10] = {'A', '\\', 'C', 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(api->MAPI_getValue(Common, i, CommonInstance, 0, nullptr), expected[i]) << i;
    // The memory holds the characters at once, but the view's copy follows through the notifiers
    // and has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->multiName() == "A\\C"; }, WaitMs))
        << view->multiName().toStdString();
    // The editor is filled again from the memory, so the typed yen sign now shows as a backslash.
    EXPECT_EQ(editor->text(), "A\\C");
}

TEST_F(CommonDetailView, ANameWithAnAccentedLetterIsRefusedWithAWarning)
{
    attach();
    // The script has to exist before Return is pressed: it takes the warning that would otherwise
    // wait for a user.
    NS_Utilities::DialogScript script;
    QLineEdit* editor = view->nameEditor();
    editor->setText(QString::fromUtf8("Caf\u00E9"));
    emit editor->returnPressed();
    ASSERT_EQ(script.requestCount(), 1u);
    const NS_Utilities::DialogRequest warning = script.requests().at(0);
    EXPECT_EQ(warning.kind, NS_Utilities::DialogKind::Warning);
    EXPECT_EQ(warning.caption, "TERLA-RACK Editor");
    EXPECT_EQ(warning.text, "Use the ASCII characters only");
    // After the refusal the editor goes back to the stored name instead of keeping the typed text.
    EXPECT_EQ(editor->text(), "Init Multi");
    EXPECT_EQ(api->MAPI_getValue(Common, 0, CommonInstance, 0, nullptr), 'I');
    EXPECT_EQ(api->MAPI_getValue(Common, 3, CommonInstance, 0, nullptr), 't');
}

// The notifiers: ten for the name, the arpeggio type and its bank, the low EQ shape, and
// the arpeggio switch of each of the sixteen parts.
TEST_F(CommonDetailView, ANewContextReplacesTheNotifiersOfTheOld)
{
    attach();
    // A QPointer turns null when its object is deleted, so these show whether the old notifiers
    // are really gone, which a count alone cannot.
    std::vector<QPointer<CSimpleNotifier>> old;
    for (CSimpleNotifier* notifier : view->findChildren<CSimpleNotifier*>())
        old.emplace_back(notifier);
    // Ten for the name, two for the arpeggio type and its bank, one for the shape and sixteen for
    // the parts: 29.
    ASSERT_EQ(old.size(), 29u);
    CSimpleNotifier* firstName = view->nameNotifier(0);
    EXPECT_EQ(view->SetContext(api), 0);
    EXPECT_EQ(view->nameNotifier(0), firstName) << "the same memory API changes nothing";
    EXPECT_EQ(view->findChildren<CSimpleNotifier*>().size(), 29);
    // Connecting again replaces them too.
    view->connectMemAPI();
    // Still 29 and not 58: the old notifiers are deleted before the new ones are counted.
    EXPECT_EQ(view->findChildren<CSimpleNotifier*>().size(), 29);
    EXPECT_TRUE(old.front().isNull());

    // The test owns this reference and gives it back at its end.
    auto* second = new TerlaIMemAPI();
    EXPECT_EQ(view->SetContext(second), 0);
    EXPECT_EQ(view->findChildren<CSimpleNotifier*>().size(), 29);
    for (const QPointer<CSimpleNotifier>& notifier : old)
        EXPECT_TRUE(notifier.isNull());
    ASSERT_NE(view->nameNotifier(0), nullptr);
    EXPECT_EQ(view->nameNotifier(0)->memAPI(), second);
    // Without a memory API the view follows none.
    EXPECT_EQ(view->SetContext(nullptr), 0);
    EXPECT_TRUE(view->findChildren<CSimpleNotifier*>().isEmpty());
    // The view goes first, so that it never outlives the memory API released on the next line.
    view.reset();
    second->Release();
}

TEST_F(CommonDetailView, FocusRequestsFocusTheBoundControl)
{
    attach();
    QScrollArea frame;
    view->setParent(frame.viewport());
    frame.setWidget(view.get());
    frame.show();
    // A widget reports focus only while its window is the active one.
    QApplication::setActiveWindow(&frame);
    // The knob's page must be the one showing, as a widget on a hidden page cannot take the focus.
    view->showPage(1);
    CDial* knob = bound<CDial>(1, "FCkCommonReverb/kRevReturn");
    ASSERT_NE(knob, nullptr);
    // Here the instance comes before the parameter, unlike in MAPI_setValue. Slider and knob share
    // this address, and the knob is the one returned.
    EXPECT_EQ(view->controlAt(Common, ReverbInstance, ReverbReturnParameter), knob) << "a value cell by its knob";
    view->remoteFocusChanged(Common, ReverbInstance, ReverbReturnParameter);
    EXPECT_TRUE(knob->hasFocus());
    // An address nothing is bound to leaves the focus where it is.
    view->remoteFocusChanged(0x7F, 0, 0);
    EXPECT_TRUE(knob->hasFocus());
    // setWidget() gave the scroll area ownership of the view. It is taken back here, or both the
    // scroll area and the fixture would delete it.
    frame.takeWidget();
    view->setParent(nullptr);
}

TEST_F(CommonDetailView, WithoutAMemoryApiNothingIsAskedOrChanged)
{
    // Every call that would read or follow the memory is made on a view without one; each must
    // return quietly and leave no notifier behind.
    CommonDetailIEditorExtensions alone(nullptr, nullptr, {}, QStringLiteral("Common Detail"), &services);
    alone.initComboBoxesFromMemAPI();
    alone.connectMemAPI();
    alone.commonNameChanged(0);
    alone.remoteFocusChanged(Common, ReverbInstance, ReverbReturnParameter);
    EXPECT_TRUE(alone.findChildren<CSimpleNotifier*>().isEmpty());
    EXPECT_TRUE(alone.multiName().isEmpty());
    // With no effect type to name it, the parameter keeps the text from the page table.
    EXPECT_EQ(alone.findChild<QLabel*>(QStringLiteral("FCkCommonReverb/kRevParam1"))->text(), "Param0");
}

// The form's font is 10-pixel Arial, and every caption fits its cell in it.
TEST_F(CommonDetailView, CaptionsFitTheirCellsInTheFormsFont)
{
    attach();
    EXPECT_EQ(view->font().family(), "arial");
    EXPECT_EQ(view->font().pixelSize(), 10);
    for (int page = 0; page < CommonDetail::PageCount; ++page) {
        for (QLabel* label : view->pageFrame(page)->findChildren<QLabel*>()) {
            // This label shows the changing name of the arpeggio type and is not a fixed caption.
            if (qobject_cast<CHotspotLabel*>(label))
                continue;
            // QFontInfo reports the font in actual use, while font() gives only the one asked for.
            EXPECT_EQ(QFontInfo(label->font()).pixelSize(), 10) << label->text().toStdString();
            // Measures the text centred and wrapped within the label. The result reaches outside
            // the label's rectangle when the text does not fit.
            const QRect needed = label->fontMetrics().boundingRect(QRect(QPoint(), label->size()),
                                                                   Qt::AlignCenter | Qt::TextWordWrap, label->text());
            EXPECT_TRUE(QRect(QPoint(), label->size()).contains(needed))
                << "page " << page << ": \"" << label->text().toStdString() << "\" needs " << needed.width() << " x "
                << needed.height();
        }
    }
}

// Every page drawn as a user sees it: its background, and no control on another.
TEST_F(CommonDetailView, RendersEveryPage)
{
    attach();
    auto* addOn = new CommonDetailAddOn;
    QWidget* window = addOn->CreateFeature(1, nullptr);
    auto* extensions = addOn->QueryExtension(window, nullptr);
    ASSERT_NE(extensions, nullptr);
    // The new window shares the fixture's memory, so its pages show real values and parameter
    // names.
    extensions->SetContext(api);
    auto* shown = dynamic_cast<CommonDetailIEditorExtensions*>(extensions);
    window->show();
    // Saving an image does not create its folder, so it is made first.
    QDir().mkpath(TERLA_RENDER_DIR);
    const char* names[] = {"arpeggiator", "reverb", "chorus", "meq", "insertion", "controlnumbers", "name"};
    for (int page = 0; page < CommonDetail::PageCount; ++page) {
        shown->showPage(page);
        auto* frame = static_cast<TPixmapFrame*>(shown->pageFrame(page));
        EXPECT_FALSE(frame->backgroundImage().isNull()) << names[page];
        const QImage shot = window->grab().toImage();
        EXPECT_TRUE(shot.save(QStringLiteral(TERLA_RENDER_DIR "/commondetail-%1.png").arg(names[page])));
        const QList<QWidget*> cells = shownCells(frame);
        // Compares each pair once: cells 0, 1 and 2 give 0-1, 0-2 and 1-2. Hidden cells were left
        // out above, and cells that merely touch do not intersect.
        for (int a = 0; a < cells.size(); ++a) {
            for (int b = a + 1; b < cells.size(); ++b) {
                EXPECT_FALSE(cells[a]->geometry().intersects(cells[b]->geometry()))
                    << names[page] << ": " << cells[a]->metaObject()->className() << " at "
                    << cells[a]->x() << "," << cells[a]->y() << " and " << cells[b]->metaObject()->className()
                    << " at " << cells[b]->x() << "," << cells[b]->y();
            }
        }
    }
    // The window is deleted while its add-on still exists; only then is the test's reference to
    // the add-on released.
    delete window;
    addOn->Release();
}
