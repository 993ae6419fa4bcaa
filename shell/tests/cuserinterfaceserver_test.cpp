// The user-interface server over the fixture add-ons: menus, opening and reusing windows,
// exclusive features, commands, and the window layout.
#include "shell/tests/rootfixture.h"

#include "platform/memorystream.h"
#include "platform/persist.h"
#include "platform/uuidguid.h"
#include "platform/windowtable.h"
#include "platform/windowtypes.h"
#include "shell/addonlist.h"
#include "shell/layoutgeometry.h"
#include "utilities/dialogscript.h"
#include "utilities/systemhelpers.h"
#include "utilities/windowlimit.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {

const QUuid FixtureId(QString::fromLatin1(FixtureAddOnId));

QStringList texts(const QMenu* menu)
{
    QStringList result;
    for (const QAction* action : menu->actions())
        result << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

class ServerTest : public RootFixture {
protected:
    void SetUp() override
    {
        RootFixture::SetUp();
        ASSERT_EQ(initialise(), S_OK);
        server = root->userInterfaceServer();
    }

    void TearDown() override
    {
        onGui([this] {
            server->setMenuBarAndWorkspace(nullptr, nullptr);
            delete page;
        });
        RootFixture::TearDown();
    }

    // The page as the property page builds it: a main window around the workspace.
    void buildPage(bool withMenus = true)
    {
        onGui([this, withMenus] {
            // The application server's application would end with its last window.
            QGuiApplication::setQuitOnLastWindowClosed(false);
            page = new QMainWindow;
            workspace = root->createWorkspace(page);
            page->setCentralWidget(workspace);
            server->setMenuBarAndWorkspace(page->menuBar(), workspace);
            if (withMenus)
                root->buildAddOnMenus();
            page->resize(900, 700);
            page->show();
        });
    }

    void onGui(std::function<void()> work) { ASSERT_TRUE(runOnGui(std::move(work))); }

    QWidget* open(int featureId, HRESULT* result = nullptr, const QUuid& addOnId = FixtureId)
    {
        QWidget* window = nullptr;
        onGui([&] {
            const HRESULT opened = server->UI_openFeature(&addOnId, featureId, &window, nullptr, true);
            if (result)
                *result = opened;
        });
        return window;
    }

    QMenu* popupNamed(const char* name)
    {
        QMenu* menu = nullptr;
        onGui([&] { server->UI_menuByName(QString::fromLatin1(name), &menu); });
        return menu;
    }

    CUserInterfaceServer* server = nullptr;
    QMainWindow* page = nullptr;
    QMdiArea* workspace = nullptr;
};

TEST_F(ServerTest, MenusFollowTheFeatureOrders)
{
    buildPage();
    onGui([this] {
        QStringList bar;
        for (const QAction* action : page->menuBar()->actions())
            bar << action->text();
        EXPECT_EQ(bar, QStringList({"&File", "&Windows"}));
    });
    QMenu* windows = popupNamed("&Windows");
    ASSERT_NE(windows, nullptr);
    onGui([&] {
        EXPECT_EQ(texts(windows),
                  QStringList({"Close", "Close All", "-", "Second Window", "Fixture Mixer", "Fixture Common",
                               "Fixture Multi", "Part Detail "}));
        EXPECT_EQ(windows->actions().at(4)->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
        EXPECT_EQ(server->actionById(82)->text(), QStringLiteral("Close"));
        EXPECT_EQ(server->actionById(81)->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W));
    });
    QMenu* parts = popupNamed("Part Detail ");
    ASSERT_NE(parts, nullptr);
    onGui([&] { EXPECT_EQ(texts(parts), QStringList({"Part 1", "Part 2"})); });
    EXPECT_EQ(goodLog()->notified, std::vector<int>({EditorUIBuilt}));
    EXPECT_EQ(goodLog()->liveDescriptors, 0);
    EXPECT_EQ(root->addOns()->recordById(FixtureId)->folder.absolutePath(), fixtureFolder());
}

TEST_F(ServerTest, OpeningTwiceReusesTheWindow)
{
    buildPage();
    HRESULT first = E_FAIL, second = E_FAIL;
    QWidget* window = open(FixtureMixer, &first);
    EXPECT_EQ(first, S_OK);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(open(FixtureMixer, &second), window);
    EXPECT_EQ(second, S_OK);
    EXPECT_EQ(goodLog()->created, 1);
    EXPECT_EQ(goodLog()->opened, std::vector<int>({FixtureMixer, FixtureMixer}));
    EXPECT_EQ(goodLog()->setContextCalls, 1);
    QWidget* found = nullptr;
    onGui([&] { EXPECT_EQ(server->UI_findWindow(&FixtureId, FixtureMixer, &found), S_OK); });
    EXPECT_EQ(found, window);
    EXPECT_NE(open(FixtureMulti), open(FixtureMulti));
}

TEST_F(ServerTest, AnIdentifierOpensNothingBeforeTheMenus)
{
    buildPage(false);
    HRESULT result = S_OK;
    EXPECT_EQ(open(FixtureMixer, &result), nullptr);
    EXPECT_EQ(result, E_FAIL);
    // The null identifier opens the automatic features of every add-on: the mixer.
    EXPECT_NE(open(0, &result, QUuid()), nullptr);
    EXPECT_EQ(goodLog()->opened, std::vector<int>({FixtureMixer}));
}

TEST_F(ServerTest, ExclusiveFeatureClosesItsSiblings)
{
    buildPage();
    QPointer<QWidget> part1 = open(FixturePart1);
    ASSERT_TRUE(part1);
    QWidget* part2 = open(FixturePart2);
    ASSERT_NE(part2, nullptr);
    onGui([] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
    EXPECT_TRUE(part1.isNull());
}

TEST_F(ServerTest, CommandRunsAndIsNoWindow)
{
    buildPage();
    HRESULT result = S_OK;
    EXPECT_EQ(open(FixtureCommand, &result), nullptr);
    EXPECT_EQ(result, E_FAIL);
    EXPECT_EQ(goodLog()->executed, 1);
}

TEST_F(ServerTest, ClosedWindowReopensWhereItWas)
{
    buildPage();
    QWidget* common = open(FixtureCommon);
    ASSERT_NE(common, nullptr);
    onGui([&] {
        common->parentWidget()->move(40, 30);
        common->parentWidget()->resize(common->parentWidget()->size() + QSize(50, 20));
    });
    QSize size;
    onGui([&] {
        size = common->size();
        server->UI_closeWindows(common);
        EXPECT_TRUE(isHiddenWindow(common));
    });
    EXPECT_EQ(open(FixtureCommon), common);
    onGui([&] {
        EXPECT_FALSE(isHiddenWindow(common));
        EXPECT_EQ(common->size(), size);
        EXPECT_EQ(common->parentWidget()->pos(), QPoint(40, 30));
    });
}

// Over the window limit a new window first deletes the hidden windows of its map, then this
// editor's other hidden windows; a hidden window of anybody else stays.
TEST_F(ServerTest, WindowLimitPurgesOnlyThisEditorsHiddenWindows)
{
    buildPage();
    ASSERT_NE(open(FixtureMulti), nullptr);
    QPointer<QWidget> extra = open(FixtureMulti);
    ASSERT_NE(extra, nullptr);
    QPointer<QWidget> foreign;
    onGui([&] {
        extra->parentWidget()->hide();
        foreign = new QWidget;
    });
    // Too many windows while the hidden second one lives.
    const NS_Utilities::WindowCounter before
        = NS_Utilities::setWindowCounter([&extra] { return extra ? NS_Utilities::SystemWindowLimit + 1 : 0; });
    EXPECT_NE(open(FixtureCommon), nullptr);
    NS_Utilities::setWindowCounter(before);
    onGui([&] {
        EXPECT_TRUE(extra.isNull());
        EXPECT_FALSE(foreign.isNull());
        delete foreign;
    });
}

// The windows a host made itself count against the limit with every widget: with the system
// full, each of the three tries is refused and the last one warns; once the host's windows
// are gone the feature opens.
TEST_F(ServerTest, AFeatureIsRefusedWhileTheHostsWindowsFillTheSystem)
{
    buildPage();
    HWND hostFrame = nullptr;
    onGui([&] {
        hostFrame = CreateHostWindow(nullptr, nullptr, WS_POPUP, 0, nullptr);
        const int missing = NS_Utilities::SystemWindowLimit - NS_Utilities::numberOfWidgets(nullptr)
            - CountWindowsWithoutWidget();
        for (int i = 0; i < missing; ++i)
            CreateHostWindow(nullptr, hostFrame, WS_CHILD, 0, nullptr);
    });
    NS_Utilities::DialogScript script;
    EXPECT_EQ(open(FixtureCommon), nullptr);
    EXPECT_EQ(goodLog()->created, 3);
    const auto requests = script.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, NS_Utilities::DialogKind::Warning);
    EXPECT_EQ(requests[0].text, "No more editor windows can be opened at this time.\n\n"
                                "Please try closing other windows, and try again.");

    onGui([&] { DestroyWindow(hostFrame); });
    EXPECT_NE(open(FixtureCommon), nullptr);
}

TEST_F(ServerTest, CloseItemsFollowTheShownWindows)
{
    buildPage();
    onGui([this] {
        server->windowsMenuAboutToShow();
        EXPECT_FALSE(server->actionById(82)->isEnabled());
        EXPECT_FALSE(server->actionById(81)->isEnabled());
    });
    open(FixtureMixer);
    onGui([this] {
        server->windowsMenuAboutToShow();
        EXPECT_TRUE(server->actionById(82)->isEnabled());
    });
}

// Ctrl+W is the Windows menu's "Close" alone: the frame's own close item would make it
// ambiguous, and then it closes nothing.
TEST_F(ServerTest, CtrlWClosesTheActiveWindow)
{
    buildPage();
    QPointer<QWidget> window = open(FixtureMulti);
    ASSERT_NE(window, nullptr);
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        warnings << text;
    });
    onGui([&] {
        QApplication::setActiveWindow(page);
        window->setFocus();
        QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    });
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.filter(QStringLiteral("Ambiguous")).isEmpty()) << warnings.join(u'\n').toStdString();
    onGui([&] { EXPECT_TRUE(!window || window->isHidden()); });
}

