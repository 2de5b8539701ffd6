#pragma once

#include <QByteArrayView>

class QPixmap;
class QPrinter;

namespace JobPrint {

// The job editor's printout: the window's picture on a landscape page, then the job's text in
// a fixed font, page after page in portrait. False when the printer cannot be started.
bool print(QPrinter &printer, const QPixmap &window, QByteArrayView text);

} // namespace JobPrint
