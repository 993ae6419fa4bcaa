// Finding the surface file and the readers of its plain sections.
#include "console/surface/surfacereader.h"

#include "console/definitions/definitionrow.h"
#include "console/definitions/inifilejob.h"
#include "console/surface/surfacefields.h"

#include <QDir>

namespace {

// Key that holds the item count of a list section; the items themselves are keyed "0", "1" and so
// on up to count - 1. The error messages also print it as the item name.
constexpr const char kSize[] = "Size";
// Banks of eight parts; more than the message bytes can number is refused.
constexpr int kBankCountMax = 16;

}  // namespace

CSurfaceReader::CSurfaceReader(SURFACE_DEFINITION& definition, CSurfaceReport& report)
    : m_d(definition), m_report(report)
{
}

// Tries the files in descending size and settles on the first one whose Support section matches
// the model. Later files are not tried even when readers fail on that one. With no match, the
// model name is reported and m_d stays as it was.
bool CSurfaceReader::MakeList(const QString& folder, const QString& model)
{
    const QDir dir(folder, "*.tpr", QDir::Size, QDir::Dirs | QDir::Files | QDir::Drives);
    for (const QString& name : dir.entryList()) {
        const QString path = folder + "/" + name;
        if (!SupportCheck(model, path))
            continue;
        // Set before the readers run, so the definition names its file even when some sections
        // fail.
        m_d.path = path;
        const std::vector<int> failed = ReadAll(path);
        // Loaded whatever the readers answered, and it has no say in the result: gaps in parts.ini
        // do not make MakeList return false.
        LoadPartsIni(folder + "/parts.ini");
        // The number shown is the reader's position in the ReadAll list, counted from zero: 4
        // stands for ReadBankGroup, 13 for ReadKeyOnJump.
        for (int reader : failed)
            m_report.Warning(QString::asprintf("CRemoteCtrlMng::MakeList - %d", reader), "ERROR");
        return failed.empty();
    }
    m_report.Warning(model, "Not support");
    return false;
}

// Walks the items of the Support section until one matches. A missing section, count or item is
// reported and counts as no support; running through the list without a match returns false
// silently, so MakeList can go on to the next file.
bool CSurfaceReader::SupportCheck(const QString& model, const QString& path)
{
    CIniFileJob job(path);
    if (!job.SelectSection("Support")) {
        m_report.Error(QString::asprintf("A section was not found... : [%s]\n", "Support"));
        return false;
    }
    int count = 0;
    if (!job.GetInt(kSize, &count)) {
        m_report.Error(QString::asprintf("Keyword \"%s\" was not found...\nSECTION [%s]", kSize, "Support"));
        return false;
    }
    const QByteArray name = model.toLatin1();
    for (int i = 0; i < count; ++i) {
        char item[kDefinitionRowSize];
        if (!job.GetString(QByteArray::number(i).constData(), item)) {
            m_report.Error(QString::asprintf("This number was not found...\n SECTION [%s] - ITEM [%s] - NUMBER [%d]",
                                             "Support", kSize, i));
            return false;
        }
        // The item has to be a prefix of the model, not equal to it: an item "AB1" accepts the
        // model "AB1-X", while an item "AB1-X" does not accept "AB1". The comparison is
        // case-sensitive.
        if (name.startsWith(item))
            return true;
    }
    return false;
}