class LayoutTest : public ServerTest {
protected:
    QByteArray savedLayout()
    {
        QByteArray bytes;
        onGui([&] {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.setVersion(QDataStream::Qt_3_3);
            EXPECT_EQ(server->UI_saveLayout(stream), S_OK);
        });
        return bytes;
    }

    void loadLayout(const QByteArray& bytes)
    {
        onGui([&] {
            QDataStream stream(bytes);
            stream.setVersion(QDataStream::Qt_3_3);
            EXPECT_EQ(server->UI_loadLayout(stream), S_OK);
        });
    }

    int reopenedWindows()
    {
        int count = 0;
        onGui([&] {
            server->UI_closeWindows(nullptr);
            server->UI_reopenSavedEditorWindows();
            count = int(workspace->subWindowList().size());
        });
        return count;
    }
};

TEST_F(LayoutTest, SavedWindowsReopenWithTheirPrivateData)
{
    buildPage();
    open(FixtureMixer);
    open(FixtureCommon);
    const QByteArray layout = savedLayout();
    loadLayout(layout);
    EXPECT_EQ(reopenedWindows(), 2);
    EXPECT_EQ(goodLog()->restored, std::vector<QString>({"private-1", "private-2"}));
    EXPECT_EQ(goodLog()->notified.back(), EditorWindowsRestored);
}

