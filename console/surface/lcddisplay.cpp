/*
 * Builds the SysEx messages that write text on a two-line display and keeps a shadow of what each
 * line holds. Setup has to supply the segment addresses first; without segments the message
 * builders answer empty. A full message sends the whole shadow line, while a partial one sends a
 * single field and records it in the shadow. Text messages place the text in a blank-padded field,
 * widen it over neighbouring segments when needed, and go out as partial messages. The widths
 * reached are remembered per segment and line until they are reset.
 */
#include "console/surface/lcddisplay.h"

#include <algorithm>

namespace {

constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEnd = 0xF7;
constexpr uint8_t kDisplayCommand[] = {0x0E, 0x60};
constexpr int kMaxSegmentsOfText = 8;
constexpr int kLongestCountedText = 48;
// What the display shows for a character that a 7-bit data byte cannot carry.
constexpr char kSubstitute = '?';

// Works byte by byte and keeps the length, so columns worked out from the text's size still fit
// the result.
QByteArray SevenBit(const char* text, int length)
{
    QByteArray shown(text, length);
    for (char& c : shown) {
        if (uint8_t(c) > 0x7F)
            c = kSubstitute;
    }
    return shown;
}

// Segments a text needs: one for six characters and one more for each further seven.
int SegmentsNeeded(int length)
{
    // Longer texts ask for no segments, so they do not raise a stored width.
    if (length > kLongestCountedText)
        return 0;
    if (length <= CLcdDisplay::kSegmentText)
        return 1;
    // The division rounds up: 7 to 13 characters need two segments, 14 need three.
    const int more = (length - CLcdDisplay::kSegmentText + CLcdDisplay::kSegmentColumns - 1) /
                     CLcdDisplay::kSegmentColumns;
    return std::min(1 + more, kMaxSegmentsOfText);
}

}  // namespace

// The widths are cleared after the copy, so values that came in with the list do not count. The
// line shadows are left alone.
void CLcdDisplay::Setup(const std::vector<LCD_ADDR_LIST>& segments, uint8_t maker, uint8_t model)
{
    m_segments = segments;
    m_maker = maker;
    m_model = model;
    ResetSegmentWidths();
}

uint8_t CLcdDisplay::Address(int segment, int line) const
{
    const LCD_ADDR_LIST& s = m_segments[size_t(segment)];
    return line ? s.line1 : s.line0;
}

// The segment is not checked here; MakeLcdTextMsg does so before it takes the reference, through
// which it updates the stored width.
int& CLcdDisplay::Width(int segment, int line)
{
    LCD_ADDR_LIST& s = m_segments[size_t(segment)];
    return line ? s.width1 : s.width0;
}

int CLcdDisplay::StoredWidth(int segment, int line) const
{
    if (segment < 0 || segment >= SegmentCount())
        return 0;
    const LCD_ADDR_LIST& s = m_segments[size_t(segment)];
    return line ? s.width1 : s.width0;
}

void CLcdDisplay::ResetSegmentWidths()
{
    for (LCD_ADDR_LIST& s : m_segments)
        s.width0 = s.width1 = 0;
}

// Columns count from the first segment's address. The column moves left when a text of this length
// would pass the last segment's six characters: with eight segments seven apart, ten characters at
// segment 7 start at 49 + 6 - 10 = 45 instead of 49.
int CLcdDisplay::LcdColumn(int segment, int line, int length) const
{
    if (segment < 0 || segment >= SegmentCount())
        return 0;
    const int first = Address(0, line);
    const int last = Address(SegmentCount() - 1, line);
    const int column = std::min(Address(segment, line) - first, last - first + kSegmentText - length);
    return std::max(column, 0);
}

void CLcdDisplay::CopyToShadow(int line, int column, const char* text, int length)
{
    QByteArray& shadow = m_shadow[line ? 1 : 0];
    // Addresses come from the definition file: nothing is written past the line.
    const int n = std::min(length, kLineLength - column);
    if (column < 0 || n <= 0)
        return;
    std::copy(text, text + n, shadow.data() + column);
}

