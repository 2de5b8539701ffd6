/*
 * Compares width-to-height ratios to find which page side limits the picture.
 */
#include "core/printfit.h"

namespace modPrintUtils {

QSizeF FitPictureToPage(const QSizeF &picture, const QSizeF &page)
{
    // Keeps zero out of the divisions below.
    if (picture.width() <= 0 || picture.height() <= 0 || page.width() <= 0 || page.height() <= 0)
        return {};
    const double r = picture.width() / picture.height();
    if (r >= page.width() / page.height())
        return { page.width(), page.width() / r };
    // A 2 by 4 picture on an 8 by 10 page becomes 5 by 10.
    return { r * page.height(), page.height() };
}

} // namespace modPrintUtils
