// Filling and freeing a view feature's descriptor.
#include "addons/framework/menuentries.h"

#include <gtest/gtest.h>

namespace {

// Checks that a descriptor takes over the values of its item and menu records, and that it can be
// released. The item helper builds the same record each time except for the accelerator text, the
// one input that decides whether an owned object is made at all. Each descriptor is freed through
// releaseFeatureDescriptor, which tests that call as well.
const GUID Id = {0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};

MenuItemEntry item(const QString& accelerator)
{
    MenuItemEntry spec;
    spec.menu = windowsMenuEntries();
    spec.order = 3;
    spec.name = QStringLiteral("Part Mixer");
    spec.caption = QStringLiteral("Part Mixer");
    spec.accelerator = accelerator;
    return spec;
}

} // namespace

TEST(MenuEntries, DescriptorCarriesTheItemTheMenuAndTheFlags)
{
    FeatureDescriptor* d = newViewFeatureDescriptor(Id, item("Ctrl+1"), "Part Mixer", FD_AutoOpen | FD_KeepOnClose);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->addOnId == Id);
    EXPECT_EQ(*d->caption, "Part Mixer");
    EXPECT_EQ(*d->menuPath, "&Windows[/]Part Mixer");
    // The next check dereferences the pointer.
    ASSERT_NE(d->accelerator, nullptr);
    EXPECT_EQ(*d->accelerator, QKeySequence("Ctrl+1"));
    EXPECT_EQ(d->menuOrder, 4);
    EXPECT_EQ(d->itemOrder, 3);
    // FD_SingleInstance 0x0001, FD_AutoOpen 0x0040 and FD_KeepOnClose 0x0100 together.
    EXPECT_EQ(d->flags, 0x0141);
    // The menu record has id 80, yet the descriptor keeps -1 for automatic.
    EXPECT_EQ(d->menuId, -1);
    EXPECT_EQ(d->itemId, -1);
    EXPECT_EQ(d->windowIndex, 0);
    EXPECT_EQ(releaseFeatureDescriptor(d), S_OK);
}

TEST(MenuEntries, NoAcceleratorTextGivesNone)
{
    FeatureDescriptor* d = newViewFeatureDescriptor(Id, item(QString()), "x", 0);
    EXPECT_EQ(d->accelerator, nullptr);
    EXPECT_EQ(d->flags, FD_SingleInstance);
    EXPECT_EQ(releaseFeatureDescriptor(d), S_OK);
}

TEST(MenuEntries, ReleasingNullFails)
{
    EXPECT_EQ(releaseFeatureDescriptor(nullptr), E_FAIL);
}
