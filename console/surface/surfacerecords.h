#pragma once
// The records that the control-surface definition file fills: keys, faders, encoders,
// display segments, window forms, windows, window trees, styles, bit masks and the
// category lists of parts.ini.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

inline constexpr int kSurfaceKeys = 61;
inline constexpr int kSurfaceFaders = 9;  // index 8 is the master
inline constexpr int kSurfaceEncoders = 8;
inline constexpr int kRouteBytes = 16;
inline constexpr uint8_t kRouteEnd = 0xFF;
inline constexpr int kFillTextMax = 68;
inline constexpr int kCategoryLongMax = 49;
inline constexpr int kCategoryShortMax = 29;
inline constexpr int kCategoryTypes = 9;
// A bit mask is read as one 32-bit number: at most four bytes.
inline constexpr int kBitMaskBytesMax = 4;

// Entries then kRouteEnd; at most 15 entries.
using Route = std::array<uint8_t, kRouteBytes>;

struct KEY_INFO {
    int index = 0;
    uint8_t id = 0;       // the note number the key sends and its LED listens to
    uint8_t pressed = 0;  // velocity of the last note-on
    uint8_t led = 0;      // last value sent to its LED
};

struct FADER_INFO {
    int index = 0;
    uint8_t status = 0xE0;
    int position = 0;
};

struct ENCODER_INFO {
    int index = 0;
    uint8_t id = 0;
    int steps = 0;
};

struct LCD_ADDR_LIST {
    uint8_t line1 = 0;  // address of the segment on the first (upper) line
    uint8_t line0 = 0;  // on the second (lower) line
    int width1 = 0;     // stored widths in segments, working values of the display
    int width0 = 0;
};

struct WIND_FORM_INFO {
    int type = 0;  // 0 part mixer, 1 multi edit
    Route route{};
};

struct CONST_STR_INFO {
    int bank = -1;
    int segment = 0;
    QByteArray text;
};

// One parameter field of a display line; the part-mixer lines add a bank.
struct FIELD_LINE {
    bool variable = false;  // a part-mixer line
    int bank = -1;
    int knob = 0;
    bool toggle = false;
    int segment = 0;
    int width = 1;
    uint16_t format = 0;
    QByteArray address;
    uint32_t kind = 0;
    int mask = -1;
    int style = -1;
    bool fixed = false;
    QByteArray text;  // null without a fixed text
};
using VARIA_STR_INFO = FIELD_LINE;
using PARAM_STR_INFO = FIELD_LINE;

struct DISP_MODE_LINES {
    std::vector<CONST_STR_INFO> constants;
    std::vector<VARIA_STR_INFO> variables;
};

struct PART_MIXER_FORM {
    uint16_t format = 0;
    std::vector<QByteArray> enter;  // item texts "count,hex"
    std::vector<QByteArray> leave;
    DISP_MODE_LINES modes[2];       // value mode, name mode
};

struct MULTI_EDIT_FORM {
    uint16_t format = 0;
    std::vector<QByteArray> enter;
    std::vector<QByteArray> leave;
    int titleSegment = 0;
    QString title;
    std::vector<PARAM_STR_INFO> lines;
};

struct WINDOW_INFO {
    QString name;
    int formType = -1;
    std::unique_ptr<PART_MIXER_FORM> mixer;
    std::unique_ptr<MULTI_EDIT_FORM> edit;
};

struct windowTreeStruct {
    std::unique_ptr<std::vector<windowTreeStruct>> children;  // null for a window
    int window = -1;                                           // -1 for a node
    int dispShift = -1;
};

struct TOP_WINDOW_TREE {
    std::unique_ptr<std::vector<windowTreeStruct>> children;  // null: the tree is one window
    int form = 0;
    int key26 = 0;
    int strip = 0;
    int bank = 0;
    int window = -1;
    QString name;
    int display = 0;
};

struct FADER_ADDR_INFO {
    QByteArray first;   // strip i
    QByteArray second;  // strip i + 8
};

struct KEY_ON_JUMP_INFO {
    int key26 = 0;
    int key = 0;
    int held = -1;
    Route route{};
};

struct KNOB_COMB_INFO {
    int key = 0;      // knob switch, 18-25
    int encoder = 0;  // encoder identity
};

struct DISP_STYLE {
    QByteArray key;
    QByteArray text;
};

struct DISP_STYLE_INFO {
    QString name;
    int paramSize = 1;
    std::vector<DISP_STYLE> rows;
};

struct BIT_MASK {
    QByteArray bytes;
    int count = 0;
    uint32_t value = 0;
};

struct PARAM_SELECT_CATEGORY_DATA {
    QByteArray longName;
    QByteArray shortName;
    int low = 0;
    int high = 0;
    int list = 0;
};

// Everything the definition file and parts.ini hold for the surface manager.
struct SURFACE_DEFINITION {
    QString path;
    std::vector<QByteArray> initItems;
    std::vector<KEY_INFO> keys;
    std::vector<FADER_INFO> faders;
    std::vector<ENCODER_INFO> encoders;
    int bankCount = 1;
    std::vector<LCD_ADDR_LIST> segments;
    std::vector<WIND_FORM_INFO> forms;
    std::vector<WINDOW_INFO> windows;
    std::vector<TOP_WINDOW_TREE> trees;
    uint16_t masterFormat = 0;
    QByteArray masterAddress;
    uint16_t stripFormat = 0;
    std::vector<FADER_ADDR_INFO> faderAddresses;
    uint8_t invalidType = 0;  // 0 fill character, 1 fill text
    char fillChar = ' ';
    QByteArray fillText;
    int displayTime = 0;
    std::vector<KEY_ON_JUMP_INFO> jumps;
    std::vector<KNOB_COMB_INFO> knobs;
    Route initialRoute{kRouteEnd};
    std::vector<std::unique_ptr<DISP_STYLE_INFO>> styles;  // null where a style was dropped
    std::vector<BIT_MASK> masks;
    std::vector<PARAM_SELECT_CATEGORY_DATA> categories[kCategoryTypes];
};
