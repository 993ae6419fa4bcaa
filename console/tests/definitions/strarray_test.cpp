#include "console/definitions/strarray.h"

#include <gtest/gtest.h>

TEST(CStrArray, SetAtReplacesOrAppends)
{
    CStrArray names;
    names.SetAt(5, QStringLiteral("a"));  // past the end: appended at 0
    names.SetAt(1, QStringLiteral("b"));  // at the end: appended at 1
    names.SetAt(0, QStringLiteral("c"));  // replaced
    names.SetAt(-1, QStringLiteral("d")); // ignored
    ASSERT_EQ(names.Count(), 2);
    EXPECT_EQ(names.At(0), QStringLiteral("c"));
    EXPECT_EQ(names.At(1), QStringLiteral("b"));
    EXPECT_TRUE(names.At(2).isNull());
    EXPECT_TRUE(names.At(-1).isNull());
}
