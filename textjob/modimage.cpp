/*
 * Reads bitmap sizes from file headers and brightens pictures through a byte table.
 * AdjustBrightness turns the picture into a flat buffer with GetPictureBits, replaces its bytes
 * from BrightnessTable and rebuilds the picture with SetPictureBits, so those two must agree on
 * the byte order. The background's level is held here for the preview, apart from these steps.
 */
#include "textjob/modimage.h"

#include "core/installfolder.h"

#include <QFile>
#include <QtEndian>

#include <atomic>
#include <cmath>
#include <cstring>

namespace modImage {

void BitmapSizeFromHeader(const QByteArray &head, qint16 &width, qint16 &height)
{
    width = 0;
    height = 0;
    // The 14-byte file header, then the information header whose width and height follow
    // its own 4-byte size.
    const auto field = [&head](int offset, qint16 &out) {
        if (head.size() < offset + 4)
            return;
        const qint32 v = qFromLittleEndian<qint32>(head.constData() + offset);
        // Negative values that fit pass through, so a bitmap stored top-down with height -480
        // gives -480; 40000 does not fit and leaves 0.
        if (v >= -32768 && v <= 32767)
            out = qint16(v);
    };
    field(18, width);
    field(22, height);
}

void ReadBitmapSize(const QString &path, qint16 &width, qint16 &height)
{
    width = 0;
    height = 0;
    if (path.isEmpty())
        return;
    QFile file(InstallFolder::filePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // 26 bytes reach just past the height, which fills offsets 22 to 25. A file cut off after 22
    // bytes still gives its width.
    BitmapSizeFromHeader(file.read(26), width, height);
}

void ClampByte(qint16 &value)
{
    if (value > 255)
        value = 255;
    if (value < 0)
        value = 0;
}

QByteArray BrightnessTable(qint16 level)
{
    QByteArray table(256, '\0');
    // The shift is kept times 100 so that the fraction survives until rounding. Level 50 gives
    // 12800, a shift of 128: entry 100 becomes 228, and entry 200 becomes 328, limited to 255.
    const int shift = level < 0 ? 0 : qMin<int>(level, 100) * 256;
    for (int i = 0; i < 256; ++i) {
        auto v = qint16(qBound(-32768L, std::lround(i + shift / 100.0), 32767L));
        ClampByte(v);
        table[i] = char(v);
    }
    return table;
}

QByteArray GetPictureBits(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    const int h = rgb.height();
    // Starting the product with a qsizetype keeps it from overflowing int on large pictures.
    QByteArray bytes(qsizetype(4) * w * h + 1, '\0');
    for (int r = 0; r < h; ++r) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(r));
        char *out = bytes.data() + qsizetype(4) * r * w;
        for (int c = 0; c < w; ++c) {
            out[4 * c] = char(qBlue(line[c]));
            out[4 * c + 1] = char(qGreen(line[c]));
            out[4 * c + 2] = char(qRed(line[c]));
            out[4 * c + 3] = 0;
        }
    }
    return bytes;
}

QImage SetPictureBits(const QByteArray &bytes, int width, int height)
{
    if (width <= 0 || height <= 0 || bytes.size() < qsizetype(4) * width * height)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    for (int r = 0; r < height; ++r) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(r));
        const auto *in = reinterpret_cast<const uchar *>(bytes.constData()) + qsizetype(4) * r * width;
        // qRgb makes each pixel opaque, so it does not matter that AdjustBrightness also changes
        // the reserved byte, for example from 0 to 128 at level 50.
        for (int c = 0; c < width; ++c)
            line[c] = qRgb(in[4 * c + 2], in[4 * c + 1], in[4 * c]);
    }
    return image;
}

QImage AdjustBrightness(const QImage &image, qint16 level)
{
    // Only this path keeps the picture's own format; any other level, 0 included, gives an RGB32
    // picture without transparency.
    if (level < 0 || image.isNull())
        return image;
    const QByteArray table = BrightnessTable(level);
    QByteArray bits = GetPictureBits(image);
    // The spare last byte stays as it is.
    auto *b = reinterpret_cast<uchar *>(bits.data());
    // Both pointers are unsigned so that a byte of 200 picks entry 200; a signed char could give a
    // negative index.
    const auto *t = reinterpret_cast<const uchar *>(table.constData());
    for (qsizetype i = 0; i + 1 < bits.size(); ++i)
        b[i] = t[b[i]];
    return SetPictureBits(bits, image.width(), image.height());
}

namespace {
std::atomic<qint16> g_contrast { 0 };
} // namespace

qint16 backgroundContrast()
{
    return g_contrast.load();
}

void setBackgroundContrast(qint16 level)
{
    g_contrast.store(level);
}

} // namespace modImage
