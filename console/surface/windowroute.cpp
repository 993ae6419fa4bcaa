/*
 * Follows a route, a row of bytes closed by kRouteEnd, through the window trees and works out the
 * neighbouring route for a step on or back. The first byte picks a tree and each later one a
 * child; Walk follows them, and the three lookups read its result. SteppedRoute changes at most
 * the last two entries and asks MovedUpper for the upper one when the last cannot move within its
 * parent. No state is kept between calls.
 */
#include "console/surface/windowroute.h"

namespace {

// What a route's walk ends at: a window, a node's children, or nothing.
struct RouteEnd {
    bool valid = false;
    int window = -1;
    const std::vector<windowTreeStruct>* children = nullptr;
    int dispShift = -1;
};

// A route that goes on past a window ends at that window: if child 2 of tree 0 is a window, the
// routes 0,2 and 0,2,5 give the same result. An index beyond the children gives an invalid end.
RouteEnd Walk(const WindowTrees& trees, const Route& route)
{
    const int length = RouteLength(route);
    if (length < 1 || route[0] >= trees.size())
        return {};
    const TOP_WINDOW_TREE& tree = trees[route[0]];
    if (!tree.children)
        return RouteEnd{true, tree.window, nullptr, -1};
    // A tree's top node carries no shift, so -1 holds until the walk enters a child node.
    RouteEnd end{true, -1, tree.children.get(), -1};
    for (int i = 1; i < length; ++i) {
        if (route[i] >= end.children->size())
            return {};
        const windowTreeStruct& child = end.children->at(route[i]);
        if (!child.children)
            return RouteEnd{true, child.window, nullptr, -1};
        end.children = child.children.get();
        end.dispShift = child.dispShift;
    }
    return end;
}

}  // namespace

int RouteLength(const Route& route)
{
    for (int i = 0; i < kRouteBytes; ++i) {
        if (route[i] == kRouteEnd)
            return i;
    }
    return -1;
}

Route RoutePrefix(const Route& route, int entries)
{
    Route out = route;
    // A count outside the array leaves the copy whole. Bytes behind the new mark stay, but
    // RouteLength stops before them.
    if (entries >= 0 && entries < kRouteBytes)
        out[entries] = kRouteEnd;
    return out;
}

int WindowIndexOfRoute(const WindowTrees& trees, const Route& route)
{
    const RouteEnd end = Walk(trees, route);
    return end.valid ? end.window : -1;
}

int RouteChildCount(const WindowTrees& trees, const Route& route)
{
    const RouteEnd end = Walk(trees, route);
    // A window gives -1 too, so 0 means a node with an empty list.
    return end.valid && end.children ? int(end.children->size()) : -1;
}

int RouteDispShift(const WindowTrees& trees, const Route& route)
{
    const RouteEnd end = Walk(trees, route);
    return end.valid && end.children ? end.dispShift : -1;
}

namespace {

// The entry above the last one moves on or back; for a route of two entries it is the
// tree index, whose carry forward goes to tree 0 and backward stays at tree 0.
int MovedUpper(const WindowTrees& trees, const Route& route, int n, int direction)
{
    const int upper = route[n - 2];
    const int siblings = n > 2 ? RouteChildCount(trees, RoutePrefix(route, n - 2)) : -1;
    // With three siblings 1 moves on to 2, and 2 wraps to 0; backward, 0 wraps to 2.
    if (direction > 0)
        return upper < siblings - 1 ? upper + 1 : 0;
    if (upper > 0)
        return upper - 1;
    return siblings > 0 ? siblings - 1 : 0;
}

}  // namespace

// *out is written only on success. A carry wraps at the ends, so a step finds some route even from
// the last entry.
bool SteppedRoute(const WindowTrees& trees, const Route& route, int direction, bool pages, Route* out)
{
    const int n = RouteLength(route);
    if (n < 2)
        return false;
    Route next = route;
    const Route parent = RoutePrefix(route, n - 1);
    const int last = route[n - 1];
    const int page = RouteDispShift(trees, parent);
    // Paging needs a shift on the parent; without one the step is by single entries even with
    // `pages` set.
    const bool byPage = pages && page >= 0;
    const auto carry = [&](bool forward) {
        next[n - 2] = uint8_t(MovedUpper(trees, route, n, direction));
        const Route newParent = RoutePrefix(next, n - 1);
        const int shift = RouteDispShift(trees, newParent);
        const int lastChild = RouteChildCount(trees, newParent) - 1;
        // A new parent that is a window has a count of -1 and an empty node 0, so lastChild is -2
        // or -1 and the next line makes it 0. Behind a window that extra entry does no harm, as
        // Walk stops at the window.
        int entry = forward ? (byPage && shift >= 0 ? shift : 0) : (byPage && shift >= 0 ? shift : lastChild);
        next[n - 1] = uint8_t(entry < 0 ? 0 : entry);
    };
    if (direction > 0) {
        // With a page position of 3, entry 1 goes to 3, while 3 and above carry to the next
        // parent.
        if (byPage && last < page)
            next[n - 1] = uint8_t(page);
        else if (!byPage && last < RouteChildCount(trees, parent) - 1)
            next[n - 1] = uint8_t(last + 1);
        else
            carry(true);
    } else {
        // With a page position of 3, entry 5 goes back to 3, while 3 and below carry to the parent
        // before.
        if (byPage && last > page)
            next[n - 1] = uint8_t(page);
        else if (!byPage && last > 0)
            next[n - 1] = uint8_t(last - 1);
        else
            carry(false);
    }
    *out = next;
    return true;
}
