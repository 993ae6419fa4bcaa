/*
 * Checks project files on real paths in temporary folders: a round trip, malformed files, an
 * impossible write, and the save at quit. Expected bytes are built by hand, so reader and writer
 * cannot agree on a wrong layout unnoticed. The quit test drives a fake editor through clean,
 * failing and succeeding saves in turn, each step relying on the file and flags the one before
 * left.
 */
#include "host/app/projectfile.h"
#include "host/app/projectsave.h"

#include "platform/persist.h"
#include "platform/stream.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed assertion here returns from this helper only; the calling test is marked failed but
// runs on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The length is the caller's claim, not measured, so that a case can make it disagree with the
// data. header("TRHP", 1, 11) gives the four tag bytes, then 00 00 00 01 and 00 00 00 0B, 12 bytes
// in all.
QByteArray header(const char* tag, quint32 version, quint32 length)
{
    QByteArray bytes(tag, 4);
    // Append puts the numbers after the tag; WriteOnly would truncate the array and lose it.
    QDataStream stream(&bytes, QIODevice::Append);
    stream.setVersion(QDataStream::Qt_3_3);
    stream << version << length;
    return bytes;
}

TEST(ProjectFile, AStateComesBackAsItWasWrittenAndAMissingFileIsAnEmptyProject)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("deeper/p.terlaproject"));
    QByteArray state;
    QString error;
    EXPECT_TRUE(readProjectFile(path, &state, &error));
    EXPECT_TRUE(state.isEmpty());

    // The explicit size, 8 characters and 3 bytes, keeps what follows the zero byte, where a plain
    // C string would end.
    const QByteArray saved("XDKS2000\x00\x01\x02", 11);
    ASSERT_TRUE(writeProjectFile(path, saved, &error)) << error.toStdString();
    EXPECT_EQ(fileBytes(path), header("TRHP", 1, 11) + saved) << "tag, version and length, big-endian";
    ASSERT_TRUE(readProjectFile(path, &state, &error));
    EXPECT_EQ(state, saved);
}

TEST(ProjectFile, FilesThatAreNotWholeProjectsAreRefused)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"another tag", header("XXXX", 1, 2) + "ab"},
        {"another version", header("TRHP", 2, 2) + "ab"},
        {"cut short", header("TRHP", 1, 10) + "ab"},
        {"longer than said", header("TRHP", 1, 1) + "ab"},
        {"beyond the limit", header("TRHP", 1, 0xFFFFFFFFu)},
        {"header cut", QByteArray("TRHP\x00", 5)},
    };
    QTemporaryDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        writeBytes(path, c.bytes);
        // Filled beforehand, so that a refusal which leaves the caller's old state in place fails
        // the test.
        QByteArray state("left over");
        QString error;
        EXPECT_FALSE(readProjectFile(path, &state, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(state.isEmpty());
    }
}

TEST(ProjectFile, AWriteThatCannotBeMadeLeavesNothingBehind)
{
    QTemporaryDir folder;
    // A regular file stands where the path needs a folder, so the folder can neither be found nor
    // created.
    const QString blocker = folder.filePath(QStringLiteral("file"));
    writeBytes(blocker, "x");
    QString error;
    EXPECT_FALSE(writeProjectFile(blocker + QStringLiteral("/p.terlaproject"), "state", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(fileBytes(blocker), QByteArray("x"));
}

// An editor as the host sees it at quit: dirty or not, saving or failing.
class FakeEditor : public IPersistStream {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_IPersistStream) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IPersistStream*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return 1; }
    // The count is constant and nothing is deleted, because the test owns the editor on its stack.
    ULONG Release() override { return 1; }
    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    // S_FALSE is a success code too, so only a comparison with S_OK tells dirty from clean.
    HRESULT IsDirty() override { return dirty ? S_OK : S_FALSE; }
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream* stream, BOOL) override
    {
        // Counted before the failure check, so refused saves count as well.
        ++saves;
        if (saveResult != S_OK)
            return saveResult;
        ULONG written = 0;
        return stream->Write(state.constData(), ULONG(state.size()), &written);
    }
    HRESULT GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }

    bool dirty = false;
    HRESULT saveResult = S_OK;
    QByteArray state = "new state";
    int saves = 0;
};

TEST(ProjectSave, OnlyADirtyEditorIsSavedAndAFailedSaveKeepsTheOldProject)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("p.terlaproject"));
    QString error;
    ASSERT_TRUE(writeProjectFile(path, "old state", &error));
    const QByteArray old = fileBytes(path);

    FakeEditor editor;
    EXPECT_TRUE(saveProjectOnQuit(&editor, path, &error));
    EXPECT_EQ(editor.saves, 0) << "a clean editor is not asked to save";
    EXPECT_EQ(fileBytes(path), old);

    editor.dirty = true;
    editor.saveResult = E_FAIL;
    EXPECT_FALSE(saveProjectOnQuit(&editor, path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(fileBytes(path), old) << "the old project stays";

    // The editor is still dirty, since Save never clears the flag, so this quit asks it again.
    editor.saveResult = S_OK;
    ASSERT_TRUE(saveProjectOnQuit(&editor, path, &error)) << error.toStdString();
    QByteArray state;
    ASSERT_TRUE(readProjectFile(path, &state, &error));
    EXPECT_EQ(state, QByteArray("new state"));
}

} // namespace
