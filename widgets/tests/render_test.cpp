// Renders every control bound to the test model in a few states into PNG files under the
// build folder, one file per control and state and one sheet of all, for looking at.
#include "widgets/fader.h"
#include "widgets/images/imagegenerator.h"
#include "widgets/knob.h"
#include "widgets/labeldisplay.h"
#include "widgets/nameeditor.h"
#include "widgets/onoffbutton.h"
#include "widgets/popup.h"
#include "widgets/popupitem.h"
#include "widgets/pulldownmenu.h"
#include "widgets/radiobutton.h"
#include "widgets/statedisplay.h"
#include "widgets/textslider.h"
#include "widgetfixture.h"

#include <QDir>
#include <QPainter>

#include <functional>

namespace {

const QColor Panel(24, 26, 31);
const QColor Focus(155, 255, 255);
constexpr int Zoom = 3;

// A QPixmap needs a running GUI application, so this is called from the test body and not for a
// static constant.
QPixmap generated(const char* name) { return QPixmap::fromImage(WidgetImages::makeImage(QString::fromLatin1(name))); }

// A fader slot to sit under the thumb.
QPixmap faderTrack(const QSize& size)
{
    QPixmap track(size);
    track.fill(Panel);
    QPainter painter(&track);
    // The groove is 4 pixels wide around the middle. A track of 20 by 132 gets it at x 8 to 11 and
    // y 4 to 127, with the lighter edge beside it at x 12.
    painter.fillRect(size.width() / 2 - 2, 4, 4, size.height() - 8, QColor(6, 6, 8));
    painter.setPen(QColor(70, 74, 82));
    painter.drawLine(size.width() / 2 + 2, 4, size.width() / 2 + 2, size.height() - 5);
    // Tick marks at the left edge, 12 pixels apart; a height of 132 gives them from y 8 to y 116.
    for (int y = 8; y < size.height() - 8; y += 12)
        painter.drawLine(1, y, 4, y);
    return track;
}

// One picture of a control. Control and state together form the file name, so a repeated pair
// would overwrite the earlier file. Shots of one control must follow each other, because a change
// of the control starts a new row on the sheet.
struct Shot {
    QString control;
    QString state;
    QImage image;
};

class Render : public WidgetTest {
protected:
    Render()
    {
        QPalette dark = window.palette();
        dark.setColor(QPalette::Window, Panel);
        dark.setColor(QPalette::WindowText, QColor(0, 255, 255));
        dark.setColor(QPalette::Button, QColor(12, 12, 14));
        // The controls are created later as children of the window and inherit these colours where
        // they set none of their own.
        window.setPalette(dark);
        window.setAutoFillBackground(true);
        window.resize(400, 300);
        // Parameters 0 to 11 of element 1 all run from 0 to 127 with the default 64; the controls
        // below use 0 to 9.
        for (int p = 0; p < 12; ++p)
            model->define(1, p, {0, 127, 64, -1});
        // The popup below refers to this list by its number 3.
        model->setStringList(3, {QStringLiteral("Hall"), QStringLiteral("Room"), QStringLiteral("Plate")});
        window.show();
    }

    // Shoots the control in the states: idle at a middle value, focused, greyed, at the
    // minimum and at the maximum.
    void shootStates(const QString& control, QWidget* w, int parameter, int middle)
    {
        w->show();
        // The two ends match the range defined in the constructor. The middle value comes from the
        // caller, since a control that tells few values apart needs another one than a knob.
        const struct {
            const char* state;
            int value;
            bool focused, enabled;
        } states[] = {
            {"idle", middle, false, true}, {"focused", middle, true, true}, {"greyed", middle, false, false},
            {"minimum", 0, false, true},   {"maximum", 127, false, true},
        };
        for (const auto& s : states) {
            // The value is stored before the binding, whose refresh then brings it to the control.
            // The whole window is bound again for each state.
            model->store(1, parameter, 0, s.value);
            bindWindow();
            w->setEnabled(s.enabled);
            // Without moving the focus to the window, the shots after the focused one could still
            // show the focus.
            if (s.focused)
                focus(w);
            else
                window.setFocus();
            shoot(control, QString::fromLatin1(s.state), w);
        }
        w->setEnabled(true);
    }

