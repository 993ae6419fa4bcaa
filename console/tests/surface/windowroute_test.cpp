// Routes through window trees: the window a route names and the steps of keys 50 and 51.
#include "console/surface/windowroute.h"

#include <gtest/gtest.h>

namespace {

// Builds small window trees in memory and checks the functions that read and step routes through
// them. The first entry of a route picks a tree and each further one a child, until a window or
// the end mark is reached. The lookup tests use one shared set of trees from Trees, and the step
// table compares whole routes before and after a step.
std::unique_ptr<std::vector<windowTreeStruct>> Windows(int count, int first)
{
    auto children = std::make_unique<std::vector<windowTreeStruct>>();
    for (int i = 0; i < count; ++i) {
        windowTreeStruct w;
        w.window = first + i;
        children->push_back(std::move(w));
    }
    return children;
}

// Makes an inner node whose windows are numbered from first. shift is the child index at which its
// second page begins.
windowTreeStruct Node(int count, int first, int shift)
{
    windowTreeStruct node;
    node.children = Windows(count, first);
    node.dispShift = shift;
    return node;
}

Route MakeRoute(std::initializer_list<int> entries)
{
    Route route;
    route.fill(0);
    int i = 0;
    for (int e : entries)
        route[size_t(i++)] = uint8_t(e);
    // Zero is a valid entry, so without this mark the filler would be read as more entries. The
    // list must leave one slot free for it.
    route[size_t(i)] = kRouteEnd;
    return route;
}

std::vector<int> Entries(const Route& route)
{
    return std::vector<int>(route.begin(), route.begin() + RouteLength(route));
}

// Tree 0: three windows (0-2); tree 1: three windows (3-5); tree 2: two nodes of eight
// windows split at 4 (10-17, 20-27); tree 3: one window (30).
WindowTrees Trees()
{
    WindowTrees trees(4);
    trees[0].children = Windows(3, 0);
    trees[1].children = Windows(3, 3);
    trees[2].children = std::make_unique<std::vector<windowTreeStruct>>();
    trees[2].children->push_back(Node(8, 10, 4));
    trees[2].children->push_back(Node(8, 20, 4));
    // This tree is itself a window and has no children, so a route of one entry already names it.
    trees[3].window = 30;
    return trees;
}

TEST(WindowRoute, NamesItsWindow)
{
    const WindowTrees trees = Trees();
    EXPECT_EQ(WindowIndexOfRoute(trees, MakeRoute({0, 2})), 2);
    EXPECT_EQ(WindowIndexOfRoute(trees, MakeRoute({1, 0, 5})), 3) << "entries after a window are ignored";
    // Tree 2, node 1, child 3: the node's windows start at 20, which gives 23.
    EXPECT_EQ(WindowIndexOfRoute(trees, MakeRoute({2, 1, 3})), 23);
    EXPECT_EQ(WindowIndexOfRoute(trees, MakeRoute({2, 1})), -1) << "ends at a node";
    EXPECT_EQ(WindowIndexOfRoute(trees, MakeRoute({3})), 30);
    // An entry past the end gives -1, for a missing tree as well as for a missing child.
    EXPECT_EQ(WindowIndexOfRoute(trees, MakeRoute({4, 0})), -1);
    EXPECT_EQ(WindowIndexOfRoute(trees, MakeRoute({0, 3})), -1);
    // The zeros would lead to window 0 of tree 0, yet the answer is -1: a route has to contain its
    // end mark even when a window is reached earlier.
    Route unended;
    unended.fill(0);
    EXPECT_EQ(WindowIndexOfRoute(trees, unended), -1);
    EXPECT_EQ(RouteChildCount(trees, MakeRoute({2})), 2);
    EXPECT_EQ(RouteChildCount(trees, MakeRoute({2, 0})), 8);
    EXPECT_EQ(RouteChildCount(trees, MakeRoute({0, 1})), -1);
    EXPECT_EQ(RouteDispShift(trees, MakeRoute({2, 1})), 4);
    // Trees sets no shift on tree 2 itself, and the answer is then -1.
    EXPECT_EQ(RouteDispShift(trees, MakeRoute({2})), -1);
}

struct StepCase {
    const char* name;
    std::vector<int> from;
    int direction;
    bool pages;
    std::vector<int> to;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class RouteStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(RouteStep, Carries)
{
    const StepCase& c = GetParam();
    Route from;
    from.fill(0);
    for (size_t i = 0; i < c.from.size(); ++i)
        from[i] = uint8_t(c.from[i]);
    // from must end in the mark, as in MakeRoute.
    from[c.from.size()] = kRouteEnd;
    Route to;
    ASSERT_TRUE(SteppedRoute(Trees(), from, c.direction, c.pages, &to));
    EXPECT_EQ(Entries(to), c.to);
}

// With two entries, a forward carry goes to tree 0 whichever tree it leaves, while a backward one
// goes to the tree before. With three entries, the carry moves the node and leaves the tree alone.
// The paging cases in tree 2 all land on child 4, the split.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouteStep,
    ::testing::Values(StepCase{"Forward", {0, 0}, +1, false, {0, 1}},
                      StepCase{"ForwardCarryGoesToTreeZero", {0, 2}, +1, false, {0, 0}},
                      StepCase{"ForwardCarryFromAnotherTreeAlso", {1, 2}, +1, false, {0, 0}},
                      StepCase{"BackFromTheFirstChildOfTreeZeroStays", {0, 0}, -1, false, {0, 2}},
                      StepCase{"BackCarryToThePreviousTree", {1, 0}, -1, false, {0, 2}},
                      StepCase{"DeeperCarryMovesTheNode", {2, 0, 7}, +1, false, {2, 1, 0}},
                      StepCase{"DeeperCarryWraps", {2, 1, 7}, +1, false, {2, 0, 0}},
                      StepCase{"DeeperBackCarry", {2, 1, 0}, -1, false, {2, 0, 7}},
                      StepCase{"PageForwardToThePageStart", {2, 0, 1}, +1, true, {2, 0, 4}},
                      StepCase{"PageForwardToTheNextNodesPageStart", {2, 0, 5}, +1, true, {2, 1, 4}},
                      StepCase{"PageBackToThePageStart", {2, 0, 6}, -1, true, {2, 0, 4}},
                      StepCase{"PageBackToThePreviousNode", {2, 1, 2}, -1, true, {2, 0, 4}},
                      StepCase{"PagesWithoutAShiftStepOne", {0, 1}, +1, true, {0, 2}}));

// A lone tree entry has no child entry to move, so the step is refused.
TEST(WindowRoute, ARouteOfOneEntryDoesNotStep)
{
    Route to;
    EXPECT_FALSE(SteppedRoute(Trees(), MakeRoute({3}), +1, false, &to));
}

}  // namespace
