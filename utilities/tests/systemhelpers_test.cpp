/*
 * Tests helpers for cancel codes, the main thread, delays, widget counts, module paths, folder
 * listings and popups. Some answers depend on the calling thread or on an application object, so
 * those helpers are also called from a worker or before an application exists. The folder tests
 * build a small tree in a temporary folder and compare relative paths. The popup tests use a
 * widget that can refuse to close.
 */
#include "utilities/systemhelpers.h"

#include "withapplication.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <thread>

#include <gtest/gtest.h>

namespace NS_Utilities {
namespace {

TEST(Aborted, OnlyTheUsersCancelCounts)
{
    const struct {
        HRESULT result;
        bool expected;
    } cases[] = {
        {ErrorCancelled, true}, {E_ABORT, true},   {E_FAIL, false},
        {S_OK, false},          {S_FALSE, false},  {1222, false},
        {MakeHResult(0x800704C7u), false}, // only the plain code counts, not it wrapped as an HRESULT
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(aborted(c.result), c.expected);
    }
}

TEST(MainThread, FollowsTheApplicationObject)
{
    EXPECT_FALSE(mainThreadRunning()) << "no application yet";
    // QCoreApplication keeps a reference to argc, so it is declared first and outlives the
    // application.
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    EXPECT_TRUE(mainThreadRunning());
    // Starts as the opposite of the expected answer, so the check fails if the worker does not
    // write it.
    bool onWorker = true;
    std::thread worker([&] { onWorker = mainThreadRunning(); });
    worker.join();
    EXPECT_FALSE(onWorker);
}

TEST(Delay, BlocksForTheTimeGiven)
{
    QElapsedTimer timer;
    timer.start();
    milisecondDelay(15);
    EXPECT_GE(timer.elapsed(), 15);
    milisecondDelay(0);
    // Read as an unsigned number this would be a very long wait. The limit of 10000 is wide enough
    // for a slow machine.
    milisecondDelay(-100000);
    EXPECT_LT(timer.elapsed(), 10000) << "0 and below return at once";
}

TEST(WidgetCount, WithoutApplicationThereAreNone)
{
    EXPECT_EQ(numberOfWidgets(nullptr), 0);
}

using Widgets = WithApplication;

TEST_F(Widgets, CountsAWidgetWithAllItsDescendants)
{
    QWidget alone;
    EXPECT_EQ(numberOfWidgets(&alone), 1);

    QWidget top;
    auto* child = new QWidget(&top);
    new QWidget(child);
    new QWidget(child);
    new QObject(&top); // not a widget
    // The widget itself counts: top, child and the two below child make 4.
    EXPECT_EQ(numberOfWidgets(&top), 4);
    EXPECT_EQ(numberOfWidgets(child), 3);
    EXPECT_EQ(numberOfWidgets(nullptr), static_cast<int>(QApplication::allWidgets().size()));
    // The five widgets made here are the least there can be, as Qt may hold others of its own.
    EXPECT_GE(numberOfWidgets(nullptr), 5);
}

TEST(ModuleLocation, NamesTheFileThatHoldsTheAddress)
{
    // The address of a function inside the library, so the answer is the library's file and not
    // the test program.
    const QString library = moduleLocation(reinterpret_cast<const void*>(&moduleLocation));
    EXPECT_EQ(QFileInfo(library).fileName(), "librack_xdk21_utilities.so");
    EXPECT_TRUE(QFileInfo(library).isAbsolute());
    // A null address gives the running program. /proc/self/exe is a symbolic link, hence the
    // canonical paths on both sides.
    EXPECT_EQ(QFileInfo(moduleLocation(nullptr)).canonicalFilePath(), QFileInfo("/proc/self/exe").canonicalFilePath());
    int local = 0;
    EXPECT_TRUE(moduleLocation(&local).isEmpty()) << "the stack is no module";
}

class FolderListing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* name : {"x", "y", "sub/z"})
            touch(name);
    }
    void touch(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        // Makes the missing parent folders, so a name like "sub/z" needs no step of its own.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A failure here returns from touch only; the caller goes on, though the test is marked as
        // failed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList relative(const QStringList& files) const
    {
        QStringList names;
        for (const QString& file : files)
            names.append(QDir(m_dir.path()).relativeFilePath(file));
        return names;
    }

    QTemporaryDir m_dir;
};

