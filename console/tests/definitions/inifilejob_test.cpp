/*
 * Reads small INI files through CIniFileJob and checks sections, keys, number conversion and the
 * splitting of values into tokens. A job takes its parsed file from a process-wide cache keyed by
 * path, so a change on disk stays unseen until ForgetCachedFile is called. SelectSection has to
 * precede GetString and GetInt, which read from the section it chose. The token calls need no
 * file: FirstToken takes a text, and NextToken continues in it from a position kept in the job.
 */
#include "console/definitions/inificache.h"
#include "console/definitions/inifilejob.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

class IniFileFixture : public ::testing::Test {
protected:
    // Each test writes files of its own names: the cache keeps a path for the process.
    QString Write(const QString& name, const QByteArray& content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file closes when this function returns, so the content is on disk before a job opens
        // the path.
        file.write(content);
        return path;
    }

    QTemporaryDir m_dir;
};

// Values end at the CR. Without it the LF would stay in them, as the test of a file with LF only
// shows.
QByteArray Crlf(const char* text)
{
    return QByteArray(text).replace("\n", "\r\n");
}

// Section A comes three times, with one k line in each of the last two copies and three in the
// first, so that repeats of a key and repeats of a section can be told apart. The line key=[x]
// counts as a section header, which puts in=x into section x instead of A.
const char kSample[] =
    "stray=1\n"
    "[L]\n"
    "size=2\n"
    "[A]\n"
    "k=first\n"
    "k=second\n"
    "k=third\n"
    "key = 5 ; comment\n"
    "; a=b\n"
    "tab=x\ty\n"
    "semi=v;c\n"
    "word=abc\n"
    "[A]\n"
    "k=copy2\n"
    "[L2]\n"
    "[A]\n"
    "k=copy3\n"
    "key=[x]\n"
    "in=x\n";

// An index of -1 asks for a key without naming a copy and gives the first one. A parent of null
// leaves the section free of any condition on what precedes it.
struct ReadCase {
    const char* name;
    const char* section;
    const char* parent;
    const char* key;
    int index;
    const char* expected;  // null: the read fails
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class SampleReads : public IniFileFixture, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SampleReads, GivesTheValueOrFails)
{
    const ReadCase& c = GetParam();
    // The case name makes the path unique, since the cache would otherwise hand a later case the
    // parse of an earlier one.
    CIniFileJob job(Write(QString::fromLatin1(c.name) + ".ini", Crlf(kSample)));
    ASSERT_TRUE(job.IsOpen());
    // The result is not checked here, because some cases select a missing section and expect the
    // read after it to fail.
    job.SelectSection(c.section, c.parent);
    // The marker text shows that a failed read leaves the buffer as it was.
    char value[512] = "untouched";
    const int found = job.GetString(c.key, value, c.index);
    if (!c.expected) {
        EXPECT_EQ(found, 0);
        EXPECT_STREQ(value, "untouched");
    } else {
        EXPECT_EQ(found, 1);
        EXPECT_STREQ(value, c.expected);
    }
}

