/*
 * Exercises the registry functions against a JSON file that the environment variable
 * TERLA_REGISTRY names. The fixture gives each test a file of its own and wraps the calls for
 * creating, opening, writing, reading and listing keys. The tests then check return codes, byte
 * sizes, matching of names, what handles do after their key is gone, and that the file survives
 * damage, failed writes and several writers at once. Handles from Create and Open are the caller's
 * to close. A new path in the variable applies from the next registry call on, so one test can
 * switch between files.
 */
#include "platform/registry.h"
#include "platform/tests/filesizelimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>



#include <string>
#include <thread>
#include <vector>

namespace {

const char16_t* const classKey = u"CLSID\\{6A177ED1-323E-4E75-A7B8-0C44C24B1609}";

class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        UseFile(folder.filePath("registry.json"));
    }
    // Points the following calls at another file. The file need not exist yet.
    void UseFile(const QString& path)
    {
        file = path;
        qputenv("TERLA_REGISTRY", path.toUtf8());
    }

    // Opens the key or creates it along with missing parents. A failure is recorded and returns
    // null.
    static HKEY Create(HKEY root, const char16_t* path, DWORD* disposition = nullptr)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                  disposition),
                  ERROR_SUCCESS);
        return key;
    }
    static LSTATUS Open(HKEY root, const char16_t* path, HKEY* key)
    {
        return RegOpenKeyExW(root, path, 0, KEY_READ, key);
    }
    // Stores the text with its terminating zero, counted in bytes: "Both" takes (4 + 1) * 2 = 10.
    static void SetText(HKEY key, const char16_t* name, const std::u16string& text)
    {
        EXPECT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>((text.size() + 1) * sizeof(char16_t))),
                  ERROR_SUCCESS);
    }
    // Reads a text value back; a null or empty name means the default value. Any failure gives
    // "<missing>", so a deleted key reads like an absent value.
    static std::u16string QueryText(HKEY key, const char16_t* name)
    {
        char16_t buffer[600];
        DWORD size = sizeof(buffer);
        DWORD type = REG_NONE;
        if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
            return u"<missing>";
        EXPECT_EQ(type, REG_SZ);
        // The size came back in bytes with the zero included: 10 bytes give 10 / 2 - 1 = 4
        // characters.
        return std::u16string(buffer, size / sizeof(char16_t) - 1);
    }
    // Gives the name of the sub-key at an index. The length goes in as room for the name with its
    // zero and comes back as the characters without it.
    static std::u16string SubKey(HKEY key, DWORD index)
    {
        char16_t name[256];
        DWORD length = 256;
        const LSTATUS status = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        return status == ERROR_SUCCESS ? std::u16string(name, length) : u"<none>";
    }
    // Deletes a key and everything below it the way self-registration does: sub-key 0 first.
    static LSTATUS DeleteTree(HKEY root, const std::u16string& path)
    {
        HKEY key = nullptr;
        LSTATUS status = Open(root, path.c_str(), &key);
        if (status != ERROR_SUCCESS)
            return status;
        // Index 0 is asked for each time, because deleting a sub-key moves the next one into its
        // place. Counting upwards would skip every second one.
        for (;;) {
            char16_t name[256];
            DWORD length = 256;
            status = RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (status != ERROR_SUCCESS)
                break;
            // Goes down by full path from the root, so each level opens and closes its own handle.
            // An error ends the loop and is passed up, leaving the rest of the tree in place.
            status = DeleteTree(root, path + u"\\" + std::u16string(name, length));
            if (status != ERROR_SUCCESS)
                break;
        }
        // The key itself goes once the listing has run out, as a key with sub-keys cannot be
        // deleted. Another status means that something below is still there.
        if (status == ERROR_NO_MORE_ITEMS)
            status = RegDeleteKeyW(root, path.c_str());
        // The key may be deleted by now, but its handle must still be closed.
        RegCloseKey(key);
        return status;
    }

    QTemporaryDir folder;
    QString file;
};

} // namespace

