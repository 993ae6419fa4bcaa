/*
 * Checks how the folder of the console library and the data folder are found, and how a relative
 * name becomes a path below the data folder. The fixture builds a small tree in a temporary folder
 * and makes it the data folder with SetDataFolder, and each parameterised case resolves one name
 * against that tree. The setting outlives a single test, so it is given back with an empty QString
 * at the end, which lets the environment variable or the default count again.
 */
#include "console/definitions/libraryfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ostream>
#include <string>

namespace {

TEST(LibraryFolder, IsTheFolderOfTheConsoleLibrary)
{
    const QString folder = LibraryFolder();
    EXPECT_FALSE(folder.endsWith('/'));
    EXPECT_TRUE(QFileInfo::exists(folder + "/librack_xdk21_console.so")) << folder.toStdString();
}

class DataFolderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_data.isValid());
        ASSERT_TRUE(QDir(m_data.path()).mkpath("TERLA-RACK/TERLA-RACK(Voice)"));
        QFile file(m_data.filePath("TERLA-RACK/TERLA-RACK(Voice)/TERLA-RACK.tpm"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The link leads to a second temporary folder that exists, so the link cases test leaving
        // the data folder and not a dangling link.
        ASSERT_TRUE(QFile::link(m_outside.path(), m_data.filePath("TERLA-RACK/out")));
        SetDataFolder(m_data.path());
    }
    void TearDown() override { SetDataFolder(QString()); }

    QTemporaryDir m_data;
    QTemporaryDir m_outside;
};

struct PathCase {
    const char* name;
    const char* relative;
    const char* expected;  // below the data folder; null: refused
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name on a
// failure instead of the raw bytes of the struct.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class DataPaths : public DataFolderFixture, public ::testing::WithParamInterface<PathCase> {};

TEST_P(DataPaths, ResolveWithoutRegardToCaseAndStayInside)
{
    const PathCase& c = GetParam();
    // For "terla-rack/New/File" the first component takes the spelling on disk, TERLA-RACK, while
    // New does not exist, so the rest stays as written.
    const QString resolved = ResolveDataPath(QString::fromLatin1(c.relative));
    if (!c.expected)
        EXPECT_TRUE(resolved.isEmpty()) << resolved.toStdString();
    else
        EXPECT_EQ(resolved, m_data.path() + "/" + QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataPaths,
    ::testing::Values(
        PathCase{"exact", "TERLA-RACK/TERLA-RACK(Voice)/TERLA-RACK.tpm", "TERLA-RACK/TERLA-RACK(Voice)/TERLA-RACK.tpm"},
        PathCase{"other_case", "terla-rack/terla-rack(VOICE)/Terla-Rack.TPM", "TERLA-RACK/TERLA-RACK(Voice)/TERLA-RACK.tpm"},
        PathCase{"backslashes", "TERLA-RACK\\terla-rack(voice)", "TERLA-RACK/TERLA-RACK(Voice)"},
        PathCase{"new_file_kept_as_written", "terla-rack/TERLA-RACKPRESETS", "TERLA-RACK/TERLA-RACKPRESETS"},
        PathCase{"missing_folder_kept_as_written", "terla-rack/New/File", "TERLA-RACK/New/File"},
        PathCase{"dot_components_skipped", "./TERLA-RACK//./x", "TERLA-RACK/x"},
        PathCase{"parent_refused", "../etc/passwd", nullptr},
        PathCase{"inner_parent_refused", "TERLA-RACK/../../x", nullptr},
        PathCase{"absolute_refused", "/etc/passwd", nullptr},
        PathCase{"link_out_refused", "TERLA-RACK/out", nullptr},
        PathCase{"through_link_out_refused", "terla-rack/OUT/new.tpm", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolder, SetterBeatsEnvironmentBeatsDefault)
{
    // Variable and setter are both cleared first, otherwise a value inherited from the shell would
    // hide the default.
    qunsetenv(kDataFolderVariable);
    SetDataFolder(QString());
    EXPECT_EQ(DataFolder(), LibraryFolder() + "/QREditor");
    qputenv(kDataFolderVariable, "/tmp/from-environment");
    EXPECT_EQ(DataFolder(), QStringLiteral("/tmp/from-environment"));
    SetDataFolder(QStringLiteral("/tmp/from-setter"));
    EXPECT_EQ(DataFolder(), QStringLiteral("/tmp/from-setter"));
    SetDataFolder(QString());
    qunsetenv(kDataFolderVariable);
}

}  // namespace