TEST_F(LayoutTest, RecordStartsWithTheKeyAndEndsWithANullVariant)
{
    buildPage();
    open(FixtureMixer);
    const QByteArray layout = savedLayout();
    QDataStream stream(layout);
    stream.setVersion(QDataStream::Qt_3_3);
    QVariant key, rect, privateData, state, end;
    stream >> key >> rect >> privateData >> state >> end;
    EXPECT_EQ(key.toString(), CUserInterfaceServer::windowKey(1, FixtureId));
    EXPECT_EQ(rect.typeId(), QMetaType::QRect);
    EXPECT_EQ(privateData.toString(), QStringLiteral("private-1"));
    EXPECT_EQ(state.typeId(), QMetaType::UInt);
    EXPECT_FALSE(end.isValid());
    EXPECT_TRUE(stream.atEnd());
}

void appendBigEndian(QByteArray& bytes, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char(value >> shift));
}

// A string variant in Qt 3's form: type 3, the byte count, the text in UTF-16 big-endian.
void appendStringVariant(QByteArray& bytes, const QString& text)
{
    appendBigEndian(bytes, 3);
    appendBigEndian(bytes, quint32(text.size() * 2));
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
}

// One record in Qt 3's variant forms: the key, the rectangle (type 8: left, top, right,
// bottom) of the frame's position and the window's size, the private data, the window state
// (type 17, uint); then the end marker, an invalid variant (type 0) and a null string.
TEST_F(LayoutTest, RecordsAreWrittenInQt3Form)
{
    buildPage();
    QWidget* mixer = open(FixtureMixer);
    ASSERT_NE(mixer, nullptr);
    QSize size;
    onGui([&] {
        mixer->parentWidget()->move(12, 34);
        size = mixer->size();
    });
    QByteArray expected;
    appendStringVariant(expected, QStringLiteral("1;{a1b2c3d4-0000-4000-8000-000000000001}"));
    appendBigEndian(expected, 8);
    for (const int value : {12, 34, 12 + size.width() - 1, 34 + size.height() - 1})
        appendBigEndian(expected, quint32(value));
    appendStringVariant(expected, QStringLiteral("private-1"));
    appendBigEndian(expected, 17);
    appendBigEndian(expected, 0);
    appendBigEndian(expected, 0);
    appendBigEndian(expected, 0xFFFFFFFF);
    EXPECT_EQ(savedLayout().toHex(' '), expected.toHex(' '));
}

