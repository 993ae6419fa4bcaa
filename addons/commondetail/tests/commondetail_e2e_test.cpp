// The common-detail window through terla-host's parts in this process, on the loopback
// driver with terla-host's simulated rack behind "Loopback 1": the master strip opens it,
// and what a user chooses and types there reaches the rack with the device's own messages.
#include "addons/commondetail/commondetailieditorextensions.h"
#include "host/tests/rackendtoend.h"
#include "widgets/knob.h"
#include "widgets/onoffbutton.h"
#include "widgets/popup.h"
#include "widgets/popupitem.h"
#include "widgets/textslider.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>

namespace {

constexpr uint8_t Common = 0x36;
constexpr uint8_t ReverbInstance = 1;
constexpr uint8_t ReverbType = 0x00;

class CommonDetailEndToEnd : public RackEndToEnd {
protected:
    // Starts terla-host and opens the common-detail window with the master strip's button;
    // null when it did not show.
    CommonDetailIEditorExtensions* openFromTheMasterStrip()
    {
        QAbstractButton* detail = nullptr;
        if (!startProgram([&] {
                for (QWidget* widget : QApplication::allWidgets()) {
                    if (widget->objectName() == QLatin1String("DetailButton") && widget->parentWidget()
                        && widget->parentWidget()->objectName() == QLatin1String("BackGround")
                        && widget->isVisible())
                        detail = qobject_cast<QAbstractButton*>(widget);
                }
                return detail != nullptr;
            }))
            return nullptr;
        click(detail);
        CommonDetailIEditorExtensions* view = nullptr;
        waitFor([&] {
            for (QWidget* widget : QApplication::allWidgets()) {
                if (auto* found = dynamic_cast<CommonDetailIEditorExtensions*>(widget); found && found->isVisible()
                    && found->memAPI())
                    view = found;
            }
            return view != nullptr;
        });
        return view;
    }

    // Chooses the type of that name in the selector's grid, as a user does.
    static bool choose(CPopup* popup, const QString& type)
    {
        const int position = int(popup->labelList().indexOf(type));
        if (position < 0)
            return false;
        QTest::mousePress(popup, Qt::LeftButton, {}, QPoint(4, 4));
        CPopupItem* grid = popup->PopupItem();
        if (!grid || !grid->cell(position))
            return false;
        grid->cell(position)->click();
        return true;
    }

    static QString reverbParameterLabel(CommonDetailIEditorExtensions* view, int n)
    {
        auto* label = view->pageFrame(1)->findChild<QLabel*>(QStringLiteral("FCkCommonReverb/kRevParam%1").arg(n));
        return label ? label->text() : QStringLiteral("<missing>");
    }

    static QWidget* reverbParameterKnob(CommonDetailIEditorExtensions* view, int n)
    {
        const QString address = QStringLiteral("FCkCommonReverb/kRevParam%1").arg(n);
        for (CDial* knob : view->pageFrame(1)->findChildren<CDial*>()) {
            if (knob->namedAddress() == address)
                return knob;
        }
        return nullptr;
    }
};

TEST_F(CommonDetailEndToEnd, TheMasterStripsButtonOpensCommonDetail)
{
    CommonDetailIEditorExtensions* view = openFromTheMasterStrip();
    ASSERT_NE(view, nullptr);
    // The view sits in its scroll frame, the frame in the editor's workspace.
    QWidget* frame = view->parentWidget() ? view->parentWidget()->parentWidget() : nullptr;
    ASSERT_NE(qobject_cast<QScrollArea*>(frame), nullptr);
    EXPECT_EQ(frame->windowTitle(), "Common Detail ");
    EXPECT_EQ(view->pageStack()->currentIndex(), 0);
    EXPECT_EQ(quit(*m_program), 0);
}

// The control surface asks for window 17, page 3: the mixer opens the window, which shows
// the master EQ.
TEST_F(CommonDetailEndToEnd, TheSurfacesWindowRequestOpensItAtThePageAskedFor)
{
    m_program = start();
    ASSERT_NE(m_program, nullptr);
    IMemAPI* api = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* proxy = dynamic_cast<TMemProxy*>(widget); proxy && proxy->isConnected())
                api = proxy->memAPI();
        }
        return api != nullptr;
    }));
    ASSERT_TRUE(QMetaObject::invokeMethod(api->MAPI_qself(), "openGuiWindow", Q_ARG(int, 17), Q_ARG(int, 3),
                                          Q_ARG(int, -1)));
    CommonDetailIEditorExtensions* view = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* found = dynamic_cast<CommonDetailIEditorExtensions*>(widget); found && found->isVisible())
                view = found;
        }
        return view != nullptr && view->pageStack()->currentIndex() == 3;
    })) << (view ? view->pageStack()->currentIndex() : -1);
    EXPECT_TRUE(view->tabButton(3)->isChecked());
    EXPECT_EQ(quit(*m_program), 0);
}

