#include "core/bigimage.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Pictures of every size come back as asked and can be painted, read, copied and changed like
// any QImage; the big ones live in memory of their own, freed with their last copy.
TEST(BigImage, PaintsAndCopiesAsAnyPicture)
{
    for (const QSize size : { QSize(1200, 800), QSize(1201, 799), QSize(40, 30), QSize(3000, 2500) }) {
        for (const QImage::Format format :
            { QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_Grayscale8 }) {
            QImage image = MakeBigImage(size, format);
            ASSERT_EQ(image.size(), size);
            ASSERT_EQ(image.format(), format);
            EXPECT_EQ(image.bytesPerLine(), QImage(size, format).bytesPerLine());
            image.fill(Qt::white);
            {
                QPainter p(&image);
                p.fillRect(QRect(10, 10, 5, 5), Qt::black);
            }
            EXPECT_EQ(image.pixelColor(12, 12), QColor(Qt::black));
            EXPECT_EQ(image.pixelColor(size.width() - 1, size.height() - 1), QColor(Qt::white));
            // A copy shares the pixels until one of them changes.
            QImage copy = image;
            copy.setPixelColor(0, 0, Qt::black);
            EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
            image = QImage();
            EXPECT_EQ(copy.pixelColor(12, 12), QColor(Qt::black));
        }
    }
    EXPECT_TRUE(MakeBigImage(QSize(0, 10), QImage::Format_RGB32).isNull());
}

} // namespace