// These six bytes, one address byte, 55 characters and the end byte make the 63 bytes of a full
// message.
QByteArray CLcdDisplay::Header() const
{
    QByteArray header;
    header.append(char(kSysExStart));
    header.append(char(m_maker));
    header.append(char(0x10));
    header.append(char(m_model));
    header.append(reinterpret_cast<const char*>(kDisplayCommand), sizeof kDisplayCommand);
    return header;
}

QByteArray CLcdDisplay::MakeLcdMsg(int segment, int line, bool clear, const char* text, int length)
{
    if (!text || length < 1 || segment > SegmentCount() || SegmentCount() == 0)
        return {};
    // Clearing comes before the copy, so the line then holds the new text alone; without it the
    // rest of the line is kept and sent again.
    if (clear)
        m_shadow[line ? 1 : 0].fill(' ');
    const QByteArray shown = SevenBit(text, std::min(length, kLineLength));
    CopyToShadow(line, LcdColumn(segment, line, 0), shown.constData(), int(shown.size()));
    QByteArray message = Header();
    message.append(char(Address(0, line)));
    message.append(m_shadow[line ? 1 : 0]);
    message.append(char(kSysExEnd));
    return message;
}

QByteArray CLcdDisplay::MakeLcdPartMsg(int segment, int line, const char* text, int length)
{
    if (segment < 0 || segment >= SegmentCount() || length < 1 || !text)
        return {};
    length = std::min(length, kLineLength);
    const QByteArray shown = SevenBit(text, length);
    CopyToShadow(line, LcdColumn(segment, line, 0), shown.constData(), length);
    QByteArray message = Header();
    // The first segment has no separator on its left, so its field starts at its own address. A
    // segment at column 7 is sent from column 6.
    if (segment == 0) {
        message.append(char(Address(segment, line)));
    } else {
        // The blank before the field overwrites the separator of the segment to its left.
        message.append(char(Address(segment, line) - 1));
        message.append(' ');
    }
    message.append(shown);
    message.append(char(kSysExEnd));
    return message;
}

// The width counts segments and may be raised by the text or by an earlier, longer one.
QByteArray CLcdDisplay::MakeLcdTextMsg(int segment, int line, const QByteArray& text, int width)
{
    if (segment < 0 || segment >= SegmentCount())
        return {};
    const int count = SegmentCount();
    const int length = int(text.size());
    const int needed = SegmentsNeeded(length);
    int& stored = Width(segment, line);
    // A field of n segments shows 7n - 1 characters, since its last separator is not used: 6 for
    // one, 13 for two. The stored width only grows here, so a shorter text later still blanks what
    // the longer one left.
    if (width * kSegmentColumns - 1 < length)
        stored = std::max(stored, needed);
    const int start = LcdColumn(segment, line, 0);
    // This is the column where the text begins. It lies left of start only when the text had to
    // move away from the right edge.
    const int end = LcdColumn(segment, line, length);
    bool overflow = end < start;
    if (overflow)
        stored = std::max(stored, needed);
    const bool last = segment == count - 1;
    // The field's last segment is segment + stored - 1. Segment 6 with three segments would reach
    // number 8, which a display of eight does not have.
    if ((!last && stored + segment - 1 >= count) || (last && stored > 0))
        overflow = true;
    if (stored > 0)
        width = stored;
    int position = start;
    if (overflow) {
        // The field is moved left until it ends at the last segment. Ten characters at segment 7
        // of eight take two segments, so the field starts at segment 6.
        segment = std::max(count - width, 0);
        position = LcdColumn(segment, line, 0);
    }
    // Segment addresses come from the definition file: columns past the line send nothing.
    if (end >= kLineLength || position >= kLineLength)
        return {};
    QByteArray buffer(kLineLength, ' ');
    std::copy(text.constData(), text.constData() + std::min(length, kLineLength - end), buffer.data() + end);
    // In that example, with segments seven apart, the field covers columns 42 to 54: three blanks,
    // then the text from column 45.
    const int fieldLength = std::min(width * kSegmentColumns - 1, kLineLength - position);
    return MakeLcdPartMsg(segment, line, buffer.constData() + position, fieldLength);
}
