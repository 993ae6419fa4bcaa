/*
 * Checks where the settings file lies and that values reach the file and other settings objects.
 * The path comes from the TERLA_SETTINGS environment variable, or from the generic config folder
 * if that is unset or empty. The variable belongs to the whole process, so the fixture saves it
 * before each test and puts it back afterwards.
 */
#include "utilities/settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_saved = qgetenv("TERLA_SETTINGS");
        // Stored separately because the saved bytes are empty both for an unset variable and for
        // an empty one, and TearDown has to restore the right one of the two.
        m_hadValue = qEnvironmentVariableIsSet("TERLA_SETTINGS");
    }
    void TearDown() override
    {
        if (m_hadValue)
            qputenv("TERLA_SETTINGS", m_saved);
        else
            qunsetenv("TERLA_SETTINGS");
    }

    QTemporaryDir m_dir;
    QByteArray m_saved;
    bool m_hadValue = false;
};

TEST_F(SettingsFile, EnvironmentChoosesTheFile)
{
    const QString path = m_dir.filePath("chosen.ini");
    qputenv("TERLA_SETTINGS", path.toLocal8Bit());
    EXPECT_EQ(NS_Utilities::settingsFilePath(), path);
    {
        // The inner scope destroys the object before the file is read, and QSettings writes its
        // pending changes on destruction.
        auto settings = NS_Utilities::openSettings();
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->format(), QSettings::IniFormat);
        EXPECT_EQ(settings->fileName(), path);
        settings->setValue("Group/Key", 42);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("[Group]")) << text.constData();
    EXPECT_TRUE(text.contains("Key=42")) << text.constData();
    EXPECT_EQ(NS_Utilities::openSettings()->value("Group/Key").toInt(), 42);
}

TEST_F(SettingsFile, UnsetOrEmptyFallsBackToTheConfigFolder)
{
    const QString expected =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/terla/settings.ini";
    qunsetenv("TERLA_SETTINGS");
    EXPECT_EQ(NS_Utilities::settingsFilePath(), expected);
    qputenv("TERLA_SETTINGS", "");
    EXPECT_EQ(NS_Utilities::settingsFilePath(), expected);
    // Only the file name is asked for, so the test stores no value in the user's real settings.
    EXPECT_EQ(NS_Utilities::openSettings()->fileName(), expected);
}

TEST_F(SettingsFile, TwoObjectsOnTheFileSeeEachOthersValues)
{
    qputenv("TERLA_SETTINGS", m_dir.filePath("shared.ini").toLocal8Bit());
    auto writer = NS_Utilities::openSettings();
    auto reader = NS_Utilities::openSettings();
    writer->setValue("Prefs/DeviceNumber", 3);
    // The writer's sync brings the value into the file, and the reader's sync afterwards picks up
    // what changed there.
    writer->sync();
    reader->sync();
    EXPECT_EQ(reader->value("Prefs/DeviceNumber").toInt(), 3);
}

} // namespace
