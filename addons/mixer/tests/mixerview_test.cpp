// The mixer view on the memory-API object of the shipped definitions: its layout, its
// binding to the parts, the windows it asks for and the routing of the surface's requests.
#include "addons/mixer/channelstripex.h"
#include "addons/mixer/layeraddon.h"
#include "addons/mixer/layerieditorextensions.h"
#include "addons/framework/tests/viewfixture.h"
#include "addons/mixer/masterstripex.h"
#include "addons/mixer/tests/recordingservices.h"
#include "console/api/terlaimemapi.h"
#include "console/api/terlaimemapiqobject.h"
#include "console/map/prmctrl.h"
#include "console/memory/synthmemory.h"
#include "console/voices/vcemem.h"
#include "memapi/memproxy.h"
#include "memapi/simplenotifier.h"
#include "memapi/stdimemapi.h"
#include "utilities/imageregistry.h"
#include "utilities/windowkinds.h"
#include "widgets/fader.h"
#include "widgets/hotspotlabel.h"
#include "widgets/knob.h"
#include "widgets/onoffbutton.h"
#include "widgets/popup.h"
#include "widgets/statedisplay.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Another editor window's view, which takes the page and focus requests.
class DetailView : public QWidget {
    Q_OBJECT
public:
    // Every call is kept in order of arrival, so a test can check both the arguments and that a
    // request came exactly once.
    std::vector<std::tuple<int, int, int>> pages, focuses;
public slots:
    void guiWindowChanged(int window, int page, int sub) { pages.emplace_back(window, page, sub); }
    void remoteFocusChanged(int hi, int mid, int lo) { focuses.emplace_back(hi, mid, lo); }
};

// Builds a fresh view for each test, with recording services in place of a real client. The view
// starts without a memory API; tests that need bound controls call attach() first, while the pure
// layout tests leave it out.
class MixerView : public ViewFixture<LayerIEditorExtensions> {
protected:
    void SetUp() override { view = std::make_unique<LayerIEditorExtensions>(nullptr, "Channels", nullptr, &services); }
    // The QObject that emits the surface's requests, such as openGuiWindow and remoteControlFocus.
    // Valid only once api exists, as the pointer is dereferenced unchecked.
    TerlaIMemAPIQObject& companion() { return *api->companion(); }

    RecordingServices services;
};

constexpr int MixPart = 0x37;
// Longest wait for the memory's posted changes to reach the controls.
constexpr int EventPatienceMs = 20000;
constexpr int PanParameter = 0x0E;
constexpr int BankMSBParameter = 0x00;
constexpr int BankLSBParameter = 0x01;
constexpr int ProgramParameter = 0x02;

} // namespace

