/*
 * Converts class identifiers to text and back and creates new ones, checking the exact text, the
 * return codes and what is left in the output on failure. Text made by StringFromCLSID belongs to
 * the caller and comes from the task allocator, so the tests free it with CoTaskMemFree. The same
 * sample identifier serves both directions, in upper, lower and mixed case.
 */
#include "platform/classfactory.h"
#include "platform/clsid.h"
#include "platform/comalloc.h"
#include "platform/connectionpoint.h"
#include "platform/persist.h"
#include "platform/propertypage.h"
#include "platform/stream.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Copies the text into a string and frees the original, so callers have nothing to release. A
// failed call is recorded and gives an empty string.
std::u16string Text(REFCLSID id)
{
    char16_t* text = nullptr;
    EXPECT_EQ(StringFromCLSID(id, &text), S_OK);
    std::u16string result = text ? std::u16string(text) : std::u16string();
    CoTaskMemFree(text);
    return result;
}

constexpr CLSID sample = {0x6A177ED1, 0x323E, 0x4E75, {0xA7, 0xB8, 0x0C, 0x44, 0xC2, 0x4B, 0x16, 0x09}};

} // namespace

TEST(StringFromCLSID, WritesUpperCaseInBracesAndBalancesTheAllocator)
{
    // The counter covers the whole process, so the test compares with its value at the start
    // rather than with zero.
    const int64_t before = CoTaskMemLiveBlocks();
    char16_t* text = nullptr;
    ASSERT_EQ(StringFromCLSID(sample, &text), S_OK);
    EXPECT_EQ(CoTaskMemLiveBlocks(), before + 1);
    EXPECT_EQ(std::u16string(text), u"{6A177ED1-323E-4E75-A7B8-0C44C24B1609}");
    // The length leaves out the terminating zero: 32 digits, 4 hyphens and 2 braces make 38.
    EXPECT_EQ(std::u16string(text).size(), static_cast<size_t>(CLSIDTextLength));
    CoTaskMemFree(text);
    EXPECT_EQ(CoTaskMemLiveBlocks(), before);
    EXPECT_EQ(Text(GUID_NULL), u"{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(StringFromCLSID(sample, nullptr), E_INVALIDARG);
}

TEST(StringFromCLSID, InterfaceIdentifiersHaveTheirWindowsValues)
{
    const struct {
        const IID& iid;
        const char16_t* text;
    } cases[] = {
        {IID_IUnknown, u"{00000000-0000-0000-C000-000000000046}"},
        {IID_IClassFactory, u"{00000001-0000-0000-C000-000000000046}"},
        {IID_ISequentialStream, u"{0C733A30-2A1C-11CE-ADE5-00AA0044773D}"},
        {IID_IStream, u"{0000000C-0000-0000-C000-000000000046}"},
        {IID_IPersist, u"{0000010C-0000-0000-C000-000000000046}"},
        {IID_IPersistStream, u"{00000109-0000-0000-C000-000000000046}"},
        {IID_IPropertyPage, u"{B196B28D-BAB4-101A-B69C-00AA00341D07}"},
        {IID_IPropertyPageSite, u"{B196B28C-BAB4-101A-B69C-00AA00341D07}"},
        {IID_ISpecifyPropertyPages, u"{B196B28B-BAB4-101A-B69C-00AA00341D07}"},
        {IID_IConnectionPointContainer, u"{B196B284-BAB4-101A-B69C-00AA00341D07}"},
        {IID_IEnumConnectionPoints, u"{B196B285-BAB4-101A-B69C-00AA00341D07}"},
        {IID_IConnectionPoint, u"{B196B286-BAB4-101A-B69C-00AA00341D07}"},
        {IID_IEnumConnections, u"{B196B287-BAB4-101A-B69C-00AA00341D07}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.iid), c.text);
}

TEST(CLSIDFromString, ReadsEitherCaseBackToTheSameGuid)
{
    const char16_t* texts[] = {
        u"{6A177ED1-323E-4E75-A7B8-0C44C24B1609}",
        u"{6a177ed1-323e-4e75-a7b8-0c44c24b1609}",
        u"{6a177Ed1-323E-4e75-A7b8-0c44C24b1609}",
    };
    for (const char16_t* text : texts) {
        // Starting from another value shows that the call really wrote the result.
        CLSID id = GUID_NULL;
        EXPECT_EQ(CLSIDFromString(text, &id), S_OK);
        EXPECT_EQ(id, sample);
    }
    // Random values reach digits and letters in places where the sample has none.
    GUID random;
    for (int i = 0; i < 32; ++i) {
        ASSERT_EQ(CoCreateGuid(&random), S_OK);
        CLSID back = GUID_NULL;
        EXPECT_EQ(CLSIDFromString(Text(random).c_str(), &back), S_OK);
        EXPECT_EQ(back, random);
    }
}

TEST(CLSIDFromString, RefusesMalformedText)
{
    // Missing or wrong brackets, a digit too few or too many, trailing text, a wrong separator and
    // a digit that is not hexadecimal. Some keep the full 38 characters, so a check of the length
    // would not catch them: the last hyphen moved to the end, or a space in front with one digit
    // less.
    const char16_t* texts[] = {
        u"",
        u"{",
        u"6A177ED1-323E-4E75-A7B8-0C44C24B1609",
        u"{6A177ED1-323E-4E75-A7B8-0C44C24B1609",
        u"{6A177ED1-323E-4E75-A7B8-0C44C24B160}",
        u"{6A177ED1-323E-4E75-A7B8-0C44C24B16090}",
        u"{6A177ED1-323E-4E75-A7B8-0C44C24B1609}x",
        u"{6A177ED1_323E-4E75-A7B8-0C44C24B1609}",
        u"{6A177ED1-323E-4E75-A7B80C44C24B1609-}",
        u"{6A177ED1-323E-4E75-A7B8-0C44C24B16G9}",
        u"{ 6A177ED1-323E-4E75-A7B8-0C44C24B160}",
        u"(6A177ED1-323E-4E75-A7B8-0C44C24B1609)",
    };
    for (const char16_t* text : texts) {
        // Starts as a valid identifier, since a refusal must also reset the output to GUID_NULL.
        CLSID id = sample;
        EXPECT_EQ(CLSIDFromString(text, &id), CO_E_CLASSSTRING) << std::string(text, text + std::u16string(text).size());
        EXPECT_EQ(id, GUID_NULL);
    }
}

TEST(CLSIDFromString, NullArguments)
{
    CLSID id = sample;
    // Null text is not malformed text: it succeeds and gives GUID_NULL.
    EXPECT_EQ(CLSIDFromString(nullptr, &id), S_OK);
    EXPECT_EQ(id, GUID_NULL);
    EXPECT_EQ(CLSIDFromString(u"{6A177ED1-323E-4E75-A7B8-0C44C24B1609}", nullptr), E_INVALIDARG);
}

TEST(CoCreateGuid, GivesDistinctVersionFourGuids)
{
    std::set<GUID> seen;
    for (int i = 0; i < 1000; ++i) {
        GUID guid;
        ASSERT_EQ(CoCreateGuid(&guid), S_OK);
        // The version is in the top four bits of Data3, so 0x4xxx gives 4. The variant is in the
        // top two bits of Data4[0], which must be 10, so that byte lies between 0x80 and 0xBF.
        EXPECT_EQ(guid.Data3 >> 12, 4);
        EXPECT_EQ(guid.Data4[0] & 0xC0, 0x80);
        seen.insert(guid);
    }
    // A repeated value would leave the set smaller than the number of rounds.
    EXPECT_EQ(seen.size(), 1000u);
    EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}
