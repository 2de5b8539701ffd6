// The grey bitmap of the raster import: the grey formulas, the file byte for byte, and the
// same values read back by ImageMagick.

#include "symbols/graybitmap.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Tests the grey conversion first as a formula, then inside a written bitmap, then through another
// reader. A table of GreyCase rows pins GreyValue; image() turns a list of colours into a picture,
// and the bytes that Write returns for it are checked with bytes() and le32(). The ImageMagick
// test takes its expected levels from GreyValue, so it rests on that table. The offsets follow one
// sum: 54 header bytes and 256 palette entries of 4 bytes put the pixels at 1078, stored bottom
// row first.
struct GreyCase
{
    int r, g, b;
    GreyMethod method;
    bool negative;
    // The level after the inversion, where negative is set: red gives 57, so its negative is 255 -
    // 57 = 198.
    int expected;
};

class GreyFormula : public ::testing::TestWithParam<GreyCase>
{
};

TEST_P(GreyFormula, GivesTheLevel)
{
    const GreyCase c = GetParam();
    EXPECT_EQ(c.expected, GrayBitmap::GreyValue(c.r, c.g, c.b, c.method, c.negative))
        << c.r << "," << c.g << "," << c.b << " method " << int(c.method) << " negative " << c.negative;
}

// The pure colours give 57, 180 and 18, which add up to white's 255. For 10, 200, 30 the methods
// part: 105 is halfway between the least and the greatest channel, 200 is the greatest, 80 the
// mean of the three.
INSTANTIATE_TEST_SUITE_P(Methods, GreyFormula,
    ::testing::Values(GreyCase { 255, 0, 0, GreyMethod::Grayscale, false, 57 },
        GreyCase { 0, 255, 0, GreyMethod::Grayscale, false, 180 },
        GreyCase { 0, 0, 255, GreyMethod::Grayscale, false, 18 },
        GreyCase { 255, 255, 255, GreyMethod::Grayscale, false, 255 },
        GreyCase { 0, 0, 0, GreyMethod::Grayscale, false, 0 },
        // 127.5 goes to the even neighbour.
        GreyCase { 255, 0, 0, GreyMethod::Desaturation, false, 128 },
        GreyCase { 1, 0, 0, GreyMethod::Desaturation, false, 0 },
        GreyCase { 10, 200, 30, GreyMethod::Desaturation, false, 105 },
        GreyCase { 10, 200, 30, GreyMethod::HSV, false, 200 }, GreyCase { 10, 200, 30, GreyMethod::HSB, false, 80 },
        GreyCase { 0, 0, 0, GreyMethod::Grayscale, true, 255 },
        GreyCase { 255, 0, 0, GreyMethod::Grayscale, true, 198 }));

quint32 le32(const QByteArray &b, int at)
{
    quint32 v = 0;
    // The cast to quint8 comes first because char may be signed: a byte of 0x80 or more would
    // otherwise spread ones over the higher bytes.
    for (int i = 0; i < 4; ++i)
        v |= quint32(quint8(b[at + i])) << (8 * i);
    return v;
}

// Takes int so that a loop variable can go into the braces without a narrowing error.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(v);
    return out;
}

// pixels runs row by row from the top left and must hold w * h colours.
QImage image(int w, int h, const QList<QRgb> &pixels)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, pixels.at(y * w + x));
    return img;
}

TEST(GrayBitmapFile, TwoByTwoIsLaidOutByteForByte)
{
    // Top row red, green; bottom row blue, white.
    const QImage img = image(2, 2, { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255) });
    const Result<QByteArray> bmp = GrayBitmap::Write(img, GreyMethod::Grayscale, false);
    ASSERT_TRUE(bmp) << bmp.error().toStdString();
    const QByteArray &b = *bmp;
    ASSERT_EQ(1086, b.size());
    const unsigned char fixed[54] = { 'B', 'M', 0x3e, 0x04, 0, 0, 0, 0, 0, 0, 0x36, 0x04, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0,
        2, 0, 0, 0, 1, 0, 8, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    // The length is given because the headers hold zero bytes, at which a plain C string would
    // end.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(fixed), 54), b.left(54)) << "file and information headers";
    for (int i = 0; i < 256; ++i) {
        const QByteArray entry = b.mid(54 + 4 * i, 4);
        ASSERT_EQ(bytes({ i, i, i, 0 }), entry) << "palette entry " << i;
    }
    // The bottom image row comes first, each row padded to 4 bytes.
    EXPECT_EQ(bytes({ 18, 255, 0, 0, 57, 180, 0, 0 }), b.mid(1078));
}