// A second record whose rectangle is an image: the layout ends before it.
TEST_F(LayoutTest, AValueOfAKindTheLayoutNeverHoldsEndsIt)
{
    buildPage();
    open(FixtureMixer);
    QByteArray layout = savedLayout();
    layout.chop(8);
    appendStringVariant(layout, QStringLiteral("2;{a1b2c3d4-0000-4000-8000-000000000001}"));
    appendBigEndian(layout, 15);
    layout.append(QByteArray(64, '\x01'));
    loadLayout(layout);
    EXPECT_EQ(reopenedWindows(), 1);
}

// A stream cut inside its second record reopens the first window and nothing beyond.
TEST_F(LayoutTest, TruncatedLayoutRestoresWhatItHolds)
{
    buildPage();
    open(FixtureMixer);
    open(FixtureCommon);
    const QByteArray layout = savedLayout();
    const QByteArray oneRecord = [&] {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_3_3);
        QDataStream in(layout);
        in.setVersion(QDataStream::Qt_3_3);
        for (int i = 0; i < 4; ++i) {
            QVariant value;
            in >> value;
            stream << value;
        }
        return bytes;
    }();
    loadLayout(layout.left(oneRecord.size() + 20));
    EXPECT_EQ(reopenedWindows(), 1);
}

TEST_F(LayoutTest, FirstShowWithoutLayoutOpensTheAutomaticFeatures)
{
    buildPage();
    EXPECT_EQ(reopenedWindows(), 1);
    EXPECT_FALSE(root->firstShow());
    EXPECT_EQ(goodLog()->opened, std::vector<int>({FixtureMixer}));
}