// All readers share one job, so each selects its own section before it reads keys. Their order
// carries data: ReadWindowFormat has to fill m_d.forms before ReadWindowList looks form types up
// in it. A new reader needs kReaderCount raised, and inserting it in the middle shifts the numbers
// that MakeList reports.
std::vector<int> CSurfaceReader::ReadAll(const QString& path)
{
    CIniFileJob job(path);
    // A braced list runs the readers in order, each whatever the others answered.
    const bool read[kReaderCount] = {
        ReadInitItem(job),         ReadKeyIDList(job),          ReadFaderIDList(job),
        ReadEncoderIDList(job),    ReadBankGroup(job),          ReadLcdAddrStruct(job),
        ReadWindowFormat(job),     ReadFaderMasterValueDisplay(job), ReadWindowList(job),
        ReadWindowTreeList(job),   ReadFormSection(job),        ReadFaderValueDisplay(job),
        ReadDisplayTime(job),      ReadKeyOnJump(job),          ReadKnobCombination(job),
        ReadInvalidChar(job),      ReadInitDispWindowTree(job), ReadDispStyleList(job),
        ReadBitMaskPattern(job),
    };
    std::vector<int> failed;
    for (int i = 0; i < kReaderCount; ++i) {
        if (!read[i])
            failed.push_back(i);
    }
    return failed;
}

// On success the section stays selected in the job, and callers such as ReadList rely on that to
// fetch further keys without selecting again.
bool CSurfaceReader::SelectKeyInt(CIniFileJob& job, const char* section, const char* key, int* value)
{
    if (!job.SelectSection(section)) {
        m_report.SectionMissing(section);
        return false;
    }
    if (!job.GetInt(key, value)) {
        m_report.KeyMissing(key, section);
        return false;
    }
    return true;
}

// The shared base of the list readers. A count of zero or less gives an empty list and still
// succeeds. When an item is missing, the list keeps the items before it, so callers pass a local
// vector and use it after a true result.
bool CSurfaceReader::ReadList(CIniFileJob& job, const char* section, std::vector<QByteArray>* items)
{
    int count = 0;
    if (!SelectKeyInt(job, section, kSize, &count))
        return false;
    // Cleared once the count is known; a missing section or count leaves the caller's list
    // untouched.
    items->clear();
    for (int i = 0; i < count; ++i) {
        char item[kDefinitionRowSize];
        if (!job.GetString(QByteArray::number(i).constData(), item)) {
            m_report.ItemMissing(section, kSize, i);
            return false;
        }
        items->emplace_back(item);
    }
    return true;
}

// The count message is used as a format string and must hold exactly one %d, which receives the
// required number and not the number found.
bool CSurfaceReader::ReadListCount(CIniFileJob& job, const char* section, int required, const char* countMessage,
                                   std::vector<QByteArray>* items)
{
    if (!ReadList(job, section, items))
        return false;
    // The size of the list read is compared, so an item missing within the stated count has
    // already been reported by ReadList.
    if (int(items->size()) == required)
        return true;
    m_report.Error(QString::asprintf(countMessage, required));
    return false;
}

// Writes the item on success alone; callers can keep a default in it or pass an empty local.
bool CSurfaceReader::ReadSingleItem(CIniFileJob& job, const char* section, QByteArray* item)
{
    int count = 0;
    if (!SelectKeyInt(job, section, kSize, &count))
        return false;
    if (count != 1) {
        m_report.SizeNotOne(count, section);
        return false;
    }
    char text[kDefinitionRowSize];
    if (!job.GetString("0", text)) {
        m_report.ItemMissing(section, kSize, 0);
        return false;
    }
    *item = text;
    return true;
}

// Works in two steps: the value of "Standalone" in InitItem is itself the name of a list section,
// and that section holds the messages. Each one is checked before the list is moved into m_d, so
// one bad message leaves the earlier initItems in place.
bool CSurfaceReader::ReadInitItem(CIniFileJob& job)
{
    constexpr const char kSection[] = "InitItem";
    if (!job.SelectSection(kSection)) {
        m_report.SectionMissing(kSection);
        return false;
    }
    char name[kDefinitionRowSize];
    if (!job.GetString("Standalone", name)) {
        m_report.KeyMissing("Standalone", kSection);
        return false;
    }
    std::vector<QByteArray> items;
    if (!ReadList(job, name, &items))
        return false;
    for (int i = 0; i < int(items.size()); ++i) {
        if (!CheckItemMessage(items[size_t(i)], name, kSize, i))
            return false;
    }
    m_d.initItems = std::move(items);
    return true;
}

