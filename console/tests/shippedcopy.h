#pragma once
// A copy of the shipped definition folder in a temporary folder, used as the data folder
// while it lives, so that a test can break one file.
#include "console/libraryfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class ShippedCopy {
public:
    ShippedCopy()
    {
        const QString from = DataFolder();
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString to = m_dir.filePath(QDir(from).relativeFilePath(path));
            QDir().mkpath(QFileInfo(to).absolutePath());
            EXPECT_TRUE(QFile::copy(path, to)) << to.toStdString();
        }
        SetDataFolder(m_dir.path());
    }
    ~ShippedCopy() { SetDataFolder(QString()); }

    ShippedCopy(const ShippedCopy&) = delete;
    ShippedCopy& operator=(const ShippedCopy&) = delete;

    QString Path(const QString& relative) const { return m_dir.filePath(relative); }

    // The section header "[name]" becomes "[Xname]", so that the section is missing.
    bool RenameSection(const QString& relative, const char* name)
    {
        QFile file(Path(relative));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QByteArray text = file.readAll();
        file.close();
        const QByteArray header = QByteArray("[") + name + "]\r\n";
        const int at = int(text.indexOf(header));
        if (at < 0)
            return false;
        text.insert(at + 1, 'X');
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
    }

    // The first `from` in the file becomes `to` (both without line ends).
    bool Replace(const QString& relative, const QByteArray& from, const QByteArray& to)
    {
        QFile file(Path(relative));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QByteArray text = file.readAll();
        file.close();
        const qsizetype at = text.indexOf(from);
        if (at < 0)
            return false;
        text.replace(at, from.size(), to);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
    }

    bool Remove(const QString& relative) { return QFile::remove(Path(relative)); }

private:
    QTemporaryDir m_dir;
};
