// The transfer dialogs as a user runs them: terla-host's parts in this process on the
// loopback driver, with terla-host's simulated rack behind "Loopback 1". Each dialog is
// run with the event loop going while the test plays the user.
#include "host/tests/rackendtoend.h"
#include "memapi/imemapi.h"
#include "simdevice/rackmemory.h"
#include "utilities/configkeys.h"
#include "utilities/dialogscript.h"
#include "utilities/iterlavoicedata.h"

#include <QAction>
#include <QComboBox>
#include <QDial>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <map>
#include <memory>

namespace {

// The same number is the high address byte in the rack's edit memory and the element in the
// editor's memory API, so both sides can be compared with it.
constexpr uint8_t MixPart = 0x37;
constexpr uint8_t VolumeParameter = 0x0D;
constexpr uint8_t PanParameter = 0x0E;
// Port pairs count from 0, so index 1 is the pair that the setup dialog lists as "Loopback 2".
constexpr int SecondPair = 1;
// Stored normal voices of the first user bank.
constexpr uint8_t NormalUser1 = 0x00;

using MultiImage = std::map<std::tuple<uint8_t, uint8_t, uint8_t>, uint8_t>;

// Every byte of the rack's multi blocks.
MultiImage multiOf(const SimulatedRack& rack)
{
    // Addresses for which the rack has no byte get no entry. Two images are therefore equal only
    // when the same addresses exist and each holds the same value.
    MultiImage image;
    for (const auto& [high, middle] : RackMemory::multiDumpBlocks()) {
        for (int low = 0; low < 0x80; ++low) {
            if (const auto byte = rack.editByte(high, middle, uint8_t(low)))
                image[{high, middle, uint8_t(low)}] = *byte;
        }
    }
    return image;
}

// Tests call startProgram() first, then whileShown() to lay down what the user will do, and only
// then open the dialog from the menu or by its keys. The scenario runs inside that opening call.
// Afterwards m_running, m_ended and m_boxes tell what happened.
class TransferEndToEnd : public RackEndToEnd {
protected:
    void TearDown() override
    {
        // The scenario may hold references to locals of a test body that has already returned, so
        // it has to go before quit() can open another dialog.
        m_script.reset();
        // A test that stopped early still closes the program.
        if (m_program && m_exitCode == -1)
            quit(*m_program);
    }

    // Starts terla-host; true once the mixer shows.
    bool startProgram()
    {
        // The readiness check also stores the memory API, so m_api may be used only after this has
        // returned true.
        return RackEndToEnd::startProgram(
            [this] { return (m_api = memAPIOf(shownControl<QDial>("ChPan", 0))) != nullptr; });
    }

    // A strip's pan knob once the mixer shows it, bound to the editor.
    QDial* pan(int part) { return control<QDial>("ChPan", part); }

    // Parameter comes before instance here, while the rack's setEditByte takes them the other way
    // round: setEditByte(MixPart, 5, VolumeParameter, 0x11) is read back with editorValue(MixPart,
    // VolumeParameter, 5).
    int editorValue(uint8_t element, uint8_t parameter, uint8_t instance)
    {
        return m_api->MAPI_getValue(element, parameter, instance, 0, nullptr);
    }

    // Answers the next modal run of the named dialog: the event loop runs while the scenario
    // plays the user; message boxes are recorded and answered with OK. Other dialogs (the preset
    // receive that start-up offers) are closed at once.
    void whileShown(const QString& name, std::function<void(QDialog*)> scenario)
    {
        // The old script must be gone before the new one is built. Assigning over it would destroy
        // it last, and it would then put back the handler it had replaced, over the new one.
        m_script.reset();
        m_script = std::make_unique<NS_Utilities::DialogScript>([this, name, scenario](const NS_Utilities::DialogRequest& r) {
            NS_Utilities::DialogAnswer answer;
            if (r.kind != NS_Utilities::DialogKind::ModalRun) {
                m_boxes.push_back(r.text);
                answer.result = QMessageBox::Ok;
                return answer;
            }
            // This return leaves m_running and m_ended alone, so they speak of the named dialog
            // only.
            if (r.dialog->objectName() != name)
                return NS_Utilities::defaultDialogAnswer(r);
            // The scenario may end with the dialog deleted. The guarded pointer is then null and
            // the run counts as rejected.
            QPointer<QDialog> dialog = r.dialog;
            // Cleared for each run before the signal is connected, so an earlier dialog's end
            // cannot pass for this one's.
            m_ended = false;
            m_running = true;
            QObject::connect(dialog, &QDialog::finished, dialog, [this] { m_ended = true; });
            scenario(dialog);
            answer.result = dialog ? dialog->result() : QDialog::Rejected;
            return answer;
        });
    }

