#pragma once
// The surface's two-line display: the line shadows, the stored field widths and the
// full-line and partial messages that write it.
#include "console/surface/surfacerecords.h"
#include "rack_xdk21_console_export.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

class RACK_XDK21_CONSOLE_EXPORT CLcdDisplay {
public:
    static constexpr int kLineLength = 55;
    static constexpr int kSegmentText = 6;  // characters of a segment; a separator follows
    static constexpr int kSegmentColumns = 7;
    static constexpr int kFullMessageLength = 63;
    // Line 1 is the upper line, line 0 the lower.
    static constexpr int kUpperLine = 1;
    static constexpr int kLowerLine = 0;

    void Setup(const std::vector<LCD_ADDR_LIST>& segments, uint8_t maker, uint8_t model);
    int SegmentCount() const { return int(m_segments.size()); }

    // Each answers the message, or an empty one when it cannot be built.
    QByteArray MakeLcdMsg(int segment, int line, bool clear, const char* text, int length);
    QByteArray MakeLcdPartMsg(int segment, int line, const char* text, int length);
    QByteArray MakeLcdTextMsg(int segment, int line, const QByteArray& text, int width);
    int LcdColumn(int segment, int line, int length) const;
    void ResetSegmentWidths();

    const QByteArray& Shadow(int line) const { return m_shadow[line ? 1 : 0]; }
    int StoredWidth(int segment, int line) const;

private:
    uint8_t Address(int segment, int line) const;
    int& Width(int segment, int line);
    void CopyToShadow(int line, int column, const char* text, int length);
    QByteArray Header() const;

    std::vector<LCD_ADDR_LIST> m_segments;
    uint8_t m_maker = 0;
    uint8_t m_model = 0;
    QByteArray m_shadow[2] = {QByteArray(kLineLength, ' '), QByteArray(kLineLength, ' ')};
};
