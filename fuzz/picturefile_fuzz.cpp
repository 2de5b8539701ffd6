// The one picture loader of the windows and the decoder: any bytes as a picture file, read
// whole and scaled down as the decoder reads it; the sizes stay within the bounds.
#include "core/picturefile.h"
#include "fuzz/support/fuzzhome.h"

#include <QBuffer>
#include <QImageReader>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzHome::path(); // the application object the image plugins need
    QByteArray bytes = FuzzHome::bytes(data, size);
    // A whole read of a picture that claims up to the bound's 100 megapixels is allowed, and
    // slow by design: the whole read is fuzzed on pictures of a few megapixels, the scaled
    // read on every picture.
    QBuffer probe(&bytes);
    probe.open(QIODevice::ReadOnly);
    const QSize claimed = QImageReader(&probe).size();
    const bool small = claimed.isValid() && qint64(claimed.width()) * claimed.height() <= 4'000'000;
    for (const qint64 scaleAbove : { qint64(0), qint64(4'000'000) }) {
        if (scaleAbove == 0 && !small)
            continue;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        PictureFile::Options options;
        options.scaleAbovePixels = scaleAbove;
        const Result<PictureFile::Picture> picture = PictureFile::load(&buffer, options);
        if (picture && qint64(picture->image.width()) * picture->image.height() > PictureFile::kMaxPixels)
            std::abort();
    }
    return 0;
}
