// The readers of the window forms: one section per window and its display lines.
#include "console/surface/surfacereader.h"

#include "console/definitions/definitionlist.h"
#include "console/definitions/definitionrow.h"
#include "console/definitions/inifilejob.h"
#include "console/surface/surfacefields.h"

namespace {

// No display text is longer than a display line.
constexpr int kLineTextMax = 55;
constexpr int kFieldWidthMax = 8;

}  // namespace

// Needs the windows and segments already in m_d, since lines are checked against the number of
// segments. A window whose form type is neither 0 nor 1 is given no form here, and the first form
// that fails ends the reading.
bool CSurfaceReader::ReadFormSection(CIniFileJob& job)
{
    for (WINDOW_INFO& window : m_d.windows) {
        if (window.formType == 0 && !ReadPartMixerForm(job, window))
            return false;
        if (window.formType == 1 && !ReadMultiEditForm(job, window))
            return false;
    }
    return true;
}

// Reads rows under the keys "0", "1" and so on in the section the caller has selected. The same
// keys come again for other lists of that section, so occurrence says which appearance to take:
// ReadFormHeader passes 0 for the enter list and 1 for the leave list. Rows are checked here but
// kept as text.
bool CSurfaceReader::ReadMessages(CIniFileJob& job, const char* section, const char* sizeKey, int occurrence,
                                  std::vector<QByteArray>* messages)
{
    int count = 0;
    if (!job.GetInt(sizeKey, &count)) {
        m_report.KeyMissing(sizeKey, section);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        char text[kDefinitionRowSize];
        if (!job.GetString(QByteArray::number(i).constData(), text, occurrence)) {
            m_report.ItemMissing(section, sizeKey, i);
            return false;
        }
        if (!CheckItemMessage(text, section, sizeKey, i))
            return false;
        messages->emplace_back(text);
    }
    return true;
}

// Leaves the section selected, which ReadMultiEditForm relies on when it goes on to the title and
// the parameter lines.
bool CSurfaceReader::ReadFormHeader(CIniFileJob& job, const char* section, uint16_t* format,
                                    std::vector<QByteArray>* enter, std::vector<QByteArray>* leave)
{
    if (!job.SelectSection(section)) {
        m_report.SectionMissing(section);
        return false;
    }
    int value = 0;
    if (!job.GetInt("MidiFormat", &value)) {
        m_report.KeyMissing("MidiFormat", section);
        return false;
    }
    *format = uint16_t(value);
    return ReadMessages(job, section, "SendMsg1Size", 0, enter) && ReadMessages(job, section, "SendMsg2Size", 1, leave);
}

// The form is built apart and moved into the window only once both display modes are read, so a
// failure leaves window.mixer as it was. The order of modes matters, because ParamChanged indexes
// it with m_displayMode.
bool CSurfaceReader::ReadPartMixerForm(CIniFileJob& job, WINDOW_INFO& window)
{
    const QByteArray name = window.name.toLatin1();
    const char* section = name.constData();
    auto form = std::make_unique<PART_MIXER_FORM>();
    if (!ReadFormHeader(job, section, &form->format, &form->enter, &form->leave))
        return false;
    if (!ReadDispMode(job, name, "DispModeValue", form->format, &form->modes[0]) ||
        !ReadDispMode(job, name, "DispModeName", form->format, &form->modes[1]))
        return false;
    window.mixer = std::move(form);
    return true;
}

// Lines are appended straight to the caller's form, so a failure can leave some behind;
// ReadPartMixerForm then drops the whole form. Constant and variable rows use the same number
// keys: occurrence 0 takes the constants and 1 the variables.
bool CSurfaceReader::ReadDispMode(CIniFileJob& job, const QByteArray& window, const char* mode, uint16_t format,
                                  DISP_MODE_LINES* lines)
{
    const char* section = window.constData();
    if (!job.SelectSection(mode, section)) {
        m_report.SectionMissing(mode);
        return false;
    }
    // This helper and the next return false themselves, so a failed read can report and leave in
    // one statement.
    const auto keyMissing = [&](const char* key) {
        m_report.Error(QString::asprintf("Keyword \"%s\" is not found...\nSECTION [%s] - SUB SECTION [%s]", key,
                                         section, mode));
        return false;
    };
    const auto lineMissing = [&](const char* key, int i) {
        m_report.Error(QString::asprintf(
            "This number is not found...\n SECTION [%s] - SUB SECTION [%s] - ITEM [%s] - NUMBER [%d]", section, mode,
            key, i));
        return false;
    };
    int constants = 0;
    if (!job.GetInt("ConstantSize", &constants))
        return keyMissing("ConstantSize");
    for (int i = 0; i < constants; ++i) {
        char text[kDefinitionRowSize];
        if (!job.GetString(QByteArray::number(i).constData(), text, 0))
            return lineMissing("ConstantSize", i);
        CONST_STR_INFO line;
        if (!ReadConstLine(job, text, &line)) {
            m_report.Error("Function \"ReadConstLine\" gave back an error.");
            return false;
        }
        lines->constants.push_back(line);
    }
    int variables = 0;
    if (!job.GetInt("VariableSize", &variables))
        return keyMissing("VariableSize");
    for (int i = 0; i < variables; ++i) {
        char text[kDefinitionRowSize];
        if (!job.GetString(QByteArray::number(i).constData(), text, 1))
            return lineMissing("VariableSize", i);
        VARIA_STR_INFO line;
        if (!ReadVariaLine(job, text, format, &line)) {
            m_report.Error("Function \"ReadVariaLine\" gave back an error.");
            return false;
        }
        lines->variables.push_back(line);
    }
    return true;
}

