// terla-host's parts with the real editor and its add-ons in this process, on the loopback
// driver: edits reach the simulated rack, the project keeps the editor's state across
// starts, a failed project write keeps the old file, and the host's recall moves the multi
// to and from the rack.
#include "host/app/hostports.h"
#include "host/app/projectfile.h"
#include "host/app/quitsignals.h"
#include "host/tests/inprocesshost.h"

#include "console/tests/recall/recallsink.h"
#include "memapi/memproxy.h"
#include "widgets/fader.h"
#include "platform/tests/filesizelimit.h"
#include "simdevice/simulatedrack.h"
#include "simdevice/simulatedsurface.h"

#include <QDial>
#include <QFile>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace {

// Part 3's pan: in the editor element 37, parameter 0E, instance 2; in the rack 37 02 0E.
constexpr int16_t PartElement = 0x37;
constexpr int16_t PanParameter = 0x0E;
constexpr int16_t Part3 = 2;
constexpr uint8_t InitialPan = 64;
constexpr int MultiOnly = 1;
// A recall's answer while it has not ended.
constexpr HRESULT RecallRunning = MakeHResult(0x8000000A);

class TerlaHostEndToEnd : public InProcessHost {
protected:
    // The editor's memory API, through a control of the mixer that opens with the page.
    IMemAPI* editorMemApi()
    {
        QDial* pan = panKnob();
        auto* proxy = dynamic_cast<TMemProxy*>(static_cast<QWidget*>(pan));
        return proxy ? proxy->memAPI() : nullptr;
    }

    QDial* panKnob()
    {
        QDial* found = nullptr;
        waitFor([&] {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* proxy = dynamic_cast<TMemProxy*>(widget);
                if (widget->objectName() == QLatin1String("ChPan") && proxy && proxy->isConnected()
                    && proxy->instance == Part3)
                    found = qobject_cast<QDial*>(widget);
            }
            return found != nullptr;
        });
        return found;
    }

    static std::optional<uint8_t> rackPan(const HostProgram& program)
    {
        return program.ports().rack().editByte(PartElement, Part3, PanParameter);
    }

    // Edits part 3's pan in the editor and waits until the rack holds it.
    bool editPan(HostProgram& program, int value)
    {
        IMemAPI* api = editorMemApi();
        if (!api || api->MAPI_setValue(PartElement, PanParameter, Part3, value, 0, 0) != S_OK)
            return false;
        return waitFor([&] { return rackPan(program) == value; });
    }

    // Starts the editor, sets part 3's pan to 100 and quits, which saves the project.
    void saveAnEditedProject()
    {
        std::unique_ptr<HostProgram> program = start();
        ASSERT_TRUE(program);
        ASSERT_TRUE(editPan(*program, 100));
        ASSERT_EQ(quit(*program), 0);
    }

    QByteArray projectBytes() const
    {
        QFile file(m_options.projectFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

};

TEST_F(TerlaHostEndToEnd, AnEditInTheEditorReachesTheSimulatedRackOnANewProject)
{
    std::unique_ptr<HostProgram> program = start();
    ASSERT_TRUE(program);
    EXPECT_EQ(rackPan(*program), InitialPan);
    EXPECT_TRUE(editPan(*program, 100)) << "the rack's pan: " << int(rackPan(*program).value_or(0));
    EXPECT_EQ(quit(*program), 0);
}

TEST_F(TerlaHostEndToEnd, QuittingAnEditedEditorSavesItAndTheNextStartRestoresItWithoutSending)
{
    ASSERT_NO_FATAL_FAILURE(saveAnEditedProject());
    ASSERT_FALSE(projectBytes().isEmpty()) << "the edited editor was saved";

    std::unique_ptr<HostProgram> second = start();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->loadResult(), S_OK);
    IMemAPI* api = editorMemApi();
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api->MAPI_getValue(PartElement, PanParameter, Part3, 0, nullptr), 100);
    EXPECT_TRUE(waitFor([&] { return panKnob()->value() == 100; })) << "the mixer shows it";
    // Loading the state fills the editor's memory only; the (new) rack keeps its own.
    EXPECT_EQ(rackPan(*second), InitialPan);
    EXPECT_EQ(quit(*second), 0);
}

