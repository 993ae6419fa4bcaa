/*
 * Builds groups of fixed-size widgets and checks where the items land and how large their frame
 * becomes. SquareGrid supplies the items: createGroup calls its createItem for each number, and
 * the overrides record the positions and arguments they receive. The grid is set up first, the
 * signal spy is attached next, and only then is the group created, since the signals are sent
 * during that call.
 */
#include "utilities/gridlayout.h"

#include "withapplication.h"

#include <QSignalSpy>
#include <QWidget>

#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace NS_Utilities {
namespace {

// Makes 10 x 10 items at the position given, except for the numbers it is told to skip.
class SquareGrid : public CGridLayout {
public:
    using CGridLayout::CGridLayout;

    // Item numbers start at 1, so {2} leaves out the second item.
    std::set<int> skipped;
    std::vector<QPoint> positions;
    std::vector<int> arguments;

protected:
    QWidget* createItem(QWidget* frame, QPoint* position, int number, int itemArgument) override
    {
        // Recorded before the skip test, so skipped items count here but not in positions.
        arguments.push_back(itemArgument);
        if (skipped.count(number))
            return nullptr;
        auto* item = new QWidget(frame);
        item->setGeometry(position->x(), position->y(), 10, 10);
        positions.push_back(*position);
        return item;
    }
};

// The two gaps differ so that mixed-up axes show: with 10 x 10 items the step is 12 across and 13
// down.
void configure(SquareGrid& grid, int count, int perLine, bool horizontal, QPoint start = {})
{
    grid.setItemCount(count);
    grid.setItemsPerLine(perLine);
    grid.setHorizontalGap(2);
    grid.setVerticalGap(3);
    grid.setHorizontal(horizontal);
    grid.setStart(start);
}

class GridGroup : public WithApplication {
protected:
    // QSignalSpy has to store the QWidget* argument of widgetCreated in a QVariant, which needs
    // the type to be registered.
    GridGroup() { qRegisterMetaType<QWidget*>(); }
};

// The frame reaches to the far edge of the outermost items. With five items, two per line, the
// right column starts at 12 and the last line at 26, so the frame is 22 x 36. A missing item uses
// up its number but not its place: with 2 left out, item 3 moves to (12, 0).
TEST_F(GridGroup, PlacesItemsLineByLine)
{
    const struct {
        const char* name;
        int count;
        int perLine;
        bool horizontal;
        QPoint start;
        std::set<int> skipped;
        std::vector<QPoint> positions;
        QSize frame;
    } cases[] = {
        {"horizontal", 5, 2, true, {0, 0}, {}, {{0, 0}, {12, 0}, {0, 13}, {12, 13}, {0, 26}}, {22, 36}},
        {"vertical", 5, 2, false, {0, 0}, {}, {{0, 0}, {0, 13}, {12, 0}, {12, 13}, {24, 0}}, {34, 23}},
        {"full last line", 4, 2, true, {0, 0}, {}, {{0, 0}, {12, 0}, {0, 13}, {12, 13}}, {22, 23}},
        // Without a complete line the frame ends at the last item, not one step beyond it.
        {"one line", 3, 5, true, {0, 0}, {}, {{0, 0}, {12, 0}, {24, 0}}, {34, 10}},
        {"one column", 2, 5, false, {0, 0}, {}, {{0, 0}, {0, 13}}, {10, 23}},
        {"inset start", 3, 2, true, {4, 5}, {}, {{4, 5}, {16, 5}, {4, 18}}, {26, 28}},
        {"zero per line is one", 3, 0, true, {0, 0}, {}, {{0, 0}, {0, 13}, {0, 26}}, {10, 36}},
        {"negative per line is one", 2, -3, false, {0, 0}, {}, {{0, 0}, {12, 0}}, {22, 10}},
        {"a missing item keeps its number", 3, 2, true, {0, 0}, {2}, {{0, 0}, {12, 0}}, {22, 10}},
        {"no items", 0, 2, true, {0, 0}, {}, {}, {0, 0}},
        {"only missing items", 2, 2, true, {0, 0}, {1, 2}, {}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        SquareGrid grid(&parent);
        configure(grid, c.count, c.perLine, c.horizontal, c.start);
        grid.skipped = c.skipped;
        // Moves the frame only; the item positions stay relative to it.
        grid.setOrigin({7, 9});
        QSignalSpy created(&grid, &CGridLayout::widgetCreated);

        QWidget* frame = grid.createGroup(nullptr);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->parentWidget(), &parent) << "the group's own parent by default";
        EXPECT_EQ(grid.positions, c.positions);
        EXPECT_EQ(frame->geometry(), QRect(QPoint(7, 9), c.frame));
        EXPECT_EQ(created.count(), c.count) << "also for the missing items";
    }
}

TEST_F(GridGroup, FrameGoesIntoTheParentGivenAndItemsGetTheArgument)
{
    QWidget other;
    SquareGrid grid;
    configure(grid, 2, 2, true);
    grid.setItemArgument(77);
    QSignalSpy created(&grid, &CGridLayout::widgetCreated);
    QWidget* frame = grid.createGroup(&other);
    EXPECT_EQ(frame->parentWidget(), &other);
    EXPECT_EQ(grid.arguments, std::vector<int>({77, 77}));
    ASSERT_EQ(created.count(), 2);
    // Second signal, first argument: the item itself, which must be a child of the new frame.
    EXPECT_EQ(created[1][0].value<QWidget*>()->parentWidget(), frame);
}

TEST_F(GridGroup, CopiesCarryEveryField)
{
    // Declared before the grids, so they are destroyed first and leave its list of children. In
    // the reverse order the parent would try to delete objects on the stack.
    QWidget parent;
    SquareGrid grid(&parent);
    configure(grid, 6, 3, false, {1, 2});
    grid.setOrigin({5, 6});
    grid.setItemArgument(9);

    SquareGrid copy(grid);
    SquareGrid assigned;
    assigned = grid;
    for (const SquareGrid* g : {&copy, &assigned}) {
        EXPECT_EQ(g->itemCount(), 6);
        EXPECT_EQ(g->itemsPerLine(), 3);
        EXPECT_EQ(g->horizontalGap(), 2);
        EXPECT_EQ(g->verticalGap(), 3);
        EXPECT_FALSE(g->horizontal());
        EXPECT_EQ(g->start(), QPoint(1, 2));
        EXPECT_EQ(g->origin(), QPoint(5, 6));
        EXPECT_EQ(g->itemArgument(), 9);
    }
    // The copy also joins the same parent, unlike a grid that is made without one.
    EXPECT_EQ(copy.parent(), &parent);
}

} // namespace
} // namespace NS_Utilities