// The first strip has cell 0 to itself; after it, even strips show cell 1 and odd ones cell 2. The
// table counts strips from 1, strip() from 0, hence the subtraction.
TEST_F(MixerView, HeaderCellsAlternateAfterTheFirstStrip)
{
    const struct {
        const char* name;
        int strip;
        int cell;
    } cases[] = {{"strip 1", 1, 0}, {"strip 2", 2, 1}, {"strip 3", 3, 2}, {"strip 16", 16, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(view->strip(c.strip - 1)->ChannelVoiceBackGround->getCurrentImageID(), c.cell) << c.name;
}

// Strips are 46 pixels apart, so strip 15 has x = 8 + 14 * 46 = 652 and strip 16 has 698. A label
// is 72 wide, which would overlap its neighbour in a single row; in two rows, labels of the same
// row are 92 apart.
TEST_F(MixerView, VoiceNamesSitInTwoStaggeredRowsOnTheView)
{
    const struct {
        const char* name;
        int strip;
        QPoint position;
    } cases[] = {{"strip 1", 1, {8, 44}}, {"strip 15", 15, {652, 44}}, {"strip 16", 16, {698, 60}}};
    for (const auto& c : cases) {
        CHotspotLabel* label = view->strip(c.strip - 1)->ChVoiceName;
        // The view is the parent because a label is wider than its 43-pixel strip, which would
        // clip it as a child.
        EXPECT_EQ(label->parentWidget(), view.get()) << c.name;
        EXPECT_EQ(label->pos(), c.position) << c.name;
        EXPECT_EQ(label->size(), QSize(72, 11)) << c.name;
    }
}

// The name plate above the master strip lies outside strip 16's voice name: under the label
// the view's background is the plain shade, the same across each row.
TEST_F(MixerView, Strip16sVoiceNameStaysClearOfTheNamePlate)
{
    const QImage background = NS_Utilities::registeredImage(QStringLiteral("terla_MainMixerView.png"));
    // Stops here if the image is missing or has another size, as the pixel reads below need
    // coordinates inside it.
    ASSERT_EQ(background.size(), QSize(841, 511));
    // The label is a child of the view, so its geometry is already in the coordinates of the
    // background image.
    const QRect label = view->strip(15)->ChVoiceName->geometry();
    // QRect's bottom and right are the last pixels inside it, so both loops include them: x runs
    // from 698 to 769 and y from 60 to 70.
    for (int y = label.top(); y <= label.bottom(); ++y) {
        for (int x = label.left(); x <= label.right(); ++x)
            ASSERT_EQ(background.pixel(x, y), background.pixel(label.left(), y)) << x << ", " << y;
    }
}

// "Part 1" to "Part 16" in the header's "Helvetica" 7 fit their 31-pixel labels.
TEST_F(MixerView, EveryPartLabelIsWhole)
{
    for (int i = 0; i < 16; ++i) {
        const QLabel* label = view->strip(i)->ChPartNumber;
        // Measured with the label's own font, so the result follows the font that the system
        // really supplies.
        const int width = QFontMetrics(label->font()).horizontalAdvance(label->text());
        EXPECT_LE(width, label->contentsRect().width()) << label->text().toStdString();
    }
}

// Strip 16 starts at 6 + 15 * 46 = 696 and ends before 739, which leaves the master strip free
// from 744 to the 6-pixel margin at the right.
TEST_F(MixerView, StripsAndMasterStripTakeTheirPlaces)
{
    EXPECT_EQ(view->size(), QSize(841, 511));
    EXPECT_EQ(view->strip(0)->geometry(), QRect(6, 4, 43, 501));
    EXPECT_EQ(view->strip(15)->geometry(), QRect(696, 4, 43, 501));
    EXPECT_EQ(view->strip(2)->ChPartNumber->text(), "Part 3");
    EXPECT_EQ(view->masterStrip()->geometry(), QRect(744, 78, 91, 428));
    // isVisibleTo tells whether the button would appear if the view were shown. Plain isVisible is
    // false for every child here, since the view is never shown.
    EXPECT_FALSE(view->masterStrip()->MasterEffectButton->isVisibleTo(view.get()));
    EXPECT_TRUE(view->masterStrip()->MasterEffectButton->namedAddress().isEmpty());
}

// The strip index is the device instance: strip(2) drives instance 2, labelled Part 3. The lookup
// is tested in both directions, from control to address and from address to control.
TEST_F(MixerView, EachStripBindsItsOwnPart)
{
    attach();
    for (int part : {0, 2, 15}) {
        ChannelStripEx* strip = view->strip(part);
        EXPECT_TRUE(strip->ChPan->isConnected()) << part;
        EXPECT_EQ(strip->ChPan->element, MixPart) << part;
        EXPECT_EQ(strip->ChPan->instance, part) << part;
        EXPECT_EQ(strip->ChPan->parameter, PanParameter) << part;
        EXPECT_EQ(strip->ChannelFader->instance, part) << part;
        EXPECT_EQ(strip->ChannelFader->parameter, 0x0D) << part;
        // Mute is the pseudo element 1, parameter 0, of the part.
        EXPECT_EQ(strip->MuteButton->element, 1) << part;
        EXPECT_EQ(strip->MuteButton->instance, part) << part;
        EXPECT_EQ(view->controlAt(MixPart, part, PanParameter), strip->ChPan) << part;
    }
    MasterStripEx* master = view->masterStrip();
    EXPECT_TRUE(master->MasterFader->isConnected());
    EXPECT_EQ(master->MasterFader->element, 0);
    // Its named address is empty, so attaching a memory API leaves it unbound.
    EXPECT_FALSE(master->MasterEffectButton->isConnected());
}

// Every control of strips 1 and 16 and of the master strip reaches its device address
// (element, instance, parameter) and is the address map's control for it.
TEST_F(MixerView, EveryControlIsBoundToItsDeviceAddress)
{
    attach();
    struct Binding {
        const char* name;
        QWidget* control;
        int element, instance, parameter;
    };
    std::vector<Binding> bindings;
    // The first and the last strip, where an error in the part number would show.
    for (int part : {0, 15}) {
        ChannelStripEx* strip = view->strip(part);
        const std::vector<Binding> rows = {
            {"ChannelFader", strip->ChannelFader, MixPart, part, 0x0D},
            {"ChPan", strip->ChPan, MixPart, part, 0x0E},
            {"ChEffRev", strip->ChEffRev, MixPart, part, 0x12},
            {"ChEffCho", strip->ChEffCho, MixPart, part, 0x13},
            {"ChEqLow", strip->ChEqLow, MixPart, part, 0x30},
            {"ChEqMid", strip->ChEqMid, MixPart, part, 0x34},
            {"ChEqHi", strip->ChEqHi, MixPart, part, 0x38},
            // The editor's own switches: the pseudo element 01, mute 00, solo 01, insert 02.
            {"MuteButton", strip->MuteButton, 0x01, part, 0x00},
            {"SoloButton", strip->SoloButton, 0x01, part, 0x01},
            {"InsertionButton", strip->InsertionButton, 0x01, part, 0x02},
        };
        bindings.insert(bindings.end(), rows.begin(), rows.end());
    }
    MasterStripEx* master = view->masterStrip();
    const std::vector<Binding> masterRows = {
        {"MasterEqLowDial", master->MasterEqLowDial, 0x36, 0x00, 0x31},
        {"MasterEqLowMidDial", master->MasterEqLowMidDial, 0x36, 0x00, 0x32},
        {"MasterEqHiMidDial", master->MasterEqHiMidDial, 0x36, 0x00, 0x33},
        {"MasterEqHiDial", master->MasterEqHiDial, 0x36, 0x00, 0x34},
        {"ReverbType", master->ReverbType, 0x36, 0x01, 0x00},
        {"ChorusType", master->ChorusType, 0x36, 0x02, 0x00},
        {"MasterFader", master->MasterFader, 0x00, 0x00, 0x00},
    };
    bindings.insert(bindings.end(), masterRows.begin(), masterRows.end());
    for (const Binding& b : bindings) {
        const std::string name = std::string(b.name) + " of instance " + std::to_string(b.instance);
        // A control is both a QWidget and a TMemProxy, two unrelated bases, so only a dynamic_cast
        // gets from one to the other.
        auto* proxy = dynamic_cast<TMemProxy*>(b.control);
        // The name carries the instance, as both strips use the same control names.
        ASSERT_NE(proxy, nullptr) << name;
        EXPECT_TRUE(proxy->isConnected()) << name;
        EXPECT_EQ(proxy->memAPI(), api) << name;
        EXPECT_EQ(std::make_tuple(proxy->element, proxy->instance, proxy->parameter),
                  std::make_tuple(b.element, b.instance, b.parameter))
            << name;
        // The address map must return this very widget; a second control bound to the same address
        // would show up here.
        EXPECT_EQ(view->controlAt(b.element, b.instance, b.parameter), b.control) << name;
    }
}

// Leaving a memory API unbinds every control from it, so none observes or writes it any more.
TEST_F(MixerView, NoContextLeavesNoControlBoundToTheOldApi)
{
    // The bindings must exist first, or the checks after SetContext(nullptr) would pass without
    // proving anything.
    attach();
    ASSERT_TRUE(view->strip(0)->ChPan->isConnected());
    EXPECT_EQ(view->SetContext(nullptr), 0);
    // Searches all descendants, so it covers the strips' controls as well as the voice names that
    // sit on the view itself.
    for (QWidget* widget : view->findChildren<QWidget*>()) {
        if (auto* proxy = dynamic_cast<TMemProxy*>(widget)) {
            EXPECT_FALSE(proxy->isConnected()) << widget->objectName().toStdString();
            EXPECT_EQ(proxy->memAPI(), nullptr) << widget->objectName().toStdString();
        }
    }
    EXPECT_EQ(view->controlAt(MixPart, 0, PanParameter), nullptr);
    // The strip's notifiers are children of the strip, so an empty list means that none is left
    // observing the old memory.
    EXPECT_TRUE(view->strip(0)->findChildren<CSimpleNotifier*>().isEmpty());
    // A change in the old memory reaches no control.
    const int pan = view->strip(2)->ChPan->value();
    // Picks a value that differs from the one shown: 0x20, or 0x21 if the knob is already at 0x20.
    // Otherwise a binding left behind could not be noticed.
    ASSERT_EQ(api->MAPI_setValue(MixPart, PanParameter, 2, pan == 0x20 ? 0x21 : 0x20, api->MAPI_writeFlags(nullptr), 1),
              S_OK);
    // Delivers the posted changes now; without it the knob would be unchanged merely because
    // nothing had arrived yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(view->strip(2)->ChPan->value(), pan);
    // The signal connections must be gone too: a request from the old companion may not open a
    // window.
    emit companion().openGuiWindow(17, 1, -1);
    EXPECT_TRUE(services.requests.empty());
}

TEST_F(MixerView, AChangeInTheMemoryMovesOnlyThatPartsControl)
{
    attach();
    ASSERT_EQ(api->MAPI_setValue(MixPart, PanParameter, 2, 0x20, api->MAPI_writeFlags(nullptr), 1), S_OK);
    // Changes are posted, not delivered inside MAPI_setValue, so the test waits for the knob. The
    // neighbours are read only after that, when a stray change would have had its chance.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->strip(2)->ChPan->value() == 0x20; }, EventPatienceMs))
        << view->strip(2)->ChPan->value();
    EXPECT_NE(view->strip(1)->ChPan->value(), 0x20);
    EXPECT_NE(view->strip(3)->ChPan->value(), 0x20);
}

TEST_F(MixerView, VoiceNameIsThePartsVoiceOfItsProgram)
{
    attach();
    for (int part : {0, 15}) {
        CSimpleNotifier* program = view->strip(part)->programNotifier();
        ASSERT_NE(program, nullptr);
        QString expected;
        // The expected text is asked from the memory API with the notifier's own value and
        // address, so the test depends on no fixed voice name.
        api->MAPI_valueText(part, 6, &expected, nullptr, program->getValue(), 0, program->element, program->parameter);
        // Guards against two empty texts comparing as equal.
        EXPECT_FALSE(expected.isEmpty()) << part;
        EXPECT_EQ(view->strip(part)->ChVoiceName->text(), expected) << part;
    }
}

// The bank label shows the second header item of the part's voice: its category code.
TEST_F(MixerView, BankLabelIsTheCategoryCodeOfThePartsVoiceAndFollowsTheBank)
{
    attach();
    // Every part starts on Normal Preset 1 (3F 00), program 0: an initial voice, code "--".
    EXPECT_EQ(view->strip(0)->ChBankName->text(), "--");
    EXPECT_EQ(view->strip(15)->ChBankName->text(), "--");

    // Voice 2 of Normal User 2 (category 1, bank 3F 09) becomes an acoustic piano.
    VCEMEM_PARAM category;
    const uint8_t categoryAddress[3] = {0x41, 0x00, 0x0A};
    // Voice numbers count from 0 here, so voice 2 is index 1, the same number that is sent as the
    // program below.
    ASSERT_TRUE(api->synthMemory()->VoiceMap()->VceMem().FindVoiceParam(1, 1, categoryAddress, &category));
    *category.bytes = 0x01;
    const uint32_t flags = api->MAPI_writeFlags(nullptr);
    CHotspotLabel* label = view->strip(0)->ChBankName;
    // Bank first, then program. The MSB stays at 3F, so the part ends on bank 3F 09, program 1.
    ASSERT_EQ(api->MAPI_setValue(MixPart, BankLSBParameter, 0, 9, flags, 1), S_OK);
    ASSERT_EQ(api->MAPI_setValue(MixPart, ProgramParameter, 0, 1, flags, 1), S_OK);
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->text() == "Ap"; }, EventPatienceMs)) << label->text().toStdString();
    EXPECT_EQ(view->strip(1)->ChBankName->text(), "--") << "only part 1 changed its bank";

    // Drum Preset (7F 00) holds 16 voices: program 21 has no header item to show.
    ASSERT_EQ(api->MAPI_setValue(MixPart, ProgramParameter, 0, 20, flags, 1), S_OK);
    ASSERT_EQ(api->MAPI_setValue(MixPart, BankLSBParameter, 0, 0, flags, 1), S_OK);
    ASSERT_EQ(api->MAPI_setValue(MixPart, BankMSBParameter, 0, 0x7F, flags, 1), S_OK);
    // A program without a header item must clear the label, not leave the previous voice's code
    // standing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->text().isEmpty(); }, EventPatienceMs)) << label->text().toStdString();
}

