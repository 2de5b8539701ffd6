// The scan passes over pixels where libdmtx cannot start a region. These tests hold that claim
// against libdmtx itself: it starts nothing at a pixel the map passes over, and a scan that
// passes over them finds what a scan of every pixel finds, also what dmtxread finds.
#include "decoder/qtimage.h"
#include "decoder/startmap.h"
#include "decoder/symbolscanner.h"
#include "support/testpaths.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dmtx.h>

#include <algorithm>
#include <memory>

namespace {

QImage startMapImage(const QString &name)
{
    const Result<QImage> image = QtImage::load(QDir(TestPaths::data("/dm")).filePath(name));
    EXPECT_TRUE(image.ok()) << name.toStdString();
    return image.valueOr(QImage());
}

// Grey steps across the image, each a few pixels wide, of rising height: the least height that
// libdmtx's measure (4 times a step) brings to the threshold of 77 is 20.
QImage stepsImage()
{
    QImage image(160, 40, QImage::Format_RGB32);
    image.fill(qRgb(120, 120, 120));
    int level = 120;
    int x = 0;
    for (const int height : { 17, 18, 19, 20, 21, 40 }) {
        x += 20;
        level += height;
        for (int y = 0; y < image.height(); ++y)
            for (int col = x; col < image.width(); ++col)
                image.setPixel(col, y, qRgb(level, level, level));
    }
    return image;
}

// Noise on a grey ground with a shade across it, and dmtxwrite's symbols of large and small
// modules laid onto it, some turned.
QImage mixedModulesImage(const QString &folder)
{
    struct Placed
    {
        const char *text;
        int module;
        double turn;
        QPoint at;
    };
    const Placed placed[] = {
        { "large modules 1", 12, 0, { 30, 30 } },
        { "small 3", 3, 0, { 420, 50 } },
        { "small turned", 4, 25, { 460, 300 } },
        { "large turned", 8, 60, { 200, 260 } },
    };
    QImage image(640, 480, QImage::Format_RGB32);
    QRandomGenerator noise(72);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int grey = std::clamp(150 + x / 10 + int(noise.bounded(13)) - 6, 0, 255);
            image.setPixel(x, y, qRgb(grey, grey, grey));
        }
    QPainter painter(&image);
    for (const Placed &p : placed) {
        const QString png = QDir(folder).filePath(QString::number(p.module) + QStringLiteral(".png"));
        QProcess write;
        write.start(QStringLiteral("dmtxwrite"),
            { QStringLiteral("-d"), QString::number(p.module), QStringLiteral("-m"), QString::number(p.module * 2),
                QStringLiteral("-o"), png });
        write.write(p.text);
        write.closeWriteChannel();
        EXPECT_TRUE(write.waitForFinished(30000));
        const QImage symbol(png);
        EXPECT_FALSE(symbol.isNull()) << p.text;
        painter.save();
        painter.translate(p.at);
        painter.rotate(p.turn);
        painter.drawImage(0, 0, symbol);
        painter.restore();
    }
    return image;
}

struct DecoderDeleter
{
    void operator()(DmtxDecode *d) const { dmtxDecodeDestroy(&d); }
};
struct ImageDeleter
{
    void operator()(DmtxImage *i) const { dmtxImageDestroy(&i); }
};

// Asks libdmtx for a region at every pixel the map passes over; none may start.
void expectNoStartWherePassedOver(const QString &name, const QImage &image)
{
    ASSERT_FALSE(image.isNull()) << name.toStdString();
    const QImage pixels = QtImage::toScannable(image);
    std::unique_ptr<DmtxImage, ImageDeleter> dmtxImage(
        dmtxImageCreate(const_cast<uchar *>(pixels.constBits()), pixels.width(), pixels.height(), DmtxPack32bppBGRX));
    ASSERT_TRUE(dmtxImage);
    std::unique_ptr<DmtxDecode, DecoderDeleter> decoder(dmtxDecodeCreate(dmtxImage.get(), 1));
    ASSERT_TRUE(decoder);
    const StartMap map(QtImage::view(pixels), dmtxDecodeGetProp(decoder.get(), DmtxPropEdgeThresh), 4);
    long passedOver = 0;
    long started = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            if (map.any(x, y, x, y))
                continue;
            ++passedOver;
            if (DmtxRegion *region = dmtxRegionScanPixel(decoder.get(), x, y)) {
                ++started;
                dmtxRegionDestroy(&region);
            }
        }
    EXPECT_EQ(0, started) << name.toStdString() << ": regions started where the map passes over";
    EXPECT_GT(passedOver, 0) << name.toStdString();
    EXPECT_TRUE(map.any(0, 0, pixels.width() - 1, pixels.height() - 1)) << name.toStdString();
}

