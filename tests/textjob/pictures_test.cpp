// Picture helpers: the brightness table, the pixel buffer, bitmap headers and the background
// image sizer's selection, naming and cropped picture.
#include "textjob/imagesizer.h"
#include "textjob/modimage.h"

#include "support/temphome.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

TEST(Brightness, TableOfLevels)
{
    const struct
    {
        qint16 level;
        // The shift is the level times 2.56, rounded: 10 gives 25.6, hence 26. Zero and negative
        // levels give no shift.
        int shift; // what entry 0 becomes; entries are i + shift, at most 255
    } cases[] = { { 1, 3 }, { 10, 26 }, { 50, 128 }, { 100, 256 }, { 0, 0 }, { -1, 0 } };
    for (const auto &c : cases) {
        const QByteArray t = modImage::BrightnessTable(c.level);
        ASSERT_EQ(256, t.size());
        // The cast to uchar is needed where char is signed: entry 128 would otherwise read as
        // -128.
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(qMin(255, i + c.shift), uchar(t[i])) << "level " << c.level << " entry " << i;
    }
}

TEST(Brightness, ClampByteLimitsBothWays)
{
    for (const auto &[in, out] : { std::pair<qint16, qint16> { -5, 0 }, { 0, 0 }, { 255, 255 }, { 300, 255 } }) {
        // ClampByte changes its argument in place, so it gets a copy and the original stays for
        // the failure message.
        qint16 v = in;
        modImage::ClampByte(v);
        EXPECT_EQ(out, v) << in;
    }
}

TEST(PixelBuffer, LayoutIsTopDownBlueGreenRedReserved)
{
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 0));
    img.setPixel(0, 1, qRgb(10, 20, 30)); // first pixel of the second row
    img.setPixel(2, 0, qRgb(1, 2, 3));
    const QByteArray bits = modImage::GetPictureBits(img);
    // Two rows of three pixels at four bytes make 24, and the buffer is one byte longer.
    ASSERT_EQ(25, bits.size());
    // A row takes 3 * 4 = 12 bytes, so the second row starts at byte 12.
    EXPECT_EQ(30, bits[12]) << "byte 12 is the blue byte of the second row's first pixel";
    EXPECT_EQ(20, bits[13]);
    EXPECT_EQ(10, bits[14]);
    EXPECT_EQ(0, bits[15]);
    // The third pixel of the top row starts at 2 * 4 = 8, with blue at 8 and red at 10.
    EXPECT_EQ(3, bits[8]);
    EXPECT_EQ(1, bits[10]);
    EXPECT_EQ(img, modImage::SetPictureBits(bits, 3, 2));
    // 23 bytes do not cover the 24 that the pixels need, and the answer is a null image instead of
    // a partly filled one.
    EXPECT_TRUE(modImage::SetPictureBits(bits.left(23), 3, 2).isNull());
}

TEST(PixelBuffer, AdjustedPictures)
{
    QImage img(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            img.setPixel(x, y, qRgb(40 * x, 100 + 50 * y, 7));
    // Levels of 0 and below return the pixels unchanged; there is no darkening.
    EXPECT_EQ(img, modImage::AdjustBrightness(img, 0));
    EXPECT_EQ(img, modImage::AdjustBrightness(img, -1));
    EXPECT_EQ(img, modImage::AdjustBrightness(img, -100));
    const QImage white = modImage::AdjustBrightness(img, 100);
    const QImage half = modImage::AdjustBrightness(img, 50);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Level 100 adds 256, which takes even a 0 to the limit of 255.
            EXPECT_EQ(qRgb(255, 255, 255), white.pixel(x, y));
            // Level 50 adds 128: blue 7 becomes 135, and green 100 + 50 * y reaches the limit from
            // the second row on, as 150 + 128 = 278.
            EXPECT_EQ(qRgb(qMin(255, 40 * x + 128), qMin(255, 228 + 50 * y), 135), half.pixel(x, y));
        }
    }
}

// Builds a bare 54-byte bitmap header without pixels. Width fills bytes 18 to 21 and height bytes
// 22 to 25, so a cut at 20 or 24 falls in the middle of a field.
QByteArray header(qint32 width, qint32 height, const char *magic = "BM")
{
    QByteArray h(54, '\0');
    h[0] = magic[0];
    h[1] = magic[1];
    qToLittleEndian<qint32>(40, h.data() + 14);
    qToLittleEndian<qint32>(width, h.data() + 18);
    qToLittleEndian<qint32>(height, h.data() + 22);
    return h;
}

TEST(BitmapSize, CraftedHeaders)
{
    TempHome home;
    const struct
    {
        const char *why;
        QByteArray bytes;
        // A field cut in half counts as missing: after 24 bytes the low half of the height still
        // holds 6, yet 0 is expected. A width of 40000 also becomes 0, without affecting the
        // height.
        qint16 width, height;
    } cases[] = {
        { "plain", header(640, 480), 640, 480 },
        { "top-down rows", header(10, -20), 10, -20 },
        { "not BM: the signature is not tested", header(7, 8, "XY"), 7, 8 },
        { "too wide for 16 bits", header(40000, 12), 0, 12 },
        { "cut after the width", header(5, 6).left(24), 5, 0 },
        { "cut before the width", header(5, 6).left(20), 0, 0 },
        { "empty", QByteArray(), 0, 0 },
    };
    for (const auto &c : cases) {
        home.write("pic.bmp", c.bytes);
        // Starting from 99 shows that the zeros are written by the call and not left over.
        qint16 w = 99, h = 99;
        modImage::ReadBitmapSize(home.file("pic.bmp"), w, h);
        EXPECT_EQ(c.width, w) << c.why;
        EXPECT_EQ(c.height, h) << c.why;
    }
    qint16 w = 99, h = 99;
    modImage::ReadBitmapSize(home.file("missing.bmp"), w, h);
    EXPECT_EQ(0, w);
    EXPECT_EQ(0, h);
}

