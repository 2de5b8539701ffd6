/*
 * Runs pictures through the path from file to decoded symbol: QtImage turns a file into a QImage,
 * QtImage::view hands its pixels to a SymbolScanner, and the texts and corners that come back are
 * compared with what the picture is expected to hold. Pictures under the dm test folder feed most
 * scans, while images and buffers built in memory supply sizes, row lengths and transparency under
 * the test's own control. Loading and scanning both return a result that is checked for success
 * before its value is used. The size limits are tested as plain arithmetic and again through load,
 * where the refusal has to carry its own message.
 */
#include "decoder/qtimage.h"
#include "decoder/symbolscanner.h"
#include "support/testpaths.h"

#include <QDir>
#include <QLineF>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Reports a failed load with EXPECT, because gtest's ASSERT macros return void and cannot stand in
// a function that returns a value. The test therefore goes on with a null image, which is why
// several callers assert that it is not null.
QImage loadData(const char *name)
{
    const Result<QImage> image = QtImage::load(QDir(TestPaths::data("/dm")).filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(image.ok()) << name << ": " << image.error().toStdString();
    return image.valueOr(QImage());
}

// Reduces symbols to their bytes in the order found, so that a comparison also covers the count
// and the order.
QList<QByteArray> texts(const QList<DecodedSymbol> &symbols)
{
    QList<QByteArray> out;
    for (const DecodedSymbol &s : symbols)
        out << s.data;
    return out;
}

TEST(SymbolScanner, ImagesTooSmallForASymbolHoldNone)
{
    // libdmtx aborts the process on these; they are simply images without a symbol.
    for (const QSize size : { QSize(1, 1), QSize(2, 2), QSize(1, 40), QSize(40, 2), QSize(3, 3) }) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::black);
        const auto symbols = SymbolScanner().scan(QtImage::view(image));
        ASSERT_TRUE(symbols.ok()) << size.width() << "x" << size.height();
        EXPECT_TRUE(symbols->isEmpty()) << size.width() << "x" << size.height();
    }
}

struct SizeCase
{
    qint64 width;
    qint64 height;
    bool refused;
};

TEST(QtImage, AbsurdSizesAreRefusedBeforeReading)
{
    // The rows sit on either side of two limits. 10000 x 10000 is exactly 100 million pixels and
    // passes, while one more column makes 100,010,000 and is refused. 50 to 1 passes and 51 to 1
    // does not, in either direction: 50000 / 999 is about 50.05. 2000 x 50001 has a ratio near 25
    // and is refused for its 100,002,000 pixels alone.
    const SizeCase cases[] = {
        { 10000, 10000, false },
        { 10001, 10000, true },
        { 16000, 16000, true },
        { 50, 1, false },
        { 51, 1, true },
        { 1, 100000, true },
        { 1000, 50000, false },
        { 999, 50000, true },
        { 2000, 50001, true },
        { 0, 0, false },
    };
    for (const SizeCase &c : cases)
        EXPECT_EQ(c.refused, QtImage::sizeRefusal(c.width, c.height).has_value()) << c.width << "x" << c.height;

    // Headers that claim such sizes over a few bytes of data.
    const QString seeds = TestPaths::data("/../../fuzz/corpus/decodeimage/");
    // The exact message shows that the size check refused the file; a failure to decode the few
    // bytes behind the header would read differently.
    EXPECT_EQ("The image is larger than 100 megapixels.", QtImage::load(seeds + "claims-16000.png").error());
    EXPECT_EQ("The image is more than 50 times longer than wide.", QtImage::load(seeds + "thin-1x100000.png").error());
}

TEST(SymbolScanner, ColoursThatDifferOnlyInBlue)
{
    // The modules are yellow on white: only the blue channel tells them apart, so the pixels
    // reach libdmtx with their channels in the right places or not at all.
    const QImage image = loadData("yellow-on-white.png");
    ASSERT_FALSE(image.isNull());
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) & 0xffffff);
    // Confirms the premise first: if the picture held other colours, a successful scan would prove
    // nothing about the blue channel. The outer parentheses keep the macro from splitting at the
    // commas inside the braces.
    EXPECT_EQ((QSet<QRgb> { 0xffffff, 0xffff00 }), colours);

    const auto symbols = SymbolScanner().scan(QtImage::view(image));
    ASSERT_TRUE(symbols.ok());
    EXPECT_EQ(QList<QByteArray> { "only blue differs" }, texts(*symbols));
}

TEST(SymbolScanner, RowsWithPaddingReadLikeTightRows)
{
    const QImage image = loadData("rot-030.png");
    ASSERT_FALSE(image.isNull());
    // Twelve bytes follow the four-byte pixels of a row. They keep the fill value 0x55, so a
    // scanner that took width * 4 for the row length would drift 12 bytes further off with every
    // row.
    const int stride = image.width() * 4 + 12;
    std::vector<std::uint8_t> padded(std::size_t(stride) * image.height(), 0x55);
    for (int y = 0; y < image.height(); ++y)
        std::copy_n(image.constScanLine(y), image.width() * 4, padded.data() + std::size_t(y) * stride);

    const auto tight = SymbolScanner().scan(QtImage::view(image));
    const auto loose = SymbolScanner().scan({ padded.data(), image.width(), image.height(), stride });
    ASSERT_TRUE(tight.ok() && loose.ok());
    ASSERT_EQ(1, tight->size());
    ASSERT_EQ(texts(*tight), texts(*loose));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tight->at(0).corners[i], loose->at(0).corners[i]);
}

