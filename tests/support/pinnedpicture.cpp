/*
 * Brings both pictures to the same 32-bit format, compares sizes and then pixels, and builds a
 * failure text from what it found. An unreadable pinned picture fails at once, before anything is
 * saved.
 */
#include "support/pinnedpicture.h"

#include <QPoint>

namespace PinnedPicture {

::testing::AssertionResult same(const QImage &got, const QString &pinned, const QString &keep)
{
    const QImage want = QImage(pinned).convertToFormat(QImage::Format_RGB32);
    if (want.isNull())
        return ::testing::AssertionFailure() << "no pinned picture " << pinned.toStdString();
    const QImage have = got.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    QPoint first(-1, -1);
    if (have.size() == want.size()) {
        for (int y = 0; y < have.height(); ++y) {
            const QRgb *a = reinterpret_cast<const QRgb *>(have.constScanLine(y));
            const QRgb *b = reinterpret_cast<const QRgb *>(want.constScanLine(y));
            for (int x = 0; x < have.width(); ++x) {
                // The mask drops the top byte, which is not colour. count++ runs only for a
                // differing pixel and is 0 just once, so first keeps the earliest in row order.
                if ((a[x] & 0xffffff) != (b[x] & 0xffffff) && count++ == 0)
                    first = QPoint(x, y);
            }
        }
        // Tested inside the size check, because count is also 0 when the sizes differ.
        if (count == 0)
            return ::testing::AssertionSuccess();
    }
    got.save(keep);
    auto failure = ::testing::AssertionFailure() << pinned.toStdString() << ": ";
    if (have.size() != want.size()) {
        failure << "the picture is " << have.width() << "x" << have.height() << ", the pinned one " << want.width()
                << "x" << want.height();
    } else {
        failure << count << " pixels differ from the pinned picture, the first at (" << first.x() << ", " << first.y()
                << ")";
    }
    return failure << "; the new one is kept as " << keep.toStdString();
}

} // namespace PinnedPicture
