// The part-detail view through terla-host's parts in this process, on the loopback driver
// with terla-host's simulated rack behind "Loopback 1": the mixer's strip opens its part's
// window, and that window's knobs reach the rack with the part's own messages.
#include "host/tests/rackendtoend.h"
#include "memapi/imemapi.h"
#include "utilities/iclientservices.h"
#include "utilities/windowkinds.h"

#include <QDial>
#include <QMenu>
#include <QScrollArea>

namespace {

// Part numbers in these addresses count from zero, so MixPart, part 2 and CutoffParameter name
// part 3's cutoff and travel as the bytes 37 02 17. Both defaults are the same 64, used as the
// value before the drag and for the neighbours that must not move.
constexpr uint8_t MixPart = 0x37;
constexpr uint8_t CutoffParameter = 0x17;
constexpr uint8_t ResonanceParameter = 0x18;
constexpr uint8_t DefaultCutoff = 64;
constexpr uint8_t DefaultResonance = 64;

// The helpers build on each other: openPartFeature() needs services(), which needs the EDIT button
// of strip 1, so startProgram() has to succeed before any of them is called. Those that search do
// so among all live widgets and poll through waitFor, because windows appear some time after the
// action that opens them.
class PartDetailEndToEnd : public RackEndToEnd {
protected:
    // The "EDIT" button of the mixer's strip whose pan is the part's.
    QAbstractButton* editButtonOfStrip(int part)
    {
        // Stays null when the wait runs out, so callers assert on the result. The wait also goes
        // on while a strip matches but has no button yet.
        QAbstractButton* found = nullptr;
        waitFor([&] {
            for (QWidget* widget : QApplication::allWidgets()) {
                if (widget->objectName() != QLatin1String("ChannelStrip"))
                    continue;
                auto* pan = widget->findChild<QDial*>(QStringLiteral("ChPan"));
                // The strip is recognised by the address its pan is bound to, not by its place in
                // the mixer, so the order of allWidgets() does not matter. The part counts from
                // zero: 2 finds strip 3.
                if (pan && boundTo(pan, MixPart, part, 0x0E) && widget->isVisible())
                    found = widget->findChild<QAbstractButton*>(QStringLiteral("DetailButton"));
            }
            return found != nullptr;
        });
        return found;
    }

    // The shown view window of that title.
    QScrollArea* shownWindow(const QString& title)
    {
        QScrollArea* found = nullptr;
        waitFor([&] {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* frame = qobject_cast<QScrollArea*>(widget);
                // The title must match in full, and a hidden window of the same title does not
                // count, so a closed window is not reported as shown.
                if (frame && frame->windowTitle() == title && frame->isVisible())
                    found = frame;
            }
            return found != nullptr;
        });
        return found;
    }

    // The shell's client services, through the memory API of the mixer's controls.
    IClientServices* services()
    {
        QAbstractButton* edit = editButtonOfStrip(0);
        // Any pan of the mixer window will do here, since only its memory API is wanted and not
        // its part.
        auto* pan = edit ? edit->window()->findChild<QDial*>(QStringLiteral("ChPan")) : nullptr;
        // The knob's QDial type says nothing of TMemProxy, so the cast is checked at run time. A
        // null pan casts to null, which lets every earlier failure end in the one null return
        // below.
        auto* proxy = dynamic_cast<TMemProxy*>(pan);
        return proxy && proxy->memAPI() ? proxy->memAPI()->MAPI_cs() : nullptr;
    }
    // Takes the feature number as the add-on counts it, from 1 to 32. services() is dereferenced
    // unchecked, so a test asserts that it is non-null before the first call.
    QWidget* openPartFeature(int feature)
    {
        QWidget* window = nullptr;
        services()->UI_openFeature(&PartDetailWindowKind, feature, &window, nullptr, true);
        return window;
    }
};