bool CSurfaceReader::ReadMultiEditForm(CIniFileJob& job, WINDOW_INFO& window)
{
    const QByteArray name = window.name.toLatin1();
    const char* section = name.constData();
    auto form = std::make_unique<MULTI_EDIT_FORM>();
    if (!ReadFormHeader(job, section, &form->format, &form->enter, &form->leave))
        return false;
    char title[kDefinitionRowSize];
    if (!job.GetString("ConstantStr", title)) {
        m_report.KeyMissing("ConstantStr", section);
        return false;
    }
    // A row "3,EFFECT" gives segment 3 and the title EFFECT. A blank is not among these
    // delimiters, so a title may have several words.
    const std::vector<QByteArray> t = RowFields(job, title, kLineDelimiters);
    form->titleSegment = t.empty() ? 0 : ScanInt(t[0]);
    if (t.size() > 1)
        form->title = QString::fromLatin1(t[1].left(kLineTextMax));
    // An unreadable segment number has already become 0, so this fails only for a number outside
    // the segment list, or for any number when that list is empty.
    if (form->titleSegment < 0 || form->titleSegment >= int(m_d.segments.size())) {
        m_report.KeyMissing("ConstantStr", section);
        return false;
    }
    int count = 0;
    if (!job.GetInt("ParamSize", &count)) {
        m_report.KeyMissing("ParamSize", section);
        return false;
    }
    // The parameter lines reuse the keys "0".. after the message lists that are present.
    const int occurrence = !form->leave.empty() ? 2 : !form->enter.empty() ? 1 : 0;
    for (int i = 0; i < count; ++i) {
        char text[kDefinitionRowSize];
        if (!job.GetString(QByteArray::number(i).constData(), text, occurrence)) {
            m_report.ItemMissing(section, "ParamSize", i);
            return false;
        }
        PARAM_STR_INFO line;
        if (!ReadParamLine(job, text, form->format, &line)) {
            m_report.Error("Function \"ReadParamLine\" gave back an error.");
            return false;
        }
        form->lines.push_back(line);
    }
    window.edit = std::move(form);
    return true;
}

// A row "0,2,VOL" gives bank 0, segment 2 and the text VOL. All three fields are required, and the
// segment must exist in m_d.segments.
bool CSurfaceReader::ReadConstLine(CIniFileJob& job, const char* text, CONST_STR_INFO* line)
{
    const std::vector<QByteArray> f = RowFields(job, text, kLineDelimiters);
    if (f.size() < 3)
        return false;
    line->bank = ScanInt(f[0]);
    line->segment = ScanInt(f[1]);
    line->text = f[2].left(kLineTextMax);
    return line->segment >= 0 && line->segment < int(m_d.segments.size());
}

bool CSurfaceReader::ReadVariaLine(CIniFileJob& job, const char* text, uint16_t format, VARIA_STR_INFO* line)
{
    const std::vector<QByteArray> f = RowFields(job, text, kLineDelimiters);
    // Ten fields are the bank and the nine that ReadFieldFields needs; the text after them is
    // optional.
    if (f.size() < 10)
        return false;
    line->variable = true;
    line->bank = ScanInt(f[0]);
    return ReadFieldFields(f, 1, format, line);
}

bool CSurfaceReader::ReadParamLine(CIniFileJob& job, const char* text, uint16_t format, PARAM_STR_INFO* line)
{
    const std::vector<QByteArray> f = RowFields(job, text, kLineDelimiters);
    if (f.size() < 9)
        return false;
    // Parameter rows have no bank field; -1 is the value that stands for every bank in mixer
    // lines.
    line->bank = -1;
    return ReadFieldFields(f, 0, format, line);
}

// Indexes nine fields from first on without checking, so f must hold at least first + 9 entries;
// ReadVariaLine and ReadParamLine make sure of that. A first of 1 skips the bank field.
bool CSurfaceReader::ReadFieldFields(const std::vector<QByteArray>& f, size_t first, uint16_t format,
                                     FIELD_LINE* line)
{
    const QByteArray* field = f.data() + first;
    line->knob = ScanInt(field[0]);
    line->toggle = ScanInt(field[1]) != 0;
    line->segment = ScanInt(field[2]);
    line->width = ScanInt(field[3]);
    line->format = format;
    if (!ScanAddress(field[4], &line->address))
        return false;
    // The text "210000" is read as hexadecimal 0x210000, whose high 16 bits are 33, the voice
    // kind, with argument 0.
    line->kind = ScanHex(field[5]);
    line->mask = ScanInt(field[6]);
    line->style = ScanInt(field[7]);
    line->fixed = ScanInt(field[8]) != 0;
    if (f.size() > first + 9)
        line->text = field[9].left(kLineTextMax);
    // Unreadable numbers arrive here as 0: a width of 0 rejects the line, while segment 0 passes
    // as long as the list has a segment.
    return line->segment >= 0 && line->segment < int(m_d.segments.size()) && line->width >= 1 &&
           line->width <= kFieldWidthMax;
}
