// The definition folder as it is copied beside the library.
#include "console/inifilejob.h"
#include "console/libraryfolder.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

QStringList ShippedFiles()
{
    QStringList files;
    QDirIterator it(DataFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

TEST(ShippedData, BothMapsResolveFromTheSpellingsTheLoadersUse)
{
    ASSERT_TRUE(QFileInfo(DataFolder()).isDir()) << DataFolder().toStdString();
    EXPECT_TRUE(QFileInfo::exists(ResolveDataPath("TERLA-RACK/LQTERLA-RACK.tpm")));
    EXPECT_TRUE(QFileInfo::exists(ResolveDataPath("TERLA-RACK/TERLA-RACK(Voice)/TERLA-RACK.tpm")));
    EXPECT_EQ(ResolveDataPath("terla-rack/lqterla-rack.TPM"), ResolveDataPath("TERLA-RACK/LQTERLA-RACK.tpm"));
}

// The reader keeps a bare line feed in a value, and a line of 510 bytes or more is
// split, so every line must end in CR LF and stay short.
TEST(ShippedData, EveryLineEndsInCrLfAndFitsOneRead)
{
    const QStringList files = ShippedFiles();
    ASSERT_FALSE(files.isEmpty());
    for (const QString& path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QList<QByteArray> lines = file.readAll().split('\n');
        ASSERT_TRUE(lines.last().isEmpty()) << path.toStdString() << ": no line end at the end";
        for (int i = 0; i + 1 < lines.size(); ++i) {
            EXPECT_TRUE(lines[i].endsWith('\r')) << path.toStdString() << " line " << i + 1;
            EXPECT_LT(lines[i].size() + 1, 510) << path.toStdString() << " line " << i + 1;
        }
    }
}

}  // namespace