    void shoot(const QString& control, const QString& state, QWidget* w)
    {
        w->show();
        QImage image(w->size(), QImage::Format_ARGB32);
        // Parts of the control that are transparent in the grab show the panel colour.
        image.fill(Panel);
        {
            // The inner block ends the painter before the image is copied into the list.
            QPainter painter(&image);
            painter.drawPixmap(0, 0, w->grab());
        }
        shots.push_back({control, state, image});
    }

    // Works in two passes over the shots: the first saves the single files and adds up the size of
    // the sheet, the second places the enlarged pictures. A failed assertion leaves this function
    // but not the calling test, which goes on with its own checks.
    void writeAll()
    {
        // The macro has to be a string literal, as the compiler joins it with the folder name. An
        // existing folder is no error for mkpath().
        const QString folder = QStringLiteral(TERLA_RENDER_DIR "/controls");
        QDir().mkpath(folder);
        // The height starts with a margin of 8. Two rows of 60 and 90 pixels give 8 + 8 + 68 + 98
        // = 182, while the second pass ends the lower row at 166.
        int sheetWidth = 0, sheetHeight = 8;
        QString last;
        int rowWidth = 0, rowHeight = 0;
        for (const Shot& s : shots) {
            ASSERT_TRUE(s.image.save(folder + QStringLiteral("/%1-%2.png").arg(s.control, s.state)));
            // The first shot differs from the empty name, so it opens a row too, with a finished
            // row height of 0.
            if (s.control != last) {
                sheetHeight += rowHeight + 8;
                rowWidth = rowHeight = 0;
                last = s.control;
            }
            // Five shots 20 pixels wide take 5 * (60 + 8) = 340, and the left margin makes the
            // sheet at least 348 wide.
            rowWidth += s.image.width() * Zoom + 8;
            rowHeight = std::max(rowHeight, s.image.height() * Zoom);
            sheetWidth = std::max(sheetWidth, rowWidth + 8);
        }
        // No further control follows to close the last row, so its height is added here.
        sheetHeight += rowHeight + 8;
        QImage sheet(sheetWidth, sheetHeight, QImage::Format_ARGB32);
        sheet.fill(QColor(60, 62, 68));
        QPainter painter(&sheet);
        int x = 8, y = 0;
        rowHeight = 0;
        // Forgetting the last control makes the second pass open its first row at y 8, even if
        // there is one control in all.
        last.clear();
        for (const Shot& s : shots) {
            if (s.control != last) {
                y += rowHeight + 8;
                x = 8;
                rowHeight = 0;
                last = s.control;
            }
            // The default scaling does not smooth, so each pixel becomes a clean square of 3 by 3.
            const QImage big = s.image.scaled(s.image.size() * Zoom);
            painter.drawImage(x, y, big);
            x += big.width() + 8;
            rowHeight = std::max(rowHeight, big.height());
        }
        // The painter has to let go of the sheet before it is saved.
        painter.end();
        ASSERT_TRUE(sheet.save(folder + QStringLiteral("/sheet.png")));
    }

