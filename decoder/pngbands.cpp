#include "decoder/pngbands.h"

#include "core/picturefile.h"

#include <QIODevice>

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <memory>
#include <vector>

namespace PngBands {

namespace {

// Everything the reading changes lives here, behind a pointer set before setjmp: libpng leaves
// a failing read by longjmp, which leaves locals changed since setjmp undefined.
struct State
{
    QIODevice *device = nullptr;
    QString error;
    std::vector<png_byte> row;
    std::vector<quint32> sums; // red, green, blue of each output pixel of the band under way
    QImage out;
};

void readData(png_structp png, png_bytep data, size_t length)
{
    auto *state = static_cast<State *>(png_get_io_ptr(png));
    if (state->device->read(reinterpret_cast<char *>(data), qint64(length)) != qint64(length)) {
        state->error = QStringLiteral("The picture file ends early.");
        png_error(png, "short read");
    }
}

void onError(png_structp png, png_const_charp message)
{
    auto *state = static_cast<State *>(png_get_error_ptr(png));
    if (state->error.isEmpty())
        state->error = QStringLiteral("The PNG picture cannot be read: ") + QString::fromLatin1(message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) { }

// Adds one row of RGBA pixels, laid onto white, to the band's sums.
void addRow(State &s, png_uint_32 width, int factor)
{
    const png_byte *p = s.row.data();
    for (png_uint_32 x = 0; x < width; ++x, p += 4) {
        const quint32 a = p[3];
        quint32 *sum = &s.sums[size_t(x / png_uint_32(factor)) * 3];
        for (int c = 0; c < 3; ++c)
            sum[c] += (p[c] * a + 255 * (255 - a) + 127) / 255;
    }
}

// Writes the band's means into output row y and starts the next band.
void endBand(State &s, int y, png_uint_32 width, int factor, int rows)
{
    auto *line = reinterpret_cast<QRgb *>(s.out.scanLine(y));
    for (int x = 0; x < s.out.width(); ++x) {
        const int columns
            = int(std::min<png_uint_32>(png_uint_32(factor), width - png_uint_32(x) * png_uint_32(factor)));
        const quint32 n = quint32(columns * rows);
        const quint32 *sum = &s.sums[size_t(x) * 3];
        line[x] = qRgb(int((sum[0] + n / 2) / n), int((sum[1] + n / 2) / n), int((sum[2] + n / 2) / n));
    }
    std::fill(s.sums.begin(), s.sums.end(), 0);
}

} // namespace

bool isPng(QIODevice *device)
{
    const QByteArray head = device->peek(8);
    return head.size() == 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(head.constData()), 0, 8) == 0;
}

Result<QImage> readScaled(QIODevice *device, int requested)
{
    const auto state = std::make_unique<State>();
    state->device = device;
    // Set once, before the jump point below: nothing the jump back could leave stale.
    const int factor = std::max(requested, 1);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state.get(), onError, onWarning);
    if (!png)
        return Result<QImage>::failure(QStringLiteral("The PNG reader cannot be started."));
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return Result<QImage>::failure(
            state->error.isEmpty() ? QStringLiteral("The PNG picture cannot be read.") : state->error);
    }
    png_set_read_fn(png, state.get(), readData);
    // The chunks beside the picture that libpng reads whole into memory, as long as their header
    // says (texts, a colour profile, a palette suggestion, camera data), are passed over unread:
    // the scan needs none of them, and a broken file would have one take gigabytes.
    static const png_byte passedOver[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, passedOver, 6);
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colour = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (const auto refusal = PictureFile::sizeRefusal(width, height)) {
        state->error = *refusal;
        png_error(png, "size");
    }
    if (interlace != PNG_INTERLACE_NONE) {
        state->error = QStringLiteral("An interlaced PNG picture of this size is not read: its rows come in seven "
                                      "passes, so it would have to be held whole. Save it without interlacing.");
        png_error(png, "interlaced");
    }
    // Every kind of PNG as 8-bit red, green, blue and alpha.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) {
        state->error = QStringLiteral("The PNG picture's pixels cannot be read as colours.");
        png_error(png, "row size");
    }
    const int outWidth = int((width + png_uint_32(factor) - 1) / png_uint_32(factor));
    const int outHeight = int((height + png_uint_32(factor) - 1) / png_uint_32(factor));
    state->out = QImage(outWidth, outHeight, QImage::Format_RGB32);
    if (state->out.isNull()) {
        state->error = QStringLiteral("There is no memory for the picture.");
        png_error(png, "memory");
    }
    state->row.resize(size_t(width) * 4);
    state->sums.assign(size_t(outWidth) * 3, 0);
    int rows = 0;
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, state->row.data(), nullptr);
        addRow(*state, width, factor);
        if (++rows == factor || y + 1 == height) {
            endBand(*state, int(y / png_uint_32(factor)), width, factor, rows);
            rows = 0;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return state->out;
}

} // namespace PngBands