// A check alone: the decoded bytes are thrown away and the caller keeps the item as text.
bool CSurfaceReader::CheckItemMessage(const QByteArray& text, const char* section, const char* item, int number)
{
    QByteArray bytes;
    if (ItemMessageBytes(text, &bytes))
        return true;
    m_report.Error(QString::asprintf("A value is not right...\n SECTION [%s] - ITEM [%s] - NUMBER [%d]", section,
                                     item, number));
    return false;
}

// A true result guarantees exactly the required number of identities. The three callers index the
// vector up to that constant without a check of their own.
bool CSurfaceReader::ReadIdList(CIniFileJob& job, const char* section, int required, const char* countMessage,
                                std::vector<uint32_t>* ids)
{
    std::vector<QByteArray> items;
    if (!ReadListCount(job, section, required, countMessage, &items))
        return false;
    ids->clear();
    for (const QByteArray& item : items)
        ids->push_back(ScanHex(item));
    return true;
}

bool CSurfaceReader::ReadKeyIDList(CIniFileJob& job)
{
    std::vector<uint32_t> ids;
    if (!ReadIdList(job, "KeyIDList", kSurfaceKeys,
                    "Number of KEY ID is not right.\nYou must register %d ID by all means.", &ids))
        return false;
    m_d.keys.assign(kSurfaceKeys, KEY_INFO{});
    // The position in the list becomes the key index, and the identity is cut to its low byte. The
    // two zeros start the key as not pressed and its LED as off.
    for (int i = 0; i < kSurfaceKeys; ++i)
        m_d.keys[i] = KEY_INFO{i, uint8_t(ids[i]), 0, 0};
    return true;
}

// The low four bits of each identity are the channel of the fader's pitch bend: an identity of 3
// gives status 0xE3, and 0x13 gives 0xE3 too.
bool CSurfaceReader::ReadFaderIDList(CIniFileJob& job)
{
    std::vector<uint32_t> ids;
    if (!ReadIdList(job, "FaderIDList", kSurfaceFaders,
                    "Number of FADER ID is not right.\nYou must register %d ID by all means.", &ids))
        return false;
    m_d.faders.assign(kSurfaceFaders, FADER_INFO{});
    // A pitch bend has sixteen channels; anything else would be another status.
    for (int i = 0; i < kSurfaceFaders; ++i)
        m_d.faders[i] = FADER_INFO{i, uint8_t(0xE0 + (ids[i] & 0x0F)), 0};
    return true;
}

bool CSurfaceReader::ReadEncoderIDList(CIniFileJob& job)
{
    std::vector<uint32_t> ids;
    if (!ReadIdList(job, "EncoderIDList", kSurfaceEncoders,
                    "Number of ENCODER ID is not right.\nYou must register %d ID by all means.", &ids))
        return false;
    m_d.encoders.assign(kSurfaceEncoders, ENCODER_INFO{});
    // Same pattern as the keys: list position as index, low byte as identity, and a step count
    // starting from zero.
    for (int i = 0; i < kSurfaceEncoders; ++i)
        m_d.encoders[i] = ENCODER_INFO{i, uint8_t(ids[i]), 0};
    return true;
}

bool CSurfaceReader::ReadBankGroup(CIniFileJob& job)
{
    constexpr const char kSection[] = "BankGroup";
    // The default is set before anything can fail, so a missing or refused count leaves one bank
    // and not the value of an earlier reading.
    m_d.bankCount = 1;
    int count = 0;
    if (!SelectKeyInt(job, kSection, kSize, &count))
        return false;
    // Accepts 1 to 16 inclusive; zero, negative and larger counts are reported with the value
    // found.
    if (count <= 0 || count > kBankCountMax) {
        m_report.CountWrong(kSize, count, kSection);
        return false;
    }
    m_d.bankCount = count;
    return true;
}