TEST(GrayBitmapFile, FiveWideRowsCarryThreePadBytes)
{
    QList<QRgb> pixels;
    for (int i = 0; i < 15; ++i)
        pixels << qRgb(i * 10, i * 10, i * 10);
    const Result<QByteArray> bmp = GrayBitmap::Write(image(5, 3, pixels), GreyMethod::HSV, false);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(1078u + 8u * 3u, le32(*bmp, 2));
    EXPECT_EQ(24u, le32(*bmp, 34));
    for (int row = 0; row < 3; ++row) {
        // Stored row 0 is image row 2, so its first byte is (2 * 5 + 0) * 10 = 100; bytes 5 to 7
        // of a row must be zero.
        const int imageRow = 2 - row;
        for (int x = 0; x < 8; ++x) {
            const int expected = x < 5 ? (imageRow * 5 + x) * 10 : 0;
            EXPECT_EQ(expected, quint8(bmp->at(1078 + row * 8 + x))) << "stored row " << row << " byte " << x;
        }
    }
}

TEST(GrayBitmapFile, TooWideAnImageOverflows)
{
    // One row high, so that the width alone is past the limit.
    const QImage wide(GrayBitmap::MaxWidth + 1, 1, QImage::Format_RGB32);
    const Result<QByteArray> bmp = GrayBitmap::Write(wide, GreyMethod::Grayscale, false);
    ASSERT_FALSE(bmp);
    EXPECT_EQ(QStringLiteral("Overflow"), bmp.error());
}

TEST(GrayBitmapFile, ImageMagickReadsTheSameGreyLevels)
{
    const QList<QRgb> pixels = { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255), qRgb(0, 0, 0),
        qRgb(10, 200, 30), qRgb(128, 64, 32), qRgb(1, 2, 3), qRgb(250, 250, 5), qRgb(9, 99, 199) };
    const int w = 5, h = 2;
    for (bool negative : { false, true }) {
        const Result<QByteArray> bmp = GrayBitmap::Write(image(w, h, pixels), GreyMethod::Grayscale, negative);
        ASSERT_TRUE(bmp);
        QTemporaryDir dir;
        const QString path = dir.filePath("x.bmp");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*bmp);
        f.close();
        QProcess convert;
        convert.start("convert", { path, "-depth", "8", "txt:-" });
        ASSERT_TRUE(convert.waitForFinished(60000));
        ASSERT_EQ(0, convert.exitCode()) << convert.readAllStandardError().toStdString();
        const QString out = QString::fromLatin1(convert.readAllStandardOutput());
        // "3,1: (80,80,80)  #505050  gray(80)" or with one channel "3,1: (80)  #505050  gray(80)".
        const QRegularExpression line(
            QStringLiteral("^(\\d+),(\\d+): \\(\\s*(\\d+)"), QRegularExpression::MultilineOption);
        // Counts the matched lines: should the output not fit the pattern, the loop compares
        // nothing and the count fails the test.
        int seen = 0;
        for (auto it = line.globalMatch(out); it.hasNext(); ++seen) {
            const auto m = it.next();
            const int x = m.captured(1).toInt(), y = m.captured(2).toInt();
            const QRgb p = pixels.at(y * w + x);
            EXPECT_EQ(GrayBitmap::GreyValue(qRed(p), qGreen(p), qBlue(p), GreyMethod::Grayscale, negative),
                m.captured(3).toInt())
                << "pixel " << x << "," << y << " negative " << negative;
        }
        EXPECT_EQ(w * h, seen) << out.toStdString();
    }
}

} // namespace

// A logo on a transparent ground, drawn by ImageMagick: the ground is laid onto white, so the
// raster marks only the logo.
TEST(GrayBitmapFile, ATransparentGroundComesOutWhite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("logo.png");
    QProcess convert;
    // The PNG32: prefix makes ImageMagick write red, green, blue and alpha, so the ground keeps
    // its alpha channel.
    convert.start(
        "convert", { "-size", "20x20", "xc:none", "-fill", "black", "-draw", "rectangle 6,6 13,13", "PNG32:" + path });
    ASSERT_TRUE(convert.waitForFinished(60000));
    ASSERT_EQ(0, convert.exitCode()) << convert.readAllStandardError().toStdString();
    const QImage logo(path);
    ASSERT_TRUE(logo.hasAlphaChannel());
    // xc:none is transparent black: with the alpha merely ignored, the corners would come out as 0
    // and not 255.
    ASSERT_EQ(0, qAlpha(logo.pixel(0, 0)));

    const Result<QByteArray> bmp = GrayBitmap::Write(logo, GreyMethod::Grayscale, false);
    ASSERT_TRUE(bmp) << bmp.error().toStdString();
    const int stride = 20; // already a multiple of 4
    auto level = [&](int x, int y) { return quint8(bmp->at(GrayBitmap::PixelOffset + (19 - y) * stride + x)); };
    for (const auto &[x, y] : { std::pair { 0, 0 }, { 19, 0 }, { 0, 19 }, { 19, 19 } })
        EXPECT_EQ(255, level(x, y)) << x << "," << y;
    EXPECT_EQ(0, level(10, 10));
}