// The host saves the state on its own thread while the GUI thread keeps moving a window along
// the diagonal: the layout in the state is read on the GUI thread, so every record holds the
// window and a position the frame really had.
TEST_F(LayoutTest, AStateSavedOnAHostThreadReadsTheWindowsOnTheGuiThread)
{
    buildPage();
    QWidget* mixer = open(FixtureMixer);
    ASSERT_NE(mixer, nullptr);
    api()->withLayout = true;
    QTimer* mover = nullptr;
    onGui([&] {
        mover = new QTimer;
        QObject::connect(mover, &QTimer::timeout, mixer, [mixer] {
            QWidget* frame = mixer->parentWidget();
            const int next = (frame->x() + 1) % 200;
            frame->move(next, next);
        });
        mover->start(0);
    });
    IPersistStream* persist = nullptr;
    ASSERT_EQ(root->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist)), S_OK);
    for (int save = 0; save < 20; ++save) {
        MemoryStream* stream = MemoryStream::Create();
        ASSERT_EQ(persist->Save(stream, FALSE), S_OK);
        STATSTG stat {};
        stream->Stat(&stat, 1);
        LARGE_INTEGER start {0};
        stream->Seek(start, STREAM_SEEK_SET, nullptr);
        QByteArray bytes(int(stat.cbSize.QuadPart), 0);
        ULONG done = 0;
        stream->Read(bytes.data(), ULONG(bytes.size()), &done);
        stream->Release();
        // The shell's length, then the layout: one record and the end marker.
        QDataStream layout(bytes.mid(4));
        layout.setVersion(QDataStream::Qt_3_3);
        QVariant key, rect, privateData, state, end;
        layout >> key >> rect >> privateData >> state >> end;
        EXPECT_EQ(key.toString(), CUserInterfaceServer::windowKey(FixtureMixer, FixtureId));
        EXPECT_EQ(rect.toRect().x(), rect.toRect().y());
        EXPECT_EQ(privateData.toString(), QStringLiteral("private-1"));
        EXPECT_FALSE(end.isValid());
    }
    persist->Release();
    onGui([&] { delete mover; });
    const std::vector<bool> onGuiThread = goodLog()->savedOnGuiThread;
    EXPECT_EQ(onGuiThread.size(), 20u);
    EXPECT_EQ(std::count(onGuiThread.begin(), onGuiThread.end(), false), 0);
}

struct EarlyEndCase {
    const char* name;
    bool afterAWindowOpened; // else before the first window opens
};

// The server goes in the events that a reopen lets run.
class ReopenEndTest : public LayoutTest, public testing::WithParamInterface<EarlyEndCase> {
protected:
    void TearDown() override
    {
        onGui([this] { delete page; });
        RootFixture::TearDown();
    }
};

