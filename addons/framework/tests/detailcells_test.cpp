// The detail views' shared builders: where each cell's controls sit, how they look and
// what they are bound to, and the pages and tabs around them.
#include "addons/framework/celllabel.h"
#include "addons/framework/detailgrid.h"
#include "addons/framework/detailpages.h"
#include "addons/framework/pixmapframe.h"
#include "addons/framework/switchcell.h"
#include "addons/framework/valuecell.h"
#include "utilities/tests/withapplication.h"
#include "widgets/knob.h"
#include "widgets/onoffbutton.h"
#include "widgets/textslider.h"

#include <QApplication>
#include <QLabel>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the shared builders of the detail views against literal positions, looks and bindings.
// The fixture gives each test a fresh 616 x 359 frame, on which the test builds its controls and
// then reads them back. Cell positions come from DetailGrid::cellOrigin, so the expected
// rectangles combine the grid's pitch with the offset each builder adds. The page tests go through
// the calls in the order a view would need: main frame, stack, then pages, header and tabs.
class DetailCells : public WithApplication {
protected:
    void SetUp() override
    {
        frame = std::make_unique<QFrame>();
        frame->resize(616, 359);
    }
    // Deleting the frame also deletes the controls made on it, so no test leaves widgets behind
    // for the next one.
    void TearDown() override { frame.reset(); }

    std::unique_ptr<QFrame> frame;
};

} // namespace

TEST(DetailGrid, CellsRunEightToARow)
{
    // Columns are 76 apart and rows 68. Cell 38 is row 4, column 6, since 4 * 8 + 6 = 38, which
    // gives (6 * 76, 4 * 68) = (456, 272). Cells 7 and 8 check the step from one row to the next.
    const struct {
        int cell;
        QPoint origin;
    } cases[] = {{0, {0, 0}}, {7, {532, 0}}, {8, {0, 68}}, {15, {532, 68}}, {38, {456, 272}}};
    for (const auto& c : cases)
        EXPECT_EQ(DetailGrid::cellOrigin(c.cell), c.origin) << "cell " << c.cell;
}