// SetContext with the API already in use must be harmless. The same notifier pointer and an
// unchanged count show that nothing was rebuilt or added.
TEST_F(MixerView, ASecondContextWithTheSameApiChangesNothing)
{
    attach();
    CSimpleNotifier* program = view->strip(4)->programNotifier();
    const int notifiers = int(view->strip(4)->findChildren<CSimpleNotifier*>().size());
    EXPECT_EQ(notifiers, 3);
    EXPECT_EQ(view->SetContext(api), 0);
    EXPECT_EQ(view->strip(4)->programNotifier(), program);
    EXPECT_EQ(int(view->strip(4)->findChildren<CSimpleNotifier*>().size()), notifiers);
    // Still one connection: one request per announcement.
    emit companion().openGuiWindow(17, 1, -1);
    // A second connection to the companion would have recorded two requests.
    EXPECT_EQ(services.requests.size(), 1u);
}

TEST_F(MixerView, ANewContextReplacesTheNotifiersOfTheOld)
{
    attach();
    // A QPointer turns null when its object is deleted, so the old notifiers can be checked later
    // without touching freed memory.
    std::vector<QPointer<CSimpleNotifier>> old;
    for (CSimpleNotifier* notifier : view->strip(4)->findChildren<CSimpleNotifier*>())
        old.emplace_back(notifier);
    // Makes sure there are notifiers to lose; with an empty list the loop below would check
    // nothing.
    ASSERT_EQ(old.size(), 3u);
    // The framework's plain memory API as the second context.
    auto* second = new StdIMemAPI();
    EXPECT_EQ(view->SetContext(second), 0);
    // Three again, not six: the new set replaces the old one and does not add to it.
    EXPECT_EQ(view->strip(4)->findChildren<CSimpleNotifier*>().size(), 3);
    for (const QPointer<CSimpleNotifier>& notifier : old)
        EXPECT_TRUE(notifier.isNull());
    // The first companion no longer reaches the view.
    emit companion().openGuiWindow(17, 1, -1);
    EXPECT_TRUE(services.requests.empty());
    // The view goes before the test releases the second API, so its controls are unbound while
    // that API still exists.
    view.reset();
    second->Release();
}

