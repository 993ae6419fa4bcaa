// The readers of the window trees: [WindowTreeList] and the sections it names.
#include "console/surface/surfacereader.h"

#include "console/definitions/definitionlist.h"
#include "console/definitions/definitionrow.h"
#include "console/definitions/inifilejob.h"
#include "console/surface/surfacefields.h"

#include <algorithm>

namespace {

// This key tells a tree node from a window: ReadNextTree takes a section that has it as a node and
// one without it as the name of a window.
constexpr const char kSize[] = "Size";
// A route holds 15 entries: the tree and 14 levels below it.
constexpr int kTreeDepthMax = kRouteBytes - 2;
// Entries of all window trees together; the shipped file holds under 300.
constexpr int kTreeEntriesMax = 4096;

}  // namespace

// Each row gives one tree: its second field names the section to start from, the others are
// numbers. The old trees are dropped only once the list has been read, so an unreadable list
// leaves them in place, while a bad row keeps the trees built before it.
bool CSurfaceReader::ReadWindowTreeList(CIniFileJob& job)
{
    constexpr const char kSection[] = "WindowTreeList";
    std::vector<QByteArray> items;
    if (!ReadList(job, kSection, &items))
        return false;
    m_d.trees.clear();
    // The count runs over all trees of one read, so it is reset here and not for each tree.
    m_treeEntries = 0;
    for (int i = 0; i < int(items.size()); ++i) {
        const std::vector<QByteArray> f = RowFields(job, items[i].constData(), kBlankDelimiters);
        if (f.size() < 6 || f[1].size() >= kSectionNameSlot) {
            m_report.ItemMissing(kSection, kSize, i);
            return false;
        }
        TOP_WINDOW_TREE tree;
        tree.display = ScanInt(f[0]);
        tree.name = QString::fromLatin1(f[1]);
        tree.form = ScanInt(f[2]);
        tree.key26 = ScanInt(f[3]);
        tree.strip = ScanInt(f[4]);
        tree.bank = ScanInt(f[5]);
        auto children = std::make_unique<std::vector<windowTreeStruct>>();
        m_treePath.clear();
        const int kind = ReadNextTree(job, f[1], children.get(), &tree.window);
        if (kind < 0) {
            m_report.Error(QString::asprintf("Cannot build a Window-Tree...\n SECTION [%s]", f[1].constData()));
            return false;
        }
        // For a window the pointer stays null, which is how Walk in windowroute.cpp tells a window
        // from a node.
        if (kind == 1)
            tree.children = std::move(children);
        m_d.trees.push_back(std::move(tree));
    }
    return true;
}

// Returns 0 for a window, with its index in *window, 1 for a node, with its children filled in,
// and -1 once an error has been reported.
int CSurfaceReader::ReadNextTree(CIniFileJob& job, const QByteArray& section, std::vector<windowTreeStruct>* children,
                                 int* window)
{
    const char* name = section.constData();
    if (!job.SelectSection(name)) {
        m_report.SectionMissing(name);
        return -1;
    }
    int count = 0;
    if (!job.GetInt(kSize, &count)) {
        *window = WindowIndex(QString::fromLatin1(section));
        if (*window >= 0)
            return 0;
        m_report.Error(QString::asprintf("[%s] is not registered with [WindowList]...", name));
        return -1;
    }
    // Zero passes and gives a node with an empty list, still of kind 1.
    if (count < 0) {
        m_report.Error(QString::asprintf("A value of \"%s\" is a minus...(%d) : [%s]\n", kSize, count, name));
        return -1;
    }
    // A tree that names itself again below would be walked for ever.
    if (int(m_treePath.size()) >= kTreeDepthMax ||
        std::find(m_treePath.begin(), m_treePath.end(), section) != m_treePath.end()) {
        m_report.Error(QString::asprintf("Cannot build a Window-Tree...\n SECTION [%s]", name));
        return -1;
    }
    // The path holds just the sections being walked now, so a section may stand in two branches
    // but not below itself. With 16 route bytes it takes 14 sections; the children of the 14th
    // have routes of 15 entries, which leaves one byte for the end mark.
    m_treePath.push_back(section);
    const int result = ReadTreeChildren(job, section, count, children);
    m_treePath.pop_back();
    return result;
}

// Reads the items "0" to count - 1, each a section name, and calls ReadNextTree for each. Returns
// 1 or -1; a failure deep down is reported again by each level above it.
int CSurfaceReader::ReadTreeChildren(CIniFileJob& job, const QByteArray& section, int count,
                                     std::vector<windowTreeStruct>* children)
{
    const char* name = section.constData();
    children->clear();
    for (int j = 0; j < count; ++j) {
        // Each recursion selects its own section; the items are read from this one.
        job.SelectSection(name);
        char child[kSectionNameSlot];
        if (!job.GetString(QByteArray::number(j).constData(), child)) {
            m_report.Error(QString::asprintf("This number was not found...\n SECTION [%s] - ITEM [%s] - NUMBER [%d]",
                                             name, kSize, j));
            return -1;
        }
        // Counted before the recursion, so sections shared by many branches, which the path check
        // allows, still stop at the limit.
        if (++m_treeEntries > kTreeEntriesMax) {
            m_report.Error(QString::asprintf("The Window-Trees hold more than %d entries...\n SECTION [%s]",
                                             kTreeEntriesMax, name));
            return -1;
        }
        windowTreeStruct entry;
        auto grandchildren = std::make_unique<std::vector<windowTreeStruct>>();
        const int kind = ReadNextTree(job, QByteArray(child), grandchildren.get(), &entry.window);
        if (kind < 0) {
            m_report.Error(QString::asprintf("Cannot build a Window-Tree...\n SECTION [%s]", name));
            return -1;
        }
        if (kind == 1) {
            // The recursion may have left a deeper section selected, so the child's own is
            // selected again for its DispShiftNum.
            job.SelectSection(child);
            entry.window = -1;
            // With -1 SteppedRoute has no page position and moves by single entries.
            if (!job.GetInt("DispShiftNum", &entry.dispShift))
                entry.dispShift = -1;
            entry.children = std::move(grandchildren);
        }
        children->push_back(std::move(entry));
    }
    return 1;
}