    // Returns as soon as finished has been emitted, also when that happened before the call;
    // otherwise the event loop runs until it comes or the wait gives up.
    bool ended() { return waitFor([this] { return m_ended; }); }

    // The keys pressed in the editor's window, as a user does.
    void pressInTheEditor(const QKeySequence& keys)
    {
        // The editor's window is found through its visible menu bar. A failed ASSERT leaves only
        // this helper and not the test, which is why the tests assert m_running again after
        // calling it.
        QWidget* menuBar = nullptr;
        for (QWidget* widget : QApplication::allWidgets())
            if (qobject_cast<QMenuBar*>(widget) && widget->isVisible())
                menuBar = widget;
        ASSERT_NE(menuBar, nullptr);
        QWidget* window = menuBar->window();
        window->activateWindow();
        ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == window; }));
        // An earlier dialog in the same test may have left this true, so it is cleared right
        // before the keys. The dialog's whole run takes place within keySequence, and the flag can
        // be checked directly after it.
        m_running = false;
        QTest::keySequence(window, keys);
        EXPECT_TRUE(m_running) << "the keys opened the dialog";
    }

    IMemAPI* m_api = nullptr;
    std::unique_ptr<NS_Utilities::DialogScript> m_script;
    // Texts of the message boxes in the order they came; whileShown() does not clear them, so they
    // add up over a test.
    std::vector<QString> m_boxes;
    bool m_ended = false;
    // Set when the dialog's run began.
    bool m_running = false;
};

TEST_F(TransferEndToEnd, ReceiveMultiBulkReachesTheMixerAndClosesByItself)
{
    ASSERT_TRUE(startProgram());
    QAction* receive = menuItem("&Setup", "Receive Multi Bulk");
    ASSERT_NE(receive, nullptr);
    EXPECT_EQ(receive->shortcut(), QKeySequence("Ctrl+R"));
    ASSERT_TRUE(rack().setEditByte(MixPart, 2, PanParameter, 0x20));
    ASSERT_TRUE(rack().setEditByte(MixPart, 5, VolumeParameter, 0x11));
    // The knob must differ from the rack beforehand, or finding 0x20 on it later would prove
    // nothing.
    ASSERT_NE(pan(2)->value(), 0x20);

    // Starts at a value outside the bar's 0 to 100, so that only a real valueChanged can satisfy
    // the wait.
    int lastShown = -1;
    whileShown("ReceivingDialog", [&](QDialog* dialog) {
        auto* bar = dialog->findChild<QProgressBar*>("ReceiveProgressBar");
        ASSERT_NE(bar, nullptr);
        QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) { lastShown = v; });
        // It ends on its own, a moment after the full bar: the test only waits for it.
        EXPECT_TRUE(waitFor([&] { return lastShown == 100; }));
        EXPECT_TRUE(ended());
    });
    pressInTheEditor(receive->shortcut());
    ASSERT_TRUE(m_running);
    EXPECT_TRUE(m_ended) << "the window closed by itself at 100 %";
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(waitFor([&] { return pan(2)->value() == 0x20; })) << pan(2)->value();
    EXPECT_EQ(editorValue(MixPart, VolumeParameter, 5), 0x11);
    EXPECT_EQ(quit(*m_program), 0);
}

