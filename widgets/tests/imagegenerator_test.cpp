/*
 * Checks the images that are drawn by name: two passes over the whole set hash alike, the listed
 * ones have the expected size and an alpha channel, and neighbouring cells of a knob strip differ.
 * imageNames supplies the names for the tests of the whole set, while the size table spells out
 * its own, so a renamed image fails there. The last test saves each image and one contact sheet
 * under TERLA_RENDER_DIR for a person to look at, and checks just that the saving works.
 */
#include "widgets/images/imagegenerator.h"

#include <QCryptographicHash>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <gtest/gtest.h>

namespace WidgetImages {
namespace {

// One digest covers names and pixels in list order, so a different name, order or pixel changes
// it.
QByteArray hashOfAll()
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& name : imageNames()) {
        const QImage image = makeImage(name);
        hash.addData(name.toLatin1());
        // sizeInBytes is bytes per line times height, so padding at the end of a row would be
        // hashed too.
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    return hash.result();
}

TEST(ImageGenerator, GivesTheSamePixelsEveryTime)
{
    EXPECT_EQ(hashOfAll(), hashOfAll());
}

TEST(ImageGenerator, NamesAndSizes)
{
    // The knob strips are 29 square cells high: 29 * 26 = 754 and 29 * 36 = 1044.
    const struct {
        const char* name;
        int width, height;
    } cases[] = {
        {"terla_knob1states.png", 26, 754},      {"terla_knob2states.png", 36, 1044},
        {"terla_SliderKnob.png", 16, 33},        {"terla_MasterSliderKnob.png", 16, 33},
        {"terla_MuteBtn.png", 31, 60},           {"terla_SoloBtn.png", 31, 60},
        {"terla_Detail.png", 31, 60},            {"terla_INS_EF.png", 31, 50},
        {"terla_OFF_TRX.png", 31, 50},           {"terla_ChannelHeaders.png", 43, 210},
        {"terla_Com-0-TabBtn.png", 56, 51},      {"terla_Com-7-TabBtn.png", 56, 51},
        {"terla_Prt-0-TabBtn.png", 56, 51},      {"terla_Prt-6-TabBtn.png", 56, 51},
        {"terla_ChannelStrip.png", 43, 501},     {"terla_MasterStrip.png", 91, 428},
        {"terla_MainMixerView.png", 841, 511},
        {"terla_ToolbarOpen.png", 16, 16},        {"terla_ToolbarSave.png", 15, 16},
        {"terla_ToolbarImport.png", 16, 16},      {"terla_Kvb.png", 64, 39},
        {"terla_Opt2.png", 64, 39},               {"terla_RLRecall.png", 64, 37},
        {"terla_T-R_XDK_apri__win16-256_icon.png", 16, 16},
        {"terla_T-R_XDK_apri__win32-256_icon.png", 32, 32},
    };
    for (const auto& c : cases) {
        const QImage image = makeImage(QString::fromLatin1(c.name));
        EXPECT_EQ(image.size(), QSize(c.width, c.height)) << c.name;
        EXPECT_EQ(imageSize(QString::fromLatin1(c.name)), QSize(c.width, c.height)) << c.name;
        EXPECT_TRUE(image.hasAlphaChannel()) << c.name;
    }
    // An unknown name gives a null image or an invalid size, not a substitute. The Prt tabs end at
    // 6, while Com-7 above exists.
    EXPECT_TRUE(makeImage(QStringLiteral("terla_Prt-7-TabBtn.png")).isNull());
    EXPECT_FALSE(imageSize(QStringLiteral("nothing.png")).isValid());
}

// The knob strip turns: its pointer sits in another place in every cell, and no two
// cells are alike.
TEST(ImageGenerator, KnobCellsDiffer)
{
    const QImage strip = makeImage(QStringLiteral("terla_knob1states.png"));
    // Each cell is compared with the one above it. Cell 28 starts at y 728 and ends with the strip
    // at 754.
    for (int cell = 1; cell < 29; ++cell)
        EXPECT_NE(strip.copy(0, cell * 26, 26, 26), strip.copy(0, (cell - 1) * 26, 26, 26)) << cell;
}

TEST(ImageGenerator, WritesEveryImageForLooking)
{
    const QString folder = QStringLiteral(TERLA_RENDER_DIR "/images");
    QDir().mkpath(folder);
    for (const QString& name : imageNames())
        EXPECT_TRUE(makeImage(name).save(folder + QLatin1Char('/') + name)) << name.toStdString();

    // A sheet of the top cells of each, four times enlarged on a dark panel, in rows.
    constexpr int Zoom = 4;
    constexpr int SheetWidth = 1400;
    QImage sheet(SheetWidth, 1100, QImage::Format_ARGB32);
    sheet.fill(QColor(22, 23, 27));
    QPainter painter(&sheet);
    int x = 8, y = 8, rowHeight = 0;
    for (const QString& name : imageNames()) {
        const QImage image = makeImage(name);
        // With the cut at 110 rows, a 26 by 754 strip takes 104 by 440 on the sheet.
        const QImage big = image.copy(0, 0, image.width(), qMin(image.height(), 110)).scaled(image.width() * Zoom,
                                                                                               qMin(image.height(), 110) * Zoom);
        // An image wider than the sheet also starts a new row and is clipped at the right edge.
        if (x + big.width() > SheetWidth) {
            x = 8;
            y += rowHeight + 8;
            rowHeight = 0;
        }
        painter.drawImage(x, y, big);
        x += big.width() + 8;
        rowHeight = qMax(rowHeight, big.height());
    }
    // The painter must let go of the sheet before it is saved.
    painter.end();
    EXPECT_TRUE(sheet.save(folder + QStringLiteral("/sheet.png")));
}

} // namespace
} // namespace WidgetImages
