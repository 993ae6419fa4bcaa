/*
 * Checks that CreateOLEString, given a QString or a char16_t pointer, returns a new
 * zero-terminated copy in COM task memory. Null and empty input both give an empty string and not
 * a null pointer. The number of live blocks is compared with the one at the start, to show that
 * each copy is a single block and is freed again.
 */
#include "utilities/olestring.h"

#include "platform/comalloc.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Frees the string when the test is done with it, so the live-block count can be checked.
struct Owned {
    // Owned by this struct. A copy of the struct would free the same block twice, so each one is
    // built in place.
    char16_t* text;
    ~Owned() { CoTaskMemFree(text); }
    std::u16string value() const { return text ? std::u16string(text) : std::u16string(u"<null>"); }
};

TEST(OleString, CopiesTheTextIntoTaskMemory)
{
    const int64_t before = CoTaskMemLiveBlocks();
    {
        const struct {
            const char* name;
            QString text;
            std::u16string expected;
        } cases[] = {
            {"plain", "Layer Desk", u"Layer Desk"},
            {"empty", "", u""},
            {"null", QString(), u""},
            {"beyond Latin-1", QString::fromUtf8("Ton \u00A5 \u266A \U0001F3B9"), u"Ton \u00A5 \u266A \U0001F3B9"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            Owned copy{CreateOLEString(c.text)};
            ASSERT_NE(copy.text, nullptr) << "an empty text still gets its terminating zero";
            EXPECT_EQ(copy.value(), c.expected);
            // Indexing by the expected length lands on the terminator, which is element 0 for an
            // empty text.
            EXPECT_EQ(copy.text[c.expected.size()], u'\0');
            EXPECT_NE(reinterpret_cast<const void*>(copy.text), reinterpret_cast<const void*>(c.text.utf16()));
        }
        EXPECT_EQ(CoTaskMemLiveBlocks(), before) << "each copy is one block";
    }

    const struct {
        const char* name;
        const char16_t* text;
        std::u16string expected;
    } wide[] = {
        {"plain", u"Part 16", u"Part 16"},
        {"empty", u"", u""},
        {"null", nullptr, u""},
    };
    for (const auto& c : wide) {
        SCOPED_TRACE(c.name);
        Owned copy{CreateOLEString(c.text)};
        // The copy of the previous round is freed by now, so only this one is live, also for the
        // null row.
        EXPECT_EQ(CoTaskMemLiveBlocks(), before + 1);
        ASSERT_NE(copy.text, nullptr);
        EXPECT_EQ(copy.value(), c.expected);
        EXPECT_NE(copy.text, c.text);
    }
    EXPECT_EQ(CoTaskMemLiveBlocks(), before);
}

} // namespace
