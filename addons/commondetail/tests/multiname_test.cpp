// The multi name's characters: what a typed name writes, what it is refused for, and the
// name that ten characters hold.
#include "addons/commondetail/multiname.h"

#include <gtest/gtest.h>

namespace {

// Places the given characters at the front and leaves the rest zero, so a short name can be
// compared whole with the padded array that multiNameCharacters returns. The list must not be
// longer than the array, because std::copy checks no bound.
MultiNameCharacters characters(std::initializer_list<int> leading)
{
    MultiNameCharacters all {};
    std::copy(leading.begin(), leading.end(), all.begin());
    return all;
}

} // namespace

TEST(MultiName, ATypedNameBecomesItsCharactersAndZeros)
{
    const struct {
        const char* name;
        QString typed;
        MultiNameCharacters expected;
    } cases[] = {
        {"eight letters", QStringLiteral("Live Set"), characters({'L', 'i', 'v', 'e', ' ', 'S', 'e', 't'})},
        {"a yen sign is the backslash", QString::fromUtf8("A\u00A5C"), characters({'A', '\\', 'C'})},
        {"above U+00FF is '?'", QString::fromUtf8("A\u20ACB"), characters({'A', '?', 'B'})},
        {"the empty name is ten zeros", QString(), characters({})},
        {"past the tenth is dropped", QStringLiteral("ABCDEFGHIJKL"),
         characters({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'})},
    };
    // ASSERT_TRUE ends the test at an empty optional, so the next line never dereferences one.
    for (const auto& c : cases) {
        const std::optional<MultiNameCharacters> written = multiNameCharacters(c.typed);
        ASSERT_TRUE(written.has_value()) << c.name;
        EXPECT_EQ(*written, c.expected) << c.name;
    }
}

TEST(MultiName, ACharacterFrom0x80To0xFFIsRefused)
{
    // Both ends of the range and one value inside it. The yen sign, U+00A5, lies in the range too
    // but is accepted as a backslash in the test above.
    for (const char16_t refused : {char16_t(0x80), char16_t(0xE9), char16_t(0xFF)}) {
        // Two acceptable letters come first, which shows that one refused character refuses the
        // whole name.
        const QString typed = QStringLiteral("Ab") + QChar(refused);
        EXPECT_FALSE(multiNameCharacters(typed).has_value()) << int(refused);
    }
}

TEST(MultiName, TheNameEndsAtTheFirstZero)
{
    EXPECT_EQ(multiNameText(characters({'I', 'n', 'i', 't'})), QStringLiteral("Init"));
    // The B after the zero must not show, while ten characters without any zero, as in the next
    // check, are read in full.
    EXPECT_EQ(multiNameText(characters({'A', 0, 'B'})), QStringLiteral("A"));
    EXPECT_EQ(multiNameText(characters({'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'})),
              QStringLiteral("0123456789"));
    EXPECT_TRUE(multiNameText(characters({})).isEmpty());
}