TEST(StartMap, LibdmtxStartsNoRegionWhereTheMapPassesOver)
{
    for (const char *name : { "noise.png", "noise-rot-045.jpg", "rot-030.jpg", "black-on-blue.jpg",
             "yellow-on-white.png", "six-symbols.png" })
        expectNoStartWherePassedOver(QString::fromLatin1(name), startMapImage(QString::fromLatin1(name)));
    expectNoStartWherePassedOver(QStringLiteral("steps"), stepsImage());
}

TEST(StartMap, StepsBelowTheThresholdAreFlatAndAboveAreNot)
{
    const QImage image = stepsImage();
    const StartMap map(QtImage::view(image), 10, 1);
    // libdmtx's rows run from the bottom; the steps stand on every row alike.
    const int y = 20;
    for (const auto &[column, possible] :
        std::initializer_list<std::pair<int, bool>> { { 10, false }, { 20, false }, { 40, false }, { 60, false },
            { 79, true }, { 80, true }, { 100, true }, { 120, true }, { 130, false }, { 0, true }, { 159, true } })
        EXPECT_EQ(possible, map.any(column, y, column, y)) << "column " << column;
    EXPECT_FALSE(map.any(1, 1, 70, 38)) << "the low steps and the flat between them";
    EXPECT_FALSE(map.any(-50, -50, -1, 100)) << "outside the image";
}

QList<QByteArray> startMapTexts(const QList<DecodedSymbol> &symbols)
{
    QList<QByteArray> out;
    for (const DecodedSymbol &s : symbols)
        out << s.data;
    return out;
}

// Every pixel searched, or those where no region can start passed over: the same symbols in
// the same order with the same corners.
void expectSameWithAndWithoutPassing(const std::string &name, const QImage &image, int maxSymbols)
{
    SymbolScanner::Options every;
    every.threads = 1;
    every.maxSymbols = maxSymbols;
    every.passOverFlat = false;
    SymbolScanner::Options passing = every;
    passing.passOverFlat = true;
    const auto all = SymbolScanner(every).scan(QtImage::view(image));
    const auto fast = SymbolScanner(passing).scan(QtImage::view(image));
    ASSERT_TRUE(all.ok() && fast.ok()) << name;
    ASSERT_EQ(startMapTexts(*all), startMapTexts(*fast)) << name;
    for (qsizetype i = 0; i < all->size(); ++i)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(all->at(i).corners[c], fast->at(i).corners[c]) << name << " symbol " << i << " corner " << c;
}

TEST(StartMap, PassingOverFindsWhatEveryPixelFinds)
{
    const QStringList images = QDir(TestPaths::data("/dm"))
                                   .entryList({ QStringLiteral("*.png"), QStringLiteral("*.jpg"),
                                                  QStringLiteral("*.gif"), QStringLiteral("*.bmp") },
                                       QDir::Files, QDir::Name);
    ASSERT_GT(images.size(), 20);
    for (const QString &name : images)
        expectSameWithAndWithoutPassing(name.toStdString(), startMapImage(name), 4);
}

TEST(StartMap, LargeAndSmallModulesInOnePictureReadAsDmtxreadReadsThem)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dmtxwrite")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("dmtxread")).isEmpty())
        GTEST_SKIP() << "dmtx-utils is not installed";
    QTemporaryDir dir;
    const QImage image = mixedModulesImage(dir.path());
    const QString file = dir.filePath(QStringLiteral("mixed.png"));
    ASSERT_TRUE(image.save(file));

    QProcess read;
    read.start(QStringLiteral("dmtxread"), { QStringLiteral("-N4"), QStringLiteral("-n"), file });
    ASSERT_TRUE(read.waitForFinished(120000));
    QList<QByteArray> theirs = read.readAllStandardOutput().split('\n');
    theirs.removeAll(QByteArray());

    const QImage scannable = QtImage::toScannable(image);
    const auto ours = SymbolScanner().scan(QtImage::view(scannable));
    ASSERT_TRUE(ours.ok());
    EXPECT_EQ(theirs, startMapTexts(*ours));
    EXPECT_EQ(4, theirs.size()) << "every symbol of the picture is read";
    expectSameWithAndWithoutPassing("mixed modules", scannable, 4);
}

} // namespace
