#pragma once
// What the common-detail window shows on each of its seven pages: per cell of the page's
// 8-column grid, the kind of control, its label and the named address it is bound to.

// One cell of a page.
struct PageItem {
    int kind;
    const char* label;        // null: no label
    const char* namedAddress; // null: none
    int flag;                 // 1: the label becomes the parameter's name from the memory API
};

// The kinds of cell.
enum CommonDetailCellKind : int {
    CK_ArpType = 0,      // the arpeggio-type label that opens the arpeggio list
    CK_Selector = 1,     // popup selector
    CK_WideSelector = 2, // effect-type popup selector
    CK_Value3 = 3,       // value slider and knob; kinds 3 to 6 build alike
    CK_Value4 = 4,
    CK_Value5 = 5,
    CK_Value6 = 6,
    CK_Switch = 7,
    CK_NameEditor = 8,
    CK_Empty = 9,
    CK_End = 10,
    CK_Dummy = 11, // the hidden "DummyButton"
};

constexpr int CommonDetailPageCount = 7;
constexpr int CommonDetailPageRecords = 41;
// A page's cells are read up to its end marker or this many items.
constexpr int CommonDetailPageCellsRead = 40;

struct CommonDetailPages {
    PageItem pages[CommonDetailPageCount][CommonDetailPageRecords];
    const PageItem* operator[](int page) const { return pages[page]; }
};

// The pages: arpeggiator, reverb, chorus, master EQ, insertion switches, controller
// numbers, name; cells not listed in a page are empty.
extern const CommonDetailPages CommonDetailPageTable;

// The cells of a page that are read: up to the end marker or the read limit.
int commonDetailPageLength(int page);