bool CSurfaceReader::ReadLcdAddrStruct(CIniFileJob& job)
{
    constexpr const char kSection[] = "LcdAddrStruct";
    std::vector<QByteArray> items;
    if (!ReadList(job, kSection, &items))
        return false;
    m_d.segments.clear();
    for (int i = 0; i < int(items.size()); ++i) {
        const std::vector<QByteArray> f = RowFields(job, items[i].constData(), ",");
        // Both addresses are needed. A short row ends the section with an error, and the segments
        // before it stay in m_d.segments.
        if (f.size() < 2) {
            m_report.ItemMissing(kSection, kSize, i);
            return false;
        }
        LCD_ADDR_LIST segment;
        // The first field of the row belongs to line1 and the second to line0. The widths keep
        // their zero defaults.
        segment.line1 = uint8_t(ScanHex(f[0]));
        segment.line0 = uint8_t(ScanHex(f[1]));
        m_d.segments.push_back(segment);
    }
    return true;
}

// The order of the items matters: ReadWindowList refers to a form by its position in m_d.forms, so
// no item may be skipped here.
bool CSurfaceReader::ReadWindowFormat(CIniFileJob& job)
{
    std::vector<QByteArray> items;
    if (!ReadList(job, "WindowFormat", &items))
        return false;
    m_d.forms.clear();
    for (const QByteArray& item : items) {
        WIND_FORM_INFO form;
        form.type = ScanInt(item);
        form.route.fill(0);
        m_d.forms.push_back(form);
    }
    return true;
}

// Takes two things from one section: the "MidiFormat" number and the address in its single item.
// Both go into m_d together at the end. On failure the format is 0, while masterAddress keeps what
// it held.
bool CSurfaceReader::ReadFaderMasterValueDisplay(CIniFileJob& job)
{
    constexpr const char kSection[] = "FaderMasterValueDisplay";
    m_d.masterFormat = 0;
    int format = 0;
    if (!SelectKeyInt(job, kSection, "MidiFormat", &format))
        return false;
    QByteArray item;
    if (!ReadSingleItem(job, kSection, &item))
        return false;
    QByteArray address;
    if (!ScanAddress(item, &address)) {
        m_report.ItemMissing(kSection, kSize, 0);
        return false;
    }
    m_d.masterFormat = uint16_t(format);
    m_d.masterAddress = address;
    return true;
}

// The first field of a row is a position in m_d.forms, the second the window name. With form types
// 0 and 1 loaded, a row with form 1 gets type 1.
bool CSurfaceReader::ReadWindowList(CIniFileJob& job)
{
    constexpr const char kSection[] = "WindowList";
    std::vector<QByteArray> items;
    if (!ReadList(job, kSection, &items))
        return false;
    m_d.windows.clear();
    for (int i = 0; i < int(items.size()); ++i) {
        const std::vector<QByteArray> f = RowFields(job, items[i].constData(), kBlankDelimiters);
        if (f.size() < 2) {
            m_report.ItemMissing(kSection, kSize, i);
            return false;
        }
        WINDOW_INFO window;
        window.name = QString::fromLatin1(f[1]);
        const int form = ScanInt(f[0]);
        // A form number outside the list does not fail the section; the window is kept with type
        // -1. Dropping it would shift the positions that WindowIndex hands out.
        window.formType = form >= 0 && form < int(m_d.forms.size()) ? m_d.forms[form].type : -1;
        m_d.windows.push_back(std::move(window));
    }
    return true;
}