// Spring first, which names other parameters than the rooms, then Room1: each choice sends
// the type's two bytes, and the parameters take the names of the type.
TEST_F(CommonDetailEndToEnd, ChoosingAReverbTypeSendsItsTwoBytesAndRelabelsTheParameters)
{
    CommonDetailIEditorExtensions* view = openFromTheMasterStrip();
    ASSERT_NE(view, nullptr);
    click(view->tabButton(1));
    ASSERT_EQ(view->pageStack()->currentIndex(), 1);
    CPopup* type = nullptr;
    for (CPopup* popup : view->pageFrame(1)->findChildren<CPopup*>())
        type = popup;
    ASSERT_NE(type, nullptr);
    midiLoopback().takeSent(RackPair);

    const struct {
        const char* type;
        QByteArray bytes;
        const char* parameter2;
        bool parameter5Shown;
    } choices[] = {
        {"Spring", QByteArray::fromHex("0500"), "Pre Delay", false},
        {"Room1", QByteArray::fromHex("0200"), "Diffusion", true},
    };
    for (const auto& c : choices) {
        ASSERT_TRUE(choose(type, QString::fromLatin1(c.type))) << c.type;
        const QList<QByteArray> sent = sentOnceDone([&] {
            return rack().editByte(Common, ReverbInstance, ReverbType) == uint8_t(c.bytes[0])
                   && rack().editByte(Common, ReverbInstance, ReverbType + 1) == uint8_t(c.bytes[1]);
        });
        EXPECT_EQ(sent, QList<QByteArray> {parameterChange(Common, ReverbInstance, ReverbType, c.bytes)}) << c.type;
        EXPECT_TRUE(waitFor([&] { return reverbParameterLabel(view, 2) == QLatin1String(c.parameter2); }))
            << c.type << ": " << reverbParameterLabel(view, 2).toStdString();
        ASSERT_NE(reverbParameterKnob(view, 5), nullptr);
        EXPECT_EQ(reverbParameterKnob(view, 5)->isVisible(), c.parameter5Shown) << c.type;
    }
    EXPECT_EQ(reverbParameterLabel(view, 5), "LPF Cutoff");
    EXPECT_EQ(quit(*m_program), 0);
}

TEST_F(CommonDetailEndToEnd, EnteringTheMultiNameWritesItsCharactersAndZeros)
{
    CommonDetailIEditorExtensions* view = openFromTheMasterStrip();
    ASSERT_NE(view, nullptr);
    click(view->tabButton(6));
    QLineEdit* editor = view->nameEditor();
    ASSERT_TRUE(editor->isVisible());
    midiLoopback().takeSent(RackPair);

    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Live Set"));
    QTest::keyClick(editor, Qt::Key_Return);

    const QByteArray expected("Live Set\0\0", 10);
    const QList<QByteArray> sent = sentOnceDone([&] {
        for (int i = 0; i < 10; ++i) {
            if (rack().editByte(Common, 0, uint8_t(i)) != uint8_t(expected[i]))
                return false;
        }
        return true;
    });
    // One parameter change per character that changed, each with its character; the space
    // of "Init Multi" stays where it was.
    QList<QByteArray> changes;
    for (int i = 0; i < 10; ++i) {
        if (i != 4)
            changes << parameterChange(Common, 0, uint8_t(i), expected.mid(i, 1));
    }
    for (const QByteArray& message : sent)
        EXPECT_TRUE(changes.contains(message) || message == parameterChange(Common, 0, 4, " "))
            << message.toHex().data();
    for (const QByteArray& change : changes)
        EXPECT_TRUE(sent.contains(change)) << change.toHex().data();
    EXPECT_EQ(view->multiName(), "Live Set");
    EXPECT_EQ(quit(*m_program), 0);
}

} // namespace
