// Writes the editor's short manual, "Manual.pdf", with Qt's PDF writer: what the windows
// show, how to receive, transmit, open and save, the settings keys, and a picture of the
// mixer drawn from the editor's own images. Run at build time: makemanual <output file>.
#include "utilities/configkeys.h"
#include "widgets/images/imagegenerator.h"

#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

namespace {

// The mixer window as it opens: the panel, sixteen channel strips and the master strip.
QImage mixerPicture()
{
    // The panel image itself is the canvas, and later draws cover earlier ones, so each strip must
    // be painted before its knob and fader thumb.
    QImage picture = WidgetImages::makeImage(QStringLiteral("terla_MainMixerView.png"));
    QPainter painter(&picture);
    const QImage strip = WidgetImages::makeImage(QStringLiteral("terla_ChannelStrip.png"));
    // The knob image stacks its positions downwards in frames of 26 by 26 pixels. Row 14 * 26 =
    // 364 is the top of frame 14, counted from 0.
    const QImage knob = WidgetImages::makeImage(QStringLiteral("terla_knob1states.png")).copy(0, 14 * 26, 26, 26);
    const QImage thumb = WidgetImages::makeImage(QStringLiteral("terla_SliderKnob.png"));
    for (int part = 1; part <= 16; ++part) {
        // Strips stand 46 pixels apart: part 1 starts at x = 6 and part 16 at x = 696, which
        // leaves the master strip its place at 744.
        const int x = 46 * part - 40;
        painter.drawImage(x, 4, strip);
        painter.drawImage(x + 8, 120, knob);
        painter.drawImage(x + 13, 380, thumb);
    }
    painter.drawImage(744, 78, WidgetImages::makeImage(QStringLiteral("terla_MasterStrip.png")));
    // The return value is made before the locals are destroyed, so without this call the painter
    // would still be active on the image being returned.
    painter.end();
    return picture;
}

// Builds one list item per key, escaped here because the result goes into the manual's HTML as it
// is.
QString settingsKeys()
{
    // The list is kept by hand: a key added to ConfigKeys reaches the manual only when it is named
    // here too.
    const char* const keys[] = {ConfigKeys::ConsoleId, ConfigKeys::DumpTransmitInterval, ConfigKeys::VerticalDials,
                                ConfigKeys::InPort,    ConfigKeys::OutPort,              ConfigKeys::InRPort,
                                ConfigKeys::OutRPort,  ConfigKeys::MidiCh};
    QString rows;
    for (const char* key : keys)
        rows += QStringLiteral("<li><code>%1</code></li>").arg(ConfigKeys::key(key).toHtmlEscaped());
    return rows;
}

QString manualText()
{
    // The text is one literal whose single marker, %1, takes the settings list. Another percent
    // sign followed by a digit would be read as a marker as well.
    return QStringLiteral(
               "<h1>TERLA-RACK Layer Desk</h1>"
               "<p>The Layer Desk edits the multi setup of the TERLA-RACK, a 16-part rack tone generator: "
               "the voice, level, pan and effect sends of each part, the common effects and the arpeggiator. "
               "Every change is sent to the rack at once.</p>"
               "<h2>The windows</h2>"
               "<p><b>Part Mixer</b> (Windows menu, Ctrl+1): sixteen channel strips and the master strip. "
               "Each strip shows its part's voice, its knobs and its fader; EDIT opens the part's detail view.</p>"
               "<p><img src=\"mixer.png\" width=\"520\"></p>"
               "<p><b>Common detail</b> and <b>part detail</b> views hold the parameters the mixer does not show, "
               "page by page. The <b>toolbar</b> opens, saves, sets up, transmits and receives the multi and "
               "shows the mixer; its label names the current document and shows \"*\" while it has unsaved "
               "changes.</p>"
               "<h2>Receiving and transmitting</h2>"
               "<p>Choose the MIDI ports and the device number under Setup, Set&amp;up... "
               "Setup, Receive Multi Bulk (Ctrl+R) reads the whole multi from the rack; Transmit Multi Bulk "
               "(Ctrl+T) sends the editor's multi to it. Receive Voice Bulk and Transmit Voice Bulk do the "
               "same for the user voices.</p>"
               "<h2>Opening and saving</h2>"
               "<p>File, New starts from the initial multi. File, Open... (Ctrl+O) opens a Layer Desk file "
               "(.ld5, older .ld1); File, Import Voice... (Ctrl+I) takes the voices of a Tone Desk library "
               "(.td6). File, Save (Ctrl+S) writes the document under its name; Save As... asks for one and "
               "adds \".ld5\" when the name has no extension. Before New or Open the editor asks whether to "
               "save a changed document. A failed save leaves the old file as it was.</p>"
               "<h2>Settings</h2>"
               "<p>The editor keeps its settings under these keys:</p><ul>%1</ul>"
               "<p><code>VerticalDials</code> 1 makes the knobs follow up and down drags instead of circles.</p>"
               "<h2>Help</h2>"
               "<p>Help, Manual... (F1) opens this document; Help, About... shows the version.</p>")
        .arg(settingsKeys());
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is built, so this must come first.
    // The offscreen platform lets the tool run on a build machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // QGuiApplication takes argc by reference and removes the options it knows, so the count is
    // checked after it. A plain call with one output file leaves 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: makemanual <output file>\n");
        return 2;
    }
    QPdfWriter writer(QString::fromLocal8Bit(argv[1]));
    writer.setPageSize(QPageSize(QPageSize::A4));
    // The page size and resolution must be set before printing, because the layout is made for
    // them: A4 at 150 dpi is about 1240 by 1754 dots, margins included.
    writer.setResolution(150);
    writer.setTitle(QStringLiteral("TERLA-RACK Layer Desk Manual"));
    writer.setCreator(QStringLiteral("TERLA-RACK Layer Desk"));
    QTextDocument document;
    // The URL must equal the src of the img tag in the manual's text. The document then takes the
    // picture from memory, and no mixer.png has to exist on disk.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("mixer.png")), mixerPicture());
    document.setHtml(manualText());
    document.print(&writer);
    return 0;
}