// Indexes count from 0, and one beyond the last copy gives the last: index 7 of three k lines
// reads "third". A parent picks the copy of the section that follows it, so L2 leads to "copy3".
// Blanks around the equals sign belong to the key and the value, which is why "key " is found with
// " 5 " and "key" is not. A tab or semicolon ends a value, and a line that starts with a semicolon
// holds no key.
INSTANTIATE_TEST_SUITE_P(
    Cases, SampleReads,
    ::testing::Values(
        ReadCase{"first_of_two_sections", "A", nullptr, "k", -1, "first"},
        ReadCase{"index0_is_first", "A", nullptr, "k", 0, "first"},
        ReadCase{"index1_is_second", "A", nullptr, "k", 1, "second"},
        ReadCase{"index2_is_third", "A", nullptr, "k", 2, "third"},
        ReadCase{"beyond_last_is_last", "A", nullptr, "k", 7, "third"},
        ReadCase{"parent_before_first_copy", "A", "L", "k", -1, "first"},
        ReadCase{"parent_before_third_copy", "A", "L2", "k", -1, "copy3"},
        ReadCase{"missing_parent", "A", "Nope", "k", -1, nullptr},
        ReadCase{"blank_kept_in_key", "A", nullptr, "key ", -1, " 5 "},
        ReadCase{"key_without_blank_missing", "A", nullptr, "key", -1, nullptr},
        ReadCase{"commented_line_ignored", "A", nullptr, "; a", -1, nullptr},
        ReadCase{"commented_key_ignored", "A", nullptr, " a", -1, nullptr},
        ReadCase{"tab_ends_value", "A", nullptr, "tab", -1, "x"},
        ReadCase{"semicolon_ends_value", "A", nullptr, "semi", -1, "v"},
        ReadCase{"brackets_in_value_make_a_section", "x", nullptr, "in", -1, "x"},
        ReadCase{"bracket_line_is_no_key", "A", "L2", "key", -1, nullptr},
        ReadCase{"lines_before_first_header_ignored", "L", nullptr, "stray", -1, nullptr},
        ReadCase{"missing_section_selects_nothing", "Z", nullptr, "k", -1, nullptr},
        ReadCase{"empty_key_is_no_key", "A", nullptr, "", -1, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IniFileFixture, IntReadsTrimBlanksAndTurnTextIntoZero)
{
    CIniFileJob job(Write("ints.ini", Crlf(kSample)));
    ASSERT_EQ(job.SelectSection("A"), 1);
    int value = -1;
    EXPECT_EQ(job.GetInt("key ", &value), 1);
    EXPECT_EQ(value, 5);
    value = -1;
    // The read succeeds because the key exists, even though "abc" holds no number. A result of 1
    // with value 0 therefore does not prove that a 0 was written there.
    EXPECT_EQ(job.GetInt("word", &value), 1);
    EXPECT_EQ(value, 0);
    value = -1;
    // A missing key leaves the caller's value alone, so a default set beforehand survives.
    EXPECT_EQ(job.GetInt("key", &value), 0);
    EXPECT_EQ(value, -1);
}

TEST_F(IniFileFixture, FailedSelectionLeavesNoSectionSelected)
{
    CIniFileJob job(Write("reselect.ini", Crlf(kSample)));
    ASSERT_EQ(job.SelectSection("A"), 1);
    EXPECT_EQ(job.SelectSection("Z"), 0);
    char value[16];
    // Section A does have a k, so this failure shows that the selection of Z dropped A instead of
    // keeping it.
    EXPECT_EQ(job.GetString("k", value), 0);
}

TEST_F(IniFileFixture, LineFeedOnlyFileKeepsTheLineFeedInValues)
{
    CIniFileJob job(Write("lf.ini", "[S]\nv=12\ns=ab\nlast=z"));
    ASSERT_EQ(job.SelectSection("S"), 1);
    int number = 0;
    // The value is "12" with a line feed, which the number conversion ignores but the string read
    // below keeps.
    EXPECT_EQ(job.GetInt("v", &number), 1);
    EXPECT_EQ(number, 12);
    char text[16];
    ASSERT_EQ(job.GetString("s", text), 1);
    EXPECT_STREQ(text, "ab\n");
    ASSERT_EQ(job.GetString("last", text), 1);
    EXPECT_STREQ(text, "z");
}

TEST_F(IniFileFixture, LongLineIsReadAsTwoLines)
{
    // 600 characters: a read of 511 and one of 89, both counted.
    const QByteArray line = "long=" + QByteArray(506, 'a') + "tail=" + QByteArray(82, 'b') + "\r\n";
    // The key and 506 letters fill the first read of 511. The second read takes "tail=", 82
    // letters and CR LF, which is 89, and so looks like a line of its own.
    ASSERT_EQ(line.size(), 600);
    const QString path = Write("long.ini", "[S]\r\n" + line + "after=1\r\n");

    CIniFileData data;
    // Parses directly, without the cache, so that the line number of each entry can be examined.
    ParseIniFile(path, &data);
    ASSERT_TRUE(data.opened);
    // Entries are found by the bracketed section name followed directly by the key.
    ASSERT_NE(data.Find("[S]long"), nullptr);
    EXPECT_EQ(data.Find("[S]long")->value, QByteArray(506, 'a'));
    ASSERT_NE(data.Find("[S]tail"), nullptr);
    EXPECT_EQ(data.Find("[S]tail")->value, QByteArray(82, 'b'));
    EXPECT_EQ(data.Find("[S]tail")->line, 3);
    EXPECT_EQ(data.Find("[S]after")->line, 4);
    EXPECT_EQ(data.Find("[S]")->line, 4);
}

TEST_F(IniFileFixture, ValueLongerThanTheBufferIsRefused)
{
    CIniFileJob job(Write("bound.ini", "[S]\r\nlong=" + QByteArray(506, 'a') + "\r\n"));
    ASSERT_EQ(job.SelectSection("S"), 1);
    char small[100] = "untouched";
    // A value that does not fit is refused whole, never cut, and the buffer keeps its text.
    EXPECT_EQ(job.GetString("long", small), 0);
    EXPECT_STREQ(small, "untouched");
    // 506 letters and the closing NUL fill this buffer exactly.
    char exact[507];
    EXPECT_EQ(job.GetString("long", exact), 1);
    EXPECT_EQ(std::string(exact), std::string(506, 'a'));
}

TEST_F(IniFileFixture, MissingFileStaysMissingForTheProcess)
{
    const QString path = m_dir.filePath("late.ini");
    {
        CIniFileJob job(path);
        EXPECT_FALSE(job.IsOpen());
        EXPECT_EQ(job.SelectSection("S"), 0);
        int value = 7;
        EXPECT_EQ(job.GetInt("v", &value), 0);
        EXPECT_EQ(value, 7);
    }
    // The file exists from here on, but the failed open above was remembered for this path, so the
    // next job still finds nothing.
    Write("late.ini", "[S]\r\nv=1\r\n");
    CIniFileJob again(path);
    EXPECT_FALSE(again.IsOpen());
    EXPECT_EQ(again.SelectSection("S"), 0);
}

// Tens of thousands of repeats of one key and one section still number every copy in order
// (a parse that tried every number before the next free one took minutes on this file).
TEST_F(IniFileFixture, ManyRepeatsOfAKeyAndASectionKeepTheirOrder)
{
    constexpr int kKeys = 40000;
    constexpr int kSections = 4000;
    QByteArray text = "[S]\r\n";
    for (int i = 0; i < kKeys; ++i)
        text += "a=" + QByteArray::number(i) + "\r\n";
    // The last T is the only one with P in front of it. Selecting T alone must give the first
    // copy, with b=0, and selecting it after P must give the last, with b=3999.
    for (int j = 0; j < kSections; ++j)
        text += (j == kSections - 1 ? "[P]\r\n[T]\r\nb=" : "[T]\r\nb=") + QByteArray::number(j) + "\r\n";
    CIniFileJob job(Write("repeats.ini", text));
    ASSERT_EQ(job.SelectSection("S"), 1);
    char value[16];
    // Copy number i holds the value i, so a copy numbered out of order would show as a wrong value
    // at the start, middle or end.
    for (int index : {0, 1, 12345, kKeys - 1}) {
        ASSERT_EQ(job.GetString("a", value, index), 1) << index;
        EXPECT_EQ(QByteArray(value), QByteArray::number(index));
    }
    ASSERT_EQ(job.SelectSection("T"), 1);
    ASSERT_EQ(job.GetString("b", value), 1);
    EXPECT_EQ(QByteArray(value), "0");
    ASSERT_EQ(job.SelectSection("T", "P"), 1) << "the last copy, after its parent";
    ASSERT_EQ(job.GetString("b", value), 1);
    EXPECT_EQ(QByteArray(value), QByteArray::number(kSections - 1));
}

TEST_F(IniFileFixture, FileIsParsedOnceAndSharedByLaterJobs)
{
    const QString path = Write("once.ini", "[S]\r\nv=1\r\n");
    int before = 0;
    {
        CIniFileJob job(path);
        job.SelectSection("S");
        job.GetInt("v", &before);
    }
    // The disk now says 2, but the later job reads 1 from the parse that the first job left in the
    // cache, even though that job is gone.
    Write("once.ini", "[S]\r\nv=2\r\n");
    CIniFileJob later(path);
    later.SelectSection("S");
    int after = 0;
    later.GetInt("v", &after);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
}

TEST_F(IniFileFixture, ThreadsOpeningOneFileShareOneParse)
{
    const QString path = Write("threads.ini", "[S]\r\nv=1\r\n");
    std::vector<std::shared_ptr<const CIniFileData>> seen(8);
    std::vector<std::thread> threads;
    // The vector has its full size before the first thread starts and each thread writes its own
    // element, so no lock is needed. The index is captured by value because the loop goes on
    // changing it.
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i, path] { seen[i] = OpenCachedFile(path); });
    for (auto& thread : threads)
        thread.join();
    // Checked first, because eight null pointers would also compare equal below.
    ASSERT_NE(seen[0], nullptr);
    for (const auto& file : seen)
        EXPECT_EQ(file, seen[0]);
}

