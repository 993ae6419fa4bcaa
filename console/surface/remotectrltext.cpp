// The texts of display fields: values through the map's styles, the surface's own
// styles and bit masks, the special kinds, names and the fill of invalid fields.
#include "console/surface/remotectrlmng.h"

#include "console/blocks/blk.h"
#include "console/map/prmctrl.h"
#include "console/surface/surfacekeys.h"
#include "console/voices/voicebanks.h"

#include <array>

namespace {

constexpr int kAssignPositions = 4;
// Size of the buffers in ParamText, which rejects longer parameters before it reads into them.
constexpr int kValueBytes = 8;

int FieldLength(int width)
{
    // One column less than the segments span, which leaves a gap before the next field.
    return width * CLcdDisplay::kSegmentColumns - 1;
}

QByteArray Cut(const QByteArray& text, int width)
{
    // Gives exactly the field's length, so that shorter text also covers what stood there before.
    return text.left(FieldLength(width)).leftJustified(FieldLength(width), ' ');
}

}  // namespace

// Looks up the parameter, lets SpecialText try first and otherwise decodes the value and asks the
// map for its text. On false neither output is touched. True with out->valid false means the
// parameter exists but has nothing to show, and the display code then uses the fill.
bool CRemoteCtrlMng::ParamText(const REMOTE_FIELD& field, QString* text, bool full, TextMode mode, REMOTE_FIELD* out)
{
    PRM_INFO info;
    if (!m_map || !m_map->GetParamInfo(field.format, field.address, &info) || info.size > kValueBytes)
        return false;
    REMOTE_FIELD result = field;
    std::array<uint8_t, kValueBytes> decoded{};
    // The initial mode delivers the value alone: the text stays untouched and special kinds are
    // not consulted.
    if (mode == kTextInitial) {
        uint8_t* data = nullptr;
        int size = 0;
        // The stored size must equal the parameter's size, because the value is built from
        // info.size decoded bytes.
        if (!m_map->GetParamOffset(field.format, field.address, &data, &size) || size != info.size ||
            !m_map->DecodeParam(field.format, field.address, data, decoded.data()))
            return false;
        result.value = BytesToValue(info.size, decoded.data());
        result.valid = true;
        *out = result;
        return true;
    }
    std::array<uint8_t, kValueBytes> bytes{};
    if (m_map->ReadParamBytes(field.format, field.address, bytes.data()) < 1)
        return false;
    QString t;
    bool handled = false;
    if (!SpecialText(result, &t, full, &handled))
        return false;
    if (!handled) {
        // Applied to the raw bytes before decoding, so the link affects both the value and the
        // text.
        if (info.initLink != -1)
            m_map->ApplyInitLink(field.format, field.address, bytes.data(), info.size, info.initLink);
        if (!m_map->DecodeParam(field.format, field.address, bytes.data(), decoded.data()))
            return false;
        result.value = BytesToValue(info.size, decoded.data());
        // A value without a text of its own is shown as its number, so 64 becomes "64".
        if (!m_map->GetValueText(field.format, field.address, decoded.data(), &t) || t.isEmpty())
            t = QString::number(result.value);
        // A display style of -1 marks the field invalid, though value and text are still handed
        // back.
        result.valid = info.dispStyle != -1;
    }
    *text = full ? t : t.left(CLcdDisplay::kSegmentText);
    *out = result;
    return true;
}

bool CRemoteCtrlMng::PlainValue(const REMOTE_FIELD& field, TextMode mode, int* value)
{
    REMOTE_FIELD plain = field;
    // SpecialText calls this for the category kind; with that kind left in place, ParamText would
    // lead back into SpecialText without end.
    plain.kind = 0;
    REMOTE_FIELD read;
    QString text;
    if (!ParamText(plain, &text, true, mode, &read))
        return false;
    *value = read.value;
    return true;
}

