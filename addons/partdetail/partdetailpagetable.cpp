// The part-detail pages. Cells not listed are empty; every table id is 0.
#include "addons/partdetail/partdetailpagetable.h"

namespace PartDetailPageTable {

namespace {

// Describes the seven pages as constant data, from which the form builds its cells. Each entry
// gives the kind of cell, its caption, the address of its parameter and a table id, and its
// position in the row decides its place in the grid. pageItems hands out one row, and the reader
// walks it up to End. The macros join a block prefix to a parameter name at compile time, so they
// accept string literals only.
#define MIX(name) "FEkMixPart/" name
// Used by the receive switches page alone; the pan and portamento switches on other pages belong
// to the MIX block.
#define SW(name) "FEkEditorSwitches/" name

// The rows follow the page numbers 0 to 6, so moving one also means moving its background and tab
// image. Inserting or removing an entry shifts all later cells of that page. The Empty entries are
// there to hold a place: on the first page, index 2 stays free and "Rcv Channel" lands in cell 3;
// on the filter page, index 3 stays free and the envelope starts at cell 4. The last page is the
// longest, with 16 switches, the dummy at index 16 and End at 17, so ItemsPerPage cannot be less
// than 18.
const PageItem Pages[PageCount][ItemsPerPage] = {
    // General
    {{BankLabel, "Bank", nullptr, 0},
     {VoiceLabel, "Voice Name", nullptr, 0},
     {Empty, nullptr, nullptr, 0},
     {Value, "Rcv Channel", MIX("kPartRcvCh"), 0},
     {Value, "Part Mode", MIX("kPartPartMode"), 0},
     {Value, "Output Sel", MIX("kPartOutputSel"), 0},
     {Switch, "Voice EL Pan", MIX("kPartVoicePanSw"), 0},
     {Value, "Dry Level", MIX("kPartDryLevel"), 0},
     {End, nullptr, nullptr, 0}},
    // Note and velocity
    {{NoteValue, "NoteLimit Low", MIX("kPartNoteLmtLo"), 0},
     {NoteValue, "NoteLimit High", MIX("kPartNoteLmtHi"), 0},
     {Value, "Vel Limit Low", MIX("kPartVeloLmtLo"), 0},
     {Value, "Vel Limit High", MIX("kPartVeloLmtHi"), 0},
     {Value, "Vel Sns Depth", MIX("kPartVeloSnsDepth"), 0},
     {Value, "Vel Sns Offset", MIX("kPartVeloSnsOfst"), 0},
     {End, nullptr, nullptr, 0}},
    // Pitch
    {{Value, "Detune(Hz)", MIX("kPartDetune"), 0},
     {Value, "NoteShift", MIX("kPartNoteShift"), 0},
     {Value, "PB Rng Upper", MIX("kPartPBRngUp"), 0},
     {Value, "PB Rng Lower", MIX("kPartPBRngLo"), 0},
     {Switch, "Portamnt SW", MIX("kPartPortamentoSw"), 0},
     {Value, "PortamntTime", MIX("kPartPortamentoTime"), 0},
     {Value, "PortamntMode", MIX("kPartPortamentoMode"), 0},
     {End, nullptr, nullptr, 0}},
    // Amplitude envelope
    {{Value, "Attack Time", MIX("kPartAEGAttackTime"), 0},
     {Value, "Decay Time", MIX("kPartAEGDecay2Time"), 0},
     {Value, "Sustain Level", MIX("kPartAEGDecay2Lvl"), 0},
     {Value, "Release Time", MIX("kPartAEGReleaseTime"), 0},
     {End, nullptr, nullptr, 0}},
    // Filter
    {{Value, "Cutoff", MIX("kPartCutoff"), 0},
     {Value, "Resonance", MIX("kPartResonance"), 0},
     {Value, "Depth", MIX("kPartFEGDepth"), 0},
     {Empty, nullptr, nullptr, 0},
     {Value, "Attack Time", MIX("kPartFEGAttackTime"), 0},
     {Value, "Decay Time", MIX("kPartFEGDecay2Time"), 0},
     {Value, "Sustain Level", MIX("kPartFEGDecay2Lvl"), 0},
     {Value, "Release Time", MIX("kPartFEGReleaseTime"), 0},
     {End, nullptr, nullptr, 0}},
    // Part EQ
    {{Value, "Low Freq(Hz)", MIX("kPartEQLoFreq"), 0},
     {Value, "Low Gain", MIX("kPartEQLoGain"), 0},
     {Value, "High Freq(Hz)", MIX("kPartEQHiFreq"), 0},
     {Value, "High Gain", MIX("kPartEQHiGain"), 0},
     {Value, "Mid Freq(Hz)", MIX("kPartEQMidFreq"), 0},
     {Value, "Mid Gain", MIX("kPartEQMidGain"), 0},
     {Value, "Mid Resonance", MIX("kPartEQResonance"), 0},
     {End, nullptr, nullptr, 0}},
    // Receive switches
    {{Switch, "Arpeggio SW", SW("kPartArpeggioSw"), 0},
     {Switch, "Control Chng", SW("kPartControlSw"), 0},
     {Switch, "Bank Select", SW("kPartBankSw"), 0},
     {Switch, "ProgramChng", SW("kPartProgramSw"), 0},
     {Switch, "After Touch", SW("kPartAfterTouchSw"), 0},
     {Switch, "Pitch Bend", SW("kPartPitchBendSw"), 0},
     {Switch, "Vol / Exp", SW("kPartVolSw"), 0},
     {Switch, "Pan", SW("kPartPanSw"), 0},
     {Switch, "Sustn/Sostnt", SW("kPartSustnSw"), 0},
     {Switch, "Mod Wheel", SW("kPartModSw"), 0},
     {Switch, "Foot Ctrl1", SW("kPartFootCtrl1Sw"), 0},
     {Switch, "Foot Ctrl2", SW("kPartFootCtrl2Sw"), 0},
     {Switch, "Foot Switch", SW("kPartFootSwitchSw"), 0},
     {Switch, "Breath Ctrl", SW("kPartBreathSw"), 0},
     {Switch, "Assign Knob1", SW("kPartAssign1Sw"), 0},
     {Switch, "Assign Knob2", SW("kPartAssign2Sw"), 0},
     {Dummy, nullptr, nullptr, 0},
     {End, nullptr, nullptr, 0}},
};

#undef MIX
#undef SW

} // namespace

// The result points to the first entry of a static row, so it stays valid and must not be freed.
// Pages -1 and 7 both give null, which buildPage takes as a page without cells.
const PageItem* pageItems(int page)
{
    return page >= 0 && page < PageCount ? Pages[page] : nullptr;
}

} // namespace PartDetailPageTable