bool CSurfaceReader::ReadFaderValueDisplay(CIniFileJob& job)
{
    constexpr const char kSection[] = "FaderValueDisplay";
    m_d.stripFormat = 0;
    int format = 0;
    if (!SelectKeyInt(job, kSection, "MidiFormat", &format))
        return false;
    std::vector<QByteArray> items;
    if (!ReadList(job, kSection, &items))
        return false;
    // Rows gather in a local vector and replace faderAddresses once all of them have parsed. A bad
    // row therefore leaves the old addresses, with stripFormat at 0.
    std::vector<FADER_ADDR_INFO> entries;
    for (int i = 0; i < int(items.size()); ++i) {
        const std::vector<QByteArray> f = RowFields(job, items[i].constData(), kBlankDelimiters);
        FADER_ADDR_INFO entry;
        // The size test comes first so that f[0] and f[1] are read only when they exist.
        if (f.size() < 2 || !ScanAddress(f[0], &entry.first) || !ScanAddress(f[1], &entry.second)) {
            m_report.ItemMissing(kSection, kSize, i);
            return false;
        }
        entries.push_back(entry);
    }
    m_d.stripFormat = uint16_t(format);
    m_d.faderAddresses = std::move(entries);
    return true;
}

bool CSurfaceReader::ReadDisplayTime(CIniFileJob& job)
{
    constexpr const char kSection[] = "DisplayTime";
    // Zero stands for no usable time; a stored time is greater than zero.
    m_d.displayTime = 0;
    int time = 0;
    if (!SelectKeyInt(job, kSection, "Time", &time))
        return false;
    if (time <= 0) {
        m_report.CountWrong("Time", time, kSection);
        return false;
    }
    m_d.displayTime = time;
    return true;
}

bool CSurfaceReader::ReadKeyOnJump(CIniFileJob& job)
{
    constexpr const char kSection[] = "KeyOnJump";
    std::vector<QByteArray> items;
    if (!ReadList(job, kSection, &items))
        return false;
    m_d.jumps.clear();
    for (int i = 0; i < int(items.size()); ++i) {
        const std::vector<QByteArray> f = RowFields(job, items[i].constData(), ",");
        KEY_ON_JUMP_INFO jump;
        // The fourth field is a route, parsed by ParseRoute. A row with fewer fields or a bad
        // route ends the section, and the jumps before it remain.
        if (f.size() < 4 || !ParseRoute(f[3], &jump.route)) {
            m_report.ItemMissing(kSection, kSize, i);
            return false;
        }
        jump.key26 = ScanInt(f[0]);
        jump.key = ScanInt(f[1]);
        jump.held = ScanInt(f[2]);
        m_d.jumps.push_back(jump);
    }
    return true;
}

bool CSurfaceReader::ReadKnobCombination(CIniFileJob& job)
{
    constexpr const char kSection[] = "KnobCombination";
    std::vector<QByteArray> items;
    if (!ReadList(job, kSection, &items))
        return false;
    m_d.knobs.clear();
    for (int i = 0; i < int(items.size()); ++i) {
        const std::vector<QByteArray> f = RowFields(job, items[i].constData(), ",");
        if (f.size() < 2) {
            m_report.ItemMissing(kSection, kSize, i);
            return false;
        }
        // The first field is the knob switch, the second the encoder; the brace order follows the
        // members of KNOB_COMB_INFO.
        m_d.knobs.push_back(KNOB_COMB_INFO{ScanInt(f[0]), ScanInt(f[1])});
    }
    return true;
}

