#pragma once

#include <QSizeF>

namespace modPrintUtils {

// The size at which a picture is printed: as large as the page's printable area allows, with
// its aspect ratio kept and no margin added. A picture wider in ratio than the page fills the
// page's width, a taller one its height, one of the page's ratio both. Only the picture's ratio
// counts; the result is in the page's unit. An empty picture or page gives an empty size.
QSizeF FitPictureToPage(const QSizeF &picture, const QSizeF &page);

} // namespace modPrintUtils
