// Large PNG pictures read in bands: every kind of PNG as ImageMagick writes it, compared with
// Qt's own reading of the same file, and a large grey scan decoded at its own coordinates.
#include "decoder/decodeimage.h"
#include "decoder/pngbands.h"
#include "decoder/qtimage.h"
#include "support/temphome.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// ImageMagick's convert with the arguments; false when it is missing or fails.
bool convert(const QStringList &arguments)
{
    if (QStandardPaths::findExecutable("convert").isEmpty())
        return false;
    QProcess p;
    p.start("convert", arguments);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The mean of each factor x factor block of Qt's reading, laid onto white.
QImage qtScaled(const QString &path, int factor)
{
    const QImage whole = QtImage::toScannable(QImageReader(path).read());
    QImage out((whole.width() + factor - 1) / factor, (whole.height() + factor - 1) / factor, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            int sum[3] = {};
            int n = 0;
            for (int v = y * factor; v < std::min(whole.height(), (y + 1) * factor); ++v)
                for (int u = x * factor; u < std::min(whole.width(), (x + 1) * factor); ++u, ++n) {
                    const QRgb p = whole.pixel(u, v);
                    sum[0] += qRed(p);
                    sum[1] += qGreen(p);
                    sum[2] += qBlue(p);
                }
            out.setPixel(x, y, qRgb((sum[0] + n / 2) / n, (sum[1] + n / 2) / n, (sum[2] + n / 2) / n));
        }
    }
    return out;
}

// The largest difference of a colour channel between two pictures of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            most = std::max(
                { most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)) });
        }
    return most;
}

Result<QImage> readScaled(const QString &path, int factor)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QImage>::failure(file.errorString());
    EXPECT_TRUE(PngBands::isPng(&file));
    return PngBands::readScaled(&file, factor);
}

} // namespace

TEST(PngBands, EveryKindOfPngReadsAsQtReadsIt)
{
    TempHome home;
    // A gradient with a half-transparent corner, 37 x 23 so that the edge blocks are partial.
    const QStringList picture = { "-size", "37x23", "gradient:red-blue", "(", "-size", "10x10", "xc:none", "-fill",
        "#00800080", "-draw", "rectangle 0,0 9,9", ")", "-composite" };
    struct Kind
    {
        const char *name;
        QStringList options;
    };
    const Kind kinds[] = {
        { "PNG24:rgb8", {} },
        { "PNG32:rgba8", {} },
        { "PNG48:rgb16", {} },
        { "PNG64:rgba16", {} },
        { "PNG8:palette", {} },
        { "PNG:gray8", { "-colorspace", "Gray", "-depth", "8" } },
        { "PNG:gray1", { "-colorspace", "Gray", "-threshold", "50%", "-depth", "1", "-type", "Bilevel" } },
        { "PNG:graya", { "-colorspace", "Gray", "-type", "GrayscaleAlpha" } },
    };
    for (const Kind &k : kinds) {
        const QString name = QString::fromLatin1(k.name);
        const QString path = home.file(name.section(':', 1) + ".png");
        if (!convert(picture + k.options + QStringList { name.section(':', 0, 0) + ":" + path }))
            GTEST_SKIP() << "ImageMagick's convert is not available";
        for (const int factor : { 1, 2, 3, 5 }) {
            const Result<QImage> banded = readScaled(path, factor);
            ASSERT_TRUE(banded) << k.name << ": " << banded.error().toStdString();
            const QImage expected = qtScaled(path, factor);
            ASSERT_EQ(expected.size(), banded->size()) << k.name << " by " << factor;
            // 16-bit samples are cut to 8 bits here and rounded by Qt.
            EXPECT_LE(largestDifference(expected, *banded), 1) << k.name << " by " << factor;
        }
    }
}

TEST(PngBands, InterlacedAndBrokenPicturesAreRefusedWithTheReason)
{
    TempHome home;
    const QString interlaced = home.file("interlaced.png");
    if (!convert({ "-size", "20x20", "xc:gray50", "-interlace", "PNG", "PNG24:" + interlaced }))
        GTEST_SKIP() << "ImageMagick's convert is not available";
    const Result<QImage> refused = readScaled(interlaced, 2);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().startsWith("An interlaced PNG picture of this size is not read"))
        << refused.error().toStdString();

    QFile whole(interlaced);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QBuffer cut;
    cut.setData(whole.readAll().left(60));
    cut.open(QIODevice::ReadOnly);
    const Result<QImage> broken = PngBands::readScaled(&cut, 2);
    ASSERT_FALSE(broken);
    EXPECT_FALSE(broken.error().isEmpty());

    QBuffer notPng;
    notPng.setData("BM not a png at all");
    notPng.open(QIODevice::ReadOnly);
    EXPECT_FALSE(PngBands::isPng(&notPng));
}

// A grey scan above the scan size: read in bands, and the symbol's corners come back in the
// file's own pixels, where the symbol was put.
TEST(PngBands, ALargeGreyScanIsDecodedAtItsOwnCoordinates)
{
    if (QStandardPaths::findExecutable("dmtxwrite").isEmpty())
        GTEST_SKIP() << "dmtxwrite (dmtx-utils) is not installed";
    TempHome home;
    const QString symbol = home.file("symbol.png");
    QProcess write;
    write.start("dmtxwrite", { "-d", "12", "-m", "2", "-o", symbol });
    ASSERT_TRUE(write.waitForStarted());
    write.write("Banded 4200");
    write.closeWriteChannel();
    ASSERT_TRUE(write.waitForFinished(30000));
    const QString scan = home.file("scan.png");
    if (!convert({ "-size", "4200x3000", "xc:white", symbol, "-geometry", "+2100+1200", "-composite", "-colorspace",
            "Gray", "-depth", "8", "PNG:" + scan }))
        GTEST_SKIP() << "ImageMagick's convert is not available";
    ASSERT_GT(qint64(4200) * 3000, QtImage::kScanPixels);

    double scale = 0;
    const Result<QImage> read = QtImage::load(scan, &scale);
    ASSERT_TRUE(read) << read.error().toStdString();
    EXPECT_EQ(0.5, scale);
    EXPECT_EQ(QSize(2100, 1500), read->size());

    const QString out = home.file("out.txt");
    ASSERT_EQ(1, DecodeImage(DecoderPaths { scan, out }));
    QFile result(out);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = result.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ("DATA1=\"Banded 4200\"\r", lines.at(1));
    // The symbol stands 2100 to about 2100 + its width across, 1200 down: every corner in that box.
    const QList<QByteArray> corners = lines.at(0).mid(lines.at(0).indexOf('=') + 1).trimmed().split(',');
    ASSERT_EQ(8, corners.size());
    for (int i = 0; i < 8; i += 2) {
        EXPECT_GE(corners.at(i).toInt(), 2100 - 4) << lines.at(0).constData();
        EXPECT_LE(corners.at(i).toInt(), 2100 + 200) << lines.at(0).constData();
        EXPECT_GE(corners.at(i + 1).toInt(), 1200 - 4) << lines.at(0).constData();
        EXPECT_LE(corners.at(i + 1).toInt(), 1200 + 200) << lines.at(0).constData();
    }
}
