/*
 * Checks that Z_GUID has the memory layout of a plain GUID, can be passed where a GUID reference
 * is expected, equals GUID_NULL when default constructed, and copies completely on assignment.
 */
#include "utilities/zguid.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

// Being constexpr, this compiles only while the constructor can run at compile time.
constexpr Z_GUID Sample(0x12345678, 0x9ABC, 0xDEF0, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF);

bool takesIid(REFIID iid) { return iid.Data1 == 0x12345678; }

TEST(ZGuid, PartsLandInGuidOrder)
{
    EXPECT_EQ(Sample.Data1, 0x12345678u);
    EXPECT_EQ(Sample.Data2, 0x9ABC);
    EXPECT_EQ(Sample.Data3, 0xDEF0);
    const uint8_t tail[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(std::memcmp(Sample.Data4, tail, 8), 0);

    const GUID plain = {0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    // Compares raw bytes, so a shifted or added member would show.
    EXPECT_EQ(std::memcmp(&Sample, &plain, sizeof(GUID)), 0);
    EXPECT_TRUE(IsEqualIID(Sample, plain));
    EXPECT_TRUE(takesIid(Sample));
}

TEST(ZGuid, AssignmentCopiesAllSixteenBytes)
{
    Z_GUID target;
    EXPECT_EQ(target, GUID_NULL);
    target = Sample;
    EXPECT_EQ(std::memcmp(&target, &Sample, sizeof(Z_GUID)), 0);

    // Differs from Sample in all eleven parts, so a part missed by the assignment would leave the
    // two unequal.
    Z_GUID other(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);
    EXPECT_NE(other, Sample);
    other = Sample;
    EXPECT_EQ(other, Sample);
}

} // namespace
