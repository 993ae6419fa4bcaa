/*
 * Checks that a double click on a label opens a feature's editor through the client services, and
 * when it must not. The fixture links a label, a proxy and a model that serves a recording stub,
 * so each test needs only an opener and a click. The stub counts the requests and hands out the
 * fixture's own window, on which the result is checked.
 */
#include "widgets/hotspotlabel.h"

#include "utilities/tests/absentservices.h"
#include "widgetfixture.h"

#include <QUuid>

namespace {

// The shell's services as far as opening a feature goes: hands out one window and
// remembers what was asked.
class OpeningServices : public AbsentServices {
public:
    // A missing id is recorded as a null QUuid. Without a window the call still counts as asked
    // but fails with E_FAIL.
    HRESULT UI_openFeature(const QUuid* addOnId, int featureId, QWidget** out, const RECT*, bool) override
    {
        ++opened;
        askedAddOn = addOnId ? *addOnId : QUuid();
        askedFeature = featureId;
        *out = window;
        return window ? S_OK : E_FAIL;
    }

    // Borrowed from the fixture, which owns the window.
    QWidget* window = nullptr;
    int opened = 0;
    QUuid askedAddOn;
    int askedFeature = 0;
};

// Makes the model's services replaceable during a test; null stands for a shell that offers none.
class ServingModel : public TestModel {
public:
    void serve(IClientServices* services) { clientServices_ = services; }
};

// {0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9}
const Z_GUID AddOn(0x0A1B2C3D, 0x4E5F, 0x4071, 0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0xF9);

class EditorOpenerTest : public WidgetTest {
protected:
    EditorOpenerTest()
    {
        serving->serve(&services);
        proxy.setMemAPI(serving.get());
        // With the opener's last argument of 1 this gives the channel 5 expected below.
        proxy.instance = 4;
        label->setHotSpot(QRect(0, 0, 30, 12));
        label->setGeometry(0, 0, 30, 12);
        services.window = &editor;
        window.show();
    }
    ApiPtr<ServingModel> serving{new ServingModel};
    OpeningServices services;
    RecordingProxy proxy;
    QWidget editor;
    CHotspotLabel* label = new CHotspotLabel(&window, "voice");
};

TEST_F(EditorOpenerTest, ADoubleClickOpensTheFeatureForTheChannel)
{
    // The button state of -1 lets a double click without modifiers through, where the next test
    // asks for Shift.
    new EditorOpener(label, &proxy, AddOn, 17, NS_Utilities::ButtonState(-1), 1);
    QTest::mouseDClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(services.opened, 1);
    EXPECT_EQ(services.askedAddOn, QUuid(QStringLiteral("{0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9}")));
    EXPECT_EQ(services.askedFeature, 17);
    EXPECT_EQ(editor.property("channel").toInt(), 5);
    EXPECT_TRUE(editor.isVisible());
}

TEST_F(EditorOpenerTest, OtherModifiersOrNoServicesOpenNothing)
{
    auto* opener = new EditorOpener(label, &proxy, AddOn, 2, NS_Utilities::ShiftButton, 0);
    QTest::mouseDClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(services.opened, 0);
    QTest::mouseDClick(label, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    EXPECT_EQ(services.opened, 1);
    serving->serve(nullptr);
    // Called directly with the matching modifier, so only the absent services can keep the count
    // at 1.
    opener->openAnEditor(NS_Utilities::ShiftButton);
    EXPECT_EQ(services.opened, 1);
}

} // namespace