// Returns true on every path; it is the handled flag that tells ParamText whether to use this text
// or go on with the ordinary one.
bool CRemoteCtrlMng::SpecialText(REMOTE_FIELD& field, QString* text, bool full, bool* handled)
{
    // The kind is in the upper 16 bits and its number in the lower: 0x00020005 is kind 2 with
    // number 5.
    const uint32_t kind = field.kind >> 16;
    const int n = int(field.kind & 0xFFFF);
    const auto at = [&](int position, uint8_t* value) {
        return m_map->ReadParamBytesAt(field.format, field.address, value, position) >= 1;
    };
    if (kind == kKindCategory) {
        int value = 0;
        if (n < 0 || n >= kCategoryTypes || !PlainValue(field, kTextCurrent, &value))
            return true;
        for (const PARAM_SELECT_CATEGORY_DATA& row : m_d.categories[n]) {
            // Both limits belong to the row, and the first row that fits wins. A value of 19 fits
            // a row from 10 to 19; with no fitting row the ordinary text is used.
            if (row.low <= value && value <= row.high) {
                *text = QString::fromLatin1(full ? row.longName : row.shortName) + m_map->GetDispListText(row.list, value);
                field.value = value;
                field.valid = true;
                *handled = true;
                return true;
            }
        }
        return true;
    }
    if (kind == kKindAssigned) {
        bool holds = false;
        for (int i = 0; i < kAssignPositions; ++i) {
            uint8_t slot = 0;
            // One position holding the number is enough. A position that cannot be read counts as
            // not holding it, and reading stops at the first hit.
            holds = holds || (at(i, &slot) && slot == n);
        }
        field.value = holds ? 1 : 0;
    } else if (kind == kKindPartAssign) {
        field.value = m_map->IsPartAssigned(n) ? 1 : 0;
    } else if (kind == kKindVoice || kind == kKindBank) {
        uint8_t select[3] = {0, 0, 0};
        // The third byte is read for a voice only, as a bank is named by the first two. Without a
        // bank list or a readable byte the field falls back to its ordinary text.
        if (!m_banks || !at(0, &select[0]) || !at(1, &select[1]) || (kind == kKindVoice && !at(2, &select[2])))
            return true;
        QString name;
        int row = 0;
        if (kind == kKindVoice && !m_banks->GetVoiceName(select[0], select[1], select[2], &name))
            return true;
        if (kind == kKindBank)
            m_banks->GetBankName(select[0], select[1], &name, &row);
        *text = name;
        // The value of a voice field is its third byte, while a bank field carries the row that
        // the bank lookup returned.
        field.value = kind == kKindVoice ? select[2] : row;
        field.valid = true;
        *handled = true;
        return true;
    } else if (kind == kKindGuarded) {
        // Handled with an invalid, empty result when the guard fails, which makes the display show
        // the fill; otherwise the ordinary text applies.
        if (!GuardInvalid(field))
            return true;
        field.valid = false;
        *text = QString();
        *handled = true;
        return true;
    } else {
        return true;
    }
    *text = QString::number(field.value);
    field.valid = true;
    *handled = true;
    return true;
}

QByteArray CRemoteCtrlMng::TreatedText(const FIELD_LINE& line, const REMOTE_FIELD& field, const QString& text) const
{
    QByteArray treated = text.toLatin1();
    int value = field.value;
    if (line.mask >= 0 && line.mask < int(m_d.masks.size())) {
        // The mask comes before the style, so style rows match 0 or 1 here. With mask 4 a value of
        // 6 gives 1 and a value of 3 gives 0, and the digit replaces the map's text.
        value = (uint32_t(value) & m_d.masks[size_t(line.mask)].value) ? 1 : 0;
        treated = QByteArray::number(value);
    }
    if (line.style >= 0 && line.style < int(m_d.styles.size()) && m_d.styles[size_t(line.style)]) {
        for (const DISP_STYLE& row : m_d.styles[size_t(line.style)]->rows) {
            bool ok = false;
            // Keys that are not decimal numbers are skipped. The loop does not stop at a match, so
            // the last matching row wins.
            if (row.key.toInt(&ok, 10) == value && ok)
                treated = row.text;
        }
    }
    return treated;
}

QByteArray CRemoteCtrlMng::FillText(int width) const
{
    // Type 1 fills with the definition's text, cut or padded to the field; other types repeat one
    // character across it.
    if (m_d.invalidType == 1)
        return Cut(m_d.fillText, width);
    return QByteArray(FieldLength(width), m_d.fillChar);
}

bool CRemoteCtrlMng::FieldText(const FIELD_LINE& line, bool name, QByteArray* out)
{
    // A fixed text needs no parameter. The test is for null, so a text that is present but empty
    // still gives a blank field.
    if (name && line.fixed && !line.text.isNull()) {
        *out = Cut(line.text, line.width);
        return true;
    }
    if (!name && line.variable && line.fixed && !line.text.isNull()) {
        *out = Cut(line.text, line.width);
        return true;
    }
    const REMOTE_FIELD field = FieldOf(line);
    if (name) {
        PRM_INFO info;
        if (!m_map->GetParamInfo(field.format, field.address, &info))
            return false;
        *out = info.dispStyle != -1 ? Cut(info.name.trimmed().toLatin1(), line.width) : FillText(line.width);
        return true;
    }
    REMOTE_FIELD read;
    QString text;
    // A false result makes DispWindow and DispWindowValues give up without sending a line.
    if (!ParamText(field, &text, true, kTextCurrent, &read))
        return false;
    if (!read.valid) {
        *out = FillText(line.width);
        return true;
    }
    QByteArray treated = TreatedText(line, read, text);
    // Decides whether the text is limited to one segment's characters even in a wider field:
    // variable fields by their fixed flag, others when they span a single segment.
    const bool cut = line.variable ? line.fixed : line.width == 1;
    if (cut)
        treated = treated.left(CLcdDisplay::kSegmentText);
    *out = Cut(treated, line.width);
    return true;
}

// Redraws one field in the lower line. The refresh is scheduled even if the parameter cannot be
// read, so the window is drawn again in any case.
void CRemoteCtrlMng::ShowField(const FIELD_LINE& line)
{
    REMOTE_FIELD read;
    QString text;
    if (ParamText(FieldOf(line), &text, true, kTextCurrent, &read)) {
        if (read.valid) {
            SendLcd(m_lcd.MakeLcdTextMsg(line.segment, CLcdDisplay::kLowerLine, TreatedText(line, read, text),
                                         line.width));
        } else {
            const QByteArray fill = FillText(line.width);
            SendLcd(m_lcd.MakeLcdPartMsg(line.segment, CLcdDisplay::kLowerLine, fill.constData(), int(fill.size())));
        }
    }
    ScheduleRefresh(kSurfaceRefreshWindow, -1);
    m_faderDisplay = false;
}
