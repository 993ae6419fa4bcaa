#pragma once
// What each page of the part-detail view holds, cell by cell of its eight-column grid.

namespace PartDetailPageTable {

enum Kind : int {
    BankLabel = 0,  // the part's bank name; opens the voice list
    VoiceLabel = 1, // the part's voice name; opens the voice list
    Value = 2,      // value slider and knob
    NoteValue = 3,  // the same controls
    Switch = 4,
    Empty = 5,
    End = 6,
    Dummy = 7, // the hidden "DummyButton"
};

struct PageItem {
    int kind;
    const char* label;   // null: none
    const char* address; // null: none
    int tableId;
};

constexpr int PageCount = 7;
constexpr int ItemsPerPage = 24;

// The ItemsPerPage items of the page, read up to the first End; null for no such page.
const PageItem* pageItems(int page);

} // namespace PartDetailPageTable
