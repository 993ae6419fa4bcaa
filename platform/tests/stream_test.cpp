/*
 * Checks memory and file streams through the IStream interface: one parameterised suite runs the
 * same expectations on both, and separate tests cover what is special to each. The fixture makes a
 * fresh stream for each test and expects to drop its last reference afterwards, so a test must
 * release each reference it gains. The helpers work on the stream's own position: WriteText writes
 * at it, Position reports it without moving it, and ReadAll rewinds first and leaves it at the
 * end.
 */
#include "platform/comalloc.h"
#include "platform/filestream.h"
#include "platform/memorystream.h"
#include "platform/persist.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Seeking by zero from the current place reads the position without changing it. The all-ones
// start value makes a Seek that never fills in the result show up as a wrong number.
uint64_t Position(IStream* stream)
{
    ULARGE_INTEGER position{~0ull};
    EXPECT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &position), S_OK);
    return position.QuadPart;
}

// Reads in chunks of seven until one comes back short. Ten bytes take two reads, 7 and 3; a length
// that is a multiple of seven takes one more read that gets 0. The result of Read is not checked
// because the last, short read is expected to answer S_FALSE.
std::vector<uint8_t> ReadAll(IStream* stream)
{
    EXPECT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr), S_OK);
    std::vector<uint8_t> all;
    uint8_t chunk[7];
    ULONG got = 0;
    do {
        stream->Read(chunk, sizeof(chunk), &got);
        all.insert(all.end(), chunk, chunk + got);
    } while (got == sizeof(chunk));
    return all;
}

// A failed assertion here leaves only this helper, and the calling test goes on.
void WriteText(IStream* stream, const std::string& text)
{
    ULONG done = 0;
    ASSERT_EQ(stream->Write(text.data(), static_cast<ULONG>(text.size()), &done), S_OK);
    ASSERT_EQ(done, text.size());
}

// The behaviour both kinds of stream share, run against each.
struct StreamKind {
    const char* name;
    // Only the file kind uses the folder; the memory kind ignores it.
    std::function<IStream*(const QString& folder)> create;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StreamKind. Without it, a failure message would show the parameter as raw bytes.
void PrintTo(const StreamKind& kind, std::ostream* out) { *out << kind.name; }

class AnyStream : public ::testing::TestWithParam<StreamKind> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        stream = GetParam().create(folder.path());
        ASSERT_NE(stream, nullptr);
    }
    void TearDown() override
    {
        if (stream) {
            // An answer other than zero means that the test, or a call it made, left a reference
            // behind.
            EXPECT_EQ(stream->Release(), 0u);
        }
    }
    // TearDown runs before the members are destroyed, so the stream is released before its
    // directory is deleted.
    QTemporaryDir folder;
    IStream* stream = nullptr;
};

IStream* NewMemoryStream(const QString&) { return MemoryStream::Create(); }

IStream* NewFileStream(const QString& folder)
{
    IStream* stream = nullptr;
    // A function that returns a value cannot use ASSERT_EQ, so a failed open is only noted here
    // and the null pointer then stops the test in SetUp.
    EXPECT_EQ(FileStream::Open((folder + "/data.bin").toStdString(), FileStreamMode::Create, &stream), S_OK);
    return stream;
}

} // namespace

