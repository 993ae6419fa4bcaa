// The dialogs add-on as a user meets it in terla-host's parts in this process, on the
// loopback driver with the simulated rack: the menu bar's add-on menus, the toolbar beside
// the mixer, and saving and opening a document through the File menu with the file dialogs
// answered by the test.
#include "host/tests/rackendtoend.h"
#include "memapi/imemapi.h"
#include "platform/tests/filesizelimit.h"
#include "utilities/dialogscript.h"
#include "widgets/fader.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

using NS_Utilities::DialogKind;
using NS_Utilities::DialogScript;

// Part 2's volume: element 37, parameter 0D, instance 1.
constexpr int16_t MixPart = 0x37;
constexpr int16_t VolumeParameter = 0x0D;
constexpr int16_t Part2 = 1;
// A multi document of the shipped definitions.
constexpr qint64 DocumentSize = 236743;

class DialogsEndToEnd : public RackEndToEnd {
protected:
    // Starts terla-host's parts; true once the mixer shows.
    bool startProgram()
    {
        return RackEndToEnd::startProgram([&] { return shownControl<CFader>("ChannelFader", Part2) != nullptr; });
    }

    CFader* volumeFader() { return control<CFader>("ChannelFader", Part2); }

    IMemAPI* memApi() { return memAPIOf(volumeFader()); }

    bool setVolume(int value)
    {
        return memApi()->MAPI_setValue(MixPart, VolumeParameter, Part2, value, 0, 0) == S_OK;
    }
    int volume() { return memApi()->MAPI_getValue(MixPart, VolumeParameter, Part2, 0, nullptr); }

    QString documentLabel()
    {
        const auto labels = m_program->window().findChildren<QLabel*>(QStringLiteral("DocumentNameLabel"));
        return labels.isEmpty() ? QStringLiteral("<no label>") : labels.first()->text();
    }

    // The file commands waiting for their delay.
    int pendingCommands()
    {
        int count = 0;
        for (QObject* object : m_program->window().findChildren<QObject*>()) {
            if (QLatin1String(object->metaObject()->className()) != QLatin1String("FileIEditorExtensions"))
                continue;
            auto* delay = object->findChild<QTimer*>(QStringLiteral("executeDelay"));
            count += delay && delay->isActive();
        }
        return count;
    }

    // Saves the edited document as "a.ld5" through the File menu; its path.
    QString saveAsA(DialogScript& script)
    {
        script.pushFileName(inHome("a"));
        menuItem("&File", "Save &As...")->trigger();
        const QString saved = inHome("a.ld5");
        EXPECT_TRUE(waitFor([&] { return documentLabel() == saved; })) << documentLabel().toStdString();
        return saved;
    }

    static NS_Utilities::DialogAnswer answer(int button)
    {
        NS_Utilities::DialogAnswer answer;
        answer.result = button;
        return answer;
    }

    QString inHome(const char* name) const { return m_home.filePath(QString::fromLatin1(name)); }
};

