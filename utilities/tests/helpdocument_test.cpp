/*
 * Checks which help files are opened and what the user sees when one cannot be. The fixture puts a
 * recording function in place of the launcher, so no viewer starts and each attempt can be
 * inspected. LaunchHelpSystem is tested with full paths, ShowHelpDocumentation with names looked
 * up beside the executable, and a DialogScript catches the warning.
 */
#include "utilities/helpdocument.h"

#include "utilities/dialogscript.h"

#include "withapplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <vector>

#include <gtest/gtest.h>

namespace NS_Utilities {
namespace {

class HelpDocuments : public WithApplication {
protected:
    HelpDocuments()
    {
        // Keeps the address and owner of each attempt and returns whatever the test has set, so a
        // failing viewer can be imitated.
        setHelpLauncher([this](const QUrl& url, QWidget* owner) {
            m_launched.push_back({url, owner});
            return m_launchSucceeds;
        });
    }
    // The installed function holds a pointer to this fixture, so it must be removed before the
    // fixture is gone.
    ~HelpDocuments() override { setHelpLauncher({}); }

    // A file whose full path has exactly the length given.
    QString fileWithPathLength(int length)
    {
        // The length has to be greater than that of the folder with its slash; otherwise no
        // letters are left for the file name and opening fails.
        const QString folder = m_dir.path() + '/';
        const QString path = folder + QString(length - folder.size(), QChar('d'));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        EXPECT_EQ(path.size(), length);
        return path;
    }

    struct Launch {
        QUrl url;
        QWidget* owner;
    };
    std::vector<Launch> m_launched;
    bool m_launchSucceeds = true;
    QTemporaryDir m_dir;
};

// The limit itself is still accepted, and one character more is refused although that file exists.
// The refused paths must be stopped before the launcher is reached, so its list stays empty for
// them.
TEST_F(HelpDocuments, OnlyExistingFilesWithinTheLengthLimitAreOpened)
{
    QWidget owner;
    const QString limit = fileWithPathLength(HelpPathLimit);
    const QString over = fileWithPathLength(HelpPathLimit + 1);
    const struct {
        const char* name;
        QString path;
        bool launched;
    } cases[] = {
        {"longest path", limit, true},
        {"one character more", over, false},
        {"missing file", m_dir.filePath("missing.pdf"), false},
        {"a folder", m_dir.path(), false},
        {"empty", QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by the rows, so earlier attempts are dropped first.
        m_launched.clear();
        EXPECT_EQ(LaunchHelpSystem(c.path, &owner), c.launched);
        ASSERT_EQ(m_launched.size(), c.launched ? 1u : 0u);
        if (c.launched) {
            EXPECT_EQ(m_launched[0].url, QUrl::fromLocalFile(c.path));
            EXPECT_EQ(m_launched[0].owner, &owner);
        }
    }
}

TEST_F(HelpDocuments, AFailingLauncherFails)
{
    m_launchSucceeds = false;
    EXPECT_FALSE(LaunchHelpSystem(fileWithPathLength(40), nullptr));
    // The launcher was tried once and its failure is passed on, not retried.
    EXPECT_EQ(m_launched.size(), 1u);
}

// The program's own module is the test executable: documents go beside it.
TEST_F(HelpDocuments, OpensTheDocumentBesideTheModule)
{
    // open() creates the file and replaces the XXXXXX, so the real name is known only afterwards.
    // The file is removed when the object goes out of scope.
    QTemporaryFile document(QCoreApplication::applicationDirPath() + "/helpXXXXXX.pdf");
    ASSERT_TRUE(document.open());
    const QString name = QFileInfo(document.fileName()).fileName();
    DialogScript script;
    ShowHelpDocumentation("TERLA-RACK Layer Desk", nullptr, name, nullptr);
    ASSERT_EQ(m_launched.size(), 1u);
    EXPECT_EQ(m_launched[0].url, QUrl::fromLocalFile(QFileInfo(document.fileName()).absoluteFilePath()));
    EXPECT_EQ(script.requestCount(), 0u);
}

// A bare name is shown with the folder in front of it. A name that contains a folder part is
// refused and shown as it was given: "sub/Manual.pdf" stays as it is, even though it would lie
// below the program's folder.
TEST_F(HelpDocuments, WarnsWhenTheDocumentCannotBeOpened)
{
    const QString folder = QCoreApplication::applicationDirPath();
    const struct {
        const char* name;
        QString document;
        QString shownPath;
    } cases[] = {
        {"missing", "NoSuchManual.pdf", folder + "/NoSuchManual.pdf"},
        {"leaves the folder", "../NoSuchManual.pdf", "../NoSuchManual.pdf"},
        {"into a sub-folder", "sub/Manual.pdf", "sub/Manual.pdf"},
        {"too long", QString(HelpPathLimit, QChar('m')), folder + '/' + QString(HelpPathLimit, QChar('m'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new script for each row, so the count of requests starts at zero.
        DialogScript script;
        ShowHelpDocumentation("TERLA-RACK (Multi)", nullptr, c.document, nullptr);
        EXPECT_TRUE(m_launched.empty());
        const auto requests = script.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].kind, DialogKind::Warning);
        EXPECT_EQ(requests[0].parent, nullptr);
        EXPECT_EQ(requests[0].caption, "TERLA-RACK (Multi)");
        EXPECT_EQ(requests[0].text, QString("Failed to load \"%1\" help document.\n\n"
                                            "Please try re-installing the package.\n")
                                        .arg(c.shownPath));
        EXPECT_EQ(requests[0].buttons, QMessageBox::Ok);
    }
}

} // namespace
} // namespace NS_Utilities
