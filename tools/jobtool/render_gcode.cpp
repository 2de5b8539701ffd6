/*
 * Draws a G-code job into an image in memory, encodes it as PNG and writes the file in one go. The
 * arguments are checked first, so a wrong size ends the run before anything is drawn. The PNG is
 * complete in memory before the target is touched, so a failed encoding leaves an existing picture
 * as it was.
 */
#include "verbs.h"

#include "core/installfolder.h"
#include "core/ui/bandedimagecanvas.h"
#include "core/wholefile.h"
#include "gcode/toolviewdrawing.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

namespace {

constexpr int DefaultWidth = 1200;
constexpr int DefaultHeight = 900;
constexpr int MaxSide = 20000;

// At most five digits keep toInt() in range: "99999x10" fits the form and then fails on MaxSide,
// "0x600" on the lower bound.
bool parseSize(const QString &text, QSize &size)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
    return size.width() > 0 && size.height() > 0 && size.width() <= MaxSide && size.height() <= MaxSide;
}

// A path as given on the command line, else a job of the installation folder.
QString jobPath(const QString &arg)
{
    return QFileInfo::exists(arg) ? arg : InstallFolder::filePath(arg);
}

} // namespace

int renderGcode(const QStringList &args, FILE *err)
{
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(err, "usage: jobtool render JOB.JOB OUT.png [WIDTHxHEIGHT]\n");
        return 2;
    }
    QSize size(DefaultWidth, DefaultHeight);
    if (args.size() == 3 && !parseSize(args.at(2), size)) {
        std::fprintf(
            err, "jobtool render: size \"%s\" is not WIDTHxHEIGHT (1 to %d each)\n", qPrintable(args.at(2)), MaxSide);
        return 2;
    }

    QImage image(size, QImage::Format_RGB32);
    ToolViewDrawing drawing;
    Status drawn;
    {
        // The block ends the canvas's life before the image is encoded.
        BandedImageCanvas canvas(image);
        drawn = drawing.drawFitted(jobPath(args.at(0)), canvas, QSizeF(size));
    }
    // No return here: the picture is still written, and drawn is looked at again for the exit
    // code.
    if (!drawn)
        std::fprintf(err, "jobtool render: %s\n", qPrintable(drawn.error()));

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        std::fprintf(err, "jobtool render: the picture could not be encoded\n");
        return 1;
    }
    const Status written = WriteWholeFile(args.at(1), png);
    if (!written) {
        std::fprintf(err, "jobtool render: %s\n", qPrintable(written.error()));
        return 1;
    }
    // Like the viewer, what was drawn before a failure is kept; the exit code still tells.
    return drawn ? 0 : 1;
}
