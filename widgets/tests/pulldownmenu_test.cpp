/*
 * Checks a button with a menu whose items stand for the values of a parameter. The fixture gives
 * the parameter a lowest value of 2, and an item writes its given position plus that offset, also
 * when the menu shows the items sorted. Tests trigger the menu's actions directly, without opening
 * the menu, and look at the model's writes, the check marks and the selected item. The last two
 * cover the image mode and the mouse press that opens the menu.
 */
#include "widgets/pulldownmenu.h"

#include "widgetfixture.h"

#include <QSignalSpy>

namespace {

constexpr int Element = 8;
constexpr int Parameter = 3;

class PullDown : public WidgetTest {
protected:
    PullDown()
    {
        model->define(Element, Parameter, {2, 20, 2, -1});
        // The stored 2 equals the offset, so a bound menu starts at given position 0.
        model->store(Element, Parameter, 0, 2);
        menu->setNamedAddress(QStringLiteral("8/3"));
        menu->setGeometry(10, 10, 60, 16);
        window.show();
    }
    QStringList menuTexts() const
    {
        QStringList texts;
        for (QAction* action : menu->menu()->actions())
            texts << action->text();
        return texts;
    }
    // Gives the first action with this text, or null. Equal texts must be reached by index
    // instead.
    QAction* action(const QString& text) const
    {
        for (QAction* a : menu->menu()->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    QStringList checked() const
    {
        QStringList texts;
        for (QAction* a : menu->menu()->actions())
            if (a->isChecked())
                texts << a->text();
        return texts;
    }

    CPullDownMenu* menu = new CPullDownMenu(&window, "pulldown");
};

TEST_F(PullDown, AmpersandsAreShownAsTheyAre)
{
    menu->setMenuItemList(QStringLiteral("A&B;XY"));
    // In the text of an action a single ampersand marks a shortcut letter, so it is doubled for
    // the menu and turned back into one by menuItemList().
    EXPECT_EQ(menuTexts(), (QStringList{"A&&B", "XY"}));
    EXPECT_EQ(menu->menuItemList(), QStringLiteral("A&B;XY"));
    EXPECT_EQ(menu->selectedItem(), 0);
}

TEST_F(PullDown, SortedItemsWriteTheirGivenPosition)
{
    bindWindow();
    menu->setSorted(true);
    menu->setMenuItemList(QStringLiteral("10;2;1"));
    // Sorted by number, not as text, which would put 10 before 2. The given positions are 0 for
    // 10, 1 for 2 and 2 for 1, so choosing 1 writes 4 and choosing 10 writes 2.
    EXPECT_EQ(menuTexts(), (QStringList{"1", "2", "10"}));
    EXPECT_EQ(menu->valueOffset(), 2);
    EXPECT_EQ(menu->selectedItem(), 2) << "the value 2 is the given position 0, the 10";
    model->writes.clear();
    action(QStringLiteral("1"))->trigger();
    ASSERT_EQ(model->writes.size(), 1u);
    EXPECT_EQ(model->writes[0].value, 2 + 2);
    action(QStringLiteral("10"))->trigger();
    ASSERT_EQ(model->writes.size(), 2u);
    EXPECT_EQ(model->writes[1].value, 0 + 2);
    EXPECT_EQ(model->writes[1].mode, 1);
}

TEST_F(PullDown, ChoosingTheSelectedItemWritesAndEmitsNothing)
{
    bindWindow();
    menu->setMenuItemList(QStringLiteral("a;b;c"));
    QSignalSpy changed(menu, &CPullDownMenu::valueChanged);
    model->writes.clear();
    action(QStringLiteral("b"))->trigger();
    // Triggering a checkable action again can flip its mark off, so b must still be the checked
    // one afterwards.
    action(QStringLiteral("b"))->trigger();
    EXPECT_EQ(model->writes.size(), 1u);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(checked(), QStringList{"b"});
    menu->setWantCheck(false);
    EXPECT_TRUE(checked().isEmpty());
}

TEST_F(PullDown, EqualTextsAreTwoChoicesAndUnmatchedOnesWriteNothing)
{
    bindWindow();
    menu->setSorted(true);
    menu->setMenuItemList(QStringLiteral("5;5;07"));
    model->writes.clear();
    // Taken by index, because a search for "5" would give the first action both times.
    const QList<QAction*> actions = menu->menu()->actions();
    ASSERT_EQ(actions.size(), 3);
    actions[1]->trigger();
    actions[0]->trigger();
    ASSERT_EQ(model->writes.size(), 2u);
    EXPECT_EQ(model->writes[0].value - model->writes[1].value, 1) << "the two 5s write their own positions";
    actions[2]->trigger(); // 07 finds no sorted text: position -1
    EXPECT_EQ(model->writes.size(), 2u);
    EXPECT_EQ(menu->selectedItem(), -1);
}

TEST_F(PullDown, FollowsTheModelAndARebindingTakesTheNewOffset)
{
    menu->setMenuItemList(QStringLiteral("a;b;c;d"));
    bindWindow();
    // The value 5 less the offset 2 selects position 3.
    changeInModel(Element, Parameter, 0, 5, [this] { return menu->selectedItem() == 3; });
    model->writes.clear();
    // The lowest value drops to 0 before the second binding. Item d at position 3 then writes 3;
    // the old offset would have made it 5.
    model->define(Element, Parameter, {0, 20, 0, -1});
    model->store(Element, Parameter, 0, 1);
    bindWindow();
    EXPECT_EQ(menu->valueOffset(), 0);
    EXPECT_EQ(menu->selectedItem(), 1);
    action(QStringLiteral("d"))->trigger();
    ASSERT_EQ(model->writes.size(), 1u);
    EXPECT_EQ(model->writes[0].value, 3);
}

TEST_F(PullDown, ImageModeCyclesItsRows)
{
    QPixmap rows(20, 40);
    rows.fill(Qt::darkGray);
    menu->setCombinedImage(rows);
    // Four rows in 40 pixels make cells 10 high, and the widget takes that size.
    menu->setnSubImages(4);
    EXPECT_EQ(menu->size(), QSize(20, 10));
    std::vector<int> seen;
    // Five toggles go past the last row: after 3 the index returns to 0.
    for (int i = 0; i < 5; ++i) {
        menu->toggleImage();
        seen.push_back(menu->imageIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));
}

TEST_F(PullDown, ALeftPressOpensTheMenu)
{
    menu->setMenuItemList(QStringLiteral("a;b"));
    press(menu, QPoint(3, 3), Qt::RightButton);
    EXPECT_FALSE(menu->menu()->isVisible());
    press(menu, QPoint(3, 3));
    EXPECT_TRUE(menu->menu()->isVisible());
    // An open popup menu takes the mouse input, so it is closed before the fixture goes away.
    menu->menu()->hide();
}

} // namespace
