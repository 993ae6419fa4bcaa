// The add-on scan over real fixture libraries, and attaching and notifying the add-ons.
#include "shell/addonlist.h"

#include "shell/tests/fixturepaths.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A shell folder of the test's own: the good add-on at the top, the second one in a
// sub-folder, the two broken ones, a backup copy and a text file.
class AddOnScanTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("More")));
        copy("libfixture_good.so", "libfixture_good.so");
        copy("libfixture_second.so", "More/libfixture_second.so");
        copy("libfixture_nofactory.so", "libfixture_nofactory.so");
        copy("libfixture_nullfactory.so", "libfixture_nullfactory.so");
        copy("libfixture_good.so", "libfixture_backup.so.bak");
        QFile notes(inFolder("notes.txt"));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    }

    // Scans the folder and answers the good add-on's log.
    FixtureAddOnLog* scanned()
    {
        list.scan(folder.path());
        return fixtureLog(inFolder("libfixture_good.so"));
    }

    void copy(const char* from, const char* to) { ASSERT_TRUE(QFile::copy(fixturePath(from), inFolder(to))); }
    QString inFolder(const char* name) const { return folder.path() + QLatin1Char('/') + QString::fromLatin1(name); }

    QTemporaryDir folder;
    TAddOnList list;
    // Attaching only passes the memory API on.
    int apiStandIn = 0;
    IMemAPI* api = reinterpret_cast<IMemAPI*>(&apiStandIn);
};

TEST_F(AddOnScanTest, KeepsTheAddOnsAndUnloadsTheRest)
{
    list.scan(folder.path());
    ASSERT_EQ(list.records().size(), 2u);
    QStringList folders;
    for (const auto& record : list.records()) {
        EXPECT_NE(record->plugin, nullptr);
        EXPECT_TRUE(record->addOnId.isNull());
        folders << record->folder.dirName();
    }
    QStringList expected({QDir(folder.path()).dirName(), QStringLiteral("More")});
    folders.sort();
    expected.sort();
    EXPECT_EQ(folders, expected);
    EXPECT_TRUE(isLoaded(inFolder("libfixture_good.so")));
    EXPECT_TRUE(isLoaded(inFolder("More/libfixture_second.so")));
    EXPECT_FALSE(isLoaded(inFolder("libfixture_nofactory.so")));
    EXPECT_FALSE(isLoaded(inFolder("libfixture_nullfactory.so")));
    EXPECT_FALSE(isLoaded(inFolder("libfixture_backup.so.bak")));
}

TEST_F(AddOnScanTest, DeletingTheListReleasesAndUnloads)
{
    {
        TAddOnList own;
        own.scan(folder.path());
        ASSERT_EQ(own.records().size(), 2u);
    }
    EXPECT_FALSE(isLoaded(inFolder("libfixture_good.so")));
}

TEST_F(AddOnScanTest, AttachesOnceAndOnlyWithAMemoryApi)
{
    FixtureAddOnLog* log = scanned();
    ASSERT_NE(log, nullptr);
    list.attach(nullptr, nullptr);
    EXPECT_EQ(log->attachCalls, 0);
    list.attach(api, nullptr);
    list.attach(api, nullptr);
    EXPECT_EQ(log->attachCalls, 1);
    EXPECT_EQ(log->attachedApi, api);
}

// An add-on whose AttachHost fails stays unattached and is asked again.
TEST_F(AddOnScanTest, FailedAttachIsTriedAgain)
{
    FixtureAddOnLog* log = scanned();
    ASSERT_NE(log, nullptr);
    log->attachResult = E_FAIL;
    list.attach(api, nullptr);
    log->attachResult = S_OK;
    list.attach(api, nullptr);
    list.attach(api, nullptr);
    EXPECT_EQ(log->attachCalls, 2);
}

TEST_F(AddOnScanTest, NotifiesEveryAddOn)
{
    list.scan(folder.path());
    list.notify(EditorWindowsRestored);
    for (const char* name : {"libfixture_good.so", "More/libfixture_second.so"}) {
        FixtureAddOnLog* log = fixtureLog(inFolder(name));
        ASSERT_NE(log, nullptr);
        EXPECT_EQ(log->notified, std::vector<int>({EditorWindowsRestored}));
    }
}

} // namespace