TEST_F(TerlaHostEndToEnd, AProjectWriteThatFailsKeepsTheOldProject)
{
    ASSERT_NO_FATAL_FAILURE(saveAnEditedProject());
    const QByteArray saved = projectBytes();
    ASSERT_GT(saved.size(), 64);

    std::unique_ptr<HostProgram> second = start();
    ASSERT_TRUE(second);
    ASSERT_TRUE(editPan(*second, 20));
    {
        // Not even the whole header fits: the write fails part-way.
        FileSizeLimit limit(8);
        ASSERT_TRUE(limit.active());
        EXPECT_EQ(quit(*second), 1) << "the failed save is reported";
    }
    second.reset();
    EXPECT_EQ(projectBytes(), saved);
    QByteArray state;
    QString error;
    EXPECT_TRUE(readProjectFile(m_options.projectFile, &state, &error)) << error.toStdString();

    std::unique_ptr<HostProgram> third = start();
    ASSERT_TRUE(third);
    IMemAPI* api = editorMemApi();
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api->MAPI_getValue(PartElement, PanParameter, Part3, 0, nullptr), 100) << "the old project's value";
    EXPECT_EQ(quit(*third), 0);
}

// The edits of a session whose project the editor refused go to a new file beside it.
TEST_F(TerlaHostEndToEnd, EditsOnARefusedProjectAreSavedBesideItNeverOverIt)
{
    QString error;
    const QByteArray refused = QByteArray("XDKS1999") + QByteArray(8, '\0');
    ASSERT_TRUE(writeProjectFile(m_options.projectFile, refused, &error)) << error.toStdString();
    const QByteArray before = projectBytes();
    const QString beside = m_home.filePath(QStringLiteral("p-edited.terlaproject"));
    {
        // A name already taken is not written over either.
        QFile taken(beside);
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("someone's file");
    }

    std::unique_ptr<HostProgram> program = start();
    ASSERT_TRUE(program);
    EXPECT_TRUE(FAILED(program->loadResult()));
    ASSERT_TRUE(editPan(*program, 100));
    EXPECT_EQ(quit(*program), 0);
    program.reset();
    EXPECT_EQ(projectBytes(), before) << "the refused project is as it was";
    QFile taken(beside);
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), QByteArray("someone's file"));

    m_options.projectFile = m_home.filePath(QStringLiteral("p-edited-2.terlaproject"));
    QByteArray state;
    ASSERT_TRUE(readProjectFile(m_options.projectFile, &state, &error)) << error.toStdString();
    ASSERT_FALSE(state.isEmpty()) << "the session's edits were saved";
    std::unique_ptr<HostProgram> next = start();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->loadResult(), S_OK);
    IMemAPI* api = editorMemApi();
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api->MAPI_getValue(PartElement, PanParameter, Part3, 0, nullptr), 100);
    EXPECT_EQ(quit(*next), 0);
}

// SIGTERM ends terla-host as a close of its window does: the edited project is saved.
TEST_F(TerlaHostEndToEnd, ASignalToEndSavesTheEditedProjectAsAClosedWindowDoes)
{
    std::unique_ptr<HostProgram> program = start();
    ASSERT_TRUE(program);
    QuitSignals quitSignals;
    ASSERT_TRUE(quitSignals.isActive());
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, program.get(), [&] { program->quit(); });
    ASSERT_TRUE(editPan(*program, 100));
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    ASSERT_TRUE(waitFor([&] { return m_exitCode != -1; }));
    EXPECT_EQ(m_exitCode, 0);
    program.reset();

    std::unique_ptr<HostProgram> next = start();
    ASSERT_TRUE(next);
    IMemAPI* api = editorMemApi();
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api->MAPI_getValue(PartElement, PanParameter, Part3, 0, nullptr), 100);
    EXPECT_EQ(quit(*next), 0);
}