TEST_F(DetailCells, ValueCellPutsTheTextAboveTheKnobAndBindsBoth)
{
    const QPoint origin = DetailGrid::cellOrigin(38);
    const ValueCell cell = makeValueCell(frame.get(), origin, "FCkCommonReverb/kRevParam16", 3);
    // Both pointers are dereferenced from here on, so a missing control has to end the test.
    ASSERT_TRUE(cell.slider && cell.knob);
    EXPECT_EQ(cell.slider->parentWidget(), frame.get());
    // From the origin (456, 272) the slider is offset by (14, 27) and the knob by (29, 38). The
    // slider's 11 pixels end where the knob begins, at 299 + 11 = 310.
    EXPECT_EQ(cell.slider->geometry(), QRect(470, 299, 56, 11));
    EXPECT_EQ(cell.knob->geometry(), QRect(485, 310, 27, 27));
    // The slider and the knob are different classes; the casts to their common base let one loop
    // check both bindings.
    for (TMemProxy* proxy : {static_cast<TMemProxy*>(cell.slider), static_cast<TMemProxy*>(cell.knob)})
        EXPECT_EQ(proxy->namedAddress(), "FCkCommonReverb/kRevParam16");
    EXPECT_EQ(cell.slider->tableId(), 3);
    EXPECT_EQ(cell.knob->tableId(), 3);

    EXPECT_EQ(cell.slider->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(cell.slider->palette().color(QPalette::WindowText), QColor(0, 255, 255));
    EXPECT_EQ(cell.slider->formatLabel(), "%3.2f");
    EXPECT_EQ(cell.slider->rangeDiv(), 1);
    EXPECT_TRUE(cell.slider->clickStepping());
    EXPECT_TRUE(cell.slider->useTableId());
    EXPECT_TRUE(cell.slider->focusRectEnabled());

    EXPECT_TRUE(cell.knob->transparent());
    EXPECT_EQ(cell.knob->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(cell.knob->minimum(), 0);
    EXPECT_EQ(cell.knob->maximum(), 127);
    EXPECT_EQ(cell.knob->nSubImages(), 29);
    EXPECT_EQ(cell.knob->focusColor(), QColor(155, 255, 255));
}

TEST_F(DetailCells, ValueCellWithoutAnAddressStaysUnbound)
{
    const ValueCell cell = makeValueCell(frame.get(), {0, 0}, nullptr, 3);
    EXPECT_TRUE(cell.slider->namedAddress().isEmpty());
    EXPECT_TRUE(cell.knob->namedAddress().isEmpty());
    // The table ids stay the controls' own.
    EXPECT_EQ(cell.slider->tableId(), CTextSlider(nullptr, nullptr).tableId());
    // A newly made control supplies the expected id, so the test holds whatever the default is.
    EXPECT_EQ(cell.knob->tableId(), CDial(nullptr, nullptr).tableId());
}

TEST_F(DetailCells, SwitchSitsLowInItsCellWithInvertedLogic)
{
    COnOffButton* bound = makeSwitchCell(frame.get(), DetailGrid::cellOrigin(15), "FEkEditorSwitches/kPartAssign2Sw");
    EXPECT_EQ(bound->parentWidget(), frame.get());
    // Cell 15 starts at (532, 68), and the switch is offset by (26, 46).
    EXPECT_EQ(bound->geometry(), QRect(558, 114, 31, 10));
    EXPECT_EQ(bound->namedAddress(), "FEkEditorSwitches/kPartAssign2Sw");
    EXPECT_EQ(bound->nSubImages(), 5);
    EXPECT_TRUE(bound->invertedLogic());
    EXPECT_EQ(bound->focusColor(), QColor(Qt::black));
    EXPECT_EQ(bound->cursor().shape(), Qt::PointingHandCursor);

    EXPECT_TRUE(makeSwitchCell(frame.get(), {0, 0}, nullptr)->namedAddress().isEmpty());
}

TEST_F(DetailCells, DummyButtonIsHiddenUnboundAndNeverFocused)
{
    COnOffButton* dummy = makeDummyButton(frame.get());
    // A child of a frame that is not shown is invisible anyway. Showing the frame first makes the
    // visibility check below depend on the button's own hide().
    frame->show();
    EXPECT_EQ(dummy->objectName(), "DummyButton");
    EXPECT_FALSE(dummy->isVisible());
    EXPECT_EQ(dummy->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(dummy->namedAddress().isEmpty());
}

TEST_F(DetailCells, LabelSitsAtTheFootOfItsCellWithItsTextAsToolTip)
{
    QLabel* label = makeCellLabel(frame.get(), DetailGrid::cellOrigin(38), QStringLiteral("Vel Limit High"));
    EXPECT_EQ(label->parentWidget(), frame.get());
    // The offset from (456, 272) is (5, 69). The width of 76 equals the column pitch, so labels of
    // neighbouring cells meet without overlapping.
    EXPECT_EQ(label->geometry(), QRect(461, 341, 76, 15));
    EXPECT_EQ(label->text(), "Vel Limit High");
    EXPECT_EQ(label->toolTip(), "Vel Limit High");
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
    // The page's background shows through.
    EXPECT_FALSE(label->autoFillBackground());
    EXPECT_TRUE(label->objectName().isEmpty());
}

TEST_F(DetailCells, PagesStackBelowTheHeaderEachWithOneFrame)
{
    // The height is the header plus the stack: 40 + 223 = 263.
    QFrame* main = DetailPages::makeMainFrame(frame.get(), {616, 263});
    QStackedWidget* stack = DetailPages::makePageStack(main, {616, 223});
    TPixmapFrame* first = DetailPages::addPage(stack, {616, 223}, "terla_PartDetailGeneral.png");
    // This frame is 8 pixels taller than the stack. addPage takes the frame's size on its own, and
    // the geometry check below expects it to stay at 231.
    TPixmapFrame* second = DetailPages::addPage(stack, {616, 231}, "terla_PartDetailNoteVelo.png");
    TPixmapFrame* header = DetailPages::makeHeaderFrame(main, 616, "terla_PartDetailTab.png");

    EXPECT_EQ(main->objectName(), "MainFrame");
    EXPECT_EQ(main->geometry(), QRect(0, 0, 616, 263));
    EXPECT_EQ(stack->objectName(), "TabPages");
    EXPECT_EQ(stack->parentWidget(), main);
    EXPECT_EQ(stack->geometry(), QRect(0, 40, 616, 223));
    EXPECT_EQ(header->objectName(), "HeaderFrame");
    EXPECT_EQ(header->geometry(), QRect(0, 0, 616, 40));
    EXPECT_EQ(stack->count(), 2);
    // Pages are numbered in the order they were added.
    EXPECT_EQ(DetailPages::pageFrame(stack, 0), first);
    EXPECT_EQ(DetailPages::pageFrame(stack, 1), second);
    EXPECT_EQ(second->geometry(), QRect(0, 0, 616, 231));
    // One past the last page and -1 are the two edges of the valid range; the stack has no widget
    // for either.
    EXPECT_EQ(DetailPages::pageFrame(stack, 2), nullptr);
    EXPECT_EQ(DetailPages::pageFrame(stack, -1), nullptr);
}

TEST_F(DetailCells, TabsSwitchOnlyTheShownPagesButtonOn)
{
    QFrame* main = DetailPages::makeMainFrame(frame.get(), {616, 399});
    QStackedWidget* stack = DetailPages::makePageStack(main, {616, 359});
    TPixmapFrame* header = DetailPages::makeHeaderFrame(main, 616, "terla_CommonDetailTab.png");
    QList<COnOffButton*> tabs;
    // The steps between the tabs vary from 58 to 60 pixels, so the positions are listed rather
    // than computed. With tabs 56 wide, gaps of 2 to 4 pixels remain.
    const int xs[] = {197, 256, 314, 374, 433, 492, 551};
    for (int n = 0; n < 7; ++n) {
        // One page per tab, added in step, keeps tab n and page n together.
        DetailPages::addPage(stack, {616, 359}, "terla_CommonDetailReverb.png");
        tabs << DetailPages::makeTabButton(header, n, xs[n], "terla_Com-0-TabBtn.png");
    }
    EXPECT_EQ(tabs[2]->objectName(), "Tab2");
    EXPECT_EQ(tabs[2]->geometry(), QRect(314, 3, 56, 17));
    EXPECT_EQ(tabs[2]->focusPolicy(), Qt::ClickFocus);
    // makeTabButton sets this count through the property name, so reading it through the getter
    // shows that the property reached the button.
    EXPECT_EQ(tabs[2]->nSubImages(), 3);

    // The cases share one stack and must run in this order. Pages 7 and -1 are out of range and
    // expect page 3 only because the first case left it showing; page 0 then shows that the stack
    // still switches afterwards.
    const struct {
        const char* name;
        int page;
        int shown;
        int lit; // -1: none
    } cases[] = {{"page 3", 3, 3, 3}, {"page 7", 7, 3, -1}, {"page -1", -1, 3, -1}, {"page 0", 0, 0, 0},
                 {"page 6", 6, 6, 6}};
    for (const auto& c : cases) {
        DetailPages::showPage(stack, tabs, c.page);
        EXPECT_EQ(stack->currentIndex(), c.shown) << c.name;
        // Checks every tab, not just the lit one, so a tab left on from an earlier case is caught.
        // With lit at -1 no n matches, and all seven must be off.
        for (int n = 0; n < 7; ++n)
            EXPECT_EQ(tabs[n]->isChecked(), n == c.lit) << c.name << " tab " << n;
    }
}