TEST_F(FolderListing, FollowsTheFoldersSortingAndDepth)
{
    // The files of sub appear where sub itself sorts among its neighbours: before x by name, after
    // y with DirsLast or when reversed. A flat listing leaves them out.
    const struct {
        const char* name;
        QDir::SortFlags sorting;
        bool recursive;
        QStringList expected;
    } cases[] = {
        {"by name, recursive", QDir::Name | QDir::IgnoreCase, true, {"sub/z", "x", "y"}},
        {"folders last, recursive", QDir::Name | QDir::DirsLast, true, {"x", "y", "sub/z"}},
        {"folders first, recursive", QDir::Name | QDir::DirsFirst, true, {"sub/z", "x", "y"}},
        {"reversed, recursive", QDir::Name | QDir::Reversed, true, {"y", "x", "sub/z"}},
        {"by name, flat", QDir::Name | QDir::IgnoreCase, false, {"x", "y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sorting travels inside the QDir; enumDirectory has no argument for it.
        QDir folder(m_dir.path(), QString(), c.sorting, QDir::AllEntries);
        QStringList files;
        enumDirectory(folder, files, c.recursive);
        EXPECT_EQ(relative(files), c.expected);
        for (const QString& file : files)
            EXPECT_TRUE(QFileInfo(file).isAbsolute()) << file.toStdString();
    }
}

TEST_F(FolderListing, AppendsAndPassesOverSymbolicLinks)
{
    touch("deep/er/w");
    // This link leads back to the top folder, so a listing that followed it would go round in
    // circles. The next one shows that links to files are left out too.
    ASSERT_TRUE(QFile::link(m_dir.path(), m_dir.filePath("sub/loop")));
    ASSERT_TRUE(QFile::link(m_dir.filePath("x"), m_dir.filePath("xlink")));
    QDir folder(m_dir.path(), QString(), QDir::Name | QDir::IgnoreCase, QDir::AllEntries);
    // An entry already in the list has to stay in front, as the listing appends and does not
    // clear.
    QStringList files = {"kept"};
    enumDirectory(folder, files, true);
    EXPECT_EQ(files.first(), "kept");
    files.removeFirst();
    EXPECT_EQ(relative(files), QStringList({"deep/er/w", "sub/z", "x", "y"}));
}

class Popup : public QWidget {
public:
    explicit Popup(bool refuse)
        : QWidget(nullptr, Qt::Popup)
        , m_refuse(refuse)
    {
        resize(20, 20);
    }

protected:
    // An event that is not accepted makes QWidget::close return false and leaves the widget
    // visible.
    void closeEvent(QCloseEvent* event) override { event->setAccepted(!m_refuse); }

private:
    bool m_refuse;
};

using Popups = WithApplication;

TEST_F(Popups, NoPopupIsNothingToCancel)
{
    EXPECT_TRUE(cancelPopupWidgets());
}

TEST_F(Popups, ClosesTheActivePopup)
{
    Popup popup(false);
    popup.show();
    ASSERT_EQ(QApplication::activePopupWidget(), &popup);
    EXPECT_TRUE(cancelPopupWidgets());
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(Popups, APopupThatRefusesToCloseFails)
{
    Popup popup(true);
    popup.show();
    ASSERT_EQ(QApplication::activePopupWidget(), &popup);
    // The call has to give up with false; repeating it until no popup is left would never end
    // here.
    EXPECT_FALSE(cancelPopupWidgets());
    EXPECT_TRUE(popup.isVisible());
}

TEST_F(Popups, OtherThreadsCloseNothing)
{
    // This popup would agree to close, so the false below is due to the calling thread alone.
    Popup popup(false);
    popup.show();
    bool answer = true;
    std::thread worker([&] { answer = cancelPopupWidgets(); });
    worker.join();
    EXPECT_FALSE(answer);
    EXPECT_TRUE(popup.isVisible());
}

} // namespace
} // namespace NS_Utilities
