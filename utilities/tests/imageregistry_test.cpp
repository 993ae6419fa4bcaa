/*
 * Checks that images are served by name from registered collections and that pixmap loading asks
 * those collections too. Each test registers a factory under a collection name, looks images up by
 * file name and tells the results apart by their width. The collections are removed again at the
 * end, as a registration outlives the call that made it.
 */
#include "utilities/imageregistry.h"
#include "utilities/imagehelpers.h"

#include "withapplication.h"

#include <gtest/gtest.h>

namespace NS_Utilities {
namespace {

QImage filled(int width, QRgb colour)
{
    QImage image(width, 2, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TEST(ImageRegistry, TheFirstCollectionServingANameAnswersAndMakesItOnce)
{
    int made = 0;
    // The factory refers to the local counter, so this collection has to be removed before the
    // test returns.
    registerImageCollection(QStringLiteral("one"), {QStringLiteral("a.png")}, [&made](const QString&) {
        ++made;
        return filled(3, qRgb(1, 2, 3));
    });
    registerImageCollection(QStringLiteral("two"), {QStringLiteral("a.png"), QStringLiteral("b.png")},
                            [](const QString& name) { return filled(name == QLatin1String("b.png") ? 5 : 9, 0); });
    EXPECT_EQ(registeredImage(QStringLiteral("a.png")).width(), 3);
    EXPECT_EQ(registeredImage(QStringLiteral("a.png")).width(), 3);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(registeredImage(QStringLiteral("b.png")).width(), 5);
    EXPECT_TRUE(registeredImage(QStringLiteral("c.png")).isNull());

    removeImageCollection(QStringLiteral("one"));
    // Both collections list a.png. With the first gone, the image it made is no longer served and
    // the second one answers with width 9.
    EXPECT_EQ(registeredImage(QStringLiteral("a.png")).width(), 9);
    removeImageCollection(QStringLiteral("two"));
    EXPECT_TRUE(registeredImage(QStringLiteral("b.png")).isNull());
}

class LoadPixmap : public WithApplication {};

TEST_F(LoadPixmap, TakesTheRegistryFirstAndNeverLeavesTheImagesFolder)
{
    registerImageCollection(QStringLiteral("load"), {QStringLiteral("x.png")},
                            [](const QString&) { return filled(4, qRgb(9, 9, 9)); });
    EXPECT_EQ(loadPixmap(QStringLiteral("x.png")).width(), 4);
    EXPECT_TRUE(loadPixmap(QStringLiteral("missing.png")).isNull());
    EXPECT_TRUE(loadPixmap(QStringLiteral("../x.png")).isNull());
    removeImageCollection(QStringLiteral("load"));
}

} // namespace
} // namespace NS_Utilities