TEST_F(MixerView, SurfaceWindowRequestsOpenTheWindowAndTurnItsPage)
{
    attach();
    QScrollArea frame;
    // On the heap because setWidget hands it to the scroll area, which deletes it.
    auto* detail = new DetailView;
    frame.setWidget(detail);
    // The active window is the frame, not the view in it, so the page request has to find its way
    // to the framed widget.
    services.active = &frame;
    // With sub -1, window 5 opens feature 5; with sub 0 it opens feature 21, which is 16 more.
    // Window 17 is the common window and opens feature 1 of another kind. Page and sub reach the
    // view unchanged.
    const struct {
        const char* name;
        int window, page, sub;
        QUuid kind;
        int feature;
    } cases[] = {
        {"part 5, page 2", 5, 2, -1, PartDetailWindowKind, 5},
        {"part 5 exclusive", 5, 2, 0, PartDetailWindowKind, 21},
        {"common, page 3", 17, 3, -1, CommonDetailWindowKind, 1},
    };
    for (const auto& c : cases) {
        // Both records are emptied for each case, so the counts of exactly one hold for that case
        // alone.
        services.requests.clear();
        detail->pages.clear();
        emit companion().openGuiWindow(c.window, c.page, c.sub);
        ASSERT_EQ(services.requests.size(), 1u) << c.name;
        EXPECT_EQ(services.requests[0].kind, c.kind) << c.name;
        EXPECT_EQ(services.requests[0].feature, c.feature) << c.name;
        ASSERT_EQ(detail->pages.size(), 1u) << c.name;
        EXPECT_EQ(detail->pages[0], std::make_tuple(c.window, c.page, c.sub)) << c.name;
    }
    services.requests.clear();
    // Window 0 is below the part numbers and must be ignored.
    emit companion().openGuiWindow(0, 1, -1);
    EXPECT_TRUE(services.requests.empty());
}