// The single item holds a type and a value. Type 0 takes one fill character, type 1 a fill text.
// The fill character goes back to a blank first, so it is defined for whichever type follows and
// after a failure.
bool CSurfaceReader::ReadInvalidChar(CIniFileJob& job)
{
    constexpr const char kSection[] = "InvalidChar";
    m_d.fillChar = ' ';
    QByteArray item;
    if (!ReadSingleItem(job, kSection, &item))
        return false;
    const std::vector<QByteArray> f = RowFields(job, item.constData(), kBlankDelimiters);
    if (f.size() < 2) {
        m_report.ItemMissing(kSection, kSize, 0);
        return false;
    }
    const int type = ScanInt(f[0]);
    if (type == 0) {
        m_d.invalidType = 0;
        // Measured in bytes. A longer value is refused and not cut, which leaves type 0 with the
        // blank set above.
        if (f[1].size() != 1) {
            m_report.Error(QString::asprintf("I can register only character one...\nSECTION [%s]", kSection));
            return false;
        }
        m_d.fillChar = f[1].at(0);
        return true;
    }
    if (type == 1) {
        m_d.invalidType = 1;
        // Here a long value is cut to 68 bytes and accepted.
        m_d.fillText = f[1].left(kFillTextMax);
        return true;
    }
    // An unknown type falls back to type 0, so invalidType holds 0 or 1 after this point, with a
    // blank as the fill character.
    m_d.invalidType = 0;
    m_report.Error(QString::asprintf("<Type>=%d : This number is not defined...\nSECTION [%s]", type, kSection));
    return false;
}

bool CSurfaceReader::ReadInitDispWindowTree(CIniFileJob& job)
{
    constexpr const char kSection[] = "InitDispWindowTree";
    QByteArray item;
    if (!ReadSingleItem(job, kSection, &item))
        return false;
    // ParseRoute writes its target on success alone, so a bad text keeps the earlier initial
    // route.
    if (!ParseRoute(item, &m_d.initialRoute)) {
        m_report.ItemMissing(kSection, kSize, 0);
        return false;
    }
    return true;
}

bool CSurfaceReader::ReadDispStyleList(CIniFileJob& job)
{
    std::vector<QByteArray> names;
    if (!ReadList(job, "DispStyleList", &names))
        return false;
    m_d.styles.clear();
    // A style that cannot be read is pushed as null, which keeps the later styles at their list
    // positions. The reader still returns true, as the failure was reported by ReadDispStyle.
    // Users of m_d.styles have to test for null.
    for (const QByteArray& name : names)
        m_d.styles.push_back(ReadDispStyle(job, name));
    return true;
}

// Builds one style from the section that bears its name. A missing key, a bad size or a short row
// drops the whole style, so a non-null result has its parameter size and all its rows.
std::unique_ptr<DISP_STYLE_INFO> CSurfaceReader::ReadDispStyle(CIniFileJob& job, const QByteArray& name)
{
    const char* section = name.constData();
    if (!job.SelectSection(section)) {
        m_report.SectionMissing(section);
        return nullptr;
    }
    auto style = std::make_unique<DISP_STYLE_INFO>();
    style->name = QString::fromLatin1(name);
    if (!job.GetInt("ParamSize", &style->paramSize)) {
        m_report.KeyMissing("ParamSize", section);
        return nullptr;
    }
    // At least one parameter is required; this is the lower bound that users of paramSize can
    // count on.
    if (style->paramSize < 1) {
        m_report.CountWrong("ParamSize", style->paramSize, section);
        return nullptr;
    }
    int count = 0;
    if (!job.GetInt(kSize, &count)) {
        m_report.KeyMissing(kSize, section);
        return nullptr;
    }
    for (int i = 0; i < count; ++i) {
        std::vector<QByteArray> f;
        if (!ReadKeyFields(job, QByteArray::number(i).constData(), &f) || f.size() < 2) {
            m_report.Error(QString::asprintf("This number was not found...\n SECTION [%s] - ITEM [%s] - NUMBER [%d]",
                                             section, kSize, i));
            return nullptr;
        }
        style->rows.push_back(DISP_STYLE{f[0], f[1]});
    }
    return style;
}

