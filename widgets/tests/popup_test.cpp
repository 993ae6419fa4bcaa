/*
 * Checks a button that opens a grid of labels and writes the chosen position to a parameter. The
 * first test covers the layout of the grid alone, without a window. The others go through the
 * fixture's popup: labels are set, the window is bound to the model, and a choice comes from
 * setSelection(), a cell click or keys. A written value is the position in the labels as they were
 * given plus the parameter's offset, so sorted labels need a map from shown to given positions.
 * The model's list of writes shows that a choice is written once or not at all.
 */
#include "widgets/popup.h"

#include "widgets/popupgrid.h"
#include "widgets/popupitem.h"
#include "widgetfixture.h"

#include <QScreen>
#include <QSignalSpy>

#include <climits>

namespace {

constexpr int Element = 6;
constexpr int Parameter = 2;

QStringList numbered(int count)
{
    QStringList labels;
    for (int i = 0; i < count; ++i)
        labels << QString::number(i);
    return labels;
}

std::vector<int> rowLengths(const std::vector<std::vector<int>>& rows)
{
    std::vector<int> lengths;
    // A negative entry is a cell without a label, so only entries from 0 up are counted.
    for (const auto& row : rows)
        lengths.push_back(static_cast<int>(std::count_if(row.begin(), row.end(), [](int p) { return p >= 0; })));
    return lengths;
}

TEST(PopupGrid, GroupsStartRowsAndRowsFillEvenly)
{
    PopupGrid::Grouping off;
    off.enabled = false;
    // Left at its defaults, a grouping puts labels with the same first character together.
    PopupGrid::Grouping prefix;
    PopupGrid::Grouping pairs;
    pairs.sizes = {2};
    PopupGrid::Grouping tooLarge;
    // Of six labels the first group takes 4. The second asks for 9, but 2 are left, so it ends
    // with those.
    tooLarge.sizes = {4, 9};
    const struct {
        const char* name;
        QStringList labels;
        int columns;
        PopupGrid::Grouping grouping;
        std::vector<int> rows;
    } cases[] = {
        {"14 labels in 12 columns fill 7 and 7", numbered(14), 12, off, {7, 7}},
        {"one row when it fits", numbered(5), 12, off, {5}},
        {"groups by the first character", {"A1", "A2", "B1"}, 12, prefix, {2, 1}},
        {"a count of 2 makes groups of 2", numbered(6), 12, pairs, {2, 2, 2}},
        {"a group larger than what is left ends at the last label", numbered(6), 12, tooLarge, {4, 2}},
        {"no columns count as one", numbered(3), 0, off, {1, 1, 1}},
        {"no labels, no rows", {}, 12, off, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowLengths(PopupGrid::layOut(c.labels, c.columns, c.grouping)), c.rows) << c.name;
    // Cells hold positions in the label list: A1 is 0, A2 is 1 and B1 is 2, which opens the second
    // row.
    const auto rows = PopupGrid::layOut({"A1", "A2", "B1"}, 12, prefix);
    EXPECT_EQ(rows[1][0], 2) << "the second group starts its own row";
    // The empty part is skipped, while "x" is no number and becomes 0, so four parts give three
    // sizes.
    EXPECT_EQ(PopupGrid::parseGroupSizes(QStringLiteral("2;3;;x")), (std::vector<unsigned short>{2, 3, 0}));
}

class Popup : public WidgetTest {
protected:
    Popup()
    {
        model->define(Element, Parameter, {0, 10, 0, -1});
        popup->setNamedAddress(QStringLiteral("6/2"));
        popup->setGeometry(10, 10, 40, 16);
        window.show();
    }
    // Opens the grid as a press of the button does.
    CPopupItem* open()
    {
        // No release follows, so the button stays down until the grid closes.
        press(popup, QPoint(3, 3));
        return popup->PopupItem();
    }

    CPopup* popup = new CPopup(&window, "popup");
};

TEST_F(Popup, SortedLabelsMapBackToTheGivenOrder)
{
    // Replaces the range from the fixture before binding, so the popup works with an offset of 5.
    model->define(Element, Parameter, {5, 10, 5, -1});
    model->store(Element, Parameter, 0, 5);
    popup->setSorted(true);
    popup->setLabels(QStringLiteral("3;1;2"));
    EXPECT_EQ(popup->labels(), QStringLiteral("1;2;3"));
    ASSERT_TRUE(popup->indexMap().has_value());
    // The index is the shown position and the entry the given one. Of the given 3;1;2, the label 1
    // stood at 1, 2 at 2 and 3 at 0.
    EXPECT_EQ(*popup->indexMap(), (std::vector<int>{1, 2, 0}));
    bindWindow();
    // The stored 5 less the offset 5 is given position 0, the label 3, which sorting shows at
    // position 2.
    EXPECT_EQ(popup->currentSelection(), 2) << "a memory value of 0 + offset selects 3";
    EXPECT_EQ(popup->text(), QStringLiteral("3"));
    EXPECT_TRUE(model->writes.empty());
    popup->setSelection(0);
    ASSERT_EQ(model->writes.size(), 1u);
    EXPECT_EQ(model->writes[0].value, 1 + 5) << "choosing 1 writes its given position plus the offset";
}

TEST_F(Popup, ALabelThatFindsNoValueWritesNothing)
{
    model->define(Element, Parameter, {5, 10, 5, -1});
    model->store(Element, Parameter, 0, 6);
    popup->setSorted(true);
    // Sorting shows "07" as "7", which equals none of the given texts, so shown position 2 has no
    // given position to write.
    popup->setLabels(QStringLiteral("07;1;2"));
    ASSERT_EQ(popup->labels(), QStringLiteral("1;2;7"));
    bindWindow();
    ASSERT_EQ(popup->currentSelection(), 0) << "6 is given position 1, shown as 1";
    QSignalSpy changed(popup, qOverload<int>(&CPopup::selectionChanged));
    CPopupItem* grid = open();
    ASSERT_NE(grid, nullptr);
    grid->cell(2)->click();
    EXPECT_TRUE(model->writes.empty()) << "7 is no given label, so no value stands for it";
    EXPECT_EQ(popup->currentSelection(), 0) << "the selection stays with the parameter's value";
    EXPECT_EQ(popup->text(), QStringLiteral("1"));
    EXPECT_EQ(changed.count(), 0);
    // Shown position 1 is the label 2, given at position 2, so 2 + 5 = 7 is written.
    popup->setSelection(1);
    ASSERT_EQ(model->writes.size(), 1u) << "a label that finds its value still writes";
    EXPECT_EQ(model->writes[0].value, 2 + 5);
}

TEST_F(Popup, ThePositionPlusTheLowestValueIsWritten)
{
    model->define(Element, Parameter, {1, 10, 1, -1});
    // The stored 3 less the lowest value 1 selects position 2. The other way round, choosing
    // position 0 writes 1.
    model->store(Element, Parameter, 0, 3);
    popup->setLabels(QStringLiteral("a;b;c;d"));
    bindWindow();
    EXPECT_EQ(popup->currentSelection(), 2);
    QSignalSpy changed(popup, qOverload<int>(&CPopup::selectionChanged));
    popup->setSelection(0);
    ASSERT_EQ(model->writes.size(), 1u);
    EXPECT_EQ(model->writes[0].value, 1);
    EXPECT_EQ(model->writes[0].mode, 1);
    EXPECT_EQ(changed.count(), 1);
    // Position 0 is already selected, and four labels allow 0 to 3, so none of these three calls
    // may write or signal.
    popup->setSelection(0);
    popup->setSelection(-1);
    popup->setSelection(4);
    EXPECT_EQ(model->writes.size(), 1u) << "the same, -1 and positions past the labels write nothing";
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(Popup, ChoosingInTheGridWritesOnceAndCloses)
{
    popup->setLabels(QStringLiteral("a;b;c"));
    bindWindow();
    // A QPointer turns null when the grid is deleted, which is how its end is seen below.
    QPointer<CPopupItem> grid = open();
    ASSERT_FALSE(grid.isNull());
    EXPECT_EQ(grid->rows().size(), 3u) << "three groups of one first character each";
    grid->cell(2)->click();
    // Deferred deletions wait for the event loop, which the test does not enter, so they are
    // carried out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(grid.isNull()) << "the grid deletes itself after a choice";
    ASSERT_EQ(model->writes.size(), 1u);
    EXPECT_EQ(model->writes[0].value, 2);
    EXPECT_EQ(popup->currentSelection(), 2);
    EXPECT_FALSE(popup->isDown()) << "closing releases the button";
}

TEST_F(Popup, TwoChoicesOfOneTextAreToldApartByPosition)
{
    popup->setLabels(QStringLiteral("same;other;same"));
    bindWindow();
    CPopupItem* grid = open();
    // A search by text would stop at position 0. Both the selection and the write must be 2.
    grid->cell(2)->click();
    EXPECT_EQ(popup->currentSelection(), 2);
    ASSERT_EQ(model->writes.size(), 1u);
    EXPECT_EQ(model->writes[0].value, 2);
}

TEST_F(Popup, KeysMoveTheHotCellAndChoose)
{
    // Grouping would give the labels 0 to 9 rows of their own, as their first characters differ.
    // Without it the 14 labels fill two rows, 0 to 6 and 7 to 13.
    popup->setGrouping(false);
    popup->setLabels(numbered(14).join(QLatin1Char(';')));
    bindWindow();
    CPopupItem* grid = open();
    ASSERT_EQ(grid->rows().size(), 2u);
    // The steps build on each other: 0, 13, 0, 7, 1, 7. Below 0 lies 7; from there down leads to
    // the top of the next column, 1, and up leads back.
    const struct {
        const char* name;
        int key;
        int hot;
    } steps[] = {
        {"left from the selection at 0 wraps to the last", Qt::Key_Left, 13},
        {"right wraps to 0", Qt::Key_Right, 0},
        {"down to the cell below", Qt::Key_Down, 7},
        {"down from the bottom row to the top of the next column", Qt::Key_Down, 1},
        {"up from the top row to the bottom of the previous column", Qt::Key_Up, 7},
    };
    for (const auto& s : steps) {
        QTest::keyClick(grid, Qt::Key(s.key));
        EXPECT_EQ(grid->hotItem(), s.hot) << s.name;
    }
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(popup->currentSelection(), 7);
    EXPECT_EQ(model->writes.back().value, 7);
}

TEST_F(Popup, LabelsFromTheMemoryApisTable)
{
    model->setStringList(9, {QStringLiteral("x"), QStringLiteral("y")});
    // The id is set before binding because the labels are fetched from the model then. The
    // complement of the id marks the fetch as done, and taking it again would give back 9.
    popup->setTableId(9);
    bindWindow();
    EXPECT_EQ(popup->labels(), QStringLiteral("x;y"));
    EXPECT_EQ(popup->tableId(), ~9) << "fetched once";
}

TEST_F(Popup, AGridPastTheScreenBottomMovesUp)
{
    popup->setLabels(numbered(40).join(QLatin1Char(';')));
    const QRect area = popup->screen()->availableGeometry();
    // This leaves about 60 pixels below the window's top, too few for a grid of 40 labels hanging
    // under the button.
    window.move(area.left(), area.bottom() - 60);
    QPointer<CPopupItem> grid = open();
    ASSERT_FALSE(grid.isNull());
    EXPECT_LE(grid->frameGeometry().bottom(), area.bottom());
}

TEST_F(Popup, RemovingARangeKeepsToTheLabelsThereAre)
{
    // Both ends of a range are included: from the smallest int to 1 removes a and b. For the
    // widest range, last minus first does not fit an int, so the bounds have to be limited to the
    // labels first.
    const struct {
        const char* name;
        int first, last;
        const char* left;
    } cases[] = {
        {"all of the ints", INT_MIN, INT_MAX, ""},
        {"from 1 to the largest int", 1, INT_MAX, "a"},
        {"from the smallest int to 1", INT_MIN, 1, "c;d"},
        {"a range upside down", 2, 1, "a;b;c;d"},
        {"one inside", 2, 2, "a;b;d"},
    };
    for (const auto& c : cases) {
        // Starts the case with four labels again, as the previous one has shortened the list.
        popup->mappingsDelete();
        popup->setLabels(QStringLiteral("a;b;c;d"));
        popup->removeMenuRange(c.first, c.last);
        EXPECT_EQ(popup->labels(), QString::fromLatin1(c.left)) << c.name;
    }
}

TEST_F(Popup, DisabledWithoutGreyShowsDashes)
{
    popup->setLabels(QStringLiteral("a;b"));
    popup->setSelectText(1, false);
    EXPECT_EQ(popup->text(), QStringLiteral("b"));
    // The dashes replace the text on display only; the selection is kept, and "b" comes back on
    // enabling.
    popup->setEnabled(false);
    EXPECT_EQ(popup->text(), QStringLiteral("---"));
    popup->setEnabled(true);
    EXPECT_EQ(popup->text(), QStringLiteral("b"));
}

} // namespace