TEST_F(PartDetailEndToEnd, Strip3sEditOpensPart3sWindowWhoseCutoffKnobDrivesPart3sCutoff)
{
    ASSERT_TRUE(startProgram());
    // Index 2 is strip 3, whose window carries the one-based number in its title.
    QAbstractButton* edit = editButtonOfStrip(2);
    ASSERT_NE(edit, nullptr) << "the mixer opened with the page";
    click(edit);
    QScrollArea* window = shownWindow(QStringLiteral("Part Detail 3"));
    ASSERT_NE(window, nullptr) << "strip 3's EDIT opened part 3's window";

    // Tabs are named from zero, so Tab4 is the fifth one, the filter page.
    auto* filterTab = window->findChild<QAbstractButton*>(QStringLiteral("Tab4"));
    ASSERT_NE(filterTab, nullptr);
    click(filterTab);
    QDial* cutoff = nullptr;
    // The window holds the knobs of its other pages too, so the cutoff is picked out by its bound
    // address; whether its page is the one showing is checked separately below.
    for (QDial* knob : window->findChildren<QDial*>()) {
        if (boundTo(knob, MixPart, 2, CutoffParameter))
            cutoff = knob;
    }
    ASSERT_NE(cutoff, nullptr) << "the window's cutoff knob is part 3's";
    ASSERT_TRUE(waitFor([&] { return cutoff->isVisible(); })) << "the filter page shows";
    // Pins the starting value, so that a match with the knob's new value later can only come from
    // the drag.
    ASSERT_EQ(rack().editByte(MixPart, 2, CutoffParameter), DefaultCutoff);
    // Takes away what was sent while the program and the window opened; the loop below demands
    // that each remaining message is a cutoff change.
    midiLoopback().takeSent(RackPair);

    // A drag from the knob's left over its top turns the cutoff up, whether the knobs
    // follow the pointer round or up and down.
    const int before = cutoff->value();
    const QPoint centre = cutoff->rect().center();
    QTest::mousePress(cutoff, Qt::LeftButton, {}, centre + QPoint(-10, 0));
    // Widget y grows downwards, so negative steps go up. From the press at (-10, 0) to the last
    // point at (8, -14) the pointer moves 18 pixels right and 14 up.
    for (const QPoint& step : {QPoint(-7, -8), QPoint(0, -12), QPoint(8, -14)})
        dragTo(cutoff, centre + step);
    QTest::mouseRelease(cutoff, Qt::LeftButton, {}, centre + QPoint(8, -14));
    // The test fixes only the direction of the change. How far the drag turns the knob is left
    // open, and the rack is compared with whatever value the knob reached.
    const int after = cutoff->value();
    ASSERT_GT(after, before);

    // The change travels through the driver to the rack, so the rack's byte is polled instead of
    // read once.
    EXPECT_TRUE(waitFor([&] { return rack().editByte(MixPart, 2, CutoffParameter) == uint8_t(after); }))
        << int(rack().editByte(MixPart, 2, CutoffParameter).value_or(0));
    const QList<QByteArray> sent = sentSystemExclusive();
    ASSERT_FALSE(sent.isEmpty());
    // Every message is part 3's cutoff: F0 7D 10 5A 37 02 17 ...
    const QByteArray cutoffChange = QByteArray::fromHex("f07d105a370217");
    for (const QByteArray& message : sent)
        EXPECT_EQ(message.left(7), cutoffChange) << message.toHex().data();
    // The first seven bytes are the header and address, so index 7 is the value. Only the last
    // message must equal the final knob value, because a drag may send the values it passes
    // through.
    EXPECT_EQ(uint8_t(sent.last().at(7)), uint8_t(after)) << sent.last().toHex().data();
    // Zero-based again: the parts on both sides of part 3, the first and the last. Together with
    // part 3's resonance, the parameter next to the cutoff, they show that neither the part nor
    // the parameter byte slipped.
    for (int part : {0, 1, 3, 15})
        EXPECT_EQ(rack().editByte(MixPart, part, CutoffParameter), DefaultCutoff) << "part " << part + 1;
    EXPECT_EQ(rack().editByte(MixPart, 2, ResonanceParameter), DefaultResonance);

    EXPECT_EQ(quit(*m_program), 0);
}

TEST_F(PartDetailEndToEnd, TheWindowsMenuHoldsAPartDetailPopupWithTheSixteenParts)
{
    ASSERT_TRUE(startProgram());
    QMenu* popup = nullptr;
    waitFor([&] {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* menu = qobject_cast<QMenu*>(widget);
            // The title is compared in full, including its trailing space.
            if (menu && menu->title() == QLatin1String("Part Detail "))
                popup = menu;
        }
        return popup != nullptr;
    });
    ASSERT_NE(popup, nullptr);
    QStringList items;
    for (QAction* action : popup->actions()) {
        if (!action->isSeparator())
            items << action->text();
    }
    QStringList expected;
    for (int part = 1; part <= 16; ++part)
        expected << QStringLiteral("Part %1").arg(part);
    // Joined into one string, a mismatch prints both whole lists, and order and count are checked
    // along with the names.
    EXPECT_EQ(items.join(", ").toStdString(), expected.join(", ").toStdString());
    bool inWindowsMenu = false;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* menu = qobject_cast<QMenu*>(widget);
        // A submenu belongs to a menu when that menu's actions include the submenu's menuAction().
        if (menu && menu->title() == QLatin1String("&Windows") && menu->actions().contains(popup->menuAction()))
            inWindowsMenu = true;
    }
    EXPECT_TRUE(inWindowsMenu);

    // Its last item opens part 16's window.
    popup->actions().last()->trigger();
    EXPECT_NE(shownWindow(QStringLiteral("Part Detail 16")), nullptr);

    EXPECT_EQ(quit(*m_program), 0);
}

// Features 1 to 16 and 17 to 32 open the same part's window; the second kind first closes
// the other part windows.
TEST_F(PartDetailEndToEnd, AnExclusiveFeatureOpensItsPartsWindowAloneAndTheMenuOneBesideOthers)
{
    ASSERT_TRUE(startProgram());
    // openPartFeature() calls straight through this pointer.
    ASSERT_NE(services(), nullptr);
    openPartFeature(3);
    QScrollArea* third = shownWindow(QStringLiteral("Part Detail 3"));
    ASSERT_NE(third, nullptr);
    openPartFeature(5);
    QScrollArea* fifth = shownWindow(QStringLiteral("Part Detail 5"));
    ASSERT_NE(fifth, nullptr);
    EXPECT_TRUE(third->isVisible()) << "a menu feature closes no other part window";

    openPartFeature(21);
    // 21 - 16 = 5. Getting the same pointer back shows that the open window was reused and not
    // replaced by a second one with the same title.
    EXPECT_EQ(shownWindow(QStringLiteral("Part Detail 5")), fifth) << "feature 21 is part 5's window";
    // Looks for a visible window by title instead of asking the earlier pointer, so the check
    // holds whether closing hides the window or deletes it.
    EXPECT_TRUE(waitFor([&] {
        for (QWidget* widget : QApplication::allWidgets()) {
            if (widget->windowTitle() == QLatin1String("Part Detail 3") && widget->isVisible())
                return false;
        }
        return true;
    })) << "the exclusive feature closed part 3's window";

    EXPECT_EQ(quit(*m_program), 0);
}

} // namespace