// The host's recall, started from its own thread as a host does; the rack's pan is made to
// differ from the editor's first, so the multi's transfer shows in the receiving memory.
class TerlaHostRecall : public TerlaHostEndToEnd {
protected:
    // Runs the recall; its answer, or RecallRunning when it did not end in time.
    HRESULT recall(HostProgram& program, bool upload)
    {
        HRESULT result = RecallRunning;
        const QMetaObject::Connection ended
            = QObject::connect(&program, &HostProgram::recallEnded, [&](HRESULT answer) { result = answer; });
        program.startRecall(upload, MultiOnly, &m_sink);
        waitFor([&] { return result != RecallRunning; });
        QObject::disconnect(ended);
        return result;
    }

    RecordingRecallSink m_sink;
};

TEST_F(TerlaHostRecall, AnUploadSendsTheEditorsMultiToTheRack)
{
    std::unique_ptr<HostProgram> program = start();
    ASSERT_TRUE(program);
    ASSERT_NE(editorMemApi(), nullptr);
    ASSERT_TRUE(program->ports().rack().setEditByte(PartElement, Part3, PanParameter, 10));

    EXPECT_EQ(recall(*program, true), S_OK);
    EXPECT_EQ(rackPan(*program), InitialPan) << "the editor's pan reached the rack";
    const std::vector<RecordingRecallSink::Call> calls = m_sink.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_GT(calls.size(), 1u) << "progress before the end";
    for (const RecordingRecallSink::Call& call : calls)
        EXPECT_FALSE(call.error) << call.code;
    EXPECT_EQ(calls.back().done, 100);
    EXPECT_EQ(calls.back().total, 100);
    EXPECT_EQ(calls.back().text, QStringLiteral("Completed upload of Multi"));
    EXPECT_EQ(quit(*program), 0);
}

TEST_F(TerlaHostRecall, ADownloadTakesTheRacksMultiIntoTheEditor)
{
    std::unique_ptr<HostProgram> program = start();
    ASSERT_TRUE(program);
    IMemAPI* api = editorMemApi();
    ASSERT_NE(api, nullptr);
    ASSERT_TRUE(program->ports().rack().setEditByte(PartElement, Part3, PanParameter, 10));

    EXPECT_EQ(recall(*program, false), S_OK);
    EXPECT_EQ(api->MAPI_getValue(PartElement, PanParameter, Part3, 0, nullptr), 10);
    EXPECT_TRUE(waitFor([&] { return panKnob()->value() == 10; })) << "the mixer shows it";
    const std::vector<RecordingRecallSink::Call> calls = m_sink.calls();
    ASSERT_FALSE(calls.empty());
    for (const RecordingRecallSink::Call& call : calls)
        EXPECT_FALSE(call.error) << call.code;
    bool downloading = false;
    for (const RecordingRecallSink::Call& call : calls)
        downloading = downloading || call.text == QStringLiteral("Downloading Multi");
    EXPECT_TRUE(downloading) << "the progress names the item";
    EXPECT_EQ(calls.back().done, 100);
    EXPECT_EQ(calls.back().text, QStringLiteral("Completed download of Multi"));
    EXPECT_EQ(quit(*program), 0);
}

