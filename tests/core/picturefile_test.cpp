// The one picture loader: sizes beyond the bounds are refused from the header, and a picture
// above the scale bound is decoded smaller.
#include "core/picturefile.h"
#include "support/testpaths.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

const QString kSeeds = TestPaths::data("/../../fuzz/corpus/");

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

TEST(PictureFile, HeadersThatClaimTooMuchAreRefusedUnread)
{
    struct Case
    {
        const char *file;
        const char *why;
    };
    const Case cases[] = {
        { "decodeimage/claims-16000.png", "The image is larger than 100 megapixels." },
        { "decodeimage/thin-1x100000.png", "The image is more than 50 times longer than wide." },
    };
    for (const Case &c : cases) {
        const Result<PictureFile::Picture> p = PictureFile::load(kSeeds + c.file);
        ASSERT_FALSE(p.ok()) << c.file;
        EXPECT_EQ(c.why, p.error()) << c.file;
    }
    EXPECT_FALSE(PictureFile::load(QStringLiteral("/nonexistent/picture.png")).ok());
}

// A GIF whose header tells Qt a size of 83 x 100 but whose screen is 6000 x 100: the bounds hold
// for the picture as read.
TEST(PictureFile, ThePictureAsReadIsCheckedToo)
{
    QByteArray bytes = QByteArray::fromBase64("R0lGODdhaW1nDUlIRCxSAAAAAQAAAAEIAAAAADp+m1UAAGCC");
    bytes[6] = char(6000 & 0xff);
    bytes[7] = char(6000 >> 8);
    bytes[8] = char(100);
    bytes[9] = 0;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const Result<PictureFile::Picture> p = PictureFile::load(&buffer);
    ASSERT_FALSE(p.ok());
    EXPECT_EQ("The image is more than 50 times longer than wide.", p.error());
}

// An MNG stream of 70 bytes (a PNG whose first bytes the fuzzer turned into MNG's) that decodes to
// 327,681 x 182 pixels: its reader tells no size before decoding, so it is refused unread.
TEST(PictureFile, AnMngIsRefusedBeforeItIsDecoded)
{
    QFile f(kSeeds + "picturefile/mng-no-size.mng");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const Result<PictureFile::Picture> p = PictureFile::load(&buffer);
    ASSERT_FALSE(p.ok());
    EXPECT_EQ("MNG pictures are not read: their size is not known before.", p.error());
}

TEST(PictureFile, APictureAboveTheScaleBoundIsReadSmallerAndSaysHowMuch)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (const char *format : { "PNG", "JPEG", "BMP" }) {
        QByteArray bytes = encoded(image, format);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        PictureFile::Options options;
        options.scaleAbovePixels = 30'000;
        const Result<PictureFile::Picture> p = PictureFile::load(&buffer, options);
        ASSERT_TRUE(p.ok()) << format << ": " << p.error().toStdString();
        EXPECT_EQ(QSize(400, 300), p->fileSize) << format;
        EXPECT_EQ(QSize(200, 150), p->image.size()) << format;
        EXPECT_DOUBLE_EQ(0.5, p->scale) << format;
    }
    QByteArray bytes = encoded(image, "PNG");
    QBuffer whole(&bytes);
    whole.open(QIODevice::ReadOnly);
    const Result<PictureFile::Picture> p = PictureFile::load(&whole);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(QSize(400, 300), p->image.size());
    EXPECT_EQ(1.0, p->scale);
}
