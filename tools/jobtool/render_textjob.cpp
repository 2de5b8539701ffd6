// jobtool render: a text job's preview drawn into a PNG, as the editor window draws it.

#include "verbs.h"

#include "core/prompts.h"
#include "core/ui/imagecanvas.h"
#include "core/wholefile.h"
#include "symbols/symbolcache.h"
#include "textjob/gcodesource.h"
#include "textjob/jobpreview.h"
#include "textjob/textjob.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>

namespace {

// Messages go to the error stream; questions are answered as cancelled.
class StderrPrompts : public SilentPrompts
{
public:
    // Each message is put on one line by turning its line breaks into blanks; the answer itself
    // comes from the base class.
    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title,
        std::optional<Answer> defaultButton, std::optional<Answer> escapeButton) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(QString(text).replace(QLatin1String("\r\n"), QLatin1String(" "))));
        return SilentPrompts::message(text, buttons, icon, title, defaultButton, escapeButton);
    }
};

} // namespace

// Loads the job, lets JobPreview draw it into an image and writes that as PNG. Returns 2 for wrong
// arguments and 1 for a failed load, encoding or write.
int renderTextJob(const QStringList &args, FILE *err)
{
    if (args.size() < 2 || args.size() > 3) {
        std::fputs("usage: jobtool render JOB.TJB OUT.png [WIDTHxHEIGHT]\n", err);
        return 2;
    }
    QSize size(900, 600);
    if (args.size() == 3) {
        const QRegularExpressionMatch m
            = QRegularExpression(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$")).match(args.at(2));
        // The form alone would let "0x600" and "99999x600" through, so both sides are checked
        // against 1 and 20000 too.
        if (!m.hasMatch() || m.captured(1).toInt() < 1 || m.captured(2).toInt() < 1 || m.captured(1).toInt() > 20000
            || m.captured(2).toInt() > 20000) {
            std::fprintf(
                err, "jobtool render: size \"%s\" is not WIDTHxHEIGHT (1 to 20000 each)\n", qPrintable(args.at(2)));
            return 2;
        }
        size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
    }

    // Installed before the load, so that what loading and drawing say through Prompts is printed.
    // The object is a local of this function, so every return after this point must be preceded by
    // install(nullptr), or Prompts would keep a pointer to a dead object.
    StderrPrompts prompts;
    Prompts::install(&prompts);
    TextJob job;
    job.setFileName(args.at(0));
    if (!job.LoadTjbFile(args.at(0))) {
        Prompts::install(nullptr);
        return 1;
    }

    CachedGcodeReader gcode;
    SymbolCache symbols;
    // The preview is built on prompts, gcode and symbols and is given the job's address. Locals
    // are destroyed in reverse order, so declaring the preview last makes it go first.
    JobPreview preview(prompts, gcode, symbols);
    preview.setJob(&job);
    preview.setView(PreviewView());
    QImage image(size, QImage::Format_RGB32);
    {
        ImageCanvas canvas(image, true);
        preview.RedrawJobPreview(canvas, QSizeF(size));
    }
    // Drawing is over, and the failures below are written to err directly.
    Prompts::install(nullptr);

    // Encoded in memory first, so the target file is not touched when the encoding fails.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        std::fputs("jobtool render: the picture could not be encoded\n", err);
        return 1;
    }
    const Status written = WriteWholeFile(args.at(1), png);
    if (!written) {
        std::fprintf(err, "jobtool render: %s\n", qPrintable(written.error()));
        return 1;
    }
    return 0;
}