TEST_F(Registry, CreatesKeysOnTheWayAndKeepsTypedValues)
{
    DWORD disposition = 0;
    HKEY server = Create(HKEY_CLASSES_ROOT, (std::u16string(classKey) + u"\\InprocServer32").c_str(), &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // A null name writes the default value, which is read back below with an empty name.
    SetText(server, nullptr, u"/opt/terla/librack.so");
    SetText(server, u"ThreadingModel", u"Both");
    // A second handle on the same key, so the values read through it come from the key and not
    // from the handle that wrote them.
    HKEY again = Create(HKEY_CLASSES_ROOT, (std::u16string(classKey) + u"\\InprocServer32").c_str(), &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(QueryText(again, u""), u"/opt/terla/librack.so");
    EXPECT_EQ(QueryText(again, u"ThreadingModel"), u"Both");

    HKEY plugin = Create(HKEY_LOCAL_MACHINE, u"Software\\Vaximo\\ZQ7\\Plugins\\{6A177ED1-323E-4E75-A7B8-0C44C24B1609}");
    const DWORD typeCode = 0x2A42;
    ASSERT_EQ(RegSetValueExW(plugin, u"ZQ7_KEY_TYPE", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&typeCode), 4),
              ERROR_SUCCESS);
    DWORD read = 0, size = sizeof(read), type = REG_NONE;
    EXPECT_EQ(RegQueryValueExW(plugin, u"ZQ7_KEY_TYPE", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(read, 0x2A42u);

    // The roots are separate trees.
    HKEY elsewhere = nullptr;
    // Software exists under HKEY_LOCAL_MACHINE by now, yet it is not found here, and the output is
    // null after the failure.
    EXPECT_EQ(Open(HKEY_CLASSES_ROOT, u"Software", &elsewhere), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(elsewhere, nullptr);
    for (HKEY key : {server, again, plugin})
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, QueryReportsSizesMissingValuesAndSmallBuffers)
{
    HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Terla");
    SetText(key, u"Name", u"TERLA-RACK (Multi)");
    // 18 characters and the zero at 2 bytes each make 38.
    const DWORD needed = (18 + 1) * sizeof(char16_t);
    DWORD size = 0;
    // Without a buffer the call succeeds and returns the size that is needed, so a caller can
    // allocate first and then read.
    EXPECT_EQ(RegQueryValueExW(key, u"Name", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, needed);
    BYTE small[8];
    size = sizeof(small);
    // 8 bytes do not hold 38. The call fails but still returns the size needed.
    EXPECT_EQ(RegQueryValueExW(key, u"Name", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, needed);
    // A buffer without a size is refused, as there is no telling how much fits.
    EXPECT_EQ(RegQueryValueExW(key, u"Name", nullptr, nullptr, small, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExW(key, u"Other", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    // No default value was written.
    EXPECT_EQ(QueryText(key, nullptr), u"<missing>");
    EXPECT_EQ(RegDeleteValueW(key, u"Name"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(key, u"Name"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(QueryText(key, u"Name"), u"<missing>");
    RegCloseKey(key);
}

TEST_F(Registry, NamesMatchWithoutCaseAndKeepTheirFirstSpelling)
{
    HKEY key = Create(HKEY_CLASSES_ROOT, u"CLSID\\{6a177ed1-323e-4e75-a7b8-0c44c24b1609}");
    SetText(key, u"ThreadingModel", u"Both");
    // Replaces the content of the value above and leaves its name as it was first written.
    SetText(key, u"THREADINGMODEL", u"Apartment");
    HKEY same = nullptr;
    // The other case and a backslash at the end both lead to the same key.
    ASSERT_EQ(Open(HKEY_CLASSES_ROOT, u"clsid\\{6A177ED1-323E-4E75-A7B8-0C44C24B1609}\\", &same), ERROR_SUCCESS);
    EXPECT_EQ(QueryText(same, u"threadingmodel"), u"Apartment");
    char16_t name[32];
    DWORD length = 32;
    ASSERT_EQ(RegEnumValueW(same, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name, length), u"ThreadingModel");
    // There is no second value, so the write in capitals did not add one.
    EXPECT_EQ(RegEnumValueW(same, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    HKEY classes = nullptr;
    ASSERT_EQ(Open(HKEY_CLASSES_ROOT, u"CLSID", &classes), ERROR_SUCCESS);
    EXPECT_EQ(SubKey(classes, 0), u"{6a177ed1-323e-4e75-a7b8-0c44c24b1609}");
    for (HKEY k : {key, same, classes})
        RegCloseKey(k);
}

TEST_F(Registry, EnumeratesSubKeysInNameOrder)
{
    // The key gamma comes into being on the way to deep. Listing Root shows gamma but not what
    // lies below it.
    for (const char16_t* name : {u"Root\\beta", u"Root\\Alpha", u"Root\\gamma\\deep", u"Root\\ALPHA2"})
        RegCloseKey(Create(HKEY_LOCAL_MACHINE, name));
    HKEY root = nullptr;
    ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, u"Root", &root), ERROR_SUCCESS);
    // The order ignores case: alpha comes before alpha2. By character code ALPHA2 would be first,
    // since a capital L sorts before a small one.
    EXPECT_EQ(SubKey(root, 0), u"Alpha");
    EXPECT_EQ(SubKey(root, 1), u"ALPHA2");
    EXPECT_EQ(SubKey(root, 2), u"beta");
    EXPECT_EQ(SubKey(root, 3), u"gamma");
    // An index past the end is reported before the name buffer matters, so null is accepted for
    // it.
    EXPECT_EQ(RegEnumKeyExW(root, 4, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    char16_t name[5];
    DWORD length = 5; // "Alpha" needs 6 with its zero
    EXPECT_EQ(RegEnumKeyExW(root, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    EXPECT_EQ(length, 5u);
    char16_t fits[6];
    // Room for 6 characters goes in, and 5 comes back because the zero is not counted.
    length = 6;
    EXPECT_EQ(RegEnumKeyExW(root, 0, fits, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(length, 5u);
    RegCloseKey(root);
}

TEST_F(Registry, DeletingRefusesKeysWithSubKeysAndTreesGoDepthFirst)
{
    // This handle stays open while its key is deleted, for the checks further down.
    HKEY server = Create(HKEY_CLASSES_ROOT, (std::u16string(classKey) + u"\\InprocServer32").c_str());
    // Gives the class key a second branch that is two levels deep, so the deletion has to go down
    // more than once.
    RegCloseKey(Create(HKEY_CLASSES_ROOT, (std::u16string(classKey) + u"\\Added\\ByOthers").c_str()));
    EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, classKey), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DeleteTree(HKEY_CLASSES_ROOT, classKey), ERROR_SUCCESS);
    HKEY gone = nullptr;
    EXPECT_EQ(Open(HKEY_CLASSES_ROOT, classKey, &gone), ERROR_FILE_NOT_FOUND);
    // The tree is gone, so the first open fails and its status is returned.
    EXPECT_EQ(DeleteTree(HKEY_CLASSES_ROOT, classKey), ERROR_FILE_NOT_FOUND);
    // The handle still open on a deleted key is told so.
    EXPECT_EQ(QueryText(server, u""), u"<missing>");
    // The handle is still known but its key is not, which is a different error from the one for an
    // invalid handle.
    EXPECT_EQ(RegSetValueExW(server, u"x", 0, REG_BINARY, nullptr, 0), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(server), ERROR_SUCCESS);
    HKEY classes = nullptr;
    ASSERT_EQ(Open(HKEY_CLASSES_ROOT, u"CLSID", &classes), ERROR_SUCCESS);
    // A null sub-key means the key of the handle itself. CLSID is empty by now and can go, but a
    // root is refused.
    EXPECT_EQ(RegDeleteKeyW(classes, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, nullptr), ERROR_ACCESS_DENIED);
    RegCloseKey(classes);
}

TEST_F(Registry, RefusesBadPathsAndHandles)
{
    // One character over the limit. The table below also has a name of exactly the limit, which
    // must be accepted.
    const std::u16string tooLong(RegistryKeyNameLimit + 1, u'k');
    // A path may not begin with a backslash or have an empty part between two of them. The limit
    // on length applies to a single name, not to the path.
    const struct {
        std::u16string path;
        LSTATUS status;
    } paths[] = {
        {u"\\CLSID", ERROR_BAD_PATHNAME},
        {u"CLSID\\\\x", ERROR_BAD_PATHNAME},
        {u"CLSID\\" + tooLong, ERROR_INVALID_PARAMETER},
        {std::u16string(RegistryKeyNameLimit, u'k'), ERROR_SUCCESS},
    };
    for (const auto& c : paths) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, c.path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  c.status);
        EXPECT_EQ(key != nullptr, c.status == ERROR_SUCCESS);
        // For the refused paths the key is null. Closing null returns an error, which is ignored
        // here.
        RegCloseKey(key);
    }
    HKEY closed = Create(HKEY_CURRENT_USER, u"Closed");
    ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    // Its address was never given out as a handle, so it must be refused rather than read as a
    // key.
    int notAKey = 0;
    // A closed handle, null and a foreign pointer all get the same answer, from a call that opens,
    // one that writes and one that closes.
    for (HKEY bad : {closed, static_cast<HKEY>(nullptr), reinterpret_cast<HKEY>(&notAKey)}) {
        HKEY key = nullptr;
        EXPECT_EQ(Open(bad, u"x", &key), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegSetValueExW(bad, u"x", 0, REG_BINARY, nullptr, 0), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegCloseKey(bad), ERROR_INVALID_HANDLE);
    }
    // Null data with a size of 4 promises bytes that are not there.
    EXPECT_EQ(RegSetValueExW(HKEY_CURRENT_USER, u"x", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Open(HKEY_CURRENT_USER, u"x", nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(Registry, LivesInTheFileThatTheEnvironmentNames)
{
    HKEY key = Create(HKEY_LOCAL_MACHINE, u"Software\\Terla");
    SetText(key, u"Text", u"zwei \u00FCber");
    // Three bytes are not a whole number of 16-bit characters and have no zero at the end. They
    // must survive the file byte for byte, although the type says text.
    const BYTE odd[] = {1, 2, 3};
    ASSERT_EQ(RegSetValueExW(key, u"Odd", 0, REG_SZ, odd, 3), ERROR_SUCCESS);
    RegCloseKey(key);
    // The file is there right after the calls, with no separate step for saving.
    ASSERT_TRUE(QFile::exists(file));

    const QString copy = folder.filePath("copy.json");
    ASSERT_TRUE(QFile::copy(file, copy));
    // A path without a file reads as an empty registry, so the key is not found, and nothing of
    // the earlier file shows through.
    UseFile(folder.filePath("elsewhere.json"));
    EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, u"Software\\Terla", &key), ERROR_FILE_NOT_FOUND);

    UseFile(copy);
    EXPECT_EQ(RegistryFilePath(), copy.toStdString());
    // The key is found in the copied file, again without regard to case.
    ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, u"software\\terla", &key), ERROR_SUCCESS);
    EXPECT_EQ(QueryText(key, u"Text"), u"zwei \u00FCber");
    BYTE back[8];
    DWORD size = sizeof(back);
    ASSERT_EQ(RegQueryValueExW(key, u"Odd", nullptr, nullptr, back, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::vector<BYTE>(back, back + size), std::vector<BYTE>(odd, odd + 3));
    RegCloseKey(key);
}

TEST_F(Registry, DefaultFileIsInTheUserConfigFolder)
{
    // With the variable gone the path is built from the user's config folder, which is set to the
    // temporary one here. SetUp names a file again for the next test.
    qunsetenv("TERLA_REGISTRY");
    qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
    EXPECT_EQ(RegistryFilePath(), folder.filePath("terla/registry.json").toStdString());
}

TEST_F(Registry, UnreadableFileIsRefusedAndLeftAlone)
{
    // JSON that breaks off in the middle, so it cannot be parsed.
    const QByteArray damaged = "{\"HKEY_CLASSES_ROOT\": {\"keys\": ";
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(damaged);
    }
    HKEY key = nullptr;
    EXPECT_EQ(Open(HKEY_CLASSES_ROOT, u"CLSID", &key), ERROR_BADDB);
    // Creating must fail as well as opening: to go on with an empty registry and save it would
    // overwrite what is left of the file.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_BADDB);
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), damaged);
}

TEST_F(Registry, FailedWriteChangesNothing)
{
    // A folder in place of the file's parent: nothing can be written there.
    QFile blocker(folder.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The name blocked belongs to a plain file, so no path can lead through it.
    UseFile(folder.filePath("blocked/registry.json"));
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"A", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_CANTWRITE);
    EXPECT_EQ(key, nullptr);

    // A file size limit just above the present file makes the next save fail part way.
    UseFile(folder.filePath("registry.json"));
    // Written before the limit is set, so there is a good state that the failed save must leave
    // intact.
    RegCloseKey(Create(HKEY_CURRENT_USER, u"Kept"));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();
    // The name alone is far longer than the 16 bytes of room, so the new content cannot fit,
    // whether it is written in place or to another file first.
    const std::u16string longName(200, u'L');
    LSTATUS status = ERROR_SUCCESS;
    {
        // The limit ends with this block, so the checks below and their output run without it.
        FileSizeLimit full(static_cast<rlim_t>(before.size() + 16));
        ASSERT_TRUE(full.active());
        status = RegCreateKeyExW(HKEY_CURRENT_USER, longName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                 nullptr);
    }
    EXPECT_EQ(status, ERROR_CANTWRITE);
    EXPECT_EQ(key, nullptr);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file has its old bytes, and the two opens below show that the calls agree with it: Kept
    // is there and the key that could not be saved is not.
    EXPECT_EQ(saved.readAll(), before);
    EXPECT_EQ(Open(HKEY_CURRENT_USER, u"Kept", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(Open(HKEY_CURRENT_USER, longName.c_str(), &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, ConcurrentWritersLoseNothing)
{
    // Four threads write 10 values each. Their keys differ, but they share the file and the parent
    // key, so a thread that saved from an outdated state would drop values of the others.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            const std::u16string path = u"Threads\\T" + std::u16string(1, char16_t(u'0' + t));
            for (int i = 0; i < 10; ++i) {
                // Each round opens the key anew, and the first one creates it.
                HKEY key = Create(HKEY_CURRENT_USER, path.c_str());
                const DWORD value = static_cast<DWORD>(i);
                // The name follows from the round: thread 2 in round 3 writes 3 to the value d of
                // T2.
                const std::u16string name(1, char16_t(u'a' + i));
                EXPECT_EQ(RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
                          ERROR_SUCCESS);
                RegCloseKey(key);
            }
        });
    // All threads must have ended before the values are counted on to be complete.
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t) {
        const std::u16string path = u"Threads\\T" + std::u16string(1, char16_t(u'0' + t));
        HKEY key = nullptr;
        ASSERT_EQ(Open(HKEY_CURRENT_USER, path.c_str(), &key), ERROR_SUCCESS);
        for (DWORD i = 0; i < 10; ++i) {
            // Starts at a number that no thread wrote, so a read that left it untouched would
            // show.
            DWORD value = 99, size = 4;
            const std::u16string name(1, char16_t(u'a' + i));
            EXPECT_EQ(RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
                      ERROR_SUCCESS);
            EXPECT_EQ(value, i);
        }
        RegCloseKey(key);
    }
}