// The active window decides: if it holds the mixer, the mixer focuses its own bound control;
// otherwise the address is passed on to the active view.
TEST_F(MixerView, FocusRequestFocusesTheBoundControlOrGoesToTheActiveView)
{
    attach();
    QScrollArea mixerFrame;
    view->setParent(mixerFrame.viewport());
    mixerFrame.setWidget(view.get());
    mixerFrame.show();
    // hasFocus is true only inside the active window, so the frame has to be made active first.
    QApplication::setActiveWindow(&mixerFrame);
    services.active = &mixerFrame;
    emit companion().remoteControlFocus(MixPart, 2, PanParameter);
    EXPECT_TRUE(view->strip(2)->ChPan->hasFocus());
    // An address nothing is bound to leaves the focus where it is.
    emit companion().remoteControlFocus(0x7F, 0, 0);
    EXPECT_TRUE(view->strip(2)->ChPan->hasFocus());

    QScrollArea other;
    auto* detail = new DetailView;
    other.setWidget(detail);
    // Now another view is active, and the same request must go there instead of to the mixer's
    // knob.
    services.active = &other;
    emit companion().remoteControlFocus(MixPart, 2, PanParameter);
    ASSERT_EQ(detail->focuses.size(), 1u);
    EXPECT_EQ(detail->focuses[0], std::make_tuple(MixPart, 2, PanParameter));
    // The scroll area owns the view since setWidget. Taking it back leaves the fixture as the only
    // owner; otherwise the view would be deleted twice.
    mixerFrame.takeWidget();
    view->setParent(nullptr);
}