// The kind's name becomes the last part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, AnyStream,
                         ::testing::Values(StreamKind{"Memory", NewMemoryStream}, StreamKind{"File", NewFileStream}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(AnyStream, ShortReadAnswersFalseWithTheCountMoved)
{
    WriteText(stream, "abcdefghij");
    EXPECT_EQ(Position(stream), 10u);
    // Four of the ten bytes are left from here. The first read takes three, the second asks for
    // eight and gets one, and the third finds nothing; both of the last two answer S_FALSE, so the
    // count is what tells a partial read from the end.
    ASSERT_EQ(stream->Seek(LARGE_INTEGER{6}, STREAM_SEEK_SET, nullptr), S_OK);
    char buffer[8] = {};
    ULONG got = 99;
    EXPECT_EQ(stream->Read(buffer, 3, &got), S_OK);
    EXPECT_EQ(std::string(buffer, got), "ghi");
    EXPECT_EQ(stream->Read(buffer, 8, &got), S_FALSE);
    EXPECT_EQ(std::string(buffer, got), "j");
    EXPECT_EQ(stream->Read(buffer, 8, &got), S_FALSE);
    EXPECT_EQ(got, 0u);
    // Asking for no bytes succeeds even at the end of the stream, and the count pointer may be
    // null.
    EXPECT_EQ(stream->Read(buffer, 0, nullptr), S_OK);
    EXPECT_EQ(stream->Read(nullptr, 1, &got), STG_E_INVALIDPOINTER);
    EXPECT_EQ(stream->Write(nullptr, 1, &got), STG_E_INVALIDPOINTER);
}

TEST_P(AnyStream, SeeksFromEachOriginAndRefusesPositionsBeforeTheStart)
{
    WriteText(stream, "0123456789");
    const struct {
        // The rows depend on their order, as each relative move starts where the row before it
        // ended: 3, then 3 + 2 = 5, then 5 - 1 = 4. The end is at 10, so -4 gives 6 and +5 gives
        // 15, which is allowed though it lies beyond the data. From 15, a move of -16 would reach
        // -1 and is refused. INT64_MAX from the end would overflow, and 3 is not a valid origin.
        int64_t move;
        DWORD origin;
        HRESULT result;
        uint64_t position; // after the call
    } cases[] = {
        {3, STREAM_SEEK_SET, S_OK, 3},
        {2, STREAM_SEEK_CUR, S_OK, 5},
        {-1, STREAM_SEEK_CUR, S_OK, 4},
        {-4, STREAM_SEEK_END, S_OK, 6},
        {5, STREAM_SEEK_END, S_OK, 15},
        {-16, STREAM_SEEK_CUR, STG_E_INVALIDFUNCTION, 15},
        {-1, STREAM_SEEK_SET, STG_E_INVALIDFUNCTION, 15},
        {INT64_MAX, STREAM_SEEK_END, STG_E_INVALIDFUNCTION, 15},
        {0, 3, STG_E_INVALIDFUNCTION, 15},
        {0, STREAM_SEEK_SET, S_OK, 0},
    };
    for (const auto& c : cases) {
        ULARGE_INTEGER reported{~0ull};
        EXPECT_EQ(stream->Seek(LARGE_INTEGER{c.move}, c.origin, &reported), c.result) << c.move << " from " << c.origin;
        // The reported value is compared only on success. The check below runs for refused seeks
        // too and shows that they leave the position alone.
        if (c.result == S_OK) {
            EXPECT_EQ(reported.QuadPart, c.position);
        }
        EXPECT_EQ(Position(stream), c.position);
    }
}

TEST_P(AnyStream, WritingBeyondTheEndFillsTheGapWithZeros)
{
    WriteText(stream, "ab");
    // The end is at 2, so the next write starts at 4 and bytes 2 and 3 are the gap.
    ASSERT_EQ(stream->Seek(LARGE_INTEGER{2}, STREAM_SEEK_END, nullptr), S_OK);
    WriteText(stream, "cd");
    EXPECT_EQ(ReadAll(stream), (std::vector<uint8_t>{'a', 'b', 0, 0, 'c', 'd'}));
}

TEST_P(AnyStream, SetSizeTruncatesOrExtendsAndKeepsThePosition)
{
    WriteText(stream, "abcdefgh");
    // The position stays at 8 although the stream now ends at 3.
    ASSERT_EQ(stream->SetSize(ULARGE_INTEGER{3}), S_OK);
    EXPECT_EQ(Position(stream), 8u);
    STATSTG stat;
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 3u);
    EXPECT_EQ(stat.type, STGTY_STREAM);
    EXPECT_EQ(stat.grfMode, STGM_READWRITE);
    EXPECT_EQ(stat.pwcsName, nullptr);
    // Growing again must give zeros for bytes 3 and 4, not the old "d" and "e" that were cut off.
    ASSERT_EQ(stream->SetSize(ULARGE_INTEGER{5}), S_OK);
    EXPECT_EQ(ReadAll(stream), (std::vector<uint8_t>{'a', 'b', 'c', 0, 0}));
    EXPECT_EQ(stream->Stat(nullptr, STATFLAG_DEFAULT), STG_E_INVALIDPOINTER);
    EXPECT_EQ(stream->Stat(&stat, 7), STG_E_INVALIDFLAG);
}