TEST_F(DialogsEndToEnd, TheMenuBarHoldsFileSetupWindowsAndHelpWithTheirItemsInOrder)
{
    ASSERT_TRUE(startProgram());
    QMenuBar* bar = menuBar();
    ASSERT_NE(bar, nullptr);
    QStringList menus;
    for (QAction* popup : bar->actions())
        menus << popup->text();
    EXPECT_EQ(menus, QStringList({"&File", "&Setup", "&Windows", "&Help"}));

    const struct {
        const char* menu;
        QStringList items; // "-": a separator
    } cases[] = {
        {"&File", {"&New", "&Open...", "&Import Voice...", "&Save", "Save &As..."}},
        {"&Setup", {"Set&up...", "Transmit Multi Bulk", "Receive Multi Bulk", "Transmit Voice Bulk...",
                    "Receive Voice Bulk"}},
        {"&Help", {"&Manual...", "-", "&About..."}},
    };
    for (const auto& c : cases) {
        QStringList items;
        for (QAction* popup : bar->actions()) {
            if (popup->text() == QLatin1String(c.menu) && popup->menu()) {
                for (QAction* action : popup->menu()->actions())
                    items << (action->isSeparator() ? QStringLiteral("-") : action->text());
            }
        }
        EXPECT_EQ(items, c.items) << c.menu;
    }
    EXPECT_EQ(menuItem("&File", "&Save")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(menuItem("&Help", "&Manual...")->shortcut(), QKeySequence(QStringLiteral("F1")));
    EXPECT_EQ(quit(*m_program), 0);
}

TEST_F(DialogsEndToEnd, TheToolbarStandsInTheWindowWithItsIconsAndTheDocumentName)
{
    ASSERT_TRUE(startProgram());
    QToolBar* toolbar = nullptr;
    ASSERT_TRUE(waitFor([&] {
        toolbar = m_program->window().findChild<QToolBar*>(QStringLiteral("CTerlaToolbar"));
        return toolbar && toolbar->isVisible();
    }));
    for (const char* name : {"OpenButton", "SaveButton", "SetupButton", "TransmitButton", "ReceiveButton",
                             "MixerButton"}) {
        auto* button = toolbar->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_FALSE(button->icon().isNull()) << name;
    }
    EXPECT_EQ(documentLabel(), "Untitled");
    EXPECT_EQ(quit(*m_program), 0);
}

TEST_F(DialogsEndToEnd, SaveAsThenOpenBringsTheSavedVolumeBackAndSaveWritesAtOnce)
{
    ASSERT_TRUE(startProgram());
    DialogScript script;

    // An edit, saved as "a".
    ASSERT_TRUE(setVolume(40));
    EXPECT_TRUE(waitFor([&] { return documentLabel() == "Untitled*"; })) << documentLabel().toStdString();
    QAction* saveAs = menuItem("&File", "Save &As...");
    ASSERT_NE(saveAs, nullptr);
    script.pushFileName(inHome("a"));
    saveAs->trigger();
    // One command per click: the shell does not ask again when a command answers no window.
    EXPECT_EQ(pendingCommands(), 1);
    const QString saved = inHome("a.ld5");
    ASSERT_TRUE(waitFor([&] { return QFileInfo(saved).size() == DocumentSize; })) << QFileInfo(saved).size();
    EXPECT_TRUE(waitFor([&] { return documentLabel() == saved; })) << documentLabel().toStdString();
    EXPECT_EQ(script.requestCount(), 1u);

    // Another edit, then Open "a.ld5" without saving the edit.
    ASSERT_TRUE(setVolume(90));
    ASSERT_TRUE(waitFor([&] { return volumeFader()->value() == 90; }));
    NS_Utilities::DialogAnswer dontSave;
    dontSave.result = QMessageBox::No;
    script.pushFileName(saved);
    script.push(dontSave);
    menuItem("&File", "&Open...")->trigger();
    EXPECT_TRUE(waitFor([&] { return volume() == 40; })) << volume();
    EXPECT_TRUE(waitFor([&] { return volumeFader()->value() == 40; })) << "the mixer's fader shows it";
    EXPECT_EQ(documentLabel(), saved);

    // Ctrl+S on the named document writes at once, with no dialog.
    ASSERT_TRUE(setVolume(70));
    const size_t asked = script.requestCount();
    QMainWindow& window = m_program->window();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QTest::keySequence(&window, QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_TRUE(waitFor([&] { return documentLabel() == saved; })) << documentLabel().toStdString();
    EXPECT_EQ(script.requestCount(), asked);
    EXPECT_EQ(QFileInfo(saved).size(), DocumentSize);
    EXPECT_FALSE(QFileInfo::exists(inHome("a.ld5.ld5")));

    // The saved value is what an Open brings back.
    ASSERT_TRUE(setVolume(10));
    script.pushFileName(saved);
    script.push(dontSave);
    menuItem("&File", "&Open...")->trigger();
    EXPECT_TRUE(waitFor([&] { return volume() == 70; })) << volume();
    EXPECT_EQ(quit(*m_program), 0);
}

// The save question of New on a changed document is asked once; Cancel keeps the
// document, its name and its changes.
TEST_F(DialogsEndToEnd, CancellingTheSaveQuestionOfNewKeepsTheDocument)
{
    ASSERT_TRUE(startProgram());
    DialogScript script;
    ASSERT_TRUE(setVolume(40));
    const QString saved = saveAsA(script);
    ASSERT_TRUE(setVolume(55));
    ASSERT_TRUE(waitFor([&] { return documentLabel() == saved + "*"; }));

    const size_t before = script.requestCount();
    script.push(answer(QMessageBox::Cancel));
    menuItem("&File", "&New")->trigger();
    EXPECT_EQ(pendingCommands(), 1);
    ASSERT_TRUE(waitFor([&] { return script.requestCount() > before; }));
    EXPECT_TRUE(waitFor([&] { return pendingCommands() == 0; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto requests = script.requests();
    ASSERT_EQ(requests.size(), before + 1) << "one question";
    EXPECT_EQ(requests.back().text, "Save the modified Multi-Part data?");
    EXPECT_EQ(volume(), 55);
    EXPECT_EQ(documentLabel(), saved + "*");
    EXPECT_EQ(quit(*m_program), 0);
}

// Yes to the question of New saves the document first and then starts the new one, with
// the question asked once.
TEST_F(DialogsEndToEnd, YesToTheSaveQuestionOfNewSavesAndThenStartsANewDocument)
{
    ASSERT_TRUE(startProgram());
    DialogScript script;
    ASSERT_TRUE(setVolume(40));
    const QString saved = saveAsA(script);
    ASSERT_TRUE(setVolume(60));
    ASSERT_TRUE(waitFor([&] { return documentLabel() == saved + "*"; }));

    const size_t before = script.requestCount();
    script.push(answer(QMessageBox::Yes));
    menuItem("&File", "&New")->trigger();
    EXPECT_TRUE(waitFor([&] { return documentLabel() == "Untitled"; })) << documentLabel().toStdString();
    EXPECT_EQ(script.requestCount(), before + 1) << "one question and no file dialog";
    EXPECT_NE(volume(), 60) << "the new document";

    // The saved file holds the edit.
    script.pushFileName(saved);
    menuItem("&File", "&Open...")->trigger();
    EXPECT_TRUE(waitFor([&] { return volume() == 60; })) << volume();
    EXPECT_EQ(quit(*m_program), 0);
}

// A Save whose write fails says so and keeps the old file and the document's state.
TEST_F(DialogsEndToEnd, ASaveWhoseWriteFailsKeepsTheOldFile)
{
    ASSERT_TRUE(startProgram());
    DialogScript script;
    ASSERT_TRUE(setVolume(40));
    const QString saved = saveAsA(script);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();

    ASSERT_TRUE(setVolume(65));
    const size_t before = script.requestCount();
    {
        FileSizeLimit limit(8);
        ASSERT_TRUE(limit.active());
        menuItem("&File", "&Save")->trigger();
        ASSERT_TRUE(waitFor([&] { return script.requestCount() > before; }));
    }
    EXPECT_EQ(script.requests().back().text, "Error saving file");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    EXPECT_EQ(documentLabel(), saved + "*");
    EXPECT_EQ(volume(), 65);
    EXPECT_EQ(quit(*m_program), 0);
}

} // namespace