// Strip indexes count from 0 and features from 1: strip(2) asks for feature 3. A voice name asks
// for the dialog 16 above its part, so strip(6), part 7, gives 23.
TEST_F(MixerView, StripButtonsAskForTheirPartsWindows)
{
    attach();
    view->show();
    QTest::mouseClick(view->strip(2)->DetailButton, Qt::LeftButton);
    // Emitted directly, so the test does not depend on where the label's clickable rectangle lies.
    emit view->strip(6)->ChVoiceName->hotspotClicked();
    QTest::mouseClick(view->masterStrip()->DetailButton, Qt::LeftButton);
    ASSERT_EQ(services.requests.size(), 3u);
    EXPECT_EQ(services.requests[0].kind, PartDetailWindowKind);
    EXPECT_EQ(services.requests[0].feature, 3);
    EXPECT_EQ(services.requests[1].kind, DialogsWindowKind);
    EXPECT_EQ(services.requests[1].feature, 23);
    EXPECT_EQ(services.requests[2].kind, CommonDetailWindowKind);
    EXPECT_EQ(services.requests[2].feature, 1);
}

// Bit n belongs to the registration with index n. Widget 1 is registered without the flag, so
// after 34 registrations all bits but bit 1 are set, 0xFFFFFFFD; widgets 32 and 33 are listed but
// have no bit.
TEST_F(MixerView, RegisteredWidgetsSetTheirLayerBitsWithinTheMask)
{
    ChannelStripEx* strip = view->strip(0);
    QWidget widgets[34];
    strip->setUILayer(&widgets[0], true);
    strip->setUILayer(&widgets[1], false);
    strip->setUILayer(&widgets[2], true);
    // Also shows that the strip registers nothing by itself, as the first widget of the test gets
    // bit 0.
    EXPECT_EQ(strip->layerBits(), 0b101u);
    for (int i = 3; i < 34; ++i)
        strip->setUILayer(&widgets[i], true);
    EXPECT_EQ(strip->layerBits(), 0xFFFFFFFDu);
    EXPECT_EQ(strip->registeredWidgets().size(), 34);
}