TEST_P(AnyStream, CopyToMovesAtMostTheAskedBytesFromThePosition)
{
    WriteText(stream, "0123456789");
    // The target is shared by all rows and is never rewound, so each copy is appended: "234"
    // first, then "789" after it.
    MemoryStream* target = MemoryStream::Create();
    const struct {
        uint64_t start;
        uint64_t size;
        uint64_t copied;
        const char* targetHolds;
    } cases[] = {
        {2, 3, 3, "234"},
        {7, 100, 3, "234789"},
        {10, 5, 0, "234789"},
        {0, 0, 0, "234789"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(stream->Seek(LARGE_INTEGER{static_cast<int64_t>(c.start)}, STREAM_SEEK_SET, nullptr), S_OK);
        ULARGE_INTEGER read{~0ull}, written{~0ull};
        // Running out of source bytes is no error here, unlike in Read: asking for 100 from
        // position 7 copies 3 and still answers S_OK.
        EXPECT_EQ(stream->CopyTo(target, ULARGE_INTEGER{c.size}, &read, &written), S_OK);
        EXPECT_EQ(read.QuadPart, c.copied);
        EXPECT_EQ(written.QuadPart, c.copied);
        EXPECT_EQ(Position(stream), c.start + c.copied);
        EXPECT_EQ(target->Contents(), Bytes(c.targetHolds));
    }
    EXPECT_EQ(stream->CopyTo(nullptr, ULARGE_INTEGER{1}, nullptr, nullptr), STG_E_INVALIDPOINTER);
    target->Release();
}

TEST_P(AnyStream, AnswersOnlyTheStreamInterfaces)
{
    for (const IID* iid : {&IID_IUnknown, &IID_ISequentialStream, &IID_IStream}) {
        void* object = nullptr;
        EXPECT_EQ(stream->QueryInterface(*iid, &object), S_OK);
        // Each interface is reached through the same address, which makes the cast in the next
        // line valid.
        EXPECT_EQ(object, static_cast<void*>(stream));
        // Gives back the reference that QueryInterface added; otherwise the final release in
        // TearDown would not reach zero.
        static_cast<IStream*>(object)->Release();
    }
    // Starts as a non-null pointer so that the null check shows that the refusal cleared it.
    void* object = stream;
    EXPECT_EQ(stream->QueryInterface(IID_IPersistStream, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(stream->QueryInterface(IID_IStream, nullptr), E_POINTER);
    EXPECT_EQ(stream->LockRegion(ULARGE_INTEGER{0}, ULARGE_INTEGER{1}, LOCK_WRITE), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream->Commit(STGC_DEFAULT), S_OK);
}

TEST(MemoryStream, StartsWithTheGivenBytesAtPositionZero)
{
    const char initial[] = "xyz";
    // The array has four bytes; the length of 3 leaves out its terminating zero.
    MemoryStream* stream = MemoryStream::Create(initial, 3);
    char buffer[3];
    ULONG got = 0;
    EXPECT_EQ(stream->Read(buffer, 3, &got), S_OK);
    EXPECT_EQ(std::string(buffer, got), "xyz");
    EXPECT_EQ(stream->Release(), 0u);
}

TEST(MemoryStream, WriteBeyondTheMaximumSizeIsShort)
{
    MemoryStream* stream = MemoryStream::Create();
    // Of the six bytes offered, the four that fit are stored, and the next write stores none. Both
    // answer S_FALSE with the true count, whereas SetSize beyond the limit fails with an error.
    stream->SetMaximumSize(4);
    ULONG done = 99;
    EXPECT_EQ(stream->Write("abcdef", 6, &done), S_FALSE);
    EXPECT_EQ(done, 4u);
    EXPECT_EQ(stream->Write("g", 1, &done), S_FALSE);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(stream->Contents(), Bytes("abcd"));
    EXPECT_EQ(stream->SetSize(ULARGE_INTEGER{5}), STG_E_MEDIUMFULL);
    stream->Release();
}

TEST(MemoryStream, CloneSharesTheBytesButNotThePosition)
{
    MemoryStream* stream = MemoryStream::Create();
    WriteText(stream, "abc");
    IStream* clone = nullptr;
    ASSERT_EQ(stream->Clone(&clone), S_OK);
    // The clone starts at the position of its source, and from then on the two move apart: after
    // "de" the clone is at 5 and the source still at 3.
    EXPECT_EQ(Position(clone), 3u);
    WriteText(clone, "de");
    EXPECT_EQ(Position(stream), 3u);
    EXPECT_EQ(stream->Contents(), Bytes("abcde"));
    EXPECT_EQ(ReadAll(stream), Bytes("abcde"));
    // The bytes outlive the stream they were made by.
    EXPECT_EQ(stream->Release(), 0u);
    EXPECT_EQ(ReadAll(clone), Bytes("abcde"));
    EXPECT_EQ(clone->Release(), 0u);
}

// Four threads each append 20000 single bytes through one stream and one position. The size is
// 80000 only if each write stores its byte and advances the position as one step, and the last
// release answers zero only if no count was lost.
TEST(MemoryStream, ReferenceCountHoldsUnderConcurrentUse)
{
    MemoryStream* stream = MemoryStream::Create();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([stream] {
            for (int i = 0; i < 20000; ++i) {
                stream->AddRef();
                ULONG done = 0;
                stream->Write("x", 1, &done);
                stream->Release();
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(stream->Contents().size(), 80000u);
    EXPECT_EQ(stream->Release(), 0u);
}

TEST(FileStream, OpenReportsMissingAndForbiddenFiles)
{
    QTemporaryDir folder;
    const std::string missing = (folder.path() + "/missing.bin").toStdString();
    // This made-up address is never used; it only shows that a failed open sets the pointer to
    // null.
    IStream* stream = reinterpret_cast<IStream*>(1);
    EXPECT_EQ(FileStream::Open(missing, FileStreamMode::Read, &stream), STG_E_FILENOTFOUND);
    EXPECT_EQ(stream, nullptr);
    // ReadWrite needs an existing file; the earlier failed opens have not created one.
    EXPECT_EQ(FileStream::Open(missing, FileStreamMode::ReadWrite, &stream), STG_E_FILENOTFOUND);
    // The path names a directory, which cannot be opened as a file to write.
    EXPECT_EQ(FileStream::Open(folder.path().toStdString(), FileStreamMode::Create, &stream), STG_E_ACCESSDENIED);
    EXPECT_EQ(FileStream::Open(missing, FileStreamMode::Read, nullptr), E_INVALIDARG);
}

TEST(FileStream, ModesKeepOrEmptyTheFileAndReadOnlyRefusesWrites)
{
    QTemporaryDir folder;
    const std::string path = (folder.path() + "/data.bin").toStdString();
    IStream* stream = nullptr;
    ASSERT_EQ(FileStream::Open(path, FileStreamMode::Create, &stream), S_OK);
    WriteText(stream, "hello");
    stream->Release();

    ASSERT_EQ(FileStream::Open(path, FileStreamMode::Read, &stream), S_OK);
    EXPECT_EQ(ReadAll(stream), Bytes("hello"));
    ULONG done = 99;
    EXPECT_EQ(stream->Write("x", 1, &done), STG_E_ACCESSDENIED);
    // The count changes from 99 to 0, so a caller who looks only at the count also sees that
    // nothing was written.
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(stream->SetSize(ULARGE_INTEGER{0}), STG_E_ACCESSDENIED);
    STATSTG stat;
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_DEFAULT), S_OK);
    // The name comes without its folder. STATFLAG_DEFAULT asks for it, and the caller owns the
    // string and frees it with CoTaskMemFree.
    EXPECT_EQ(std::u16string(stat.pwcsName), u"data.bin");
    EXPECT_EQ(stat.grfMode, STGM_READ);
    EXPECT_EQ(stat.cbSize.QuadPart, 5u);
    EXPECT_NE(stat.mtime.dwHighDateTime, 0u);
    CoTaskMemFree(stat.pwcsName);
    IStream* clone = reinterpret_cast<IStream*>(1);
    EXPECT_EQ(stream->Clone(&clone), E_NOTIMPL);
    EXPECT_EQ(clone, nullptr);
    stream->Release();

    // ReadWrite keeps the content and starts at position 0, so "J" replaces the "h" of "hello".
    ASSERT_EQ(FileStream::Open(path, FileStreamMode::ReadWrite, &stream), S_OK);
    WriteText(stream, "J");
    EXPECT_EQ(ReadAll(stream), Bytes("Jello"));
    stream->Release();

    // Create empties the file that is already there.
    ASSERT_EQ(FileStream::Open(path, FileStreamMode::Create, &stream), S_OK);
    EXPECT_EQ(ReadAll(stream), Bytes(""));
    stream->Release();
}

TEST(FileStream, WriteToAFullDeviceIsShort)
{
    IStream* stream = nullptr;
    // This Linux device can be opened, but each write to it fails for lack of space, which gives a
    // full disk without filling one.
    if (FileStream::Open("/dev/full", FileStreamMode::ReadWrite, &stream) != S_OK)
        GTEST_SKIP() << "no /dev/full on this machine";
    ULONG done = 99;
    EXPECT_EQ(stream->Write("abc", 3, &done), S_FALSE);
    EXPECT_EQ(done, 0u);
    stream->Release();
}