TEST(SymbolScanner, StopsAfterTheLimit)
{
    const QImage image = loadData("six-symbols.png");
    // The picture holds six symbols, so four is the default limit at work; the next scan raises it
    // to ten and finds them all.
    EXPECT_EQ(4, SymbolScanner().scan(QtImage::view(image))->size());

    SymbolScanner::Options all;
    all.maxSymbols = 10;
    QList<QByteArray> six = texts(*SymbolScanner(all).scan(QtImage::view(image)));
    // Sorting makes the check independent of the order in which the scanner finds the symbols.
    std::sort(six.begin(), six.end());
    EXPECT_EQ(
        (QList<QByteArray> { "symbol five", "symbol four", "symbol one", "symbol six", "symbol three", "symbol two" }),
        six);
}

// The scan shared among threads reports what one thread reports: the same symbols in the same
// order, corners within a pixel, also under a limit that leaves some of the symbols out.
TEST(SymbolScanner, ThreadsFindWhatOneThreadFinds)
{
    const QStringList images = QDir(TestPaths::data("/dm"))
                                   .entryList({ QStringLiteral("*.png"), QStringLiteral("*.jpg"),
                                                  QStringLiteral("*.gif"), QStringLiteral("*.bmp") },
                                       QDir::Files, QDir::Name);
    // Keeps the test from passing on an empty or misplaced folder, where the loop below would have
    // nothing to compare.
    ASSERT_GT(images.size(), 20);
    for (const QString &name : images) {
        const QImage image = loadData(name.toLatin1().constData());
        for (int limit = 4; limit >= 1; --limit) {
            SymbolScanner::Options one;
            one.threads = 1;
            one.maxSymbols = limit;
            const auto alone = SymbolScanner(one).scan(QtImage::view(image));
            ASSERT_TRUE(alone.ok()) << name.toStdString();
            // Copying the options leaves the thread count as the one difference between the two
            // scans.
            SymbolScanner::Options many = one;
            many.threads = 8;
            const auto shared = SymbolScanner(many).scan(QtImage::view(image));
            ASSERT_TRUE(shared.ok()) << name.toStdString();
            // Must come before the corner loop, which uses the first list's size to index both
            // lists.
            ASSERT_EQ(texts(*alone), texts(*shared)) << name.toStdString() << ", at most " << limit;
            for (qsizetype i = 0; i < alone->size(); ++i)
                for (int c = 0; c < 4; ++c)
                    EXPECT_LE(QLineF(alone->at(i).corners[c], shared->at(i).corners[c]).length(), 1.0)
                        << name.toStdString() << " symbol " << i << " corner " << c;
            // Lower limits only matter where they leave symbols out.
            if (alone->size() < 2)
                break;
        }
    }
}

TEST(SymbolScanner, NoPixelsIsAnError)
{
    EXPECT_FALSE(SymbolScanner().scan({}).ok());
    const std::uint8_t pixel[4] = {};
    // One pixel takes 4 bytes but the row length given is 2, so rows would overlap.
    EXPECT_FALSE(SymbolScanner().scan({ pixel, 1, 1, 2 }).ok()) << "rows shorter than their pixels";
}

TEST(QtImage, TransparencyIsLaidOntoWhite)
{
    QImage image(4, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 0, 0, 0)); // transparent black
    image.setPixel(1, 0, qRgba(0, 0, 0, 128)); // half-covered black
    image.setPixel(2, 0, qRgba(200, 10, 30, 255)); // opaque colour
    image.setPixel(3, 0, qRgba(255, 0, 0, 0)); // transparent red
    const QImage flat = QtImage::toScannable(image);
    ASSERT_EQ(QImage::Format_RGB32, flat.format());
    EXPECT_EQ(qRgb(255, 255, 255), flat.pixel(0, 0));
    // Black at alpha 128 leaves 255 - 128 = 127 of the white in each channel.
    EXPECT_EQ(qRgb(127, 127, 127), flat.pixel(1, 0));
    EXPECT_EQ(qRgb(200, 10, 30), flat.pixel(2, 0));
    // The red hidden under zero alpha must not tint the result.
    EXPECT_EQ(qRgb(255, 255, 255), flat.pixel(3, 0));
}

TEST(QtImage, LargeScansLoadWhole)
{
    // A 600 dpi A4 page is larger than Qt reads by default; stored as one bit a pixel the file
    // stays small.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.png"));
    QImage page(4960, 7016, QImage::Format_Mono);
    // Sets each bit to 1. The page has 34,799,360 pixels, well under the 100 million limit, but
    // would take about 139 MB at four bytes a pixel.
    page.fill(1);
    ASSERT_TRUE(page.save(file));
    const Result<QImage> image = QtImage::load(file);
    ASSERT_TRUE(image.ok()) << image.error().toStdString();
    EXPECT_EQ(QSize(4960, 7016), image->size());
}

TEST(QtImage, UnreadableFilesGiveNoImage)
{
    EXPECT_FALSE(QtImage::load(QStringLiteral("/nonexistent/x.png")).ok());
    EXPECT_FALSE(QtImage::load(TestPaths::data("/dm/make.sh")).ok());
}

} // namespace
