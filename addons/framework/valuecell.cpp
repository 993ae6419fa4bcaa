// The value cell of the detail views.
#include "addons/framework/valuecell.h"

#include "utilities/imagehelpers.h"
#include "widgets/knob.h"
#include "widgets/textslider.h"

namespace {

// Text colour of the value slider. The knob has a paler focus colour of its own.
const QColor ValueText(0, 255, 255);
const QColor KnobFocus(155, 255, 255);

} // namespace

// Offsets are relative to the cell: an origin of (100, 50) puts the slider at (114, 77) and the
// knob at (129, 88), so the knob starts exactly where the 11-pixel-high slider ends. Both pointers
// are returned even when address is null.
ValueCell makeValueCell(QWidget* frame, const QPoint& origin, const char* address, int tableId)
{
    auto* slider = new CTextSlider(frame, nullptr);
    slider->setGeometry(origin.x() + 14, origin.y() + 27, 56, 11);
    QPalette palette = slider->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, ValueText);
    slider->setPalette(palette);
    slider->setFormatLabel(QStringLiteral("%3.2f"));
    slider->setRangeDiv(1);
    slider->setClickStepping(true);
    slider->setUseTableId(true);
    slider->setEnableFocusRect(true);

    auto* knob = new CDial(frame, nullptr);
    knob->setGeometry(origin.x() + 29, origin.y() + 38, 27, 27);
    knob->setTransparent(true);
    knob->setCursor(Qt::PointingHandCursor);
    knob->setRange(0, 127);
    knob->setCombinedImage(NS_Utilities::loadPixmap(QStringLiteral("terla_knob1states.png")));
    knob->setnSubImages(29);
    knob->setFocusColor(KnobFocus);

    // One name goes to both widgets, so text and knob stay on the same parameter. A null address
    // leaves both without a name and ignores tableId.
    if (address) {
        const QString name = QString::fromLatin1(address);
        slider->setNamedAddress(name);
        slider->setTableId(tableId);
        knob->setNamedAddress(name);
        knob->setTableId(tableId);
    }
    return {slider, knob};
}
