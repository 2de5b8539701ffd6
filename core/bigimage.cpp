/*
 * Big pictures get aligned memory that is freed with the last QImage sharing it; small or empty
 * sizes and failed allocations fall back to QImage's own.
 */
#include "core/bigimage.h"

#include <cstdlib>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

constexpr size_t LargePage = size_t(2) << 20;

} // namespace

QImage MakeBigImage(QSize size, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (size.isEmpty() || depth <= 0)
        return QImage(size, format);
    // Rows padded to four bytes, as QImage pads its own.
    const qsizetype bytesPerLine = ((qsizetype(size.width()) * depth + 31) / 32) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(size.height());
    // 500 by 460 pixels at 32 bits take 920,000 bytes, under the 1,048,576 here, so stay plain.
    if (bytes < LargePage / 2)
        return QImage(size, format);
    // aligned_alloc wants a multiple of the alignment: 3,000,000 bytes become 4,194,304.
    const size_t rounded = (bytes + LargePage - 1) / LargePage * LargePage;
    void *memory = std::aligned_alloc(LargePage, rounded);
    if (!memory)
        return QImage(size, format);
#ifdef MADV_HUGEPAGE
    madvise(memory, rounded, MADV_HUGEPAGE);
#endif
    QImage image(
        static_cast<uchar *>(memory), size.width(), size.height(), bytesPerLine, format, [](void *p) { std::free(p); },
        memory);
    // A null image has not taken over the memory, so its cleanup function won't run.
    if (image.isNull())
        std::free(memory);
    return image;
}