// A view without client services has nowhere to open windows and no active view to ask:
// its requests end in the view, which passes nothing on.
TEST_F(MixerView, WithoutClientServicesNothingOpens)
{
    // The last argument is the client services; every call below has to cope with its being null.
    LayerIEditorExtensions alone(nullptr, "Channels", nullptr, nullptr);
    QSignalSpy pages(&alone, &LayerIEditorExtensions::guiWindowChanged);
    QSignalSpy focuses(&alone, &LayerIEditorExtensions::remoteFocusChanged);
    alone.openPartDetail(1);
    alone.openCommonDetail();
    alone.openVoiceDialog(3);
    alone.openGuiWindow(5, 2, -1);
    alone.openGuiWindow(17, 3, -1);
    alone.remoteControlFocus(MixPart, 2, PanParameter);
    EXPECT_EQ(pages.count(), 0);
    EXPECT_EQ(focuses.count(), 0);
}

TEST_F(MixerView, RendersEveryStrip)
{
    attach();
    // Created with one reference, which the Release at the end gives back.
    LayerAddOn* addOn = new LayerAddOn;
    QWidget* window = addOn->CreateFeature(1, nullptr);
    // The window from CreateFeature has no memory API yet; its extensions object takes the one
    // that attach() made.
    addOn->QueryExtension(window, nullptr)->SetContext(api);
    window->show();
    const QImage shot = window->grab().toImage();
    // QImage::save does not create missing folders.
    QDir().mkpath(TERLA_RENDER_DIR);
    EXPECT_TRUE(shot.save(QStringLiteral(TERLA_RENDER_DIR "/mixer.png")));
    // Every strip's panel is drawn: its fader slot is dark, its face is not black.
    for (int i = 1; i <= 16; ++i) {
        // The strip's left edge: 6 for strip 1 and 696 for strip 16. The sample lies two pixels
        // inside it, on the strip's face.
        const int x = 46 * i - 40;
        EXPECT_NE(shot.pixelColor(x + 2, 200), QColor(Qt::black)) << i;
    }
    // The window goes first, while the add-on that created it still exists.
    delete window;
    addOn->Release();
}

#include "mixerview_test.moc"
