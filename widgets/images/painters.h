#pragma once
// The drawing of each kind of generated image, one combined strip at a time.
#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>

namespace WidgetImages {

// A knob strip of `steps` square cells of `diameter`, turning from -135 to +135 degrees;
// `centred` lights the value arc from the top (pan) instead of from the minimum.
QImage paintKnobStrip(int diameter, int steps, bool centred);
// A fader cap; `accent` colours its centre line.
QImage paintFaderThumb(const QSize& size, const QColor& accent);
// A button strip of `rows` cells: the faces named by `faces` ("lit", "unlit", "pressed",
// "disabled") in order, each with the label.
QImage paintButtonStrip(const QSize& cell, const QStringList& faces, const QString& label, const QColor& lamp);
// A tab button strip of three cells: selected, not selected, pressed.
QImage paintTabStrip(const QSize& cell, const QString& label);
// The voice header panel of a channel strip in three tints.
QImage paintHeaderStrip(const QSize& cell, int rows);
// The mixer's background panels: one channel strip, the master strip and the view.
QImage paintChannelStripPanel(const QSize& size);
QImage paintMasterStripPanel(const QSize& size);
QImage paintMixerViewPanel(const QSize& size);
// A part-detail page: a light plate titled at its top left, with a well and caption strip
// for each cell whose bit is set in `usedCells` (cell n is bit n, eight cells to a row);
// the wells of `wideCells` reach over the next cell.
QImage paintPartDetailPage(const QSize& size, const QString& title, uint32_t usedCells, uint32_t wideCells);
// The part-detail header behind the tab buttons, with the part number's display.
QImage paintPartDetailHeader(const QSize& size);

// The dialogs' pictures: a toolbar icon of a kind ("open", "save", "setup", "transmit",
// "receive", "mixer", "edit", "store", "compare", "monitor", "library", "import"; null for
// another), a feature badge with two lines of legend, and the application icon.
QImage paintToolbarIcon(const QSize& size, const QString& kind);
QImage paintBadge(const QSize& size, const QString& upper, const QString& lower, const QColor& accent);
QImage paintApplicationIcon(int side);

} // namespace WidgetImages
