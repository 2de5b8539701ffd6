/*
 * Draws the window's picture and then the job's text through one QPainter, breaking the text into
 * pages by a running baseline measured in the printer's pixels.
 */
#include "gcode/ui/jobprint.h"

#include "core/ui/modprintutils.h"
#include "gcode/jobtext.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>

namespace JobPrint {

bool print(QPrinter &printer, const QPixmap &window, QByteArrayView text)
{
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    modPrintUtils::PrintPictureFitPage(painter, window);
    // A new orientation counts from the next page, so it is set ahead of newPage; the text area is
    // measured after it, in portrait.
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.newPage();
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    painter.setFont(font);
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    const int lineHeight = painter.fontMetrics().lineSpacing();
    int y = lineHeight;
    const QStringList lines = JobText::toDisplay(text).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (y > area.height()) {
            printer.newPage();
            y = lineHeight;
        }
        painter.drawText(0, y, line);
        y += lineHeight;
    }
    return painter.end();
}

} // namespace JobPrint
