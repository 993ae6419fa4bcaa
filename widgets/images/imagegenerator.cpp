/*
 * Holds a table that pairs the file name of each generated image with its size and a function that
 * paints it. The table is built on the first request and stays unchanged after that; names, sizes
 * and images are all answered from it. Asking for a size paints nothing, while asking for an image
 * runs its painter anew each time, as no result is kept. The size in an entry is written
 * separately from the one its painter uses, so a change to one needs the same change to the other.
 */
#include "widgets/images/imagegenerator.h"

#include "widgets/images/commondetailpainter.h"
#include "widgets/images/painters.h"

#include <functional>
#include <vector>

namespace WidgetImages {

namespace {

// Cell rows of the button strips, as the on/off button cuts them: face 0 is shown while
// the button is on, face 1 while off, 2 while pressed, the last one when disabled. For
// buttons with inverted logic "on" is the parameter's off, so their face 0 is unlit.
const QStringList InvertedSix = {"unlit", "lit", "pressed", "unlit", "lit", "disabled"};
// Here a button that is on is lit, so rows 0 and 1 are swapped against InvertedSix, and so are
// rows 3 and 4.
const QStringList PlainSix = {"lit", "unlit", "pressed", "lit", "unlit", "disabled"};
// One row fewer, with the disabled face still last, where the button looks for it. At 10 pixels a
// row the strip is 50 high, not 60.
const QStringList InvertedFive = {"unlit", "lit", "pressed", "lit", "disabled"};

// The painting function runs long after the table is built, so it must hold copies of what it
// needs and no references to locals of the functions that add entries.
struct Entry {
    QString name;
    QSize size;
    std::function<QImage()> paint;
};

QString tabName(const char* prefix, int n)
{
    // Numbers start at 0: the prefix "Com" with n = 0 gives "terla_Com-0-TabBtn.png".
    return QStringLiteral("terla_%1-%2-TabBtn.png").arg(QLatin1String(prefix)).arg(n);
}

// The cells of a range, every step-th one.
std::vector<DetailCell> cellRange(int first, int last, int step = 1)
{
    // Both ends are included: 8 to 38 in steps of 2 gives sixteen cells. The step has to be
    // positive or the loop does not end; a first above last gives an empty list.
    std::vector<DetailCell> cells;
    for (int n = first; n <= last; n += step)
        cells.push_back({n});
    return cells;
}

// Works on its own copy of the first list and appends the second. Order is kept and duplicates are
// not removed.
std::vector<DetailCell> joined(std::vector<DetailCell> cells, const std::vector<DetailCell>& more)
{
    cells.insert(cells.end(), more.begin(), more.end());
    return cells;
}

// The common-detail pages, the cells in use as the window lays them out.
void addCommonDetailPages(std::vector<Entry>& table)
{
    // Cells are 76 x 68, eight to a row, so a row takes 608 of the 616 pixels. The highest number
    // used is 38, in the row that starts at y = 272; its caption strip ends at 355.5, just inside
    // the height of 359.
    const QSize page(616, 359);
    const struct {
        const char* name;
        // A wide cell also covers the next number, so the lists leave that one out: the
        // arpeggiator's wide cell 1 is followed by 3.
        std::vector<DetailCell> cells;
        const char* title;
    } pages[] = {
        {"terla_CommonDetailArpeggiator.png",
         joined({{0}, {1, true}}, joined(cellRange(3, 13), {{15}, {18}, {19}})), ""},
        {"terla_CommonDetailReverb.png", joined({{0, true}, {2}, {4}}, cellRange(8, 38, 2)), ""},
        {"terla_CommonDetailChorus.png", joined({{0, true}, {2}, {4}, {6}}, cellRange(8, 38, 2)), ""},
        {"terla_CommonDetailMEQ.png",
         joined(cellRange(0, 6), joined(cellRange(8, 10), joined(cellRange(12, 14), cellRange(16, 19)))), ""},
        {"terla_CommonDetailInsertionSw.png", joined(cellRange(0, 15), {{17}, {18}}), ""},
        {"terla_CommonDetailControlNumber.png", cellRange(0, 4), ""},
        {"terla_CommonDetailName.png", {{0, true}, {2}}, ""},
        {"terla_CommonDetailMasterEffect.png", {}, "MASTER EFFECT"},
    };
    for (const auto& entry : pages) {
        // Copied because pages is gone when the function returns, while the painting function
        // lives on in the table.
        const std::vector<DetailCell> cells = entry.cells;
        const QString title = QString::fromLatin1(entry.title);
        table.push_back({entry.name, page, [page, cells, title] { return paintCommonDetailPage(page, cells, title); }});
    }
    table.push_back({"terla_CommonDetailTab.png", {616, 40}, [] { return paintCommonDetailHeader({616, 40}); }});
}

void addTabs(std::vector<Entry>& table, const char* prefix, const QStringList& labels)
{
    for (int n = 0; n < labels.size(); ++n) {
        const QString label = labels[n];
        // The height of 51 is the three rows of 17 that paintTabStrip stacks. The position of a
        // label gives the number in the file name, so inserting one in the middle renumbers those
        // after it.
        table.push_back({tabName(prefix, n), {56, 51}, [label] { return paintTabStrip({56, 17}, label); }});
    }
}

// The part-detail pages, with the cells each page uses; the voice name of the first page
// reaches into the empty cell beside it.
void addPartDetailPanels(std::vector<Entry>& table)
{
    const struct {
        const char* name;
        const char* title;
        // Both are bit masks with one bit per cell. In 0xFB bit 2 is clear, and 0x02 sets bit 1:
        // cell 1 is the wide one and cell 2 the empty one it reaches into.
        uint32_t cells, wide;
    } pages[] = {{"terla_PartDetailGeneral.png", "GENERAL", 0xFB, 0x02}, {"terla_PartDetailNoteVelo.png", "NOTE/VELO", 0x3F, 0},
                 {"terla_PartDetailPitch.png", "PITCH", 0x7F, 0},          {"terla_PartDetailAEG.png", "AMP EG", 0x0F, 0},
                 {"terla_PartDetailFEG.png", "FILTER", 0xF7, 0},           {"terla_PartDetailPartEQ.png", "PART EQ", 0x7F, 0},
                 {"terla_PartDetailRcvSw.png", "RECEIVE", 0xFFFF, 0}};
    for (const auto& page : pages) {
        const QString title = QString::fromLatin1(page.title);
        const uint32_t cells = page.cells;
        const uint32_t wide = page.wide;
        table.push_back(
            {page.name, {616, 155}, [title, cells, wide] { return paintPartDetailPage({616, 155}, title, cells, wide); }});
    }
    table.push_back({"terla_PartDetailTab.png", {616, 40}, [] { return paintPartDetailHeader({616, 40}); }});
}

void addToolbarIcon(std::vector<Entry>& table, const char* name, const QSize& size, const char* kind)
{
    // The name is turned into a QString at once, but kind is kept as a bare pointer and read at
    // each painting. It must therefore outlive the table, as the string literals passed in do.
    table.push_back({QLatin1String(name), size, [size, kind] { return paintToolbarIcon(size, QLatin1String(kind)); }});
}

// The dialogs' toolbar icons, feature badges (each also under a second name) and application icons.
void addDialogImages(std::vector<Entry>& table)
{
    const struct {
        const char* name;
        QSize size;
        const char* kind;
    } icons[] = {
        {"terla_ToolbarOpen.png", {16, 16}, "open"},       {"terla_ToolbarReceiveMulti.png", {16, 16}, "receive"},
        {"terla_ToolbarSave.png", {15, 16}, "save"},       {"terla_ToolbarSetup.png", {16, 16}, "setup"},
        {"terla_ToolbarTransmitMulti.png", {16, 16}, "transmit"}, {"terla_ToolbarMixerIcon.png", {16, 16}, "mixer"},
        {"terla_ToolbarEdit.png", {16, 16}, "edit"},       {"terla_ToolbarStore.png", {16, 16}, "store"},
        {"terla_ToolbarCompare.png", {16, 16}, "compare"}, {"terla_ToolbarMonitor.png", {16, 16}, "monitor"},
        {"terla_ToolbarLibrary.png", {16, 16}, "library"}, {"terla_ToolbarImport.png", {16, 16}, "import"},
    };
    for (const auto& icon : icons)
        addToolbarIcon(table, icon.name, icon.size, icon.kind);
    const auto bridge = [] { return paintBadge({64, 39}, "HOST", "PANEL", QColor(60, 200, 245)); };
    const auto bridgeLink = [] { return paintBadge({64, 39}, "BRIDGE", "READY", QColor(90, 230, 110)); };
    // Both names get a copy of the same painting function, so their images are equal.
    for (const char* name : {"terla_Kvb.png", "terla_Opt.png"})
        table.push_back({QLatin1String(name), {64, 39}, bridge});
    for (const char* name : {"terla_Kvb2.png", "terla_Opt2.png"})
        table.push_back({QLatin1String(name), {64, 39}, bridgeLink});
    table.push_back({"terla_RLRecall.png", {64, 37},
                     [] { return paintBadge({64, 37}, "RIG LINK", "RECALL", QColor(245, 180, 40)); }});
    table.push_back({"terla_T-R_XDK_apri__win16-256_icon.png", {16, 16}, [] { return paintApplicationIcon(16); }});
    table.push_back({"terla_T-R_XDK_apri__win32-256_icon.png", {32, 32}, [] { return paintApplicationIcon(32); }});
}

std::vector<Entry> buildTable()
{
    // The heights are the row height times the number of rows: 29 x 26 = 754 and 29 x 36 = 1044
    // for the knobs, 3 x 70 = 210 for the headers.
    std::vector<Entry> table = {
        {"terla_knob1states.png", {26, 754}, [] { return paintKnobStrip(26, 29, false); }},
        {"terla_knob2states.png", {36, 1044}, [] { return paintKnobStrip(36, 29, true); }},
        {"terla_SliderKnob.png", {16, 33}, [] { return paintFaderThumb({16, 33}, QColor(245, 245, 240)); }},
        {"terla_MasterSliderKnob.png", {16, 33}, [] { return paintFaderThumb({16, 33}, QColor(255, 70, 40)); }},
        {"terla_MuteBtn.png", {31, 60},
         [] { return paintButtonStrip({31, 10}, InvertedSix, "MUTE", QColor(255, 80, 40)); }},
        {"terla_SoloBtn.png", {31, 60},
         [] { return paintButtonStrip({31, 10}, InvertedSix, "SOLO", QColor(255, 210, 40)); }},
        {"terla_Detail.png", {31, 60},
         [] { return paintButtonStrip({31, 10}, PlainSix, "EDIT", QColor(60, 220, 255)); }},
        {"terla_INS_EF.png", {31, 50},
         [] { return paintButtonStrip({31, 10}, InvertedFive, "INS", QColor(90, 255, 110)); }},
        {"terla_OFF_TRX.png", {31, 50},
         [] { return paintButtonStrip({31, 10}, InvertedFive, "ON", QColor(90, 255, 110)); }},
        {"terla_ChannelHeaders.png", {43, 210}, [] { return paintHeaderStrip({43, 70}, 3); }},
        {"terla_ChannelStrip.png", {43, 501}, [] { return paintChannelStripPanel({43, 501}); }},
        {"terla_MasterStrip.png", {91, 428}, [] { return paintMasterStripPanel({91, 428}); }},
        {"terla_MainMixerView.png", {841, 511}, [] { return paintMixerViewPanel({841, 511}); }},
    };
    addCommonDetailPages(table);
    addTabs(table, "Com", {"ARP", "REV", "CHO", "MEQ", "MFX", "INS", "CTRL", "NAME"});
    addTabs(table, "Prt", {"GEN", "NOTE", "PITCH", "AEG", "FEG", "EQ", "RCV"});
    addPartDetailPanels(table);
    addDialogImages(table);
    return table;
}

const std::vector<Entry>& table()
{
    // Entries are never added after this, so the pointers that find() returns stay valid.
    static const std::vector<Entry> entries = buildTable();
    return entries;
}

const Entry* find(const QString& name)
{
    // Names are compared exactly, including case, and the first match wins; a second entry of the
    // same name would never be reached.
    for (const Entry& entry : table()) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

} // namespace

QStringList imageNames()
{
    QStringList names;
    for (const Entry& entry : table())
        names << entry.name;
    return names;
}

QSize imageSize(const QString& name)
{
    const Entry* entry = find(name);
    // An unknown name gives a default QSize, which isValid() reports as invalid.
    return entry ? entry->size : QSize();
}

QImage makeImage(const QString& name)
{
    const Entry* entry = find(name);
    // An unknown name gives a null image, to be told apart with isNull().
    return entry ? entry->paint() : QImage();
}

} // namespace WidgetImages