// The simulated control surface on terla-host's own ports: the editor's surface channel
// reaches it through the shell's port objects.
TEST_F(TerlaHostEndToEnd, TheSimulatedSurfaceDrivesTheEditorAndShowsWhatABulkReceiveBrings)
{
    std::unique_ptr<HostProgram> program = start();
    ASSERT_TRUE(program);
    IMemAPI* api = editorMemApi();
    ASSERT_NE(api, nullptr);
    SimulatedSurface& surface = program->ports().surface();
    constexpr int16_t VolumeParameter = 0x0D;
    constexpr int16_t Part1 = 0;
    // Once its ports are open the surface shows the editor: part 1's volume 100 on fader 0.
    ASSERT_TRUE(waitFor([&] { return surface.faderPosition(0) == 100 * 1023 / 127; })) << surface.faderPosition(0);

    // Fader 2 is part 3's volume; half way is (512 * 127 + 511) / 1023 = 64.
    program->ports().sendFromSurface(surface.moveFader(2, 512));
    EXPECT_TRUE(waitFor([&] { return program->ports().rack().editByte(PartElement, Part3, VolumeParameter) == 64; }))
        << int(program->ports().rack().editByte(PartElement, Part3, VolumeParameter).value_or(0));
    EXPECT_EQ(api->MAPI_getValue(PartElement, VolumeParameter, Part3, 0, nullptr), 64);

    // What the rack sends in its multi goes on to the surface's fader and display.
    ASSERT_TRUE(program->ports().rack().setEditByte(PartElement, Part1, VolumeParameter, 127));
    const int shownBefore = surface.displayMessages();
    ASSERT_TRUE(QMetaObject::invokeMethod(api->MAPI_qself(), "requestMultiBulk"));
    EXPECT_TRUE(waitFor([&] { return surface.faderPosition(0) == 1023; })) << surface.faderPosition(0);
    EXPECT_GT(surface.displayMessages(), shownBefore);
    EXPECT_TRUE(waitFor([&] { return surface.line(SimulatedSurface::Lower).mid(28, 6) == "127   "; }))
        << surface.line(SimulatedSurface::Lower).toStdString();
    EXPECT_EQ(surface.ignoredMessages(), 0);
    EXPECT_EQ(quit(*program), 0);
}

// The MIDI log shows what a drag on strip 3's fader sent: part 3's volume, to the rack's port.
TEST_F(TerlaHostEndToEnd, TheMidiLogHasALineForWhatAFaderDragSends)
{
    m_options.midiLog = m_home.filePath(QStringLiteral("midi.log"));
    std::unique_ptr<HostProgram> program = start();
    ASSERT_TRUE(program);
    CFader* fader = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* proxy = dynamic_cast<TMemProxy*>(widget);
            if (widget->objectName() == QLatin1String("ChannelFader") && proxy && proxy->isConnected()
                && proxy->instance == Part3 && widget->isVisible())
                fader = dynamic_cast<CFader*>(widget);
        }
        return fader != nullptr;
    }));
    const QPoint thumb = fader->sliderRect().center();
    QTest::mousePress(fader, Qt::LeftButton, {}, thumb);
    for (int step = 1; step <= 3; ++step) {
        QMouseEvent move(QEvent::MouseMove, QPointF(thumb - QPoint(0, 8 * step)),
                         QPointF(fader->mapToGlobal(thumb - QPoint(0, 8 * step))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(fader, &move);
    }
    QTest::mouseRelease(fader, Qt::LeftButton, {}, thumb - QPoint(0, 24));
    constexpr int16_t VolumeParameter = 0x0D;
    std::optional<uint8_t> volume;
    ASSERT_TRUE(waitFor([&] {
        volume = program->ports().rack().editByte(PartElement, Part3, VolumeParameter);
        return volume && *volume > 100;
    })) << "the drag raised part 3's volume";
    EXPECT_EQ(quit(*program), 0);

    QFile log(m_options.midiLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(log.readAll());
    const uint8_t checksum = uint8_t(-(0x37 + 0x02 + 0x0D + *volume)) & 0x7F;
    const auto hex = [](int byte) { return QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0')); };
    const QRegularExpression line(
        QStringLiteral("^\\d+\\.\\d{3} Loopback 1 out F0 7D 10 5A 37 02 0D %1 %2 F7$").arg(hex(*volume), hex(checksum)),
        QRegularExpression::MultilineOption);
    EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();
}

} // namespace
