/*
 * Checks the helpers that copy text, convert hex digits, allocate buffers and trim strings, mostly
 * at their length limits. Output buffers start with marker values, so a comparison of the whole
 * buffer also shows which bytes were left alone. The hex helpers write a complete result or none,
 * and what the Alloc functions hand out is given back through FreeBuffer.
 */
#include "console/definitions/buffers.h"
#include "console/definitions/texttrim.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

namespace {

// The expected array covers all eight bytes, including those past len, so a write beyond the limit
// fails the comparison.
struct CopyCase {
    const char* name;
    const char* text;
    int len;
    std::array<char, 8> expected;  // dst starts as "ZZZZZZZ"
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class CopyStringNCases : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyStringNCases, KeepsAtMostLenMinusOneAndPadsWithNul)
{
    const CopyCase& c = GetParam();
    std::array<char, 8> dst{'Z', 'Z', 'Z', 'Z', 'Z', 'Z', 'Z', '\0'};
    CopyStringN(c.text, dst.data(), c.len);
    EXPECT_EQ(dst, c.expected);
}

// len counts the closing NUL. With len 4, "ABC" and a NUL are written and the fifth byte keeps its
// Z. With len 6, "AB" is followed by four NULs, as strncpy would pad. A len of 1 leaves room for
// the NUL alone, and 0 or less writes nothing, not even a NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyStringNCases,
    ::testing::Values(CopyCase{"cut", "ABCDEFGH", 4, {'A', 'B', 'C', '\0', 'Z', 'Z', 'Z', '\0'}},
                      CopyCase{"short_pads", "AB", 6, {'A', 'B', '\0', '\0', '\0', '\0', 'Z', '\0'}},
                      CopyCase{"one_keeps_nothing", "AB", 1, {'\0', 'Z', 'Z', 'Z', 'Z', 'Z', 'Z', '\0'}},
                      CopyCase{"zero_touches_nothing", "AB", 0, {'Z', 'Z', 'Z', 'Z', 'Z', 'Z', 'Z', '\0'}},
                      CopyCase{"negative_touches_nothing", "AB", -3, {'Z', 'Z', 'Z', 'Z', 'Z', 'Z', 'Z', '\0'}}),
    [](const auto& info) { return std::string(info.param.name); });

// n counts bytes, so the text needs two digits for each of them.
struct HexCase {
    const char* name;
    const char* text;
    int n;
    int result;
    std::array<uint8_t, 3> expected;  // dst starts as EE EE EE
};

void PrintTo(const HexCase& c, std::ostream* os) { *os << c.name; }

class HexCases : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexCases, WritesAllBytesOrNone)
{
    const HexCase& c = GetParam();
    std::array<uint8_t, 3> dst{0xEE, 0xEE, 0xEE};
    EXPECT_EQ(HexStringToBytes(c.text, dst.data(), c.n), c.result);
    EXPECT_EQ(dst, c.expected);
}

// In "0AZ1" the first pair is good, yet 0x0A is not stored, because one bad digit voids the whole
// conversion. Digits beyond 2n are ignored: "102030" with n 2 gives 10 20. An n of 0 or less
// succeeds without writing.
INSTANTIATE_TEST_SUITE_P(
    Cases, HexCases,
    ::testing::Values(HexCase{"two_bytes", "0A7F", 2, 1, {0x0A, 0x7F, 0xEE}},
                      HexCase{"lower_case", "ff01", 2, 1, {0xFF, 0x01, 0xEE}},
                      HexCase{"longer_text_reads_n", "102030", 2, 1, {0x10, 0x20, 0xEE}},
                      HexCase{"short_text_fails", "0A7", 2, 0, {0xEE, 0xEE, 0xEE}},
                      HexCase{"empty_text_fails", "", 1, 0, {0xEE, 0xEE, 0xEE}},
                      HexCase{"not_hex_fails", "0AZ1", 2, 0, {0xEE, 0xEE, 0xEE}},
                      HexCase{"zero_writes_nothing", "0A", 0, 1, {0xEE, 0xEE, 0xEE}},
                      HexCase{"negative_writes_nothing", "0A", -1, 1, {0xEE, 0xEE, 0xEE}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AllocHexBytes, FailureLeavesNoBuffer)
{
    // Starts as a non-null value that is never dereferenced, so the null check below proves that
    // the failing call cleared the pointer.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(1);
    EXPECT_EQ(AllocHexBytes("0A7", &bytes, 2), 0);
    EXPECT_EQ(bytes, nullptr);
    ASSERT_EQ(AllocHexBytes("400010", &bytes, 3), 1);
    EXPECT_EQ(bytes[0], 0x40);
    EXPECT_EQ(bytes[2], 0x10);
    // Freed before the next allocation, which overwrites the only pointer to this buffer.
    FreeBuffer(bytes);
    ASSERT_EQ(AllocHexBytes("00", &bytes, 0), 1);  // a 0-length address still has a buffer
    EXPECT_NE(bytes, nullptr);
    FreeBuffer(bytes);
}

TEST(AllocBuffer, RefusesNegativeLengths)
{
    uint8_t* bytes = nullptr;
    EXPECT_EQ(AllocBuffer(&bytes, -1), 0);
    ASSERT_EQ(AllocBuffer(&bytes, 16), 1);
    // The last byte reads as 0 although nothing was stored, so the buffer comes zeroed.
    EXPECT_EQ(bytes[15], 0);
    FreeBuffer(bytes);
    // Freeing null is allowed, so callers need no check of their own.
    FreeBuffer(nullptr);
}

TEST(AllocCopyString, KeepsAFixedSizeName)
{
    char* name = nullptr;
    // The size of 4 includes the NUL, which leaves three characters of the name.
    ASSERT_EQ(AllocCopyString("ABCDEFGH", &name, 4), 1);
    EXPECT_STREQ(name, "ABC");
    FreeBuffer(name);
}

TEST(HexBytes, GivesAByteArray)
{
    QByteArray out("keep");
    // Five digits cannot fill three bytes, and the failure must leave the earlier content of the
    // output in place.
    EXPECT_FALSE(HexBytes("F07D1", 3, &out));
    EXPECT_EQ(out, QByteArray("keep"));
    ASSERT_TRUE(HexBytes("F07D105A", 4, &out));
    EXPECT_EQ(out, QByteArray::fromHex("F07D105A"));
}

struct TrimCase {
    const char* name;
    const char* text;
    const char* expected;
};

void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.name; }

class TrimCases : public ::testing::TestWithParam<TrimCase> {};

// The string is changed in place. Blanks, tabs and line ends go from the tail only, so " a b"
// keeps its leading and inner blanks, and an all-blank text becomes empty.
TEST_P(TrimCases, RemovesOnlyTrailingWhiteSpace)
{
    QString text = QString::fromLatin1(GetParam().text);
    TrimTrailingBlanks(text);
    EXPECT_EQ(text, QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, TrimCases,
                         ::testing::Values(TrimCase{"blanks", "Piano     ", "Piano"},
                                           TrimCase{"mixed", " a b\t\r\n", " a b"},
                                           TrimCase{"all_blank", "   ", ""},
                                           TrimCase{"empty", "", ""},
                                           TrimCase{"none", "Organ", "Organ"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
