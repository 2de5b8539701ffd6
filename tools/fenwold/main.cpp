// Fenwold: the raster converter the programs call.
//   Fenwold BITMAP RASTER      an image (the 8-bit grey bitmap of the raster import, or any
//                              image Qt reads) to a raster file
//   Fenwold /R RASTER BITMAP   a raster file back to an 8-bit grey bitmap
// Paths may use "\" or "/". Exit code 0 on success; 1 for a wrong command line, 2 when the
// input cannot be read, 3 when the output cannot be written.
//
// The raster file: a 54-byte header laid out like a bitmap's, so that the size is read at the
// same places (little-endian: "RS", file size, 4 reserved bytes, pixel offset 54, header size
// 40, width at byte 18, height at byte 22, planes 1, 8 bits a pixel, no compression, pixel
// bytes W x H, 16 zero bytes), then H rows of W bytes, the top row first, each byte a grey
// level from 0 (black) to 255 (white), no padding.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace {

constexpr int HeaderSize = 54;
constexpr int PaletteSize = 1024;

void put16(QByteArray &b, int at, quint16 v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char(v >> 8);
}

void put32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}

quint32 get32(const QByteArray &b, int at)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= quint32(quint8(b[at + i])) << (8 * i);
    return v;
}

// The common header; signature and pixel offset differ between the two files.
QByteArray header(const char *signature, quint32 offset, quint32 width, quint32 height, quint32 pixelBytes)
{
    QByteArray b(HeaderSize, '\0');
    b[0] = signature[0];
    b[1] = signature[1];
    put32(b, 2, offset + pixelBytes);
    put32(b, 10, offset);
    put32(b, 14, 40);
    put32(b, 18, width);
    put32(b, 22, height);
    put16(b, 26, 1);
    put16(b, 28, 8);
    put32(b, 34, pixelBytes);
    return b;
}

bool save(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

int toRaster(const QString &from, const QString &to)
{
    QImage image(from);
    if (image.isNull())
        return 2;
    image = image.convertToFormat(QImage::Format_Grayscale8);
    const int w = image.width();
    const int h = image.height();
    QByteArray out = header("RS", HeaderSize, quint32(w), quint32(h), quint32(w) * quint32(h));
    out.reserve(HeaderSize + w * h);
    for (int y = 0; y < h; ++y)
        out.append(reinterpret_cast<const char *>(image.constScanLine(y)), w);
    return save(to, out) ? 0 : 3;
}

int toBitmap(const QString &from, const QString &to)
{
    QFile file(from);
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray in = file.readAll();
    if (in.size() < HeaderSize || in[0] != 'R' || in[1] != 'S')
        return 2;
    const quint32 w = get32(in, 18);
    const quint32 h = get32(in, 22);
    const quint32 offset = get32(in, 10);
    if (w == 0 || h == 0 || w > 32767 || h > 32767 || offset < HeaderSize
        || quint64(offset) + quint64(w) * h > quint64(in.size()))
        return 2;
    const quint32 stride = (w + 3) & ~3u;
    QByteArray out = header("BM", HeaderSize + PaletteSize, w, h, stride * h);
    QByteArray palette(PaletteSize, '\0');
    for (int i = 0; i < 256; ++i)
        palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = char(i);
    out += palette;
    const QByteArray pad(int(stride - w), '\0');
    // A bitmap stores its bottom row first.
    for (quint32 row = h; row-- > 0;) {
        out.append(in.constData() + offset + quint64(row) * w, int(w));
        out += pad;
    }
    return save(to, out) ? 0 : 3;
}

} // namespace

int main(int argc, char **argv)
{
    // Images of any format need the image plugins, which live in the GUI library.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    for (QString &a : args)
        a.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (args.size() == 3 && args.at(0).compare(QLatin1String("/R"), Qt::CaseInsensitive) == 0)
        return toBitmap(args.at(1), args.at(2));
    if (args.size() == 2)
        return toRaster(args.at(0), args.at(1));
    std::fputs("usage: Fenwold BITMAP RASTER | Fenwold /R RASTER BITMAP\n", stderr);
    return 1;
}