// Each row is a byte count and the same bytes in hexadecimal. The row 2,7F00 has four digits for
// two bytes and gives the value 0x7F00.
bool CSurfaceReader::ReadBitMaskPattern(CIniFileJob& job)
{
    constexpr const char kSection[] = "BitMaskPattern";
    std::vector<QByteArray> items;
    if (!ReadList(job, kSection, &items))
        return false;
    m_d.masks.clear();
    for (int i = 0; i < int(items.size()); ++i) {
        const std::vector<QByteArray> f = RowFields(job, items[i].constData(), ",");
        BIT_MASK mask;
        bool ok = f.size() >= 2;
        if (ok) {
            mask.count = ScanInt(f[0]);
            mask.bytes = f[1];
            // The range test comes first and limits the count to 1 to 4, so the digits fit the
            // 32-bit value. The length must then be exactly two digits per byte: 2,7F is refused.
            ok = mask.count >= 1 && mask.count <= kBitMaskBytesMax && f[1].size() == 2 * mask.count;
            // The conversion writes ok again, so digits that are not hexadecimal reach the same
            // error as a wrong length.
            mask.value = ok ? f[1].toUInt(&ok, 16) : 0;
        }
        if (!ok) {
            m_report.Error(QString::asprintf("A value is not right...\n SECTION [%s] - ITEM [%s] - NUMBER [%d]",
                                             kSection, kSize, i));
            return false;
        }
        m_d.masks.push_back(mask);
    }
    return true;
}

// Fills the category lists without reporting anything. A missing section ends the loading, so the
// types must be numbered without gaps; a section without "CategoryNum" is passed over; a row with
// fewer than five fields ends the loading, and the rows before it stay.
void CSurfaceReader::LoadPartsIni(const QString& path)
{
    CIniFileJob job(path);
    for (int t = 1; t <= kCategoryTypes; ++t) {
        if (!job.SelectSection(("ParamSelectType" + QByteArray::number(t)).constData()))
            return;
        int count = 0;
        if (!job.GetInt("CategoryNum", &count))
            continue;
        for (int row = 1; row <= count; ++row) {
            std::vector<QByteArray> f;
            if (!ReadKeyFields(job, QByteArray::number(row).constData(), &f) || f.size() < 5)
                return;
            // Sections and rows count from 1, the array from 0: ParamSelectType1 fills
            // categories[0]. Names are cut to 49 and 29 bytes.
            m_d.categories[t - 1].push_back(PARAM_SELECT_CATEGORY_DATA{
                f[0].left(kCategoryLongMax), f[1].left(kCategoryShortMax), ScanInt(f[2]), ScanInt(f[3]), ScanInt(f[4])});
        }
    }
}

// Linear search by exact name. With duplicate names the first window wins, and -1 means none; the
// index holds as long as m_d.windows keeps its order.
int CSurfaceReader::WindowIndex(const QString& name) const
{
    for (int i = 0; i < int(m_d.windows.size()); ++i) {
        if (m_d.windows[i].name == name)
            return i;
    }
    return -1;
}

bool ParseRoute(const QByteArray& text, Route* route)
{
    const QByteArray trimmed = text.trimmed();
    // Each number takes at least one character plus a separator, so half the length is never too
    // few: "1-2-3" has five characters and gives 3. The cap of 15 leaves room for a kRouteEnd
    // after the last entry.
    const int entries = std::min(int(trimmed.size() + 1) / 2, kRouteBytes - 1);
    // Splitting at hyphens before converting means a hyphen is never taken for a minus sign: "-1"
    // gives an empty part and the entry 1.
    const QList<QByteArray> numbers = trimmed.split('-');
    Route out;
    out.fill(kRouteEnd);
    int n = 0;
    for (const QByteArray& part : numbers) {
        for (const QByteArray& number : part.split(' ')) {
            // Empty pieces come from doubled separators and are skipped. Numbers after the
            // fifteenth are ignored without being checked.
            if (number.isEmpty() || n >= entries)
                continue;
            bool ok = false;
            const int value = number.toInt(&ok, 10);
            // Entries are signed bytes that index trees and children.
            if (!ok || value < 0 || value > 127)
                return false;
            out[n++] = uint8_t(value);
        }
    }
    // An empty text, or one of separators alone, is no route; the caller's route is left
    // untouched.
    if (n == 0)
        return false;
    *route = out;
    return true;
}
