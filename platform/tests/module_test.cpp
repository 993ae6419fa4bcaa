/*
 * Looks up the file that holds an address in the platform library, the file for null and the file
 * for a stack variable. The expected names are those the library and the test program are built
 * under.
 */
#include "platform/comalloc.h"
#include "platform/module.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(ModuleFileName, NamesTheLibraryThatHoldsTheAddress)
{
    const std::string library = ModuleFileName(reinterpret_cast<const void*>(&CoTaskMemAlloc));
    EXPECT_EQ(std::filesystem::path(library).filename(), "libterla_platform.so");
    EXPECT_TRUE(std::filesystem::path(library).is_absolute());
    EXPECT_EQ(ModuleFolder(reinterpret_cast<const void*>(&CoTaskMemAlloc)),
              std::filesystem::path(library).parent_path().string());
}

TEST(ModuleFileName, NullNamesTheProgram)
{
    EXPECT_EQ(std::filesystem::path(ModuleFileName(nullptr)).filename(), "platform_tests");
}

TEST(ModuleFileName, AddressOutsideAnyFileIsEmpty)
{
    // The stack belongs to no loaded file.
    int onStack = 0;
    EXPECT_EQ(ModuleFileName(&onStack), "");
}