TEST_F(TransferEndToEnd, TransmitMultiBulkMakesTheRacksMultiTheEditors)
{
    ASSERT_TRUE(startProgram());
    // The editor takes the rack's multi first, so its memory is known; then the rack changes.
    whileShown("ReceivingDialog", [&](QDialog* dialog) {
        EXPECT_TRUE(waitFor([&] { return dialog->findChild<QProgressBar*>("ReceiveProgressBar")->value() == 100; }));
        EXPECT_TRUE(ended());
    });
    menuItem("&Setup", "Receive Multi Bulk")->trigger();
    // Straight after the receive the rack still holds what the editor took from it, so this image
    // stands for the editor's memory in the comparison at the end.
    const MultiImage editors = multiOf(rack());
    ASSERT_TRUE(rack().setEditByte(MixPart, 2, PanParameter, 0x01));
    ASSERT_TRUE(rack().setEditByte(MixPart, 9, VolumeParameter, 0x02));
    ASSERT_TRUE(rack().setEditByte(0x36, 0x00, 0x00, 'Z'));
    // Shows that at least one of the three changes lies in the dumped blocks; without a difference
    // the final comparison would pass with no transmit at all.
    ASSERT_NE(multiOf(rack()), editors);

    QAction* transmit = menuItem("&Setup", "Transmit Multi Bulk");
    ASSERT_NE(transmit, nullptr);
    EXPECT_EQ(transmit->shortcut(), QKeySequence("Ctrl+T"));
    whileShown("TransmittingDialog", [&](QDialog*) { EXPECT_TRUE(ended()) << "closes by itself at 100 %"; });
    pressInTheEditor(transmit->shortcut());
    ASSERT_TRUE(m_running);
    EXPECT_TRUE(m_ended);
    // The rack's memory is waited for and not read once, since the window closing does not by
    // itself show that the last message has been taken in.
    EXPECT_TRUE(waitFor([&] { return multiOf(rack()) == editors; }));
    EXPECT_EQ(quit(*m_program), 0);
}

TEST_F(TransferEndToEnd, ReceiveVoiceBulkOfNormalUser1FillsTheVoiceNames)
{
    ASSERT_TRUE(startProgram());
    auto* voices = dynamic_cast<ITerlaVoiceData*>(m_api->MAPI_qself());
    ASSERT_NE(voices, nullptr);
    // A copy of the voice: the edit below reaches the rack only through setVoice.
    QByteArray image = rack().voice(NormalUser1, 3);
    int nameSize = 0;
    const int name = RackMemory::voiceOffset(0x41, 0, &nameSize);
    ASSERT_GE(name, 0);
    // Ten bytes are replaced by ten characters, so the image keeps its length and everything
    // behind the name stays at its offset.
    image.replace(name, 10, "E2E Voice!");
    ASSERT_TRUE(rack().setVoice(NormalUser1, 3, image));
    ASSERT_FALSE(voices->voiceHeaderText(0, 3).contains("E2E Voice!"));

    whileShown("ReceiveDialog", [&](QDialog* dialog) {
        auto* types = dialog->findChild<QComboBox*>("ReceiveTypeComboBox");
        ASSERT_NE(types, nullptr);
        ASSERT_GE(types->count(), 2);
        types->setCurrentIndex(0);
        dialog->findChild<QPushButton*>("StartButton")->click();
        auto* group = dialog->findChild<QGroupBox*>("GroupBox");
        EXPECT_TRUE(waitFor([&] { return group->title() == "Receive completed successfully"; })) << group->title().toStdString();
        // Unlike the multi's window, this one is closed by a click after it has reported success.
        dialog->findChild<QPushButton*>("CloseButton")->click();
        EXPECT_TRUE(ended());
    });
    menuItem("&Setup", "Receive Voice Bulk")->trigger();
    EXPECT_TRUE(voices->voiceHeaderText(0, 3).contains("E2E Voice!")) << voices->voiceHeaderText(0, 3).toStdString();
    EXPECT_EQ(quit(*m_program), 0);
}

