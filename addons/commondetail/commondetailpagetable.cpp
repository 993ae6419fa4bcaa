// The common-detail window's page table.
#include "addons/commondetail/commondetailpagetable.h"

namespace {

// A listed cell: its page, its place in the page's grid and what it holds.
struct ListedCell {
    // Pages count from 0 in the order of the groups below. The form's backgrounds and tabs use the
    // same numbers, so moving a group means reordering those arrays as well.
    int page;
    // The place in the grid, from which buildCell gets the control's position. Numbers may be
    // skipped to leave a blank: the arpeggiator page has no cell 2.
    int cell;
    // In the rows below: the kind, the label text, the named address and the flag. With the flag
    // at 1, buildCell gives the address to the label as its object name, and the listed text
    // stands only until updateParameterNames finds the real one. A flagged row therefore needs
    // both a label and an address.
    PageItem item;
};

// Each row names its own cell, so the order of rows has no effect on the layout; the CK_End row of
// a page closes it, and a cell numbered beyond that is not built. On the effect pages the labels
// count from 0 and the addresses from 1, in every second cell: "Param0" is parameter 1 in cell 8,
// "Param15" is parameter 16 in cell 38. The insertion switches carry the part in hexadecimal,
// counted from 0, at the start of the address: part 11 is "0a", part 16 is "0f".
constexpr ListedCell Listed[] = {
    // Arpeggiator
    {0, 0, {CK_Selector, "Bank", "00kCommon/kCommARPTypeBank", 0}},
    {0, 1, {CK_ArpType, "Type", "00kCommon/kCommARPType", 0}},
    {0, 3, {CK_Switch, "ARP SW", "00kCommon/kCommARPSw", 0}},
    {0, 4, {CK_Value5, "ARP Tempo", "00kCommon/kCommARPTempo", 0}},
    {0, 5, {CK_Value5, "Transmit Ch", "00kCommon/kCommARPMIDICh", 0}},
    {0, 6, {CK_Switch, "MIDI Out Sw", "00kCommon/kCommARPMIDISw", 0}},
    {0, 7, {CK_Value3, "ARP Hold", "00kCommon/kCommARPHold", 0}},
    {0, 8, {CK_Value6, "NoteLimitLow", "00kCommon/kCommARPNoteLmtLo", 0}},
    {0, 9, {CK_Value6, "NoteLimitHigh", "00kCommon/kCommARPNoteLmtHi", 0}},
    {0, 10, {CK_Value5, "Vel Limit Low", "00kCommon/kCommARPVeloLmtLo", 0}},
    {0, 11, {CK_Value5, "Vel Limit High", "00kCommon/kCommARPVeloLmtHi", 0}},
    {0, 12, {CK_Value3, "Key Mode", "00kCommon/kCommARPKeyMode", 0}},
    {0, 13, {CK_Value3, "Vel Mode", "00kCommon/kCommARPVeloMode", 0}},
    {0, 15, {CK_Value5, "Unit Multiply", "00kCommon/kCommARPUnitMulti", 0}},
    {0, 18, {CK_Value5, "Velocity Rate", "00kCommon/kCommARPVeloRate", 0}},
    {0, 19, {CK_Value5, "GateTimeRate", "00kCommon/kCommARPGateRate", 0}},
    {0, 20, {CK_End, nullptr, nullptr, 0}},
    // Reverb
    {1, 0, {CK_WideSelector, "Type", "FCkCommonReverb/kRevType", 0}},
    {1, 2, {CK_Value5, "Return", "FCkCommonReverb/kRevReturn", 0}},
    {1, 4, {CK_Value5, "Pan", "FCkCommonReverb/kRevPan", 0}},
    {1, 8, {CK_Value4, "Param0", "FCkCommonReverb/kRevParam1", 1}},
    {1, 10, {CK_Value4, "Param1", "FCkCommonReverb/kRevParam2", 1}},
    {1, 12, {CK_Value4, "Param2", "FCkCommonReverb/kRevParam3", 1}},
    {1, 14, {CK_Value4, "Param3", "FCkCommonReverb/kRevParam4", 1}},
    {1, 16, {CK_Value4, "Param4", "FCkCommonReverb/kRevParam5", 1}},
    {1, 18, {CK_Value4, "Param5", "FCkCommonReverb/kRevParam6", 1}},
    {1, 20, {CK_Value4, "Param6", "FCkCommonReverb/kRevParam7", 1}},
    {1, 22, {CK_Value4, "Param7", "FCkCommonReverb/kRevParam8", 1}},
    {1, 24, {CK_Value4, "Param8", "FCkCommonReverb/kRevParam9", 1}},
    {1, 26, {CK_Value4, "Param9", "FCkCommonReverb/kRevParam10", 1}},
    {1, 28, {CK_Value4, "Param10", "FCkCommonReverb/kRevParam11", 1}},
    {1, 30, {CK_Value4, "Param11", "FCkCommonReverb/kRevParam12", 1}},
    {1, 32, {CK_Value4, "Param12", "FCkCommonReverb/kRevParam13", 1}},
    {1, 34, {CK_Value4, "Param13", "FCkCommonReverb/kRevParam14", 1}},
    {1, 36, {CK_Value4, "Param14", "FCkCommonReverb/kRevParam15", 1}},
    {1, 38, {CK_Value4, "Param15", "FCkCommonReverb/kRevParam16", 1}},
    {1, 40, {CK_End, nullptr, nullptr, 0}},
    // Chorus
    {2, 0, {CK_WideSelector, "Type", "FCkCommonChorus/kChoType", 0}},
    {2, 2, {CK_Value5, "Return", "FCkCommonChorus/kChoReturn", 0}},
    {2, 4, {CK_Value5, "Pan", "FCkCommonChorus/kChoPan", 0}},
    {2, 6, {CK_Value5, "SendChoToRev", "FCkCommonChorus/kChoChoToRev", 0}},
    {2, 8, {CK_Value4, "Param0", "FCkCommonChorus/kChoParam1", 1}},
    {2, 10, {CK_Value4, "Param1", "FCkCommonChorus/kChoParam2", 1}},
    {2, 12, {CK_Value4, "Param2", "FCkCommonChorus/kChoParam3", 1}},
    {2, 14, {CK_Value4, "Param3", "FCkCommonChorus/kChoParam4", 1}},
    {2, 16, {CK_Value4, "Param4", "FCkCommonChorus/kChoParam5", 1}},
    {2, 18, {CK_Value4, "Param5", "FCkCommonChorus/kChoParam6", 1}},
    {2, 20, {CK_Value4, "Param6", "FCkCommonChorus/kChoParam7", 1}},
    {2, 22, {CK_Value4, "Param7", "FCkCommonChorus/kChoParam8", 1}},
    {2, 24, {CK_Value4, "Param8", "FCkCommonChorus/kChoParam9", 1}},
    {2, 26, {CK_Value4, "Param9", "FCkCommonChorus/kChoParam10", 1}},
    {2, 28, {CK_Value4, "Param10", "FCkCommonChorus/kChoParam11", 1}},
    {2, 30, {CK_Value4, "Param11", "FCkCommonChorus/kChoParam12", 1}},
    {2, 32, {CK_Value4, "Param12", "FCkCommonChorus/kChoParam13", 1}},
    {2, 34, {CK_Value4, "Param13", "FCkCommonChorus/kChoParam14", 1}},
    {2, 36, {CK_Value4, "Param14", "FCkCommonChorus/kChoParam15", 1}},
    {2, 38, {CK_Value4, "Param15", "FCkCommonChorus/kChoParam16", 1}},
    {2, 40, {CK_End, nullptr, nullptr, 0}},
    // Master EQ
    {3, 0, {CK_Value5, "LowGain(dB)", "FCkCommonEQ/kEQGain1", 0}},
    {3, 1, {CK_Value5, "LowFreq(kHz)", "FCkCommonEQ/kEQFreq1", 0}},
    {3, 2, {CK_Value5, "LowQ", "FCkCommonEQ/kEQQ1", 0}},
    {3, 3, {CK_Value3, "LowShape", "FCkCommonEQ/kEQShape1", 0}},
    {3, 4, {CK_Value5, "LoMdGain(dB)", "FCkCommonEQ/kEQGain2", 0}},
    {3, 5, {CK_Value5, "LoMdFreq(kHz)", "FCkCommonEQ/kEQFreq2", 0}},
    {3, 6, {CK_Value5, "LoMidQ", "FCkCommonEQ/kEQQ2", 0}},
    {3, 8, {CK_Value5, "MidGain(dB)", "FCkCommonEQ/kEQGain3", 0}},
    {3, 9, {CK_Value5, "MidFreq(kHz)", "FCkCommonEQ/kEQFreq3", 0}},
    {3, 10, {CK_Value5, "MidQ", "FCkCommonEQ/kEQQ3", 0}},
    {3, 12, {CK_Value5, "HiMdGain(dB)", "FCkCommonEQ/kEQGain4", 0}},
    {3, 13, {CK_Value5, "HiMdFreq(kHz)", "FCkCommonEQ/kEQFreq4", 0}},
    {3, 14, {CK_Value5, "HiMidQ", "FCkCommonEQ/kEQQ4", 0}},
    {3, 16, {CK_Value5, "HighGain(dB)", "FCkCommonEQ/kEQGain5", 0}},
    {3, 17, {CK_Value5, "HighFreq(kHz)", "FCkCommonEQ/kEQFreq5", 0}},
    {3, 18, {CK_Value5, "HighQ", "FCkCommonEQ/kEQQ5", 0}},
    {3, 19, {CK_Value3, "HighShape", "FCkCommonEQ/kEQShape5", 0}},
    {3, 20, {CK_End, nullptr, nullptr, 0}},
    // Insertion switches
    {4, 0, {CK_Switch, "Part 1", "00kEditorSwitches/kPartInsert", 0}},
    {4, 1, {CK_Switch, "Part 2", "01kEditorSwitches/kPartInsert", 0}},
    {4, 2, {CK_Switch, "Part 3", "02kEditorSwitches/kPartInsert", 0}},
    {4, 3, {CK_Switch, "Part 4", "03kEditorSwitches/kPartInsert", 0}},
    {4, 4, {CK_Switch, "Part 5", "04kEditorSwitches/kPartInsert", 0}},
    {4, 5, {CK_Switch, "Part 6", "05kEditorSwitches/kPartInsert", 0}},
    {4, 6, {CK_Switch, "Part 7", "06kEditorSwitches/kPartInsert", 0}},
    {4, 7, {CK_Switch, "Part 8", "07kEditorSwitches/kPartInsert", 0}},
    {4, 8, {CK_Switch, "Part 9", "08kEditorSwitches/kPartInsert", 0}},
    {4, 9, {CK_Switch, "Part 10", "09kEditorSwitches/kPartInsert", 0}},
    {4, 10, {CK_Switch, "Part 11", "0akEditorSwitches/kPartInsert", 0}},
    {4, 11, {CK_Switch, "Part 12", "0bkEditorSwitches/kPartInsert", 0}},
    {4, 12, {CK_Switch, "Part 13", "0ckEditorSwitches/kPartInsert", 0}},
    {4, 13, {CK_Switch, "Part 14", "0dkEditorSwitches/kPartInsert", 0}},
    {4, 14, {CK_Switch, "Part 15", "0ekEditorSwitches/kPartInsert", 0}},
    {4, 15, {CK_Switch, "Part 16", "0fkEditorSwitches/kPartInsert", 0}},
    {4, 17, {CK_Switch, "EXB1", "60kEditorSwitches/kPartInsert", 0}},
    {4, 18, {CK_Switch, "EXB2", "61kEditorSwitches/kPartInsert", 0}},
    {4, 19, {CK_End, nullptr, nullptr, 0}},
    // Controller numbers
    {5, 0, {CK_Value5, "Asgn1Ctrl Num", "FCkCommon/kCommAssign1CtrlNo", 0}},
    {5, 1, {CK_Value5, "Asgn2Ctrl Num", "FCkCommon/kCommAssign2CtrlNo", 0}},
    {5, 2, {CK_Value5, "FC1 Ctrl Num", "FCkCommon/kCommFC1CtrlNo", 0}},
    {5, 3, {CK_Value5, "FC2 Ctrl Num", "FCkCommon/kCommFC2CtrlNo", 0}},
    {5, 4, {CK_Value5, "BC Ctrl Num", "FCkCommon/kCommBCCtrlNo", 0}},
    {5, 5, {CK_End, nullptr, nullptr, 0}},
    // Name
    {6, 0, {CK_NameEditor, "Name", "00kCommon/kCommMultiName", 0}},
    {6, 2, {CK_Value3, "Category", "FCkCommon/kCommMultiCategory", 0}},
    {6, 3, {CK_Dummy, nullptr, nullptr, 0}},
    {6, 4, {CK_End, nullptr, nullptr, 0}},
};

// Spreads the short list over the full table in two passes: first every cell becomes empty, then
// the listed ones are put in. The second pass has to come last, or the blanks would wipe out the
// rows.
constexpr CommonDetailPages buildPages()
{
    // The braces give every item a value from the start, which a constexpr function needs before
    // C++20.
    CommonDetailPages table {};
    // The blank kind is written out, so cells without a row are CK_Empty whatever number that kind
    // has.
    for (auto& page : table.pages) {
        for (PageItem& item : page)
            item = {CK_Empty, nullptr, nullptr, 0};
    }
    // The page and cell numbers are used as indices without a check, so each new row has to stay
    // inside the table. If two rows name the same cell, the later one wins.
    for (const ListedCell& listed : Listed)
        table.pages[listed.page][listed.cell] = listed.item;
    return table;
}

} // namespace

// The initialiser can be evaluated at compile time, so the table is filled before any dynamic
// initialisation and can be read by objects built while the library loads. It is constant
// afterwards; BuildPages and commonDetailPageLength only read it.
const CommonDetailPages CommonDetailPageTable = buildPages();

// The number of cells BuildPages has to visit, which is the index of the page's CK_End. Blanks
// before the end count too: the arpeggiator page gives 20 although 16 of its cells hold a control,
// and the name page gives 4 with cell 1 blank. The page is not checked and has to be one the table
// holds.
int commonDetailPageLength(int page)
{
    int length = 0;
    // The limit is tested before the cell is read, so the loop cannot run past it; a page without
    // a CK_End would give CommonDetailPageCellsRead.
    while (length < CommonDetailPageCellsRead && CommonDetailPageTable[page][length].kind != CK_End)
        ++length;
    return length;
}