// However the reopen ends, no level of the memory API's lock stays taken.
TEST_P(ReopenEndTest, AReopenEndedByTheServersDeletionLeavesTheLockFree)
{
    buildPage();
    open(FixtureMixer);
    open(FixtureCommon);
    loadLayout(savedLayout());
    bool reopened = !GetParam().afterAWindowOpened;
    onGui([&] {
        server->UI_closeWindows(nullptr);
        QPointer<CUserInterfaceServer> doomed(server);
        auto deleteServer = [doomed] {
            QMetaObject::invokeMethod(QCoreApplication::instance(), [doomed] { delete doomed.data(); },
                                      Qt::QueuedConnection);
        };
        if (GetParam().afterAWindowOpened) {
            auto* once = new QObject;
            QObject::connect(workspace, &QMdiArea::subWindowActivated, once, [once, deleteServer] {
                deleteServer();
                once->deleteLater();
            });
        } else {
            deleteServer();
        }
        reopened = server->UI_reopenSavedEditorWindows();
    });
    server = nullptr;
    EXPECT_EQ(root->userInterfaceServer(), nullptr);
    EXPECT_EQ(reopened, GetParam().afterAWindowOpened);
    EXPECT_EQ(api()->MAPI_tryLock(), S_OK);
    api()->MAPI_lock(false);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReopenEndTest,
                         testing::Values(EarlyEndCase {"BeforeTheFirstWindow", false},
                                         EarlyEndCase {"AfterAWindowOpened", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where a saved frame position lands once the frame is moved into the workspace.
enum class Landing { AsSaved, RightBottomEdges, LeftTopEdges, LeftEdgeAsSavedTop };

struct OffScreenCase {
    const char* name;
    QPoint saved; // the frame's saved position
    Landing landing;
    int savedWidth = 0; // 0: the window's own width
};

class OffScreenTest : public LayoutTest, public testing::WithParamInterface<OffScreenCase> { };

// A window saved far outside the workspace reopens inside it, as near as it can be to where it
// was; one saved inside stays where it was.
TEST_P(OffScreenTest, AReopenedWindowLiesInsideTheWorkspace)
{
    const OffScreenCase& c = GetParam();
    buildPage();
    QWidget* mixer = open(FixtureMixer);
    ASSERT_NE(mixer, nullptr);
    QSize size;
    onGui([&] { size = mixer->size(); });
    if (c.savedWidth)
        size.setWidth(c.savedWidth);
    QByteArray layout;
    {
        QDataStream out(&layout, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_3_3);
        // The corners as a file holds them, however far apart.
        const QRect rect(c.saved, QPoint(int(qint64(c.saved.x()) + size.width() - 1),
                                         int(qint64(c.saved.y()) + size.height() - 1)));
        out << QVariant(CUserInterfaceServer::windowKey(FixtureMixer, FixtureId)) << QVariant(rect)
            << QVariant(QStringLiteral("private-1")) << QVariant(uint(0)) << QVariant();
    }
    loadLayout(layout);
    ASSERT_EQ(reopenedWindows(), 1);
    onGui([&] {
        QWidget* window = nullptr;
        server->UI_findWindow(&FixtureId, FixtureMixer, &window);
        ASSERT_NE(window, nullptr);
        const QWidget* frame = window->parentWidget();
        const QSize area = workspace->maximumViewportSize();
        const QPoint far(area.width() - frame->width(), area.height() - frame->height());
        switch (c.landing) {
        case Landing::AsSaved:
            EXPECT_EQ(frame->pos(), c.saved);
            break;
        case Landing::RightBottomEdges:
            EXPECT_EQ(frame->pos(), far);
            break;
        case Landing::LeftTopEdges:
            EXPECT_EQ(frame->pos(), QPoint(0, 0));
            break;
        case Landing::LeftEdgeAsSavedTop:
            EXPECT_EQ(frame->pos(), QPoint(0, c.saved.y()));
            break;
        }
        EXPECT_GE(frame->x(), 0);
        EXPECT_GE(frame->y(), 0);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OffScreenTest,
    testing::Values(OffScreenCase {"Inside", {40, 30}, Landing::AsSaved},
                    OffScreenCase {"FarRightAndBelow", {100000, 80000}, Landing::RightBottomEdges},
                    OffScreenCase {"FarLeftAndAbove", {-100000, -80000}, Landing::LeftTopEdges},
                    OffScreenCase {"AtTheSmallestCorner", {INT_MIN, INT_MIN}, Landing::LeftTopEdges},
                    OffScreenCase {"AtTheLargestCorner", {INT_MAX - 1000, INT_MAX - 1000}, Landing::RightBottomEdges},
                    // Wider than the workspace: at its left edge, the saved top kept.
                    OffScreenCase {"WiderThanTheWorkspace", {-300, 20}, Landing::LeftEdgeAsSavedTop, 2000}),
    [](const auto& info) { return std::string(info.param.name); });

// A file's corners further apart than an int spans give the largest window, not a wrapped size.
TEST(LayoutGeometry, CornersFurtherApartThanAnIntSpanGiveTheLargestWindow)
{
    const QRect saved(QPoint(INT_MIN, -5), QPoint(INT_MAX, INT_MAX));
    EXPECT_EQ(LayoutGeometry::bounded(saved), QRect(QPoint(INT_MIN, -5), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)));
    EXPECT_EQ(LayoutGeometry::bounded(QRect(QPoint(10, 10), QPoint(0, 0))).size(), QSize(1, 1));
}

} // namespace