// The rack takes the request and stays silent; the test runs the time-out.
TEST_F(TransferEndToEnd, ASilentRackTimesOutAndLeavesTheEditorsMemory)
{
    ASSERT_TRUE(startProgram());
    rack().setFault(SimulatedRack::Fault::Silence);
    // The rack is made to differ from the editor, so a receive that got through in spite of the
    // silence would show in the values compared below.
    ASSERT_TRUE(rack().setEditByte(MixPart, 2, PanParameter, 0x20));
    const int before = editorValue(MixPart, PanParameter, 2);
    ASSERT_NE(before, 0x20);

    whileShown("ReceivingDialog", [&](QDialog* dialog) {
        // Keeps the first sighting of the request, so the result does not depend on what later
        // calls to sentSystemExclusive() return.
        bool requested = false;
        EXPECT_TRUE(waitFor([&] {
            requested = requested || !sentSystemExclusive().isEmpty();
            return requested;
        })) << "the request went out";
        QTimer* timeout = dialog->findChild<QTimer*>("receiveTimeout");
        ASSERT_NE(timeout, nullptr);
        EXPECT_TRUE(timeout->isActive());
        EXPECT_EQ(timeout->interval(), 8000);
        // The interval has been checked, so the eight seconds need not pass. The timer is stopped
        // first so that it cannot fire a second time, and its signal, private to QTimer, is raised
        // by name.
        timeout->stop();
        QMetaObject::invokeMethod(timeout, "timeout");
        EXPECT_TRUE(ended());
    });
    menuItem("&Setup", "Receive Multi Bulk")->trigger();
    EXPECT_TRUE(m_ended);
    EXPECT_EQ(m_boxes, std::vector<QString>{"Bulk Data Timeout Error!"});
    EXPECT_EQ(editorValue(MixPart, PanParameter, 2), before);
    EXPECT_EQ(pan(2)->value(), before);
    EXPECT_EQ(quit(*m_program), 0);
}

TEST_F(TransferEndToEnd, SetupChoosesTheSecondPortPairForTheDevice)
{
    ASSERT_TRUE(startProgram());
    QString inName, outName;
    whileShown("SetupDialog", [&](QDialog* dialog) {
        for (const char* name : {"MIDIInComboBox", "MIDIOutComboBox"}) {
            auto* combo = dialog->findChild<QComboBox*>(name);
            ASSERT_NE(combo, nullptr);
            const int second = combo->findText("Loopback 2", Qt::MatchContains);
            // findText gives -1 for a missing port, and 0 would be the list's first entry; both
            // fail here.
            ASSERT_GT(second, 0) << name;
            combo->setCurrentIndex(second);
        }
        dialog->findChild<QPushButton*>("OKButton")->click();
        EXPECT_TRUE(ended());
    });
    menuItem("&Setup", "Set&up...")->trigger();
    ASSERT_TRUE(m_ended);
    // Both pairs are emptied first, so that only messages caused by the value set below are
    // counted.
    midiLoopback().takeSent(RackPair);
    midiLoopback().takeSent(SecondPair);

    ASSERT_EQ(m_api->MAPI_setValue(MixPart, PanParameter, 2, 0x33, m_api->MAPI_writeFlags(nullptr), 1), S_OK);
    std::vector<LoopbackMessage> onSecond;
    // takeSent hands over what has been sent so far, so the messages are gathered across the
    // polls.
    EXPECT_TRUE(waitFor([&] {
        for (LoopbackMessage& m : midiLoopback().takeSent(SecondPair))
            onSecond.push_back(m);
        return !onSecond.empty();
    }));
    ASSERT_FALSE(onSecond.empty());
    // The value set above, 0x33, is expected at index 7 of the last message.
    EXPECT_EQ(uint8_t(onSecond.back().bytes.at(7)), 0x33) << onSecond.back().bytes.toHex().data();
    EXPECT_TRUE(midiLoopback().takeSent(RackPair).empty()) << "nothing goes to the first pair any more";

    QSettings settings(m_home.filePath("settings.ini"), QSettings::IniFormat);
    // fromString gives a null id for a missing entry as well as for malformed text, so this covers
    // both.
    for (const char* key : {ConfigKeys::InGuid, ConfigKeys::OutGuid})
        EXPECT_FALSE(QUuid::fromString(settings.value(ConfigKeys::key(key)).toString()).isNull()) << key;
    for (const char* key : {ConfigKeys::InPort, ConfigKeys::OutPort})
        EXPECT_TRUE(settings.value(ConfigKeys::key(key)).toString().contains("Loopback 2")) << key;
    EXPECT_EQ(quit(*m_program), 0);
}

} // namespace