TEST_F(IniFileFixture, ForgottenFileIsParsedAgainWhileHeldParsesStay)
{
    const QString path = Write("forget.ini", "[S]\r\nv=1\r\n");
    const auto first = OpenCachedFile(path);
    Write("forget.ini", "[S]\r\nv=2\r\n");
    // Forgetting removes the path from the cache only. The pointer in first keeps its parse alive
    // and still reads 1, while the next open parses the new content.
    ForgetCachedFile(path);
    const auto second = OpenCachedFile(path);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Find("[S]v")->value, "1");
    EXPECT_EQ(second->Find("[S]v")->value, "2");
    // Equal pointers show that the parse after the forgetting was cached again.
    EXPECT_EQ(OpenCachedFile(path), second);

    // A file missing at first open is remembered as missing until forgotten.
    const QString missing = m_dir.filePath("later.ini");
    EXPECT_EQ(OpenCachedFile(missing), nullptr);
    Write("later.ini", "[S]\r\nv=3\r\n");
    EXPECT_EQ(OpenCachedFile(missing), nullptr);
    ForgetCachedFile(missing);
    ASSERT_NE(OpenCachedFile(missing), nullptr);
}

TEST_F(IniFileFixture, ForgettingWhileOtherThreadsOpenKeepsEveryParseWhole)
{
    const QString path = Write("busy.ini", "[S]\r\nv=1\r\n");
    // One int for each thread, so that the threads write to separate memory without a lock.
    std::vector<int> whole(8, 0);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < whole.size(); ++i) {
        threads.emplace_back([&whole, i, path] {
            for (int k = 0; k < 50; ++k) {
                // Threads with an even index keep dropping the path while the odd ones open it, so
                // an open may meet the cache with or without an entry at any moment.
                if (i % 2 == 0) {
                    ForgetCachedFile(path);
                    continue;
                }
                const auto file = OpenCachedFile(path);
                const IniEntry* v = file ? file->Find("[S]v") : nullptr;
                // Counts an open only if it gave a file with the right value. A null or
                // half-parsed file leaves the total below 50.
                whole[i] += v != nullptr && v->value == "1";
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Starts at 1 and steps by 2 because only the odd threads count their opens.
    for (size_t i = 1; i < whole.size(); i += 2)
        EXPECT_EQ(whole[i], 50) << "thread " << i;
}

struct TokenCase {
    const char* name;
    const char* text;
    std::vector<std::string> tokens;
};

void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

class Tokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(Tokens, CutsAtTabAndComma)
{
    const TokenCase& c = GetParam();
    // The path need not exist, as cutting a text into tokens does not touch the file.
    CIniFileJob job(QStringLiteral("/nonexistent/tokens.ini"));
    std::vector<std::string> tokens;
    char token[64];
    // FirstToken starts the text and NextToken goes on in it, both returning 0 when nothing is
    // left. A new FirstToken on the same job would replace the text being read.
    for (int ok = job.FirstToken(c.text, kRowDelimiters, token); ok; ok = job.NextToken(token))
        tokens.emplace_back(token);
    EXPECT_EQ(tokens, c.tokens);
    // A failed token call empties the buffer, unlike a failed GetString, which leaves it alone.
    EXPECT_STREQ(token, "");
}

// Delimiters in a row count as one, so an empty field vanishes and later fields move up: "a,,b"
// gives two tokens. Blanks are not delimiters and stay in the token, as in " b".
INSTANTIATE_TEST_SUITE_P(
    Cases, Tokens,
    ::testing::Values(TokenCase{"empty_field_gives_no_token", "a,,b", {"a", "b"}},
                      TokenCase{"leading_and_trailing_delimiters", ",\ta, b,\t", {"a", " b"}},
                      TokenCase{"nothing", "", {}},
                      TokenCase{"only_delimiters", ",,\t", {}},
                      TokenCase{"one", "7F", {"7F"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TokenNumbers, ReadLikeScanfAndZeroWhenNothingIsLeft)
{
    CIniFileJob job(QStringLiteral("/nonexistent/numbers.ini"));
    EXPECT_EQ(job.FirstTokenInt("12x,-7, 3,z", kRowDelimiters), 12);
    EXPECT_EQ(job.NextTokenInt(), -7);
    EXPECT_EQ(job.NextTokenInt(), 3);
    // The token "z" reads as 0, and so does the call after it with no token left. Callers cannot
    // tell the two apart by the number.
    EXPECT_EQ(job.NextTokenInt(), 0);
    EXPECT_EQ(job.NextTokenInt(), 0);
    EXPECT_EQ(job.FirstTokenHex("7F,ff,0x10,FFFFFFFF", kRowDelimiters), 0x7F);
    EXPECT_EQ(job.NextTokenHex(), 0xFF);
    EXPECT_EQ(job.NextTokenHex(), 0x10);
    // FFFFFFFF fills all 32 bits and comes back as the signed value -1.
    EXPECT_EQ(job.NextTokenHex(), -1);
    EXPECT_EQ(job.NextTokenHex(), 0);
}

TEST(TokenStrings, NullWhenThereIsNoToken)
{
    CIniFileJob job(QStringLiteral("/nonexistent/strings.ini"));
    QString out = QStringLiteral("x");
    // The old text must be gone and the string null, not merely empty, so that a caller can test
    // for a missing token.
    job.FirstTokenString(",,", kRowDelimiters, out);
    EXPECT_TRUE(out.isNull());
    job.FirstTokenString(",Name,", kRowDelimiters, out);
    EXPECT_EQ(out, QStringLiteral("Name"));
}

TEST(TokenBounds, TokenTooLongForTheBufferIsNoTokenAndTheRestGoesOn)
{
    CIniFileJob job(QStringLiteral("/nonexistent/bounds.ini"));
    char small[4] = "zz";
    // "abcd" needs five bytes with its NUL and the buffer has four. The token is dropped instead
    // of cut, but the position moves past it, so the next call gives "abc".
    EXPECT_EQ(job.FirstToken("abcd,abc", kRowDelimiters, small), 0);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(job.NextToken(small), 1);
    EXPECT_STREQ(small, "abc");
}

TEST(TokenBounds, TextLongerThanAWorkLineIsCutWhole)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += std::to_string(i) + ",";
    // The numbers and commas make 290 characters, 20 for the one-digit numbers and 270 for the
    // rest. The check keeps the text longer than the length under test.
    ASSERT_GT(text.size(), 255u);
    CIniFileJob job(QStringLiteral("/nonexistent/longtext.ini"));
    int last = job.FirstTokenInt(text.c_str(), kRowDelimiters);
    for (int i = 1; i < 100; ++i)
        last = job.NextTokenInt();
    // The hundredth token is still 99, so nothing at the end of the text was lost and no number
    // was split in two.
    EXPECT_EQ(last, 99);
}

}  // namespace