// The number goes in before the first dot, so a.b.jpg becomes a(1).b.jpg, and it counts up past
// names already taken. Only the last part of the picture's path is used, with either kind of
// slash.
TEST(SizerNames, FirstFreeName)
{
    TempHome home;
    home.write("logo.bmp", "x");
    home.write("logo(1).bmp", "x");
    home.write("a.b.jpg", "x");
    const struct
    {
        const char *picture;
        const char *name;
    } cases[] = {
        { "D:\\Pics\\logo.bmp", "logo(2).bmp" },
        { "/pics/a.b.jpg", "a(1).b.jpg" },
        { "/pics/fresh.png", "fresh.png" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.name, ImageSizer::freeName(home.path(), c.picture)) << c.picture;
    home.write("plain", "x");
    // Without a dot the number goes at the end.
    EXPECT_EQ("plain(1)", ImageSizer::freeName(home.path(), "plain"));
}

TEST(SizerSelection, CornersFollowTheMouseAndAreOrderedAndClamped)
{
    const QSizeF picture(200, 100);
    ImageSizer::Selection s = ImageSizer::Selection::whole(picture);
    EXPECT_EQ(QRectF(0, 0, 200, 100), s.ordered());
    // The flags (true, false) stand for the button held and (false, true) for its release. Until
    // pressed is set, a held button is ignored.
    s.mouse({ 50, 50 }, true, false);
    EXPECT_EQ(QRectF(0, 0, 200, 100), s.ordered()) << "nothing changes before the first press";

    s.pressed = true;
    // The first held position fixes one corner, and later ones move the opposite corner.
    s.mouse({ 150, 80 }, true, false); // press at the lower right
    EXPECT_EQ(ImageSizer::Selection::Dragging, s.mode);
    EXPECT_FALSE(s.crosshairVisible());
    s.mouse({ 20, 10 }, true, false); // drag to the upper left
    s.mouse({ 20, 10 }, false, true); // released
    EXPECT_EQ(ImageSizer::Selection::Done, s.mode);
    EXPECT_TRUE(s.crosshairVisible());
    // The corners (150, 80) and (20, 10) are sorted: 150 - 20 = 130 wide and 80 - 10 = 70 high.
    EXPECT_EQ(QRectF(20, 10, 130, 70), s.ordered()) << "the same region as the drag the other way";

    // After Done, the next held position starts a new selection.
    s.mouse({ 10, 10 }, true, false);
    s.mouse({ 260, -30 }, true, false); // out of the picture
    s.mouse({ 40, 40 }, false, false); // another button state: nothing changes
    EXPECT_EQ(ImageSizer::Selection::Dragging, s.mode);
    s.clampTo(picture);
    // Clamping brings (260, -30) to (200, 0). With the corner (10, 10) that leaves 190 by 10,
    // starting at (10, 0).
    EXPECT_EQ(QRectF(10, 0, 190, 10), s.ordered());
}

TEST(SizerCrop, SavedCropIsABitmapOfTheCropSize)
{
    TempHome home;
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    // The red block covers exactly the region cropped below, so a crop shifted by one pixel would
    // show blue at one of the two corners tested.
    for (int y = 10; y < 30; ++y)
        for (int x = 5; x < 35; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    const QString path = home.file("logo(1).jpg"); // bitmap data whatever the extension
    ASSERT_TRUE(ImageSizer::saveCrop(picture, QRectF(5, 10, 30, 20), path).ok());
    const QByteArray bytes = home.read("logo(1).jpg");
    EXPECT_TRUE(bytes.startsWith("BM"));
    // The format is named because the extension says otherwise.
    const QImage back(path, "BMP");
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(QSize(30, 20), back.size());
    EXPECT_EQ(qRgb(255, 0, 0), back.pixel(0, 0));
    EXPECT_EQ(qRgb(255, 0, 0), back.pixel(29, 19));

    const QString identify = QStandardPaths::findExecutable("identify");
    // Skipping leaves the test at this point; the checks made with Qt have already run.
    if (identify.isEmpty())
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    QProcess p;
    // Named .jpg, read by its content.
    p.start(identify, { "-format", "%m %w %h", path });
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString said = QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    // Only the start is compared, since the tool may add a version digit to the format name.
    EXPECT_TRUE(said.startsWith("BMP")) << said.toStdString();
    EXPECT_TRUE(said.endsWith(" 30 20")) << said.toStdString();

    // A crop of zero width is refused with an error, and no file is left behind.
    EXPECT_FALSE(ImageSizer::saveCrop(picture, QRectF(5, 10, 0, 20), home.file("none.bmp")).ok());
    EXPECT_FALSE(home.exists("none.bmp"));
}

} // namespace