    std::vector<Shot> shots;
};

TEST_F(Render, EveryControlInItsStates)
{
    auto* knob = new CDial(&window, "knob");
    knob->setCombinedImage(generated("terla_knob1states.png"));
    knob->setnSubImages(29);
    knob->setFocusColor(Focus);
    knob->setNamedAddress(QStringLiteral("1/0"));
    knob->move(10, 10);

    auto* pan = new CDial(&window, "pan");
    pan->setCombinedImage(generated("terla_knob2states.png"));
    pan->setnSubImages(29);
    pan->setFocusColor(Focus);
    pan->setNamedAddress(QStringLiteral("1/1"));
    pan->move(50, 10);

    auto* fader = new CFader(&window, "fader");
    fader->setThumbImage(generated("terla_SliderKnob.png"));
    fader->setFlipValues(true);
    fader->setFocusColor(Focus);
    fader->setGeometry(100, 10, 20, 132);
    // The track is made in the size given to the fader above, so it fills it without scaling.
    fader->setPixmap(faderTrack(QSize(20, 132)));
    fader->setNamedAddress(QStringLiteral("1/2"));

    auto* mute = new COnOffButton(&window, "mute");
    mute->setCombinedImage(generated("terla_MuteBtn.png"));
    mute->setnSubImages(6);
    mute->setFocusColor(QColor(0, 0, 0));
    mute->setNamedAddress(QStringLiteral("1/3"));
    mute->move(130, 10);

    auto* tab = new COnOffButton(&window, "tab");
    tab->setCombinedImage(generated("terla_Com-1-TabBtn.png"));
    tab->setnSubImages(3);
    tab->setNamedAddress(QStringLiteral("1/4"));
    tab->move(170, 10);

    auto* popup = new CPopup(&window, "popup");
    popup->setTableId(3);
    popup->setFocusColor(Focus);
    popup->setGeometry(240, 10, 50, 14);
    popup->setNamedAddress(QStringLiteral("1/5"));

    auto* pulldown = new CPullDownMenu(&window, "pulldown");
    pulldown->setGeometry(240, 40, 50, 14);
    pulldown->setEnableFocusRect(true);
    pulldown->setNamedAddress(QStringLiteral("1/6"));

    auto* slider = new CTextSlider(&window, "textslider");
    slider->setGeometry(240, 70, 56, 11);
    slider->setFormatLabel(QStringLiteral("%3.2f"));
    slider->setRangeDiv(1);
    slider->setEnableFocusRect(true);
    slider->setGreyOnDisable(true);
    slider->setNamedAddress(QStringLiteral("1/7"));

    auto* state = new StateDisplayWidget(&window, "state");
    state->setCombinedImage(generated("terla_INS_EF.png"));
    state->setnSubImages(5);
    state->setBooleanLogic(true);
    // The value 127 picks row 1 and other values row 0, so the idle value 3 and the minimum share
    // a row and the maximum differs.
    state->setCmpValue(127);
    state->setNamedAddress(QStringLiteral("1/8"));
    state->move(130, 40);

    auto* radio = new CRadioButton(&window, "radio");
    radio->setOnValue(127);
    radio->setNamedAddress(QStringLiteral("1/9"));
    radio->setGeometry(130, 70, 20, 20);

    pulldown->setMenuItemList(QStringLiteral("Off;On"));

    shootStates(QStringLiteral("knob"), knob, 0, 64);
    shootStates(QStringLiteral("pan"), pan, 1, 100);
    shootStates(QStringLiteral("fader"), fader, 2, 200);
    shootStates(QStringLiteral("mute"), mute, 3, 1);
    shootStates(QStringLiteral("tab"), tab, 4, 1);
    shootStates(QStringLiteral("popup"), popup, 5, 1);
    shootStates(QStringLiteral("pulldown"), pulldown, 6, 1);
    shootStates(QStringLiteral("textslider"), slider, 7, 64);
    shootStates(QStringLiteral("state"), state, 8, 3);
    // The middle value is the button's own value, so it is on when idle, focused and greyed; at
    // the minimum it is off.
    shootStates(QStringLiteral("radio"), radio, 9, 127);

    // The label and the name editor get no address, so they are shot directly and not through
    // shootStates(), which sets a parameter.
    auto* label = new CLabelDisplay(&window, "label");
    label->setGeometry(240, 100, 80, 14);
    label->setFocusColor(Focus);
    label->setInverseColorOnFocus(true);
    label->setText(QStringLiteral("Grand Piano"));
    shoot(QStringLiteral("label"), QStringLiteral("idle"), label);
    label->show();
    focus(label);
    shoot(QStringLiteral("label"), QStringLiteral("focused"), label);
    label->setEnabled(false);
    shoot(QStringLiteral("label"), QStringLiteral("greyed"), label);

    auto* name = new CNameEditor(&window, "name");
    name->setGeometry(240, 130, 90, 18);
    name->setText(QStringLiteral("Strings 1"));
    shoot(QStringLiteral("name"), QStringLiteral("idle"), name);

    writeAll();
    // Ten controls in five states, three shots of the label and one of the name editor make 54.
    EXPECT_EQ(shots.size(), 10u * 5u + 3u + 1u);
    // The knob turns: its face at the minimum and at the maximum differ.
    EXPECT_NE(shots[3].image, shots[4].image);
}

} // namespace
