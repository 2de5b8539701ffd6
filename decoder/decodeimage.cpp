/*
 * Runs one decode from image file to result file, stopping at the first step that fails. The old
 * result is deleted before the image is read, so a later failure cannot leave it looking like the
 * new one.
 */
#include "decoder/decodeimage.h"

#include "decoder/decoderesultfile.h"
#include "decoder/qtimage.h"
#include "decoder/symbolscanner.h"

#include <QFile>
#include <QFileInfo>

int DecodeImage(const DecoderPaths &paths, QString *why)
{
    auto fail = [why](const QString &text) {
        if (why)
            *why = text;
        return 0;
    };
    const QFileInfo output(paths.output);
    // When both paths name one file, deleting the old result would delete the image.
    if (output.exists() && QFileInfo(paths.image).exists()
        && output.canonicalFilePath() == QFileInfo(paths.image).canonicalFilePath())
        return fail(QStringLiteral("The image and the result are the same file."));
    if (output.exists() && !output.isDir())
        QFile::remove(paths.output);

    double scale = 1;
    const Result<QImage> image = QtImage::load(paths.image, &scale);
    if (!image)
        return fail(QStringLiteral("Cannot read the image ") + paths.image + QStringLiteral(": ") + image.error());
    Result<QList<DecodedSymbol>> symbols = SymbolScanner().scan(QtImage::view(*image));
    if (!symbols)
        return fail(symbols.error());
    if (symbols->isEmpty())
        return fail(QStringLiteral("No Data Matrix symbol was found in ") + paths.image);
    // Must come before the write: at a scale of 0.5 a corner found at 100 belongs at 200 in the
    // file's own pixels.
    if (scale != 1)
        for (DecodedSymbol &s : symbols.value())
            for (QPointF &corner : s.corners)
                corner /= scale;
    if (!DecodeResultFile::write(paths.output, *symbols))
        return fail(QStringLiteral("Cannot write the result file ") + paths.output);
    return int(symbols->size());
}
